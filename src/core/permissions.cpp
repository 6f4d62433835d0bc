/*
 * Moves permissions and staff accounts between the settings table, in-memory flag sets and named
 * result sets. Reads go through opf::sql_oku into a named cursor; writes fill g().alanlar and
 * g().sql_yer before opf::sql_yaz, and g().hata equal to "0" means success. Those globals are
 * shared, so each save clears alanlar first and looks at hata right after the write. loadFlags,
 * flagsOfYetkiler and saveFlags carry one account's flags from the table to "yetkiler" and back,
 * while flagAllowed and isSupervisor read g().matfen, which nothing here writes.
 */
#include "core/permissions.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/passwords.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <optional>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace core {

namespace {

// Entry n - 1 belongs to flag n. Only the first 21 entries are given, so the rest are null
// pointers, and flag 19 has an empty text; flagCaption returns an empty string for both. The
// position is the link to the stored character, so inserting or removing an entry would shift the
// captions of all later flags.
const char16_t* const kCaptions[kFlagCount] = {
    u"Kullanıcı, Şifre ve Yetkilendirme işlemleri",
    u"Öğrenci Kayıtları Görme",
    u"Öğrenci Bilgi Değişikliği",
    u"Öğrenci Silme",
    u"Öğrenci Muhasebe Raporları",
    u"Öğrenci Muhasebe İşlemleri - Kayıt Alma",
    u"Öğrenci Muhasebe İşlemleri - Değişiklik",
    u"Sınıf Tanımlamaları",
    u"Öğretmen Kayıtları Görme",
    u"Öğretmen Bilgi Değişikliği",
    u"Öğretmen Silme",
    u"Öğretmen Ders Programı düzenleme",
    u"Devamsızlık Girişleri",
    u"Devamsızlık SMS gönderimi",
    u"Sınav İşlemleri",
    u"Deneme Sınavlarında Tüm Şube Öğrencileri",
    u"Serbest SMS Gönderme",
    u"Kayıtlı Öğrenci ve Öğretmenlere SMS Gönderme",
    u"",
    u"Gider İşlemleri ",
    u"Ödevlendirme İşlemleri",
};

qint64 whole(const QVariant& v) { return platform::Decimal::fromVariant(v).wholePart(); }

// A column the result set does not have gives an empty text instead of an access with index -1.
QString text(const ResultSet& rs, int row, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    return c < 0 ? QString() : rs.text(row, c);
}

}  // namespace

QString flagCaption(int n)
{
    // The range check comes first because n - 1 is used as an array index: 1 reads entry 0, and 50
    // reads entry 49.
    if (n < 1 || n > kFlagCount) return {};
    const char16_t* c = kCaptions[n - 1];
    return c ? QString::fromUtf16(c) : QString();
}

FlagSet flagsFromText(const QVariant& stored)
{
    // Starting from all true is what makes short texts count as allowed: the loop overwrites only
    // the characters present. For "12 " flag 1 is allowed, flag 2 refused, flag 3 allowed by the
    // blank, and flags 4 to 50 keep true. Characters beyond the 50th are ignored.
    FlagSet flags;
    flags.fill(true);
    if (!stored.isValid() || stored.isNull()) return flags;
    const QString s = stored.toString();
    for (int i = 0; i < kFlagCount && i < s.size(); ++i) flags[size_t(i)] = s[i] == u' ' || s[i] == u'1';
    return flags;
}

QString flagsToText(const FlagSet& flags)
{
    // The text is always full length, so a blank or missing character read by flagsFromText comes
    // back as an explicit "1" after a save.
    QString s;
    s.reserve(kFlagCount);
    for (bool allowed : flags) s += allowed ? u'1' : u'2';
    return s;
}

bool flagAllowed(int flag)
{
    // matfen is indexed by the flag number itself, unlike FlagSet, which starts at 0. A flag
    // outside the list, or an empty matfen, counts as refused. The supervisor's -1 in cell 1 is
    // not 1 either, so that case needs isSupervisor.
    const auto& m = g().matfen;
    return flag >= 1 && flag < m.size() && whole(m[flag]) == 1;
}

bool isSupervisor() { return g().matfen.size() > 1 && whole(g().matfen[1]) < 0; }

QString accountCheckMessage(const QString& name, const QString& user, const QString& password,
                            const QString& repeat, bool checkPassword)
{
    // Each failing check overwrites the message of the one before, so the order of the lines
    // decides what the user sees. A three-letter name together with a two-letter password reports
    // the password.
    QString message;
    if (name.trimmed().size() < 5) message = QStringLiteral("Adı Soyadı 5 harften az olamaz");
    if (user.trimmed().size() < 3) message = QStringLiteral("Kullanıcı adı 3 harften az olamaz");
    if (checkPassword) {
        if (password.trimmed().size() < 3) message = QStringLiteral("Şifre 3 harften az olamaz");
        if (repeat.trimmed() != password.trimmed()) message = QStringLiteral("Şifre tekrarı, şifre ile eşit değil");
    }
    return message;
}

bool loadAccounts()
{
    const QString tmp = QStringLiteral("gorevli_oku");
    const int rc = opf::sql_oku(QStringLiteral("uu8, uu6, uu7, kes_sil_ad, sezon, darum_a, id16, rec_no"),
                                g().sql_demir, tmp, QStringLiteral("rec_no"),
                                {QStringLiteral("darum_a = :ak_kurum_a"),
                                 QStringLiteral("kes_sil_ad = 10 OR kes_sil_ad = 20")});
    ResultSet& read = platform::cursor(tmp);
    // The list is built apart from "gorevli" and moved in at the end, so after a failed read
    // "gorevli" still has its columns but no rows, rather than the accounts of an earlier read.
    ResultSet list({ColumnDef::numeric(QStringLiteral("sirano"), 4), ColumnDef::text(QStringLiteral("uu8"), 50),
                    ColumnDef::text(QStringLiteral("gorev"), 13), ColumnDef::text(QStringLiteral("tus1"), 1),
                    ColumnDef::text(QStringLiteral("tus2"), 1), ColumnDef::text(QStringLiteral("uu6"), 50),
                    ColumnDef::text(QStringLiteral("uu7"), 50), ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 3),
                    ColumnDef::numeric(QStringLiteral("sezon"), 4), ColumnDef::numeric(QStringLiteral("darum_a"), 5),
                    ColumnDef::text(QStringLiteral("id16"), 16), ColumnDef::integer(QStringLiteral("rec_no"))});
    if (rc >= 1) {
        for (int p = 0; p < read.count(); ++p) {
            const int from = read.rowAt(p);
            const int row = list.appendRow();
            // Columns are matched by name because the two sets differ in order and number: the
            // query returns eight, the list has twelve. The four without a source (sirano, gorev,
            // tus1, tus2) are filled below.
            for (int c = 0; c < read.columnCount(); ++c) {
                const int to = list.columnIndex(read.column(c).name);
                if (to >= 0) list.setValue(row, to, read.value(from, c));
            }
            list.setField(u"sirano", p + 1);
            const bool supervisor = whole(read.value(from, read.columnIndex(u"kes_sil_ad"))) == 10;
            // Both branches fill the 13-character column: "SUPERVISOR" has 10 characters and gets
            // 3 blanks, and a user gets 13 blanks.
            list.setField(u"gorev", supervisor ? QString::fromLatin1(kSupervisorRole).leftJustified(13)
                                               : QString(13, u' '));
            list.setField(u"tus1", QStringLiteral(" "));
            list.setField(u"tus2", QStringLiteral(" "));
        }
        list.goFirst();
    }
    // `read` refers to this temporary cursor, so it is closed only after the last row has been
    // copied.
    platform::CursorRegistry::instance().close(tmp);
    platform::cursor(QStringLiteral("gorevli")) = std::move(list);
    return rc >= 1;
}

namespace {

// Another account of the institution (supervisor or user) already has this user name.
// nullopt when the accounts cannot be read.
std::optional<bool> userNameTaken(const QString& user, qint64 ownRecNo)
{
    // The names are compared here rather than in the query, so both sides can be trimmed first.
    // The comparison is case-sensitive: "Ali" and "ali" count as different names.
    const QString tmp = QStringLiteral("kullanici_ad_bak");
    const int rc = opf::sql_oku(QStringLiteral("uu6, rec_no"), g().sql_demir, tmp, QString(),
                                {QStringLiteral("darum_a = :ak_kurum_a"),
                                 QStringLiteral("kes_sil_ad = 10 OR kes_sil_ad = 20")});
    if (rc < 1) {
        platform::CursorRegistry::instance().close(tmp);
        return std::nullopt;
    }
    const ResultSet& rs = platform::cursor(tmp);
    bool taken = false;
    const QString wanted = user.trimmed();
    for (int p = 0; p < rs.count() && !taken; ++p) {
        const int row = rs.rowAt(p);
        // The account being edited is left out, otherwise saving it under its unchanged user name
        // would be refused.
        if (whole(rs.value(row, rs.columnIndex(u"rec_no"))) == ownRecNo) continue;
        taken = text(rs, row, u"uu6").trimmed() == wanted;
    }
    platform::CursorRegistry::instance().close(tmp);
    return taken;
}

}  // namespace

AccountSave saveAccount(const AccountInput& in, QString* message)
{
    const bool newAccount = in.recNo <= 0;
    // A new account has no earlier password to keep, so keepPassword has no effect when recNo is 0
    // or less.
    const bool checkPassword = newAccount || !in.keepPassword;
    QString msg = accountCheckMessage(in.name, in.user, in.password, in.repeat, checkPassword);
    if (msg.isEmpty()) {
        // The database is asked only once the typed fields pass. A failed read refuses the save,
        // as it cannot show that the name is free.
        const std::optional<bool> taken = userNameTaken(in.user, in.recNo);
        if (!taken) msg = QStringLiteral("SQL bağlantı Hatası");
        else if (*taken) msg = QStringLiteral("Bu kullanıcı adı başka bir hesapta kullanılıyor");
    }
    if (!msg.isEmpty()) {
        if (message) *message = msg;
        return AccountSave::Refused;
    }

    auto& G = g();
    G.alanlar.clear();
    G.alanlar.append({QStringLiteral("uu8"), in.name});
    G.alanlar.append({QStringLiteral("uu6"), in.user});
    // The login compares the trimmed password it is given with the stored hash.
    if (checkPassword) G.alanlar.append({QStringLiteral("uu7"), hashPassword(in.password.trimmed())});
    // The kind is written for new rows only, so editing the supervisor's row does not turn it from
    // kind 10 into an ordinary user.
    if (newAccount) G.alanlar.append({QStringLiteral("kes_sil_ad"), 20});
    G.sql_yer = newAccount ? 0 : in.recNo;
    const QString list = QStringLiteral("gorevli");
    // The list is mirrored only if it is already open; otherwise the writer gets an invalid
    // QVariant and the save concerns the database alone.
    const bool mirror = in.mirror && platform::CursorRegistry::instance().exists(list);
    opf::sql_yaz(G.sql_demir, mirror ? QVariant(list) : QVariant());
    if (G.hata != u"0") return AccountSave::WriteFailed;
    // The fields in alanlar do not include these list columns, so a new row gets them here. sirano
    // takes the row count with the new row included: the sixth account gets 6.
    if (mirror && newAccount) {
        ResultSet& rs = platform::cursor(list);
        rs.setField(u"sirano", rs.count());
        rs.setField(u"gorev", QString(13, u' '));
        rs.setField(u"tus1", QStringLiteral(" "));
        rs.setField(u"tus2", QStringLiteral(" "));
        rs.setField(u"darum_a", G.ak_kurum_a);
        rs.setField(u"sezon", G.ak_sezon);
    }
    return AccountSave::Written;
}

bool loadFlags(qint64 recNo)
{
    ResultSet& flags = platform::cursor(QStringLiteral("yetkiler"));
    // The columns are set before the read, so a failure leaves an empty but well-formed table
    // behind.
    flags.setColumns({ColumnDef::numeric(QStringLiteral("sira"), 2), ColumnDef::text(QStringLiteral("aciklama"), 60),
                      ColumnDef::numeric(QStringLiteral("yetki"), 1)});
    const int rc = opf::sql_oku(QStringLiteral("uu1"), g().sql_demir, QStringLiteral("yyet"), QString(),
                                {QStringLiteral("rec_no = :hesap_rec_no")}, {{QStringLiteral("hesap_rec_no"), recNo}});
    if (rc < 1) {
        g().hata = QStringLiteral("SQL bağlantı Hatası");
        return false;
    }
    const ResultSet& yyet = platform::cursor(QStringLiteral("yyet"));
    // If no row has this rec_no, the value stays invalid, and flagsFromText treats that like a
    // missing text.
    QVariant stored;
    if (yyet.count() > 0) stored = yyet.value(yyet.rowAt(0), 0);
    const FlagSet allowed = flagsFromText(stored);
    for (int n = 1; n <= kFlagCount; ++n) {
        flags.appendRow();
        flags.setField(u"sira", n);
        flags.setField(u"aciklama", flagCaption(n));
        flags.setField(u"yetki", allowed[size_t(n - 1)] ? 1 : 0);
    }
    flags.goFirst();
    return true;
}

FlagSet flagsOfYetkiler()
{
    FlagSet out;
    out.fill(true);
    const ResultSet& rs = platform::cursor(QStringLiteral("yetkiler"));
    const int sira = rs.columnIndex(u"sira");
    const int yetki = rs.columnIndex(u"yetki");
    if (sira < 0 || yetki < 0) return out;
    // The flag number comes from sira and not from the row position, so the order of the rows does
    // not matter. Numbers outside 1 to 50 are skipped, and a flag without a row keeps the allowed
    // default.
    for (int p = 0; p < rs.count(); ++p) {
        const int row = rs.rowAt(p);
        const qint64 n = rs.number(row, sira).wholePart();
        if (n >= 1 && n <= kFlagCount) out[size_t(n - 1)] = rs.number(row, yetki).wholePart() == 1;
    }
    return out;
}

bool saveFlags(qint64 recNo, const FlagSet& flags)
{
    auto& G = g();
    G.alanlar.clear();
    G.alanlar.append({QStringLiteral("uu1"), flagsToText(flags)});
    G.sql_yer = recNo;
    // No list name is passed, unlike in saveAccount, because "gorevli" has no column for the
    // flags.
    opf::sql_yaz(G.sql_demir);
    return G.hata == u"0";
}

}  // namespace core
