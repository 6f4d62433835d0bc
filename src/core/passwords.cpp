#include "core/passwords.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <cstring>
#include <sodium.h>

namespace core {

namespace {

constexpr auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The current form, "#2": Argon2id at a cost fit for a desktop login (about the smallest
// that the usual guidance accepts for Argon2id: 19 MiB, two passes).
const QByteArray kArgonPrefix = QByteArrayLiteral("#2");
constexpr int kArgonSaltBytes = 8;
constexpr int kArgonHashBytes = 13;  // 8 + 13 bytes = 28 base64 characters
constexpr unsigned long long kArgonOps = 2;
constexpr size_t kArgonMemory = 19u * 1024u * 1024u;
// libsodium takes a salt of crypto_pwhash_SALTBYTES; the stored random bytes are widened
// with a fixed tag of this program.
constexpr char kSaltTag[] = "kurum-parola-tuz";

// The older form, "#1": PBKDF2 with HMAC-SHA-256.
const QByteArray kPbkdfPrefix = QByteArrayLiteral("#1");
constexpr int kPbkdfIterations = 10000;
constexpr int kPbkdfSaltBytes = 6;   // 8 base64 characters
constexpr int kPbkdfHashBytes = 15;  // 20 base64 characters

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool argon(const QString& plain, const QByteArray& salt, QByteArray* out)
{
    if (!sodiumReady()) return false;
    static_assert(sizeof(kSaltTag) - 1 >= crypto_pwhash_SALTBYTES - kArgonSaltBytes);
    unsigned char fullSalt[crypto_pwhash_SALTBYTES];
    std::memcpy(fullSalt, salt.constData(), kArgonSaltBytes);
    std::memcpy(fullSalt + kArgonSaltBytes, kSaltTag, crypto_pwhash_SALTBYTES - kArgonSaltBytes);
    const QByteArray pw = plain.toUtf8();
    unsigned char hash[crypto_pwhash_BYTES_MIN];  // libsodium's shortest output; the first bytes are kept
    static_assert(sizeof(hash) >= kArgonHashBytes);
    if (crypto_pwhash(hash, sizeof(hash), pw.constData(), size_t(pw.size()), fullSalt, kArgonOps, kArgonMemory,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    *out = QByteArray(reinterpret_cast<const char*>(hash), kArgonHashBytes);
    sodium_memzero(hash, sizeof(hash));
    return true;
}

QByteArray pbkdf2(const QString& plain, const QByteArray& salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, kPbkdfIterations,
                                              kPbkdfHashBytes);
}

bool decodePart(QByteArrayView text, int bytes, QByteArray* out)
{
    auto r = QByteArray::fromBase64Encoding(text.toByteArray(), kEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != bytes) return false;
    *out = r.decoded;
    return true;
}

enum class Form { None, Pbkdf2, Argon2id };

// The form of a stored text and its salt and hash.
Form parse(const QString& stored, QByteArray* salt, QByteArray* hash)
{
    const QByteArray t = stored.trimmed().toLatin1();
    if (t.size() != kPasswordHashLength) return Form::None;
    if (t.startsWith(kArgonPrefix)) {
        QByteArray both;
        if (!decodePart(QByteArrayView(t).sliced(2), kArgonSaltBytes + kArgonHashBytes, &both)) return Form::None;
        *salt = both.left(kArgonSaltBytes);
        *hash = both.mid(kArgonSaltBytes);
        return Form::Argon2id;
    }
    if (t.startsWith(kPbkdfPrefix) && decodePart(QByteArrayView(t).sliced(2, 8), kPbkdfSaltBytes, salt) &&
        decodePart(QByteArrayView(t).sliced(10, 20), kPbkdfHashBytes, hash))
        return Form::Pbkdf2;
    return Form::None;
}

}  // namespace

QString hashPassword(const QString& plain)
{
    if (!sodiumReady()) return QString();
    QByteArray salt(kArgonSaltBytes, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    QByteArray hash;
    if (!argon(plain, salt, &hash)) return QString();
    return QString::fromLatin1(kArgonPrefix + (salt + hash).toBase64(kEncoding));
}

bool isPasswordHash(const QString& stored)
{
    QByteArray salt, hash;
    return parse(stored, &salt, &hash) != Form::None;
}

bool passwordNeedsRehash(const QString& stored)
{
    QByteArray salt, hash;
    return parse(stored, &salt, &hash) == Form::Pbkdf2;
}

bool checkPassword(const QString& plain, const QString& stored)
{
    QByteArray salt, hash, got;
    switch (parse(stored, &salt, &hash)) {
    case Form::None: return false;
    case Form::Pbkdf2: got = pbkdf2(plain, salt); break;
    case Form::Argon2id:
        if (!argon(plain, salt, &got)) return false;
        break;
    }
    if (!sodiumReady() || got.size() != hash.size()) return false;
    // Compared in constant time, so the time taken does not tell how much matched.
    return sodium_memcmp(got.constData(), hash.constData(), size_t(hash.size())) == 0;
}

}  // namespace core
