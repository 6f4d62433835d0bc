/*
 * Prepares the database of one customer: finds or creates it, makes its table and its branch
 * record, edits the branch fields, and creates and tests the login the program will use.
 * serverCheck() comes first, since it chooses the server and opens admin_, the connection nearly
 * all later steps work on; marks and captions record what it found and decide what the buttons do.
 * Steps report through log_, which logRows() turns into a result set. Server 1 with no host
 * configured means an embedded SQLite file, and there the steps for server logins are passed over.
 */
#include "customers/provisioning.h"

#include "core/globals.h"
#include "core/login.h"
#include "core/passwords.h"
#include "core/server_connection.h"
#include "platform/db/schema.h"

#include <QDateTime>
#include <QFileInfo>

using core::g;
using platform::Connection;
using platform::ResultSet;

namespace customers {

namespace {

QString s(const char16_t* t) { return QString::fromUtf16(t); }
// Shown wherever a password would appear in the log or in a displayed statement.
const QString kMask = QStringLiteral("********");

// A missing column, a null and a column that is neither text nor memo all give an empty string, so
// callers can treat them alike.
QString textOf(const ResultSet& rs, int row, const char* column)
{
    const int col = rs.columnIndex(QString::fromLatin1(column));
    if (col < 0 || rs.isNull(row, col)) return {};
    const auto type = rs.column(col).type;
    if (type != platform::ColumnType::Text && type != platform::ColumnType::Memo) return {};
    return rs.text(row, col);
}

}  // namespace

QString markText(Mark m)
{
    switch (m) {
    case Mark::Var: return QStringLiteral("VAR");
    case Mark::Yok: return QStringLiteral("YOK");
    default: return {};
    }
}

// Each entry gives the caption, the column, the column for its change stamp, the greatest length
// and whether the value is masked. The stamp column is numbered 20 above its value: uu6 goes with
// uu26, uu10 with uu30. The list is static, so the pointers branchField() returns stay valid.
const QList<BranchField>& branchFields()
{
    static const QList<BranchField> f{
        {u"Şube Adı", "uu10", "uu30", 40, false},
        {u"Supervisor Kullanıcı", "uu6", "uu26", 10, false},
        {u"Supervisor Şifre", "uu7", "uu27", 10, true},
        {u"Supervisor Ad Soyad", "uu8", "uu28", 25, false},
        {u"SMS Bayi Kodu", "uu1", "uu21", 10, false},
        {u"SMS Şifre", "uu2", "uu22", 10, true},
        {u"SMS Başlık-1", "uu3", "uu23", 11, false},
        {u"SMS Başlık-2", "uu4", "uu24", 11, false},
        {u"SMS Başlık-3", "uu5", "uu25", 11, false},
    };
    return f;
}

// Null for a column that is not in the list. editStart() and saveEdit() stop on that, so only the
// listed columns can be edited.
const BranchField* branchField(const QString& column)
{
    for (const BranchField& f : branchFields())
        if (column == QLatin1String(f.column)) return &f;
    return nullptr;
}

// Takes the customer from the globals once, so they must be set before the object is made; later
// changes to them do not reach it. code_ has to be formed before database_, which is derived from
// it.
Provisioning::Provisioning()
{
    auto& G = g();
    customer_ = G.ak_musterino.toInt();
    name_ = G.ak_musteriad.toString();
    // The login folds the data code by ASCII rules; so does every name formed here.
    code_ = core::dataCode(G.ak_data.toString().trimmed());
    database_ = core::databaseName(code_);
    control_ = G.AK_KONTROL.toString().trimmed();
}

Provisioning::~Provisioning()
{
    if (test_) test_->close();
    if (admin_) admin_->close();
}

// Server 2 is never embedded, even when its host is blank. For server 1 a host of blanks counts as
// none.
bool Provisioning::embedded(int server) const
{
    return server == 1 && core::installSettings().sqlHost.trimmed().isEmpty();
}

// Works on a copy, so the settings of the program stay as they are. For server 2 only host,
// instance and port are replaced; everything else is shared with server 1.
core::InstallSettings Provisioning::serverSettings(int server) const
{
    core::InstallSettings st = core::installSettings();
    if (server == 2) {
        st.sqlHost = st.provisionHost;
        st.sqlInstance = st.provisionInstance;
        st.sqlPort = st.provisionPort;
    }
    return st;
}

QString Provisioning::databaseFile() const { return core::embeddedDatabaseFile(database_); }

void Provisioning::add(const QString& islem, const QString& aciklama, const QString& sonuc, int deger)
{
    log_.append({islem, aciklama, sonuc, deger});
}

// Selects the customer's database on the administrator's connection and, by its result, also tells
// whether it can be opened; serverCheck() and databaseButton() use it as the test for a missing
// database. An embedded connection is the database itself, so being open is enough.
bool Provisioning::useDatabase()
{
    if (!admin_) return false;
    if (embedded(sqlNo_)) return admin_->isOpen();
    return admin_->exec(admin_->dialect().useDatabase(database_)) >= 1;
}

// Returns false only when the server cannot be reached. A missing database is still a successful
// check: it returns true with dbMark_ at Yok and the caption that offers to create it.
bool Provisioning::serverCheck(int server, const QString& adminUser, const QString& adminPassword)
{
    // Everything from an earlier check is cleared first, so an early return below cannot leave
    // marks or a connection that belong to another server.
    sqlMark_ = dbMark_ = branchMark_ = Mark::None;
    dbShown_ = branchShown_ = false;
    dbCaption_.clear();
    branchCaption_.clear();
    sqlNo_ = server;
    if (admin_) admin_->close();
    admin_.reset();

    if (embedded(server)) {
        sqlMark_ = Mark::Var;
        dbShown_ = true;
        const QString file = databaseFile();
        // The file is looked for before it is opened, because opening is also how databaseButton()
        // creates it; without this test a mere check would make the database.
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            // The connection of an embedded database is its file: none until the file is made.
            admin_ = nullptr;
            dbMark_ = Mark::Yok;
            dbCaption_ = QStringLiteral("OLUŞTUR");
            return true;
        }
        admin_ = Connection::openSqlite(file);
        if (!admin_) {
            dbMark_ = Mark::Yok;
            dbCaption_ = QStringLiteral("OLUŞTUR");
            return true;
        }
    } else {
        const core::InstallSettings st = serverSettings(server);
        // The connection goes to master because the customer's database may not exist yet;
        // useDatabase() switches to it afterwards. A blank host is not tried and ends as an
        // unreachable server.
        if (!st.sqlHost.trimmed().isEmpty()) admin_ = core::openServer(st, adminUser, adminPassword, QStringLiteral("master"));
        if (!admin_) {
            sqlMark_ = Mark::Yok;
            return false;
        }
        sqlMark_ = Mark::Var;
        dbShown_ = true;
        if (!useDatabase()) {
            dbMark_ = Mark::Yok;
            dbCaption_ = QStringLiteral("OLUŞTUR");
            return true;
        }
    }
    dbMark_ = Mark::Var;
    dbCaption_ = QStringLiteral("GÜNCELLE");
    readBranches();
    return true;
}

// Logs every branch found and notes whether one belongs to this customer. If the query fails, the
// section is shown but its mark and caption stay empty, which branchButton() treats as a check and
// not as a creation.
void Provisioning::readBranches()
{
    branchShown_ = true;
    ResultSet rs;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE kes_sil_ad = 10 ORDER BY rec_no")
                            .arg(admin_->dialect().quote(g().sql_demir));
    if (admin_->query(sql, {}, rs, platform::schema::find(g().sql_demir)) < 1) return;
    bool mine = false;
    const int inst = rs.columnIndex(u"darum_a");
    for (int pos = 0; pos < rs.count(); ++pos) {
        const int row = rs.rowAt(pos);
        const qint64 n = rs.isNull(row, inst) ? 0 : rs.number(row, inst).wholePart();
        add(QStringLiteral("Şube"), textOf(rs, row, "uu10").trimmed(), QString::number(n), 10);
        // The loop goes on after a match, since each branch is to be logged.
        mine = mine || n == customer_;
    }
    branchMark_ = mine ? Mark::Var : Mark::Yok;
    branchCaption_ = mine ? QStringLiteral("KONTROL") : QStringLiteral("OLUŞTUR");
}

// Creates the database if it is missing, opens it, makes sure of its table and reads the branches
// again. It can be repeated: on an existing database it creates nothing and only checks.
void Provisioning::databaseButton()
{
    // The embedded database is made on the main server's check only; without a check there
    // is no server to work on.
    if (sqlMark_ != Mark::Var) return;
    log_.clear();
    const QString islem = QStringLiteral("Database");
    if (embedded(sqlNo_)) {
        const QString file = databaseFile();
        // Must be read before the file is opened, as opening creates it; afterwards a new file
        // could not be told from an old one.
        const bool existed = QFileInfo(file).isFile();
        if (!admin_ && !file.isEmpty()) admin_ = Connection::openSqlite(file);
        if (!existed)
            add(islem, admin_ ? QStringLiteral("database başarıyla oluşturuldu") : QStringLiteral("database oluşturma başarısız"),
                QString(), admin_ ? 1 : -1);
    } else if (!useDatabase()) {
        const int rc = admin_->exec(admin_->dialect().createDatabase(database_));
        add(islem, rc >= 1 ? QStringLiteral("database başarıyla oluşturuldu") : QStringLiteral("database oluşturma başarısız"),
            QString(), rc);
    }
    // Needed after a creation too: making a database does not select it, and without this the
    // table would be created in the one the connection was using.
    const bool open = useDatabase();
    add(islem, open ? QStringLiteral("database açıldı") : QStringLiteral("database açılamadı"), QString(), open ? 1 : -1);
    if (!open) return;
    tablobak(g().sabitdosya);
    // The check again, on the connection already open: the administrator's credentials are
    // not kept to open another.
    dbMark_ = Mark::Var;
    dbCaption_ = QStringLiteral("GÜNCELLE");
    branchMark_ = Mark::None;
    branchCaption_.clear();
    readBranches();
}

// The count doubles as the test for existence. No result means the table cannot be read and it is
// created; a count of 0 is still a result, so an empty table is found and left alone.
void Provisioning::tablobak(const QString& table)
{
    if (!admin_) return;
    const auto n = admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(admin_->dialect().quote(table)));
    if (n) {
        add(table + QStringLiteral(" tablosu"), QStringLiteral("Tablo Bulundu"), QStringLiteral("Açık"),
            int(n->toLongLong()));
        return;
    }
    tabloyap(table);
}

// Only a table with a declaration in the schema can be made; for any other name, or without a
// connection, the failure is logged and nothing is run. statement_ keeps the text for display,
// while createTable() does the work.
void Provisioning::tabloyap(const QString& table)
{
    const platform::schema::Table* decl = platform::schema::find(table);
    if (!admin_ || !decl) {
        add(table + QStringLiteral(" tablosu"), QString(), QStringLiteral("Oluşturulamadı"), 0);
        return;
    }
    statement_ = admin_->dialect().createTable(*decl, table);
    const bool ok = admin_->createTable(*decl, table) >= 1;
    add(table + QStringLiteral(" tablosu"), QString(), ok ? QStringLiteral("Oluşturuldu") : QStringLiteral("Oluşturulamadı"),
        ok ? 1 : 0);
}

// True means the query ran, not that a branch exists: rs can be empty, so callers test count() as
// well. They report the two cases differently.
bool Provisioning::readBranchRows(ResultSet& rs)
{
    if (!admin_) return false;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE darum_a = :kurum AND kes_sil_ad = 10 ORDER BY rec_no")
                            .arg(admin_->dialect().quote(g().sql_demir));
    return admin_->query(sql, {{QStringLiteral("kurum"), customer_}}, rs, platform::schema::find(g().sql_demir)) >= 1;
}

// The caption set by readBranches() decides the action: OLUŞTUR creates the branch, anything else
// logs the values of the existing one. Both paths then go on to the seeding at the end, provided
// that they succeeded.
void Provisioning::branchButton()
{
    if (!admin_ || !branchShown_) return;
    log_.clear();
    bool ok = false;
    if (branchCaption_ == u"OLUŞTUR") {
        // The branch is started by writing the customer's name to uu10; the stamp in uu30 follows
        // only if that worked. The mark and caption change after the first write, so a second
        // press checks the branch instead of creating it again.
        if (core::seed::anahtar(*admin_, customer_, 10, QStringLiteral("uu10"), name_, QStringLiteral("ŞUBE EKLEME"), log_)) {
            branchMark_ = Mark::Var;
            branchCaption_ = QStringLiteral("KONTROL");
            ok = core::seed::anahtar(*admin_, customer_, 10, QStringLiteral("uu30"),
                                     core::seed::changeStamp(QDateTime::currentDateTime()), QStringLiteral("Kontrol"), log_);
        }
    } else {
        ResultSet rs;
        if (!readBranchRows(rs)) {
            add(QStringLiteral("Şube Kontrol"), QStringLiteral("Şube Bulunamadı-1"), QString(), 0);
        } else if (rs.count() == 0) {
            add(QStringLiteral("Şube Kontrol"), QStringLiteral("Şube Bulunamadı-2"), QString(), 0);
        } else {
            const int row = rs.rowAt(0);
            // Tells whether a password is stored without showing it: an empty one stays empty, any
            // other gives the same eight asterisks whatever its length.
            auto masked = [&](const char* column) { return textOf(rs, row, column).trimmed().isEmpty() ? QString() : kMask; };
            add(QStringLiteral("Şube Adı"), textOf(rs, row, "uu10"), textOf(rs, row, "uu30"), 1);
            add(QStringLiteral("SMS Bayi Kodu"), textOf(rs, row, "uu1"), textOf(rs, row, "uu21"), 1);
            add(QStringLiteral("SMS Şifre"), masked("uu2"), textOf(rs, row, "uu22"), 1);
            add(QStringLiteral("SMS Başlık-1"), textOf(rs, row, "uu3"), textOf(rs, row, "uu23"), 1);
            add(QStringLiteral("SMS Başlık-2"), textOf(rs, row, "uu4"), textOf(rs, row, "uu24"), 1);
            add(QStringLiteral("SMS Başlık-3"), textOf(rs, row, "uu5"), textOf(rs, row, "uu25"), 1);
            add(QStringLiteral("Supervisor kullanıcı"), textOf(rs, row, "uu6"), textOf(rs, row, "uu26"), 1);
            add(QStringLiteral("Supervisor şifre"), masked("uu7"), textOf(rs, row, "uu27"), 1);
            ok = true;
        }
    }
    if (!ok) return;
    core::seed::demirbas(*admin_, customer_, log_);
    // muhsabit() runs only if derssaat() succeeded, whereas the result of demirbas() holds nothing
    // back.
    if (core::seed::derssaat(*admin_, customer_, log_)) core::seed::muhsabit(*admin_, customer_, log_);
}

// Gives the text an edit begins with. No value means that no edit should start: with a notice if
// the column is unknown or the query failed, without one if the customer has no branch row. An
// empty string is a value and does start an edit. notice may be null.
std::optional<QString> Provisioning::editStart(const QString& column, QString* notice)
{
    const BranchField* f = branchField(column);
    ResultSet rs;
    if (!f || !readBranchRows(rs)) {
        if (notice) *notice = s(kMsgBranchMissing);
        return std::nullopt;
    }
    if (rs.count() == 0) return std::nullopt;
    // The branch name is proposed from the customer's name, not from the stored one, and cut to
    // the 40 characters of the field.
    if (column == u"uu10") return name_.left(f->maxLength);
    if (f->masked) return QString();  // a password is never shown again
    return textOf(rs, rs.rowAt(0), f->column);
}

// A returned text is the reason the value was refused; an empty one says only that there was no
// refusal. How the write went is reported through log_, which is passed to anahtar().
QString Provisioning::saveEdit(const QString& column, const QString& typed)
{
    const BranchField* f = branchField(column);
    if (!f || !admin_) return s(kMsgBranchMissing);
    QString value = typed;
    // The cut comes before the checks and before hashing, so what is checked is what will be kept,
    // and the limit applies to the typed password and not to its hash.
    if (value.size() > f->maxLength) value = value.left(f->maxLength);
    // The supervisor must be one the login admits; its password is kept as the login
    // compares it.
    if (column == u"uu6") {
        if (core::opensNewBranch(value)) return s(kMsgNewUser);
        // The check wants a user and a password together, so a fixed text fills the half that is
        // not being edited: AAA as the password here, A as the user in the branch below.
        const QString m = core::credentialCheckMessage(value, QStringLiteral("AAA"), code_);
        if (!m.isEmpty()) return m;
        value = value.trimmed();
    } else if (column == u"uu7") {
        const QString m = core::credentialCheckMessage(QStringLiteral("A"), value, code_);
        if (!m.isEmpty()) return m;
        // Hashing comes last, because the check above needs the typed text.
        value = core::hashPassword(value.trimmed());
    }
    const QString caption = QString::fromUtf16(f->caption);
    if (!core::seed::anahtar(*admin_, customer_, 10, column, value, caption, log_)) return {};
    // The stamp is written only after the value has been, so it never marks a change that failed.
    core::seed::anahtar(*admin_, customer_, 10, QLatin1String(f->stamp),
                        core::seed::changeStamp(QDateTime::currentDateTime()), QStringLiteral("Kontrol"), log_);
    return {};
}

// The login is named after the data code. Its password is formed from the code, the control value
// and the configured secret, so testConnection() can form it again when createLogin() has not run
// on this object.
void Provisioning::formLogin()
{
    xlogin_ = code_;
    akpas_ = core::databaseLoginPassword(code_, control_, core::installSettings().dbLoginSecret);
}

// Creates the server login for the customer's database. An embedded database needs none and counts
// as done. Without the configured secret it stops with a message before anything is sent to the
// server.
QString Provisioning::createLogin()
{
    if (embedded(sqlNo_)) {
        xlogin_ = code_;
        loginResult_ = s(kNotNeeded);
        loginOk_ = true;
        return {};
    }
    if (core::installSettings().dbLoginSecret.isEmpty()) {
        // No key, no password the program's login could form: no login is made.
        loginResult_ = QStringLiteral("login hata");
        loginOk_ = false;
        return s(kMsgNoSecret);
    }
    if (!admin_) return {};
    formLogin();
    const platform::Dialect& d = admin_->dialect();
    // The statement is built twice: the one kept for display has the mask, and only the one that
    // is executed carries the password.
    statement_ = d.createLogin(xlogin_, kMask, database_);
    loginOk_ = admin_->exec(d.createLogin(xlogin_, akpas_, database_)) >= 1;
    loginResult_ = loginOk_ ? QStringLiteral("login olustu") : QStringLiteral("login hata");
    return {};
}

// Makes the login the owner of the database. It may be called without createLogin() before it, so
// the name is formed here if it is still empty. The statement holds no password, and so the same
// text is kept and executed.
void Provisioning::grantOwnership()
{
    if (embedded(sqlNo_)) {
        ownerResult_ = s(kNotNeeded);
        return;
    }
    if (!admin_) return;
    if (xlogin_.isEmpty()) formLogin();
    statement_ = admin_->dialect().alterAuthorization(database_, xlogin_);
    ownerResult_ = admin_->exec(statement_) >= 1 ? QStringLiteral("Başarılı") : QStringLiteral("--");
}

// Opens a second connection in the way the program itself would, with the formed login and not the
// administrator's, and leaves admin_ alone. The earlier test connection is closed first, so the
// result always belongs to this call.
void Provisioning::testConnection(int server)
{
    if (test_) test_->close();
    test_.reset();
    if (embedded(server)) {
        const QString file = databaseFile();
        if (!file.isEmpty() && QFileInfo(file).isFile()) test_ = Connection::openSqlite(file);
        // A file that opens but lacks the branch table does not count as a connection.
        if (test_ && !test_->tableExists(g().sql_demir)) test_.reset();
    } else {
        // Both are tested because createLogin() on an embedded server sets the name but no
        // password; a later test on a real server would otherwise go without one.
        if (xlogin_.isEmpty() || akpas_.isEmpty()) formLogin();
        const core::InstallSettings st = serverSettings(server);
        if (!akpas_.isEmpty() && !st.sqlHost.trimmed().isEmpty())
            test_ = core::openServer(st, xlogin_, akpas_, database_);
    }
    testOk_ = test_ != nullptr;
    testResult_ = testOk_ ? QStringLiteral("Bağlantı var") : QStringLiteral("Bağlantı yok");
}

// Builds a new result set at each call, numbered from 1 in the order the entries were logged. It
// is a copy, so entries added later appear only after another call. The first row is made current
// before it is returned.
ResultSet Provisioning::logRows() const
{
    using platform::ColumnDef;
    ResultSet rs({ColumnDef::numeric(QStringLiteral("sira"), 2), ColumnDef::text(QStringLiteral("islem"), 20),
                  ColumnDef::text(QStringLiteral("aciklama"), 90), ColumnDef::text(QStringLiteral("sonuc"), 25),
                  ColumnDef::numeric(QStringLiteral("deger"), 6)});
    int sira = 0;
    for (const auto& r : log_) {
        const int row = rs.appendRow();
        rs.setValue(row, 0, QVariant::fromValue(platform::Decimal::fromInt(++sira)));
        rs.setValue(row, 1, r.islem);
        rs.setValue(row, 2, r.aciklama);
        rs.setValue(row, 3, r.sonuc);
        rs.setValue(row, 4, QVariant::fromValue(platform::Decimal::fromInt(r.deger)));
    }
    rs.goFirst();
    return rs;
}

}  // namespace customers
