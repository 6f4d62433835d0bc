#pragma once
// Stored passwords of the supervisor, the users and the teachers: Argon2id (libsodium)
// written as a 30-character text, so that it fits the narrowest password column (the
// teacher's darum_s, varchar(30)). A stored password is never shown.
//
// Form: "#2" and 28 characters of base64url holding 8 bytes of salt and the first 13 bytes
// of the Argon2id output. The older form "#1" (PBKDF2 with HMAC-SHA-256: 8 characters of
// salt, 20 of hash) is still accepted, and the login replaces it at the next good login.
// Typed passwords hold only A-Z and 0-9 (the login refuses anything else), so a stored text
// that begins with "#" can never be a typed password.

#include <QString>

namespace core {

inline constexpr int kPasswordHashLength = 30;

// The stored form of a typed password (the caller trims it, as the login does). Empty only
// when the hash cannot be computed (no memory for it).
QString hashPassword(const QString& plain);
// True when `plain` is the password whose stored form is `stored` (blanks around the
// stored text do not matter). A stored text that is not a hash never matches.
bool checkPassword(const QString& plain, const QString& stored);
// True when the text has one of the stored forms.
bool isPasswordHash(const QString& stored);
// True when the stored text is a hash of an older form, to be replaced by hashPassword of
// the password at the next good login.
bool passwordNeedsRehash(const QString& stored);

}  // namespace core
