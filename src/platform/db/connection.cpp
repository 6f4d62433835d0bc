#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform {

namespace {
QAtomicInt counter;

QString newName() { return QStringLiteral("kurum_db_%1").arg(counter.fetchAndAddRelaxed(1)); }

QString errorText(const QSqlError& e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("bilinmeyen veritabanı hatası") : t;
}

ColumnDef driverColumn(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short:
        return ColumnDef::integer(f.name());
    case QMetaType::Double: case QMetaType::Float:
        return ColumnDef::numeric(f.name(), 18, 4);
    case QMetaType::Bool: return ColumnDef::logical(f.name());
    case QMetaType::QDate: return ColumnDef::date(f.name());
    case QMetaType::QDateTime: return ColumnDef::dateTime(f.name());
    case QMetaType::QByteArray: return ColumnDef::blob(f.name());
    default: return ColumnDef::text(f.name(), f.length() > 0 ? f.length() : 0);
    }
}
}  // namespace

QString positionalSql(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            out += c;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

Connection::Connection(const QString& name, DialectKind kind, bool odbc)
    : name_(name), dialect_(kind), odbc_(odbc)
{
}

Connection::~Connection() { close(); }

std::unique_ptr<Connection> Connection::openSqlite(const QString& file, QString* error)
{
    const QString name = newName();
    std::unique_ptr<Connection> c(new Connection(name, DialectKind::Sqlite, false));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            if (error) *error = errorText(db.lastError());
            return nullptr;
        }
    }
    c->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    c->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    c->exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    return c;
}

std::unique_ptr<Connection> Connection::openOdbc(const QString& connectionString, DialectKind dialect,
                                                 QString* error, int loginTimeoutSeconds)
{
    const QString name = newName();
    std::unique_ptr<Connection> c(new Connection(name, dialect, true));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectionString);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                 .arg(loginTimeoutSeconds));
        if (!db.open()) {
            if (error) *error = errorText(db.lastError());
            return nullptr;
        }
    }
    if (dialect == DialectKind::Sqlite) c->exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    return c;
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const
{
    return !name_.isEmpty() && QSqlDatabase::contains(name_) && database().isOpen();
}

void Connection::close()
{
    if (name_.isEmpty()) return;
    {
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
}

bool Connection::prepareAndRun(QSqlQuery& q, const QString& sql, const Params& params)
{
    lastError_.clear();
    rowsAffected_ = 0;
    if (!isOpen()) {
        lastError_ = QStringLiteral("bağlantı açık değil");
        return false;
    }
    QStringList names;
    const QString positional = positionalSql(sql, &names);
    q.setForwardOnly(true);
    if (!q.prepare(positional)) {
        lastError_ = errorText(q.lastError());
        return false;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QVariant* found = nullptr;
        for (const auto& p : params) {
            QStringView pn(p.first);
            if (pn.startsWith(u':')) pn = pn.mid(1);
            if (pn.compare(names[i], Qt::CaseInsensitive) == 0) { found = &p.second; break; }
        }
        if (!found) {
            lastError_ = QStringLiteral("parametre eksik: %1").arg(names[i]);
            return false;
        }
        q.bindValue(i, dialect_.bindValue(*found));
    }
    if (!q.exec()) {
        lastError_ = errorText(q.lastError());
        return false;
    }
    rowsAffected_ = q.numRowsAffected();
    return true;
}

int Connection::exec(const QString& sql, const Params& params)
{
    QSqlQuery q(database());
    return prepareAndRun(q, sql, params) ? 1 : -1;
}

int Connection::query(const QString& sql, const Params& params, ResultSet& out, const schema::Table* hint)
{
    QSqlQuery q(database());
    if (!prepareAndRun(q, sql, params)) return -1;
    const QSqlRecord rec = q.record();
    QList<ColumnDef> defs;
    for (int i = 0; i < rec.count(); ++i) {
        const QString n = rec.fieldName(i);
        const schema::Column* c = hint ? hint->column(n) : nullptr;
        if (!c) c = schema::anyColumn(n);
        if (c) {
            ColumnDef d = schema::localColumn(*c);
            d.name = n;
            defs << d;
        } else {
            defs << driverColumn(rec.field(i));
        }
    }
    out.setColumns(defs);
    while (q.next()) {
        int row = out.appendRow();
        for (int i = 0; i < defs.size(); ++i) out.setValue(row, i, q.value(i));
    }
    out.goFirst();
    return 1;
}

std::optional<QVariant> Connection::scalar(const QString& sql, const Params& params)
{
    QSqlQuery q(database());
    if (!prepareAndRun(q, sql, params)) return std::nullopt;
    if (!q.next()) return std::nullopt;
    return q.value(0);
}

std::optional<qint64> Connection::insertRow(const QString& table, const Params& values)
{
    QStringList cols, marks;
    Params bound;
    for (int i = 0; i < values.size(); ++i) {
        cols << values[i].first;
        const QString p = QStringLiteral("v%1").arg(i);
        marks << u':' + p;
        bound.append({p, values[i].second});
    }
    const QString sql = dialect_.insertReturningKey(table, cols, marks);
    QSqlQuery q(database());
    if (!prepareAndRun(q, sql, bound)) return std::nullopt;
    if (dialect_.insertReturnsKeyInline()) {
        if (!q.next()) {
            lastError_ = QStringLiteral("yeni kaydın anahtarı alınamadı");
            return std::nullopt;
        }
        return q.value(0).toLongLong();
    }
    QSqlQuery id(database());
    if (!id.exec(dialect_.lastIdQuery()) || !id.next()) {
        lastError_ = errorText(id.lastError());
        return std::nullopt;
    }
    return id.value(0).toLongLong();
}

bool Connection::tableExists(const QString& table)
{
    QSqlQuery q(database());
    return prepareAndRun(q, dialect_.probeTable(table), {});
}

int Connection::createTable(const schema::Table& t, const QString& realName)
{
    return exec(dialect_.createTable(t, realName));
}

}  // namespace platform
