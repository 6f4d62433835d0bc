/*
 * Signs a user in to a branch and keeps the table of branch slots. matnet derives the server login
 * from the branch code and control number; EKRANRENK then opens the database, checks the
 * credentials and keeps or closes the connection. They work together through g(), above all
 * g().hata, which must hold "*" when EKRANRENK starts and afterwards tells the outcome: "*" for
 * staff, "+" for a teacher, "-" for a student, otherwise a message. BranchStore stands apart from
 * this: it edits slot records in memory until save writes them.
 */
#include "core/login.h"

#include "core/lesson_times.h"

#include "core/globals.h"
#include "core/passwords.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/sql_browser.h"
#include "platform/table/table_file.h"
#include "platform/text/codepage.h"
#include "platform/text/turkish.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>

using core::g;
using platform::ResultSet;

namespace core {

namespace {

bool allDigits(QStringView s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The character rule of the login: after folding the Turkish capitals, only A-Z and 0-9.
bool onlyLettersAndDigits(const QString& upper)
{
    // c is a copy, so folding a letter does not change the caller's text. The text must already be
    // in capitals, since a plain a-z is refused; an empty text passes, its length being checked
    // elsewhere.
    for (QChar c : upper) {
        switch (c.unicode()) {
        case u'Ğ': case u'ğ': c = u'G'; break;
        case u'İ': case u'ı': c = u'I'; break;
        case u'Ş': case u'ş': c = u'S'; break;
        case u'Ö': c = u'O'; break;
        case u'Ü': c = u'U'; break;
        case u'Ç': c = u'C'; break;
        default: break;
        }
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

// One value of a connection string; braces when it holds a character the parser reads.
QString odbcValue(const QString& v)
{
    static const QString special = QStringLiteral(";{}=");
    // Blanks at either end call for braces too, so that they remain part of the value.
    bool plain = v.trimmed() == v;
    for (QChar c : v)
        if (special.contains(c)) plain = false;
    if (plain) return v;
    QString escaped = v;
    // Inside braces a single "}" would end the value, so it is doubled: "a}b" becomes "{a}}b}".
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

}  // namespace

QString codeUpper(QStringView code) { return platform::asciiUpper(code); }
QString codeLower(QStringView code) { return platform::asciiLower(code); }

// The first four characters, in lower case, name the branch's data; the database name and the
// derived password both start from them, so codes that differ only in letter case lead to the same
// database.
QString dataCode(const QString& code) { return codeLower(code).left(4); }

// Gives 0 when character 5 is no digit or the code is shorter than that; newBranchCheckMessage
// refuses anything below 1.
int institutionNumber(const QString& code)
{
    // The digits that open characters 5 to 8: a teacher or student code such as ABCD001S
    // belongs to institution 1.
    QString digits;
    // Stops at the first character that is no digit: "ABCD0012" gives 12, and "ABCD12S4" gives 12
    // as well, not 124.
    for (QChar c : code.mid(4, 4)) {
        if (c < u'0' || c > u'9') break;
        digits += c;
    }
    return allDigits(digits) ? digits.toInt() : 0;
}

// The name is "zuv", the data code, "_" and a number computed from the second and third
// characters. For ABCD001S the data code is "abcd", the bytes of "b" and "c" are 98 and 99, and 98
// * 99 + 99 = 9801, so the name is "zuvabcd_9801". Changing the sum would lose the way to existing
// databases.
QString databaseName(const QString& code)
{
    const QString data = dataCode(code);
    // The sum below reads the second and third bytes, so shorter codes get no name.
    if (data.size() < 3) return {};
    const QByteArray bytes = platform::encode1254(data);
    // Read as unsigned, because a Turkish letter in code page 1254 lies above 127 and could
    // otherwise turn negative.
    const int c2 = static_cast<unsigned char>(bytes[1]);
    const int c3 = static_cast<unsigned char>(bytes[2]);
    return QStringLiteral("zuv") + data + u'_' + QString::number(c2 * c3 + c3);
}

// An empty result means that no usable file name can be made from the code; connectBranch and
// newBranchCheckMessage both test for it.
QString embeddedDatabaseFile(const QString& name)
{
    const QString file = name + QStringLiteral(".db");
    if (name.isEmpty() || !platform::isSafeFileName(file)) return {};
    return QDir(workdir()).filePath(file);
}

// Computes an HMAC-SHA256 over the data code and the control number and spells 30 of its 32 bytes
// as characters. The same input must go on giving the same text, as the server compares it with
// the password it holds; a change to the sets, their order or the length would shut out existing
// logins. Without a key the result is empty, which connectBranch takes as a failure.
QString databaseLoginPassword(const QString& code, const QString& control, const QString& key)
{
    if (key.isEmpty()) return {};
    // Letter case and outer blanks of the control number do not matter. The line break keeps the
    // two parts apart, so that moving a character from one to the other changes the message.
    const QByteArray message = dataCode(code).toUtf8() + '\n' + codeUpper(control.trimmed()).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, key.toUtf8(), QCryptographicHash::Sha256);
    // The sets leave out I, O, l, 0 and 1, which are easily mistaken for each other, and the
    // characters for which odbcValue would need braces.
    static const char* const kinds[4] = {"ABCDEFGHJKLMNPQRSTUVWXYZ", "abcdefghijkmnopqrstuvwxyz", "23456789",
                                         "!#$%&*+-.:?@^_~"};
    QString out;
    for (int i = 0; i < 30; ++i) {
        // The sets take turns, so a password holds capitals, small letters, digits and signs. A
        // byte of 50 gives "C" at position 0 (50 % 24 = 2) and "4" at position 2 (50 % 8 = 2).
        const char* set = kinds[i % 4];
        const int n = int(qstrlen(set));
        out += QChar::fromLatin1(set[static_cast<unsigned char>(mac[i]) % n]);
    }
    return out;
}

// A port, when set, takes the place of the instance name. With host "srv", port 0 and instance
// "SQLEXPRESS" the server is "srv\SQLEXPRESS"; with port 1500 it is "srv" and the instance is left
// out.
QString serverConnectionString(const InstallSettings& s, const QString& uid, const QString& pwd,
                               const QString& database)
{
    QString server = s.sqlHost.trimmed();
    QString out = QStringLiteral("Driver={%1};").arg(s.odbcDriver);
    if (s.sqlPort > 0) {
        out += QStringLiteral("Server=%1;Port=%2;").arg(odbcValue(server)).arg(s.sqlPort);
    } else {
        if (!s.sqlInstance.trimmed().isEmpty()) server += u'\\' + s.sqlInstance.trimmed();
        out += QStringLiteral("Server=%1;").arg(odbcValue(server));
    }
    out += QStringLiteral("TDS_Version=%1;ClientCharset=UTF-8;").arg(s.tdsVersion);
    // All three values go in with one arg call, so a "%1" or "%2" inside a user name or password
    // is not taken for a placeholder.
    out += QStringLiteral("Uid=%1;Pwd=%2;Database=%3;").arg(odbcValue(uid), odbcValue(pwd), odbcValue(database));
    return out;
}

// The Turkish capitals matter here: "yeni" has to become "YENİ" with a dotted İ, while ordinary
// upper-casing would give "YENI" and miss the prefix. Further characters after the prefix are
// allowed.
bool opensNewBranch(const QString& user) { return platform::trUpper(user.trimmed()).startsWith(u"YENİ"); }

QString credentialCheckMessage(const QString& userIn, const QString& passwordIn, const QString& codeIn)
{
    const QString user = platform::trUpper(userIn.trimmed());
    const QString password = platform::trUpper(passwordIn.trimmed());
    const QString code = codeIn.trimmed();
    // Each failed length check overwrites the message before it, so the code's message wins over
    // the password's and that one over the user's. An empty user with the code "AB" is told about
    // the code. The characters are looked at only once all the lengths are right.
    QString message;
    if (user.size() < 1 || user.size() > 10) message = QString::fromUtf16(kMsgUserLength);
    if (password.size() < 3 || password.size() > 10) message = QString::fromUtf16(kMsgPasswordLength);
    if (code.size() < 3 || code.size() > 10) message = QString::fromUtf16(kMsgCodeLength);
    if (!message.isEmpty()) return message;
    if (!onlyLettersAndDigits(user)) return QString::fromUtf16(kMsgUserChars);
    if (!onlyLettersAndDigits(password)) return QString::fromUtf16(kMsgPasswordChars);
    return {};
}

QString newBranchCheckMessage(const QString& code, const QString& control)
{
    QString message;
    if (institutionNumber(code) < 1 || embeddedDatabaseFile(databaseName(code)).isEmpty())
        message = QString::fromUtf16(kMsgBadDealerCode);
    // Comes last so that a control number under five characters is reported even when the code is
    // wrong too.
    if (control.trimmed().size() < 5) message = QString::fromUtf16(kMsgBadControlNo);
    return message;
}

// ---- BranchStore ---------------------------------------------------------------------

QString BranchStore::path()
{
    return platform::resolveTablePath(workdir(), QStringLiteral("webyazici1\\krn_io_1c_"));
}

bool BranchStore::load(QString* error) { return loadFile(path(), error); }

// The table in memory is replaced only after the file has been read and its four columns found, so
// a failed load leaves the earlier content in place. error may be null for the column check.
bool BranchStore::loadFile(const QString& file, QString* error)
{
    auto rs = platform::loadTableFile(file, error);
    if (!rs) return false;
    for (const char* col : {"style", "order", "tag", "tag2"}) {
        if (rs->columnIndex(QString::fromLatin1(col)) < 0) {
            if (error) *error = QStringLiteral("Ayar dosyasında \"%1\" alanı yok").arg(QLatin1String(col));
            return false;
        }
    }
    rs_ = std::move(*rs);
    return true;
}

bool BranchStore::save(QString* error) const { return platform::saveTableFile(rs_, path(), error); }

// Records count from 1 and rows from 0, so record 5 is row 4. A record or column that does not
// exist reads as empty text, the same as a null cell.
QString BranchStore::cell(int record, const char* column) const
{
    const int row = record - 1;
    if (row < 0 || row >= rs_.rowCount()) return {};
    const int c = rs_.columnIndex(QString::fromLatin1(column));
    if (c < 0 || rs_.isNull(row, c)) return {};
    return rs_.text(row, c);
}

// Writes to the table in memory only; save puts it on disk. An unknown record or column is passed
// over without a sign to the caller.
void BranchStore::setCell(int record, const char* column, const QString& value)
{
    const int row = record - 1;
    const int c = rs_.columnIndex(QString::fromLatin1(column));
    if (row < 0 || row >= rs_.rowCount() || c < 0) return;
    rs_.setValue(row, c, value);
}

// The number sits in the style column of record 3. A short table, a removed record or text that is
// no number gives 0.
int BranchStore::lastSlot() const
{
    if (rs_.rowCount() < 3 || rs_.isRemoved(2)) return 0;
    bool ok = false;
    const int n = cell(3, "style").trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Padded on the left to ten characters, so 7 is stored as nine blanks and "7"; lastSlot trims them
// off again.
void BranchStore::setLastSlot(int slot) { setCell(3, "style", QString::number(slot).rightJustified(10)); }

QList<BranchStore::Slot> BranchStore::inUse() const
{
    QList<Slot> out;
    // Slot records are 5, 10, 15 and so on, that is rows 4, 9, 14. Removed and free ones do not
    // use up the kMaxSlots limit here, since only the slots found are counted.
    for (int row = 4; row < rs_.rowCount() && out.size() < kMaxSlots; row += 5) {
        if (rs_.isRemoved(row)) continue;
        const int record = row + 1;
        if (cell(record, "style").trimmed() != u"*") continue;
        out.append({record, cell(record, "order").trimmed(), cell(record, "tag").trimmed(),
                     cell(record, "tag2").trimmed()});
    }
    return out;
}

// Looks for the record a branch code should be written to: the first that is free or already holds
// the code, whichever comes first. names collects the names of the occupied slots passed on the
// way, and count includes the record where the walk stops. No value means that the walk ended with
// neither found.
std::optional<BranchStore::Walk> BranchStore::walkFor(const QString& code) const
{
    Walk w;
    for (int row = 4; row < rs_.rowCount() && w.count < kMaxSlots; row += 5) {
        if (rs_.isRemoved(row)) continue;
        const int record = row + 1;
        ++w.count;
        if (cell(record, "style").trimmed() != u"*") {
            w.record = record;  // a free slot record
            return w;
        }
        w.names << cell(record, "tag2").trimmed();
        // The stored code is cut to eight characters and put in capitals, but the argument is
        // compared as given, so the caller must pass it in that same form.
        if (codeUpper(cell(record, "order").left(8).trimmed()) == code) {
            w.record = record;
            w.names.removeLast();  // its name is about to be replaced by the code
            return w;
        }
    }
    return std::nullopt;
}

// The code also serves as the name for now. A proper name has to be set with setName afterwards,
// because this call overwrites it.
void BranchStore::writeSlot(int record, const QString& code, const QString& control)
{
    setCell(record, "style", QStringLiteral("*"));
    setCell(record, "order", code);
    setCell(record, "tag", control);
    setCell(record, "tag2", code);
}

void BranchStore::setName(int record, const QString& name) { setCell(record, "tag2", name); }

void fillBranchGlobals(const BranchStore& store)
{
    auto& G = g();
    const auto slots = store.inUse();
    G.subeadet = int(slots.size());
    // Names go in from index 1; index 0 is not touched. Entries beyond the slots in use are
    // emptied, so names from an earlier fill do not linger.
    for (int i = 1; i < G.muhsabit.size(); ++i) G.muhsabit[i] = i <= slots.size() ? QVariant(slots[i - 1].name) : QVariant();
}

}  // namespace core

// ---- matnet and EKRANRENK ------------------------------------------------------------

namespace opf {

using core::LoginKind;

namespace {

QString staffNotFound() { return QString::fromUtf16(core::kMsgStaffNotFound); }

QString textOf(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// A missing column and a null both read as 0, so a caller cannot tell them from a stored 0.
qint64 wholeOf(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    if (c < 0 || rs.isNull(row, c)) return 0;
    return rs.number(row, c).wholePart();
}

QVariant valueOf(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    if (c < 0) return {};
    return rs.value(row, c);
}

void loadLessonTimes(const ResultSet& rs, int row) { core::applyStartTimes(core::unpackStartTimes(rs, row)); }

// The person a staff row let in; applied to the globals only when the login ends with "*".
struct StaffMatch {
    // Set for a match on the kind 10 row, whose user gets all rights in applyStaff.
    bool supervisor = false;
    QString name;
    QString flags;       // user flag text (kind 20)
    QString user, stored;
    qint64 recNo = 0;
};

// Sets the rights in matfen[1..50]. A supervisor gets -1 at index 1 and 1 elsewhere, and degisken1
// to degisken5 keep what they held. Anyone else gets 1 at index 1 and the rest from the flag text.
void applyStaff(const StaffMatch& m)
{
    auto& G = core::g();
    G.mf_adsoy = m.name;
    if (m.supervisor) {
        G.matfen[1] = -1;
        for (int n = 2; n <= 50; ++n) G.matfen[n] = 1;
        return;
    }
    G.matfen[1] = 1;
    for (int n = 2; n <= 50; ++n) {
        // Flag character n belongs to matfen[n], the first being skipped. Positions past the end
        // count as blank: with " 12", matfen[2] is 1, matfen[3] is 2 and matfen[4] is 1 again.
        const QChar c = n <= m.flags.size() ? m.flags[n - 1] : QChar(u' ');
        G.matfen[n] = (c == u' ' || c == u'1') ? 1 : 2;
    }
    G.degisken1 = m.name;
    G.degisken2 = m.user;
    G.degisken3 = m.stored;  // the stored (hashed) password, never the typed one
    G.degisken4 = m.recNo;
    G.degisken5 = 0;
}

// A password kept in an older stored form is stored again in the current one once it has
// let its owner in. The login stands when this cannot be written: the old form still works.
// Returns the stored text in force afterwards.
QString upgradeStoredPassword(platform::Connection* c, const QString& table, const QString& column, qint64 recNo,
                              const QString& typed, const QString& stored)
{
    if (!c || !core::passwordNeedsRehash(stored)) return stored;
    const QString fresh = core::hashPassword(typed);
    // No new hash could be made, so the old text stays rather than being replaced by an empty one.
    if (fresh.isEmpty()) return stored;
    // Table and column names cannot be bound as values, so they are quoted by the dialect. The
    // test on :old makes the update miss when the password was changed after it was read; no row
    // is affected then and the newer password stays.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = :hash WHERE rec_no = :rec AND %2 = :old")
                            .arg(c->dialect().quote(table), c->dialect().quote(column));
    if (c->exec(sql, {{QStringLiteral("hash"), fresh}, {QStringLiteral("rec"), recNo}, {QStringLiteral("old"), stored}}) < 1 ||
        c->rowsAffected() < 1)
        return stored;
    return fresh;
}

// Checks the characters first because toLongLong alone would also accept a sign or outer blanks.
// Digits that overflow 64 bits still give false.
bool parseWhole(const QString& s, qint64* out)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    *out = s.toLongLong(&ok);
    return ok;
}

// A teacher signs in with the record number as user name. Every early return leaves g().hata as
// the staff check set it, so a failed attempt keeps that message.
void checkTeacher(platform::Connection* c, const QString& user, const QString& password)
{
    auto& G = core::g();
    qint64 id = 0;
    if (!c || !parseWhole(user, &id)) return;
    ResultSet rs;
    // The institution is part of the condition, so a record number from another institution finds
    // nothing.
    const QString sql = QStringLiteral("SELECT rec_no, adisoyadi, darum_s FROM %1 WHERE rec_no = :id AND darum_a = :kurum")
                            .arg(c->dialect().quote(G.sql_ogretmen));
    if (c->query(sql, {{QStringLiteral("id"), id}, {QStringLiteral("kurum"), G.ak_kurum_a}}, rs,
                 platform::schema::find(G.sql_ogretmen)) < 1)
        return;
    if (!rs.goFirst()) return;
    const int row = rs.current();
    const QString stored = textOf(rs, row, "darum_s").trimmed();
    if (!core::checkPassword(password, stored)) return;
    upgradeStoredPassword(c, G.sql_ogretmen, QStringLiteral("darum_s"), wholeOf(rs, row, "rec_no"), password, stored);
    const QString name = textOf(rs, row, "adisoyadi").trimmed();
    G.a_ogretmen_a = name;
    G.mf_adsoy = name;
    G.a_ogretmen_n = wholeOf(rs, row, "rec_no");
    // Takes the place of a "*" from the staff check as well, in which case the staff match is not
    // applied.
    G.hata = QStringLiteral("+");
}

// The institution's registered students of the active season.
void checkStudent(platform::Connection* c, const QString& user, const QString& password)
{
    auto& G = core::g();
    // Unlike checkTeacher, this drops the result of the staff check at once; "0" gives way to "-"
    // or the message at the end.
    G.hata = QStringLiteral("0");
    ResultSet rs;
    int rc = -1;
    if (c) {
        const QString sql =
            QStringLiteral("SELECT rec_no, adisoyadi, ogkimno, sinif, seviye, no, okul, hihs, sbh_aks FROM %1 "
                           "WHERE darum_a = :kurum AND sezon = :sezon AND kes_sil_ad = 0")
                .arg(c->dialect().quote(G.sql_ogrenci));
        rc = c->query(sql, {{QStringLiteral("kurum"), G.ak_kurum_a}, {QStringLiteral("sezon"), G.ak_sezon}}, rs,
                      platform::schema::find(G.sql_ogrenci));
    }
    if (rc >= 1) {
        // Sorted by name, so when two students share the same user name and password the first by
        // name is taken.
        rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adisoyadi")});
        rs.setOrder(QStringLiteral("ad"));
        for (int pos = 0; pos < rs.count(); ++pos) {
            const int row = rs.rowAt(pos);
            const QString portalUser = textOf(rs, row, "hihs").trimmed();
            const QString portalPassword = textOf(rs, row, "sbh_aks").trimmed();
            // Students without portal data, or with fewer than four characters in either field,
            // cannot sign in; otherwise empty fields would match empty input.
            if (portalUser.size() < 4 || portalPassword.size() < 4) continue;
            if (portalUser != user || portalPassword != password) continue;
            const QString name = textOf(rs, row, "adisoyadi");
            G.a_ogretmen_a = name;
            G.mf_adsoy = name;
            G.ak_oad = name;
            G.ak_oid = wholeOf(rs, row, "rec_no");
            G.ak_osin = textOf(rs, row, "sinif");
            G.ak_ono = textOf(rs, row, "no");
            G.ak_osev = valueOf(rs, row, "seviye");
            G.ak_ookul = textOf(rs, row, "okul");
            G.ak_otc = portalUser;
            G.hata = QStringLiteral("-");
            return;
        }
    }
    G.hata = QString::fromUtf16(core::kMsgStudentNotFound);
}

// Goes through the institution's rows once, for two purposes: kind 10 and 11 rows hold settings
// for the globals, and kind 10 and 20 rows hold users. A match therefore does not end the loop, as
// a settings row may still follow. When several rows match, the one with the highest rec_no is
// kept.
void checkCredentials(platform::Connection* c, bool first, const QString& code, const QString& user,
                      const QString& password, LoginKind giris)
{
    auto& G = core::g();
    G.hata = staffNotFound();
    // Codes ending in S or O do not open a staff login: their rows are still read for the
    // settings, but no user is compared.
    const bool staffCode = !(code.endsWith(u's', Qt::CaseInsensitive) || code.endsWith(u'o', Qt::CaseInsensitive));
    std::optional<StaffMatch> match;

    ResultSet rs;
    int rc = -1;
    if (c) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE darum_a = :kurum AND kes_sil_ad IN (10, 11, 20) "
                                           "ORDER BY rec_no")
                                .arg(c->dialect().quote(G.sql_demir));
        rc = c->query(sql, {{QStringLiteral("kurum"), G.ak_kurum_a}}, rs, platform::schema::find(G.sql_demir));
    }
    if (rc >= 1) {
        for (int pos = 0; pos < rs.count(); ++pos) {
            const int row = rs.rowAt(pos);
            const qint64 kind = wholeOf(rs, row, "kes_sil_ad");
            if (kind == 11) {
                // Loaded only on a first login, for which EKRANRENK has just cleared the times and
                // set maxsaat back to 10.
                if (first) loadLessonTimes(rs, row);
                continue;
            }
            if (kind == 10) {
                G.ak_kurum = textOf(rs, row, "uu10").trimmed();
                G.ak_kurumadres = textOf(rs, row, "uu9").trimmed();
                G.mskullan = textOf(rs, row, "uu1").trimmed();
                G.mssifre = textOf(rs, row, "uu2").trimmed();
                // uu13 chooses which of the three texts uu3, uu4 and uu5 becomes msbaslik; any
                // other number leaves it empty.
                switch (wholeOf(rs, row, "uu13")) {
                case 1: G.msbaslik = textOf(rs, row, "uu3"); break;
                case 2: G.msbaslik = textOf(rs, row, "uu4"); break;
                case 3: G.msbaslik = textOf(rs, row, "uu5"); break;
                default: G.msbaslik = QString(); break;
                }
            }
            // Reached by the kind 10 row too, since the supervisor's user name and password stand
            // in the same columns as those of kind 20.
            if (!staffCode || user != textOf(rs, row, "uu6").trimmed()) continue;
            const QString stored = textOf(rs, row, "uu7").trimmed();
            if (!core::checkPassword(password, stored)) continue;
            StaffMatch m;
            m.supervisor = kind == 10;
            m.name = textOf(rs, row, "uu8").trimmed();
            // Not trimmed, unlike the fields around it, because applyStaff goes by the position of
            // each character.
            m.flags = textOf(rs, row, "uu1");
            m.user = user;
            m.stored = stored;
            m.recNo = wholeOf(rs, row, "rec_no");
            match = m;
            G.hata = QStringLiteral("*");
        }
    }

    // On a first login ak_kurum starts as "*" and is replaced when a kind 10 row is read. Teachers
    // and students are therefore checked only if the institution's settings were found.
    if (G.ak_kurum != u"*") {
        if (giris == LoginKind::Teacher) checkTeacher(c, user, password);
        else if (giris == LoginKind::Student) checkStudent(c, user, password);
    }
    // The globals are filled only now, because a teacher or student check may have replaced the
    // staff result in the meantime.
    if (G.hata == u"*" && match) {
        match->stored = upgradeStoredPassword(c, G.sql_demir, QStringLiteral("uu7"), match->recNo, password, match->stored);
        applyStaff(*match);
    }
}

// Opens the branch's database for a first login; the message in g().hata when it fails.
std::unique_ptr<platform::Connection> connectBranch()
{
    auto& G = core::g();
    const core::InstallSettings& s = core::installSettings();
    const QString name = G.databasee.toString();
    QString error;
    if (s.sqlHost.trimmed().isEmpty()) {
        const QString file = core::embeddedDatabaseFile(name);
        // Tested before opening, because SQLite by default creates a missing file, and a mistyped
        // code would then leave an empty database behind.
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            G.hata = QString::fromUtf16(core::kMsgDatabase);
            return nullptr;
        }
        auto c = platform::Connection::openSqlite(file, &error);
        if (!c) G.hata = QString::fromUtf16(core::kMsgConnection);
        return c;
    }
    const QString uid = G.baglantiParca[6];
    const QString pwd = G.baglantiParca[8];
    if (pwd.isEmpty()) {
        // No derivation key in the installation settings: no password the server could know.
        G.hata = QString::fromUtf16(core::kMsgConnection);
        return nullptr;
    }
    // A copy, so that a port found for this attempt does not end up in the shared settings.
    core::InstallSettings target = s;
    // With a fixed port, or without an instance name, there is nothing to ask. The limit is turned
    // from seconds into milliseconds, 10 giving 10000, and is at least one second even if the
    // setting is 0.
    if (target.sqlPort <= 0 && !target.sqlInstance.trimmed().isEmpty()) {
        // A named instance: ask the server's browser for its port within the login's time
        // limit, so that an unreachable server does not keep the dialog waiting.
        const auto port = platform::lookupInstancePort(target.sqlHost.trimmed(), target.sqlInstance.trimmed(),
                                                       qMax(1, s.loginTimeoutSeconds) * 1000, &error);
        if (!port) {
            G.hata = QString::fromUtf16(core::kMsgConnection);
            return nullptr;
        }
        // From here on serverConnectionString takes its port branch and leaves the instance name
        // out.
        target.sqlPort = *port;
    }
    auto c = platform::Connection::openOdbc(core::serverConnectionString(target, uid, pwd, name),
                                            platform::DialectKind::SqlServer, &error, s.loginTimeoutSeconds);
    if (!c) {
        G.hata = QString::fromUtf16(core::kMsgConnection);
        return nullptr;
    }
    QString quoted = name;
    // Within [ ] a closing bracket in the name has to be doubled, or it would end the name early.
    quoted.replace(u']', QStringLiteral("]]"));
    // Tells a database that cannot be entered apart from a failed connection: this case gives
    // kMsgDatabase, the one above kMsgConnection.
    if (c->exec(QStringLiteral("USE [%1]").arg(quoted)) < 1) {
        c->close();
        G.hata = QString::fromUtf16(core::kMsgDatabase);
        return nullptr;
    }
    return c;
}

}  // namespace

// Has to run before each first login attempt on a server, since connectBranch reads both parts and
// EKRANRENK clears the password again, whether or not the login succeeds.
void matnet(const QString& code, const QString& control)
{
    auto& G = core::g();
    G.baglantiParca[6] = core::dataCode(code);
    G.baglantiParca[8] = core::databaseLoginPassword(code, control, core::installSettings().dbLoginSecret);
}

void EKRANRENK(const QString& code, const QString& user, const QString& password, const QString& control,
               LoginKind giris)
{
    Q_UNUSED(control);
    auto& G = core::g();
    // A first login sets the branch globals and opens its own connection. A later one keeps both
    // and only checks the user again on g().baglanti.
    const bool first = G.kullanrenk == 0;
    std::unique_ptr<platform::Connection> fresh;
    if (first) {
        G.ak_data = core::dataCode(code);
        G.ak_kurum_a = core::institutionNumber(code);
        G.databasee = core::databaseName(code);
        const QString star = QStringLiteral("*");
        // "*" stands for "not read yet"; checkCredentials relies on it for ak_kurum.
        G.ak_kurum = star;
        G.mf_adsoy = star;
        G.mskullan = star;
        G.mssifre = star;
        G.msbaslik = star;
        G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
        G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
        // Lesson times are those of the branch of this attempt, not of one tried before.
        G._derssaat = {};
        G.maxsaat = 10;
        fresh = connectBranch();
    }
    G.baglantiParca[8].clear();  // the derived password serves this one attempt only
    // A failed connectBranch has left its message in hata, and skipping the check keeps that
    // message from being overwritten.
    if (G.hata == u"*") checkCredentials(first ? fresh.get() : G.baglanti.get(), first, code, user, password, giris);
    // The connection of a later login was open before and stays so, whatever the outcome.
    if (!first) return;
    const bool in = G.hata == u"*" || G.hata == u"+" || G.hata == u"-";
    if (in && fresh) {
        // The earlier connection is given up only now that the new login has succeeded; a failed
        // attempt closes just its own.
        if (G.baglanti) G.baglanti->close();
        G.baglanti = std::move(fresh);
    } else if (fresh) {
        fresh->close();
    }
}

}  // namespace opf
