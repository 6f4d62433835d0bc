/*
 * Prepares an embedded SQLite database for a branch: it creates absent tables, then writes the
 * supervisor and the starting records other code expects. provisionEmbeddedBranch runs the steps
 * in one transaction, so a failure leaves an existing file's data as it was and removes a file
 * that was new. The seed functions count before they insert, so a second run adds no duplicates,
 * and they report their steps in a shared Log. Their return values do not cover every failure, so
 * the caller also inspects the log for the lesson times. embeddedBranchState tells beforehand
 * whether this work is needed.
 */
#include "core/provision.h"

#include "core/globals.h"
#include "core/passwords.h"
#include "platform/db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

using core::g;
using platform::Connection;
using platform::Params;
using platform::ResultSet;

namespace core {

namespace seed {

namespace {

// One income or expense heading as demirbas stores it: slot goes to darum_b, kind to kes_sil_ad
// and name to urun. Slots 1 to 9 have kind 1 and slots 10 to 13 kind 2. A slot must be unique
// across both kinds, because demirbas looks for it in both at once.
struct Heading {
    int slot;
    int kind;
    const char16_t* name;
};
const Heading kHeadings[] = {
    {1, 1, u"GENEL GİDER"},           {2, 1, u"FATURA - ELEKTRİK"},   {3, 1, u"FATURA - SU"},
    {4, 1, u"FATURA - TELEFON"},      {5, 1, u"FATURA - İNTERNET"},   {6, 1, u"YAKIT GİDERİ"},
    {7, 1, u"GIDA-YEMEK GİDERLERİ"},  {8, 1, u"KIRTASİYE GİDERİ"},    {9, 1, u"DEMİRBAŞ ALIMI"},
    {10, 2, u"KANTİN GELİRİ"},        {11, 2, u"KIRTASİYE GELİRİ"},   {12, 2, u"KIYAFET GELİRİ"},
    {13, 2, u"GEZİ - ORGANİZASYON"},
};

// anahtar puts the column name into the SQL text, where it cannot be bound like a value, so the
// name is checked against uu1 to uu30 first. "uu7" and "uu30" match; "uu0", "uu07" and "uu31" do
// not.
bool isSettingsColumn(const QString& column)
{
    static const QRegularExpression re(QStringLiteral("^uu([1-9]|[12][0-9]|30)$"));
    return re.match(column).hasMatch();
}

// Number of rows, or nullopt when the read failed.
std::optional<qint64> countRows(Connection& c, const QString& table, const QString& where, const Params& params)
{
    // `where` becomes part of the statement as it stands, so callers pass fixed conditions and
    // hand the values over in `params`.
    auto v = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(c.dialect().quote(table), where), params);
    if (!v) return std::nullopt;
    return v->toLongLong();
}

void add(Log& log, const QString& islem, const QString& aciklama, const QString& sonuc, int deger)
{
    log.append({islem, aciklama, sonuc, deger});
}

}  // namespace

// The two parts are joined by two blanks, giving a fixed width of 20 characters for a four-digit
// year: 10 for the date, 2 blanks, 8 for the time.
QString changeStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") + when.toString(QStringLiteral("HH:mm:ss"));
}

// Sets one settings column of the row with this institution and kind, and creates the row when
// there is none. During provisioning of a new branch the first call therefore inserts the row and
// the later ones update it. Every outcome adds one log line, which names the column but not the
// value, so a password hash does not reach the log.
bool anahtar(Connection& c, int institution, int kind, const QString& column, const QVariant& value,
             const QString& label, Log& log)
{
    const QString table = g().sql_demir;
    const Params key{{QStringLiteral("kurum"), institution}, {QStringLiteral("tur"), kind}};
    const QString where = QStringLiteral("darum_a = :kurum AND kes_sil_ad = :tur");
    // A column name that fails the check takes the same path as a failed count: one log line,
    // false, and nothing written.
    const auto n = isSettingsColumn(column) ? countRows(c, table, where, key) : std::nullopt;
    if (!n) {
        add(log, label, QStringLiteral("sabit dosya açılamadı, ") + label + QStringLiteral(" problemi"), QString(), 0);
        return false;
    }
    bool ok = false;
    if (*n > 0) {
        Params p = key;
        p.append({QStringLiteral("deger"), value});
        // The update covers every row with this institution and kind, and at least one row must be
        // affected for it to count as a success.
        ok = c.exec(QStringLiteral("UPDATE %1 SET %2 = :deger WHERE %3")
                        .arg(c.dialect().quote(table), c.dialect().quote(column), where),
                    p) >= 1;
        add(log, label, ok ? QStringLiteral("Değişiklik başarılı") : QStringLiteral("Değişiklik yapılamadı"), column,
            ok ? 1 : 0);
    } else {
        ok = c.insertRow(table, {{QStringLiteral("darum_a"), institution},
                                 {QStringLiteral("kes_sil_ad"), kind},
                                 {column, value}})
                 .has_value();
        add(log, label, ok ? QStringLiteral("Başarılı") : QStringLiteral("Yazılamadı"), column, ok ? 1 : 0);
    }
    return ok;
}

// Adds the headings whose slot is still free for the institution. A slot already in use is left
// alone even if its name or kind differs from the table above, so renamed headings survive another
// run. One failure does not stop the loop; the remaining headings are still tried and the result
// is false at the end.
bool demirbas(Connection& c, int institution, Log& log)
{
    const QString table = g().sql_gg;
    bool allWritten = true;
    for (const Heading& h : kHeadings) {
        const QString name = QString::fromUtf16(h.name);
        const auto n = countRows(c, table, QStringLiteral("darum_a = :kurum AND kes_sil_ad IN (1, 2) AND darum_b = :slot"),
                                 {{QStringLiteral("kurum"), institution}, {QStringLiteral("slot"), h.slot}});
        // A failed count adds no log line, so the return value is the only trace of it.
        if (!n) {
            allWritten = false;
            continue;
        }
        if (*n > 0) {
            add(log, QStringLiteral("Gider Gelir"), name, QStringLiteral("Daha Önce girilmiş"), 1);
            continue;
        }
        const bool ok = c.insertRow(table, {{QStringLiteral("kes_sil_ad"), h.kind},
                                            {QStringLiteral("darum_a"), institution},
                                            {QStringLiteral("darum_b"), h.slot},
                                            {QStringLiteral("urun"), name}})
                            .has_value();
        add(log, QStringLiteral("Gider Gelir"), name,
            ok ? QStringLiteral("Oluşturuldu") : QStringLiteral("Sorun-Oluşturulamadı"), ok ? 1 : 0);
        allWritten = allWritten && ok;
    }
    return allWritten;
}

// Writes the row of kind 11 with the standard lesson start times unless the institution has one.
// The result is false only when the count fails. A failed insert still returns true and shows only
// as a log line with deger 0, so a caller who needs the row must look at the last line.
bool derssaat(Connection& c, int institution, Log& log)
{
    const QString islem = QStringLiteral("Ders Saatleri");
    const auto n = countRows(c, g().sql_demir, QStringLiteral("darum_a = :kurum AND kes_sil_ad = 11"),
                             {{QStringLiteral("kurum"), institution}});
    if (!n) {
        add(log, islem, QStringLiteral("ders saatleri işlemi yapılamadı"), QString(), 0);
        return false;
    }
    if (*n > 0) {
        add(log, islem, QStringLiteral("Ders saatleri Oluşturulmuş"), QStringLiteral("Mevcut"), 1);
        return true;
    }
    const QString times = QString::fromUtf16(kLessonStartTimes);
    const bool ok = c.insertRow(g().sql_demir, {{QStringLiteral("kes_sil_ad"), 11},
                                                {QStringLiteral("darum_a"), institution},
                                                {QStringLiteral("uu1"), times}})
                        .has_value();
    if (ok) add(log, islem, times, QStringLiteral("Oluşturuldu"), 1);
    else add(log, islem, QStringLiteral("Ders saatleri oluşturma başarısız"), QString(), 0);
    return true;
}

// Makes sure of the accounting row of kind 41, then of the contract plans. A kind 41 row that
// could not be created is only logged; the return value becomes false through a failed count of
// that row or through an unfinished plan.
bool muhsabit(Connection& c, int institution, Log& log)
{
    const QString islem = QStringLiteral("Muhasebe Ayar-1");
    const Params inst{{QStringLiteral("kurum"), institution}};
    const QString kind41 = QStringLiteral("darum_a = :kurum AND kes_sil_ad = 41");
    auto n = countRows(c, g().sql_demir, kind41, inst);
    if (!n) return false;
    if (*n > 0) {
        add(log, islem, QStringLiteral("Muhasebe Ayar-1 mevcut"), QString(), 1);
    } else {
        add(log, islem, QStringLiteral("Muhasebe Ayar-1 bulunamadı"), QString(), 0);
        c.insertRow(g().sql_demir, {{QStringLiteral("darum_a"), institution}, {QStringLiteral("kes_sil_ad"), 41}});
        // The result of the insert is not used; counting again decides which line is logged.
        n = countRows(c, g().sql_demir, kind41, inst);
        if (!n) return false;
        if (*n > 0) add(log, islem, QStringLiteral("Muhasebe Ayar-1 oluşturuldu"), QString(), 1);
        else add(log, islem, QStringLiteral("Muhasebe Ayar-1 bulunamadı"), QString(), 0);
    }

    const QString plans = g().sql_mplan;
    const auto special =
        countRows(c, plans, QStringLiteral("darum_a = :kurum AND kes_sil_ad BETWEEN 100 AND 110"), inst);
    // Ten or more rows of kinds 100 to 110 stand in for the standard plans, so kinds 1 to 10 are
    // not created then. With nine such rows, or when this count fails, the loop below runs.
    if (special && *special >= 10) {
        add(log, QStringLiteral("Özel Sözleşmeler"), QStringLiteral("Sözleşme dosyaları tamam"), QStringLiteral("Var"), 1);
        return true;
    }
    bool allDone = true;
    for (int kind = 1; kind <= 10; ++kind) {
        const QString name = QStringLiteral("Sözleşme-%1").arg(kind);
        const auto have = countRows(c, plans, QStringLiteral("darum_a = :kurum AND kes_sil_ad = :tur"),
                                    {{QStringLiteral("kurum"), institution}, {QStringLiteral("tur"), kind}});
        // done stays false both when the count fails and when the insert does, so either gives a
        // "Sorun var" line. A plan that already existed is logged as "Oluşturuldu", like a new
        // one.
        bool done = false;
        if (have && *have > 0) {
            done = true;
        } else if (have) {
            done = c.insertRow(plans, {{QStringLiteral("kes_sil_ad"), kind},
                                       {QStringLiteral("darum_a"), institution},
                                       {QStringLiteral("planadi"), name}})
                       .has_value();
        }
        add(log, QStringLiteral("Sözleşme"), name + (done ? QStringLiteral(" Oluşturuldu") : QStringLiteral(" Sorun var")),
            done ? QStringLiteral("1") : QStringLiteral("0"), done ? 1 : 0);
        allDone = allDone && done;
    }
    return allDone;
}

}  // namespace seed

namespace {

// SQLite can keep "-wal", "-shm" and "-journal" files beside the database. They go with it, so
// that a new file of the same name does not meet leftovers of the old one. A name that does not
// exist is simply passed over. The connection has to be closed first, since an open file cannot be
// deleted on every platform.
void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffix));
}

// Asks for one row at most, so the probe stays cheap on a large table.
bool tableReadable(Connection& c, const QString& table)
{
    return c.exec(c.dialect().selectTop(1, QStringLiteral("* FROM ") + c.dialect().quote(table))) >= 1;
}

}  // namespace

TableCheck ensureTable(Connection& c, const platform::schema::Table& t, const QString& realName, QString* statement,
                       QString* error)
{
    if (c.tableExists(realName)) return TableCheck::Found;
    // The statement is handed out before the attempt, so the caller has it after a failure too.
    // For a table that is found, both output texts stay untouched.
    if (statement) *statement = c.dialect().createTable(t, realName);
    if (c.createTable(t, realName) < 1) {
        if (error) *error = c.lastError();
        return TableCheck::Failed;
    }
    return TableCheck::Created;
}

bool createMissingTables(Connection& c, int season, QStringList* created, QString* error)
{
    // Stops at the first table that fails. Tables created before it are not removed here; undoing
    // them is left to the caller's transaction, as in provisionEmbeddedBranch.
    for (const auto& t : platform::schema::all()) {
        const QString name = t.nameFor(season);
        QString why;
        const TableCheck r = ensureTable(c, t, name, nullptr, &why);
        if (r == TableCheck::Failed) {
            if (error) *error = name + QStringLiteral(" tablosu oluşturulamadı: ") + why;
            return false;
        }
        if (r == TableCheck::Created && created) *created << name;
    }
    return true;
}

BranchDatabase embeddedBranchState(const QString& file, int institution)
{
    // This check must come before the open, because opening is also how provisionEmbeddedBranch
    // creates a new file; a mere question about the state must not leave an empty database behind.
    if (!QFileInfo(file).isFile()) return BranchDatabase::Missing;
    QString error;
    auto c = Connection::openSqlite(file, &error);
    if (!c) return BranchDatabase::Unreadable;
    // A database whose settings table cannot be read counts as not yet set up, while a failed
    // count on a readable table is reported as Unreadable.
    if (!tableReadable(*c, g().sql_demir)) return BranchDatabase::NeedsBranch;
    auto n = c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE darum_a = :kurum AND kes_sil_ad = 10")
                           .arg(c->dialect().quote(g().sql_demir)),
                       {{QStringLiteral("kurum"), institution}});
    // The supervisor row, kind 10, is the mark of a finished branch, and it is looked for under
    // this institution's number. A file that holds only another institution therefore gives
    // NeedsBranch.
    if (!n) return BranchDatabase::Unreadable;
    return n->toLongLong() > 0 ? BranchDatabase::Ready : BranchDatabase::NeedsBranch;
}

bool provisionEmbeddedBranch(const QString& file, int institution, const BranchSetup& setup, int season,
                             QString* error, seed::Log* logOut)
{
    // Has to be noted before the open, which may create the file. It decides whether a failure may
    // delete the file: one that was there before is never removed.
    const bool existed = QFileInfo::exists(file);
    QString openError;
    auto c = Connection::openSqlite(file, &openError);
    if (!c) {
        if (!existed) removeDatabaseFiles(file);
        if (error) *error = QStringLiteral("Veritabanı dosyası açılamadı: ") + openError;
        return false;
    }
    seed::Log localLog;
    seed::Log& log = logOut ? *logOut : localLog;
    // The order matters: roll back, close the connection, then delete a new file. The text in
    // `why` is built before the call, so a c->lastError() in it is read before the rollback can
    // change it. Lines already added to the caller's log stay there.
    auto fail = [&](const QString& why) {
        c->database().rollback();
        c->close();
        if (!existed) removeDatabaseFiles(file);
        if (error) *error = why;
        return false;
    };
    if (!c->database().transaction()) return fail(QStringLiteral("Veritabanı işlemi başlatılamadı"));

    QString tableError;
    // SQLite includes CREATE TABLE in a transaction, so the tables made here also disappear on a
    // rollback.
    if (!createMissingTables(*c, season, nullptr, &tableError)) return fail(tableError);

    // Taken once, so all four settings carry the same time.
    const QString stamp = seed::changeStamp(QDateTime::currentDateTime());
    struct Value {
        const char* column;
        const char* stampColumn;
        QString value;
        const char16_t* label;
    };
    // Each setting has its change stamp 20 columns further on: uu10 with uu30, uu7 with uu27. The
    // password is trimmed before it is hashed because the login compares the trimmed text. On a
    // branch that already exists these values replace the stored ones, unlike the seed steps
    // below, which keep what they find.
    const Value values[] = {
        {"uu10", "uu30", setup.branchName.trimmed(), u"ŞUBE EKLEME"},
        {"uu8", "uu28", setup.fullName.trimmed(), u"Supervisor Ad Soyad"},
        {"uu6", "uu26", setup.user.trimmed(), u"Supervisor Kullanıcı"},
        {"uu7", "uu27", hashPassword(setup.password.trimmed()), u"Supervisor Şifre"},
    };
    for (const Value& v : values) {
        if (!seed::anahtar(*c, institution, 10, QLatin1String(v.column), v.value, QString::fromUtf16(v.label), log) ||
            !seed::anahtar(*c, institution, 10, QLatin1String(v.stampColumn), stamp, QStringLiteral("Kontrol"), log))
            return fail(QStringLiteral("Şube kaydı yazılamadı: ") + c->lastError());
    }

    // This row belongs to the fixed number 1000 and not to `institution`, so one row serves the
    // whole file and is added only when absent.
    auto fixed = c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE darum_a = 1000 AND kes_sil_ad = 15")
                               .arg(c->dialect().quote(g().sql_demir)));
    if (!fixed) return fail(QStringLiteral("Ayar kayıtları okunamadı: ") + c->lastError());
    if (fixed->toLongLong() == 0 &&
        !c->insertRow(g().sql_demir, {{QStringLiteral("darum_a"), 1000}, {QStringLiteral("kes_sil_ad"), 15}}))
        return fail(QStringLiteral("Ayar kaydı yazılamadı: ") + c->lastError());

    if (!seed::demirbas(*c, institution, log)) return fail(QStringLiteral("Gelir ve gider başlıkları yazılamadı"));
    // derssaat can return true without having written the row, so its own log line is checked as
    // well. The size from before proves that the last line comes from this call and not from
    // demirbas, whose lines may also end with deger 1.
    const int before = int(log.size());
    if (!seed::derssaat(*c, institution, log) || log.size() == before || log.last().deger != 1)
        return fail(QStringLiteral("Ders saatleri yazılamadı"));
    if (!seed::muhsabit(*c, institution, log)) return fail(QStringLiteral("Muhasebe ayarları ve sözleşmeler yazılamadı"));

    // A commit that fails goes through `fail` like any other step, so a new file is removed in
    // this case too.
    if (!c->database().commit()) return fail(QStringLiteral("Veritabanı işlemi tamamlanamadı"));
    c->close();
    return true;
}

PendingBranch& pendingBranch()
{
    // Created at the first call and kept until the program ends. Callers get a reference to the
    // same object, so what one of them sets is seen by the next.
    static PendingBranch p;
    return p;
}

}  // namespace core
