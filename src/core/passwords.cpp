#include "core/passwords.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace core {

namespace {

constexpr int kIterations = 10000;
constexpr int kSaltBytes = 6;   // 8 base64 characters
constexpr int kHashBytes = 15;  // 20 base64 characters
const QByteArray kPrefix = QByteArrayLiteral("#1");
constexpr auto kEncoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString& plain, const QByteArray& salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, plain.toUtf8(), salt, kIterations,
                                              kHashBytes);
}

bool decodePart(QByteArrayView text, int bytes, QByteArray* out)
{
    auto r = QByteArray::fromBase64Encoding(text.toByteArray(), kEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != bytes) return false;
    *out = r.decoded;
    return true;
}

}  // namespace

QString hashPassword(const QString& plain)
{
    QByteArray salt(kSaltBytes, '\0');
    for (char& b : salt) b = char(QRandomGenerator::system()->bounded(256));
    const QByteArray text = kPrefix + salt.toBase64(kEncoding) + derive(plain, salt).toBase64(kEncoding);
    return QString::fromLatin1(text);
}

bool isPasswordHash(const QString& stored)
{
    const QByteArray t = stored.trimmed().toLatin1();
    QByteArray salt, hash;
    return t.size() == kPasswordHashLength && t.startsWith(kPrefix) &&
           decodePart(QByteArrayView(t).sliced(2, 8), kSaltBytes, &salt) &&
           decodePart(QByteArrayView(t).sliced(10, 20), kHashBytes, &hash);
}

bool checkPassword(const QString& plain, const QString& stored)
{
    const QString trimmed = stored.trimmed();
    if (!isPasswordHash(trimmed)) return false;
    const QByteArray t = trimmed.toLatin1();
    QByteArray salt, hash;
    decodePart(QByteArrayView(t).sliced(2, 8), kSaltBytes, &salt);
    decodePart(QByteArrayView(t).sliced(10, 20), kHashBytes, &hash);
    const QByteArray got = derive(plain, salt);
    // Compare every byte, so the time taken does not tell how much matched.
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i) diff |= static_cast<unsigned char>(got[i] ^ hash[i]);
    return diff == 0;
}

}  // namespace core
