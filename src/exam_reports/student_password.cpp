/*
 * Checks a new password typed twice and stores it as a number in one student row. The save does
 * not repeat the checks, so they have to pass before it is called.
 */
#include "exam_reports/student_password.h"

#include "core/globals.h"
#include "core/opf.h"

using core::g;

namespace sinav {

QString studentPasswordCheck(const QString& name, const QString& login, const QString& password,
                             const QString& repeat)
{
    QString message;
    if (name.trimmed().size() < 5) message = QStringLiteral("Adı Soyadı 5 harften az olamaz");
    if (login.trimmed().size() < 3) message = QStringLiteral("Kullanıcı adı 3 harften az olamaz");
    const QString pass = password.trimmed();
    bool digits = pass.size() == 4;
    for (QChar ch : pass) digits = digits && ch >= u'0' && ch <= u'9';
    // A leading zero is refused by the range below: "0123" has four digits but becomes 123, and
    // the stored number could not give the zero back.
    const int value = digits ? pass.toInt() : 0;
    if (value < 1000 || value > 9999) message = QStringLiteral("Lütfen 4 rakamdan oluşan bir şifre kullanınız..");
    if (pass != repeat.trimmed()) message = QStringLiteral("Şifre tekrarı, şifre ile eşit değil");
    return message;
}

bool studentPasswordSave(qint64 recNo, const QString& password)
{
    auto& G = g();
    // Without a row number nothing is written, and sql_yer keeps its old value.
    if (recNo <= 0) {
        G.hata = QStringLiteral("SQL bağlantı hatası (103)");
        return false;
    }
    G.sql_yer = recNo;
    G.alanlar = {{QStringLiteral("sbh_aks"), QString::number(password.trimmed().toInt())}};
    opf::sql_yaz(G.sql_ogrenci);
    return G.hata == u"0";
}

}  // namespace sinav
