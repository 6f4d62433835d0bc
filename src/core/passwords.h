#pragma once
// Stored passwords of the supervisor, the users and the teachers: a salted, iterated hash
// (PBKDF2 with HMAC-SHA-256) written as a 30-character text, so that it fits the narrowest
// password column (the teacher's darum_s, varchar(30)). A stored password is never shown.
//
// Form: "#1", 8 characters of salt and 20 characters of hash, both base64url. Typed
// passwords hold only A-Z and 0-9 (the login refuses anything else), so a stored text
// that begins with "#" can never be a typed password.

#include <QString>

namespace core {

inline constexpr int kPasswordHashLength = 30;

// The stored form of a typed password (the caller trims it, as the login does).
QString hashPassword(const QString& plain);
// True when `plain` is the password whose stored form is `stored` (blanks around the
// stored text do not matter). A stored text that is not a hash never matches.
bool checkPassword(const QString& plain, const QString& stored);
// True when the text has the stored form.
bool isPasswordHash(const QString& stored);

}  // namespace core
