/*
 * Runs SQL for the rest of the program over one named Qt database connection and turns results
 * into ResultSets. When the Qt driver yields a raw SQLite handle, exec, query and insertRow mostly
 * go straight to SQLite through nativeStatement; otherwise, and for scalar, they go through run
 * and a QSqlQuery. Both ways rewrite named marks to question marks, keep statements prepared by
 * their text and report failure through lastError_. A schema change or a rollback empties both
 * caches. A query returned by run is valid only until the next statement, and callers finish it
 * first.
 */
#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace platform {

namespace {
// Shared by every connection of the process, hence atomic.
QAtomicInt counter;

// Qt's connection registry is global and adding a name twice replaces the first connection, so
// each one gets its own number: kurum_db_0, kurum_db_1 and so on.
QString newName() { return QStringLiteral("kurum_db_%1").arg(counter.fetchAndAddRelaxed(1)); }

// Gives a non-empty text even when the driver reports none, so a failure can be told from success
// by lastError_.
QString errorText(const QSqlError& e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("bilinmeyen veritabanı hatası") : t;
}

// Fallback for result columns the schema does not know, used on the QSqlQuery path. Floating
// values get 18 digits with 4 decimals; a type not listed becomes text, with length 0 when the
// driver gives no positive length.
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

// Skips leading blanks and takes the run of letters after them in upper case: "  select * from t"
// gives SELECT. Text that starts with a comment or a bracket gives an empty word and so matches
// none of the tests below.
QString firstWord(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    qsizetype j = i;
    while (j < sql.size() && sql[j].isLetter()) ++j;
    return sql.mid(i, j - i).toUpper();
}

// Statements kept prepared are those whose shape the schema cannot change: a "*" (outside
// literals) makes the result columns follow the table, and a cached statement would keep the
// old columns (the ODBC drivers) or read past them (the native driver) once the table changes;
// schema statements run once. Such statements are prepared afresh each time.
bool keepPrepared(const QString& sql)
{
    const QString head = firstWord(sql);
    if (head == u"CREATE" || head == u"ALTER" || head == u"DROP" || head == u"PRAGMA") return false;
    // Holds the closing character being waited for, and is null outside literals. A doubled quote,
    // as in 'it''s', closes the literal and opens it again at once, so it needs no case of its
    // own.
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'*') {
            // A count(*) or a multiplication also ends up here; that costs a fresh preparation but
            // never a wrong result.
            return false;
        }
    }
    return true;
}

// Decides the route in exec and whether run must refresh the schema first. Anything that starts
// with WITH counts as returning rows.
bool returnsRows(const QString& sql)
{
    const QString head = firstWord(sql);
    return head == u"SELECT" || head == u"WITH";
}

bool changesSchema(const QString& sql)
{
    const QString head = firstWord(sql);
    return head == u"CREATE" || head == u"ALTER" || head == u"DROP";
}
}  // namespace

// Replaces each :name outside quotes and square brackets with a question mark and appends the name
// to names, in order of appearance. "a = :id AND b = ':x' AND c = :id" becomes "a = ? AND b = ':x'
// AND c = ?" with the names id, id. A repeated name is listed once per mark, since values are
// bound by position.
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
        // A mark needs a letter or underscore after the colon, and no colon before it. So the
        // double colon of a cast such as x::int is copied unchanged: its first colon is followed
        // by a colon, its second is preceded by one.
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            // The loop's own increment then moves to the first character after the name.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

namespace {

// What the embedded driver binds as NULL: a null value, text or bytes, an invalid date.
bool boundNull(const QVariant& v)
{
    if (v.isNull()) return true;
    // A QVariant that holds a null QString is not itself null in Qt 6, so the value inside has to
    // be asked. An empty but non-null text is still bound as text.
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
    }
}

// Binds a value as the embedded driver does (the same storage classes and texts). Texts and
// bytes are bound in place: `v` lives until the statement has run.
int bindNative(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (boundNull(v)) return sqlite3_bind_null(st, i);
    // These texts are temporaries that are gone when the call returns, so SQLite must take its own
    // copy (SQLITE_TRANSIENT). Lengths are in bytes, two for each UTF-16 unit.
    auto text = [&](const QString& t) {
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
    };
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        // Reads the bytes inside v rather than a converted copy, because SQLITE_STATIC leaves
        // SQLite pointing at this very buffer.
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int: case QMetaType::Bool: return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt: case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime: return text(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: {
        const auto* t = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(st, i, t->utf16(), int(t->size() * 2), SQLITE_STATIC);
    }
    // Types without a case, such as dates and unsigned 64-bit numbers, are stored as their text
    // form.
    default: return text(v.toString());
    }
}

// The message of the database's last failure, worded as the Qt driver words it.
QString nativeError(sqlite3* db, const char* what)
{
    // sqlite3_errmsg16 describes the latest call on this handle, so it has to be read before
    // another call replaces it.
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db))) + u' ' + QLatin1String(what);
}

}  // namespace

// One statement prepared on the raw handle. It owns stmt and finalizes it, so the object must go
// before the database is closed. stmt stays null for SQL that holds nothing to run.
struct Connection::Native {
    sqlite3_stmt* stmt = nullptr;
    QStringList names;
    // Text and bytes are bound without a copy, so these values must stay put and unchanged while
    // the statement steps.
    std::vector<QVariant> bound;  // what the marks are bound to, until the next run
    ~Native()
    {
        if (stmt) sqlite3_finalize(stmt);
    }
};

// The QSqlQuery counterpart of Native; names gives the parameter for each question mark by
// position.
struct Connection::Prepared {
    QSqlQuery query;
    QStringList names;
    explicit Prepared(const QSqlDatabase& db) : query(db) {}
};

Connection::Connection(const QString& name, DialectKind kind, bool odbc)
    : name_(name), dialect_(kind), odbc_(odbc)
{
}

// Also cleans up after a failed open: the factories return null, and the half-made connection
// unregisters its name here.
Connection::~Connection() { close(); }

// Opens the file and takes the raw handle from the driver. Returns null with the reason in error
// if the file cannot be opened; error may be null.
std::unique_ptr<Connection> Connection::openSqlite(const QString& file, QString* error)
{
    const QString name = newName();
    // Created before the database is added, so that each early return below unregisters the name
    // through the destructor.
    std::unique_ptr<Connection> c(new Connection(name, DialectKind::Sqlite, false));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            if (error) *error = errorText(db.lastError());
            return nullptr;
        }
        const QVariant h = db.driver()->handle();
        // The driver hands its handle over as a QVariant; the type name is compared before the
        // cast. If it does not match, handle_ is left alone and statements take the QSqlQuery
        // route.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) c->handle_ = *static_cast<sqlite3* const*>(h.constData());
    }
    // WAL lets readers go on while one connection writes, and FULL syncs the log at each commit.
    // Results of these statements are not checked: a refused setting does not stop the open.
    c->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    c->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    c->exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    return c;
}

// No raw handle is taken here, so statements of such a connection run through QSqlQuery. The
// dialect is given apart from the driver, because SQLite may be reached over ODBC too.
std::unique_ptr<Connection> Connection::openOdbc(const QString& connectionString, DialectKind dialect,
                                                 QString* error, int loginTimeoutSeconds)
{
    const QString name = newName();
    std::unique_ptr<Connection> c(new Connection(name, dialect, true));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectionString);
        // Both placeholders carry the same number, so one argument fills them: 5 gives a login and
        // a connection timeout of 5 seconds.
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

// The false keeps Qt from opening a closed connection behind the caller's back, which isOpen
// depends on.
QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const
{
    return !name_.isEmpty() && QSqlDatabase::contains(name_) && database().isOpen();
}

// recentNative_ holds bare pointers to statements owned by native_, so the two are emptied
// together; a remembered pointer would otherwise outlive its statement.
void Connection::forgetNative()
{
    for (RecentNative& r : recentNative_) r = {};
    native_.clear();
}

// Leaves transient_ alone, which is not in either cache.
void Connection::dropPrepared()
{
    prepared_.clear();
    forgetNative();
}

// Can be called twice: the second call finds name_ empty and stops. Statements go first, since
// SQLite does not close a database fully while prepared statements remain, and the handle is
// forgotten because the driver owns it.
void Connection::close()
{
    inTransaction_ = false;
    dropPrepared();
    handle_ = nullptr;
    transient_.reset();
    if (name_.isEmpty()) return;
    {
        // The inner scope ends this copy before removeDatabase, which requires that no
        // QSqlDatabase or query still uses the connection.
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
}

// Prepares or finds the statement, binds the parameters and executes it. Returns null with
// lastError_ set on failure. The query belongs to this object: the next run may destroy it or
// execute it again, so callers read what they need and call finish first.
QSqlQuery* Connection::run(const QString& sql, const Params& params)
{
    lastError_.clear();
    rowsAffected_ = 0;
    if (!isOpen()) {
        lastError_ = QStringLiteral("bağlantı açık değil");
        return nullptr;
    }
    Prepared* found = nullptr;
    bool cached = false;
    if (auto it = prepared_.find(sql); it != prepared_.end()) {
        found = it->second.get();
        cached = true;
    } else {
        const bool keep = keepPrepared(sql);
        // Preparing a SELECT with a star fixes its columns, so the schema is refreshed beforehand.
        // The refresh calls run again, but its own text has no star and is kept prepared, so the
        // recursion ends there.
        if (!keep && dialect_.kind() == DialectKind::Sqlite && returnsRows(sql) && !refreshSchema())
            return nullptr;
        // Prepared statements are kept by their text: the program runs the same few
        // statements over and over, one row at a time.
        auto p = std::make_unique<Prepared>(database());
        const QString positional = positionalSql(sql, &p->names);
        // Rows are read once from first to last, which spares the driver from buffering them.
        p->query.setForwardOnly(true);
        if (!p->query.prepare(positional)) {
            lastError_ = errorText(p->query.lastError());
            return nullptr;
        }
        if (keep) {
            // A simple cap: at 128 texts the whole cache is dropped and fills again from the
            // statements in use.
            if (prepared_.size() >= 128) prepared_.clear();
            found = prepared_.emplace(sql, std::move(p)).first->second.get();
            cached = true;
        } else {
            // Lives until the next statement; every caller is done with it by then.
            transient_ = std::move(p);
            found = transient_.get();
        }
    }
    Prepared& p = *found;
    // Parameter names match without regard to case, with or without a leading colon: ":ID" serves
    // the mark :id.
    auto sameName = [](QStringView pn, const QString& name) {
        if (pn.startsWith(u':')) pn = pn.mid(1);
        return pn.compare(name, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < p.names.size(); ++i) {
        const QVariant* found = nullptr;
        // Bulk inserts give the values in the order of their marks: look there first.
        if (i < params.size() && sameName(params[i].first, p.names[i])) found = &params[i].second;
        for (qsizetype j = 0; !found && j < params.size(); ++j) {
            QStringView pn(params[j].first);
            if (pn.startsWith(u':')) pn = pn.mid(1);
            if (pn.compare(p.names[i], Qt::CaseInsensitive) == 0) found = &params[j].second;
        }
        // A mark without a value is an error, whereas surplus parameters are ignored.
        if (!found) {
            lastError_ = QStringLiteral("parametre eksik: %1").arg(p.names[i]);
            return nullptr;
        }
        p.query.bindValue(i, dialect_.bindValue(*found));
    }
    if (!p.query.exec()) {
        // The text is taken before finish and erase, as the erase destroys the query that p refers
        // to.
        lastError_ = errorText(p.query.lastError());
        p.query.finish();
        // A statement that failed is prepared again next time, against the schema then.
        if (cached) prepared_.erase(sql);
        return nullptr;
    }
    rowsAffected_ = p.query.numRowsAffected();
    return &p.query;
}

// Finds or prepares a statement on the raw handle and binds its parameters, ready to step. Lookup
// goes from the recent buffers to the cache by text to a new preparation. A statement that may not
// be kept is handed to once, so the caller's variable must outlive its use. Callers must reset the
// statement after stepping, because SQLite refuses to bind to one that is still running.
Connection::Native* Connection::nativeStatement(const QString& sql, const Params& params, bool inOrder,
                                                std::unique_ptr<Native>& once)
{
    lastError_.clear();
    rowsAffected_ = 0;
    if (!isOpen()) {
        lastError_ = QStringLiteral("bağlantı açık değil");
        return nullptr;
    }
    Native* st = nullptr;
    // The texts of a bulk path's few statements come again row after row as the same strings:
    // they are known by their buffer without hashing them (a text held here cannot change, nor
    // its buffer go to another text).
    for (const RecentNative& r : recentNative_)
        if (r.stmt && sql.constData() == r.sql.constData() && sql.size() == r.sql.size()) st = r.stmt;
    // Overwrites the slots in turn. The stored copy shares the caller's buffer, and that is what
    // makes the comparison by address work.
    auto remember = [this](const QString& text, Native* n) {
        RecentNative& r = recentNative_[nextRecent_++ % recentNative_.size()];
        r.sql = text;
        r.stmt = n;
    };
    if (st) {
    } else if (auto it = native_.find(sql); it != native_.end()) {
        st = it->second.get();
        remember(sql, st);
    } else {
        auto n = std::make_unique<Native>();
        const QString positional = positionalSql(sql, &n->names);
        const void* tail = nullptr;
        if (sqlite3_prepare16_v2(handle_, positional.utf16(), int(positional.size() * 2), &n->stmt, &tail) != SQLITE_OK) {
            lastError_ = nativeError(handle_, "Unable to execute statement");
            return nullptr;
        }
        // SQLite compiles only the first statement and points tail at what follows. Blanks and
        // semicolons may follow, so "DELETE FROM a; ;" passes, while a second statement is refused
        // instead of being silently skipped.
        const auto* end = reinterpret_cast<const QChar*>(positional.utf16() + positional.size());
        for (auto* p = static_cast<const QChar*>(tail); p && p < end; ++p)
            if (!p->isSpace() && *p != u';') {
                lastError_ = QStringLiteral("Unable to execute multiple statements at a time");
                return nullptr;
            }
        if (!n->stmt) {  // nothing but blanks or comments
            once = std::move(n);
            return once.get();
        }
        if (keepPrepared(sql)) {
            // Must come before the new entry is added, since it also clears the remembered
            // pointers.
            if (native_.size() >= 128) forgetNative();
            st = native_.emplace(sql, std::move(n)).first->second.get();
            remember(sql, st);
        } else {
            once = std::move(n);
            st = once.get();
        }
    }
    const qsizetype marks = st->names.size();
    // In this mode values are taken by position without a look at their names, so the count is
    // checked before params is indexed.
    if (inOrder && params.size() < marks) {
        lastError_ = QStringLiteral("parametre eksik: %1").arg(st->names[params.size()]);
        return nullptr;
    }
    // Sized before the first bind: growing the vector later would move values that SQLite already
    // points to.
    st->bound.resize(size_t(marks));
    for (qsizetype i = 0; i < marks; ++i) {
        const QVariant* found = nullptr;
        if (inOrder) {
            found = &params[i].second;
        } else {
            auto sameName = [&](qsizetype j) {
                QStringView pn(params[j].first);
                if (pn.startsWith(u':')) pn = pn.mid(1);
                return pn.compare(st->names[i], Qt::CaseInsensitive) == 0;
            };
            if (i < params.size() && sameName(i)) found = &params[i].second;
            for (qsizetype j = 0; !found && j < params.size(); ++j)
                if (sameName(j)) found = &params[j].second;
        }
        if (!found) {
            lastError_ = QStringLiteral("parametre eksik: %1").arg(st->names[i]);
            return nullptr;
        }
        QVariant& v = st->bound[size_t(i)];
        v = dialect_.bindValue(*found);
        // SQLite numbers its marks from 1, the names here from 0. The converted value is stored in
        // bound first, and it is that stored value which is bound.
        if (bindNative(st->stmt, int(i + 1), v) != SQLITE_OK) {
            lastError_ = nativeError(handle_, "Unable to bind parameters");
            sqlite3_reset(st->stmt);
            return nullptr;
        }
    }
    return st;
}

int Connection::runNative(const QString& sql, const Params& params, bool inOrder)
{
    std::unique_ptr<Native> once;
    Native* st = nativeStatement(sql, params, inOrder, once);
    if (!st) return -1;
    if (!st->stmt) return 1;
    int rc;
    while ((rc = sqlite3_step(st->stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        lastError_ = nativeError(handle_, "Unable to fetch row");
        // Each way out after stepping resets the statement, which frees its locks and lets the
        // cached statement be bound again.
        sqlite3_reset(st->stmt);
        return -1;
    }
    // Taken at once, before another statement on this handle can change the count.
    rowsAffected_ = sqlite3_changes(handle_);
    sqlite3_reset(st->stmt);
    return 1;
}

// SQLite prepares a statement against the tables as this connection last saw them and
// notices a change by another connection only when the statement runs; the native driver
// has by then taken the old number of result columns. A read of the schema table first
// brings this connection up to date.
bool Connection::refreshSchema()
{
    QSqlQuery* q = run(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"), {});
    if (!q) return false;
    // Finishing matters: an open read would hold its lock while the caller's statement is
    // prepared.
    q->finish();
    return true;
}

// For statements whose rows are not wanted; returns 1 or -1. With a raw handle only SELECT and
// WITH go through QSqlQuery.
int Connection::exec(const QString& sql, const Params& params)
{
    if (handle_ && !returnsRows(sql)) {
        if (runNative(sql, params) < 1) return -1;
    } else {
        QSqlQuery* q = run(sql, params);
        if (!q) return -1;
        q->finish();
    }
    // Statements kept prepared were checked against the old tables.
    if (changesSchema(sql)) dropPrepared();
    return 1;
}

namespace {

// The column a result column of the embedded database becomes, as the Qt driver types it:
// by its declared type, else by the storage class of its first value.
ColumnDef nativeColumn(sqlite3_stmt* st, int i, const QString& name, bool hasRow)
{
    // SQLite gives a declared type only for a plain table column; an expression such as sum(x) has
    // none and falls through to the storage class.
    const auto* decl = static_cast<const char16_t*>(sqlite3_column_decltype16(st, i));
    const QString type = decl ? QString::fromUtf16(decl).toLower() : QString();
    if (!type.isEmpty()) {
        if (type == u"integer" || type == u"int") return ColumnDef::integer(name);
        // The prefix test takes in declared sizes: numeric(5,0) counts as numeric. A varchar(20)
        // matches no test and becomes text.
        if (type == u"double" || type == u"float" || type == u"real" || type.startsWith(u"numeric"))
            return ColumnDef::numeric(name, 18, 4);
        if (type == u"blob") return ColumnDef::blob(name);
        if (type == u"boolean" || type == u"bool") return ColumnDef::logical(name);
        return ColumnDef::text(name, 0);
    }
    // Without a row there is no value to judge by, so the column becomes text.
    switch (hasRow ? sqlite3_column_type(st, i) : SQLITE_NULL) {
    case SQLITE_INTEGER: return ColumnDef::integer(name);
    case SQLITE_FLOAT: return ColumnDef::numeric(name, 18, 4);
    case SQLITE_BLOB: return ColumnDef::blob(name);
    default: return ColumnDef::text(name, 0);
    }
}

// What a block of rows puts into one column: numbers in ten-thousandths, texts in UTF-8,
// nulls, and the few cells that go through a value as the driver would hand it over.
struct ColumnBlock {
    std::vector<int> numberRows, textRows, nullRows;
    std::vector<std::int64_t> numbers;
    std::string textBytes;
    // End offsets into textBytes, one per text: "ab", "" and "cde" give the bytes abcde and the
    // ends 2, 2, 5. Views are built only at the flush, as the growing string may move its bytes.
    std::vector<std::size_t> textEnds;
    std::vector<std::pair<int, QVariant>> values;
    // Clearing a vector keeps its storage, so later blocks of the same result seldom allocate.
    void clear()
    {
        numberRows.clear();
        textRows.clear();
        nullRows.clear();
        numbers.clear();
        textBytes.clear();
        textEnds.clear();
        values.clear();
    }
};

// 900000000000000 times 10000 is 9.0e18, just under the 64-bit limit of about 9.22e18.
constexpr std::int64_t kLargestWhole = 900000000000000;  // ten-thousandths still fit 64 bits

}  // namespace

// Steps through the result and fills out in blocks of 1024 rows, column by column, instead of
// setting cells one at a time. Returns 1, or -1 with lastError_ set. A failure midway leaves the
// rows of earlier blocks in out, so the return value must be checked before they are used.
int Connection::queryNative(const QString& sql, const Params& params, ResultSet& out, const schema::Table* hint)
{
    std::unique_ptr<Native> once;
    Native* st = nativeStatement(sql, params, false, once);
    if (!st) return -1;
    if (!st->stmt) {
        out.setColumns({});
        return 1;
    }
    sqlite3_stmt* q = st->stmt;
    // The first step first: a statement made again for a changed table has its columns then.
    int rc = sqlite3_step(q);
    auto fail = [&] {
        lastError_ = nativeError(handle_, "Unable to fetch row");
        sqlite3_reset(q);
        return -1;
    };
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail();
    const int n = sqlite3_column_count(q);
    QList<ColumnDef> defs;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(q, i)));
        // The hinted table's definition comes first, then a column of that name from any table,
        // and last the type SQLite reports. The hint matters where two tables define one name
        // differently.
        const schema::Column* c = hint ? hint->column(name) : nullptr;
        if (!c) c = schema::anyColumn(name);
        if (c) {
            ColumnDef d = schema::localColumn(*c);
            // Keeps the name as the result spells it, whatever the spelling in the schema.
            d.name = name;
            defs << d;
        } else {
            defs << nativeColumn(q, i, name, rc == SQLITE_ROW);
        }
    }
    out.setColumns(defs);
    std::vector<ColumnBlock> blocks(static_cast<size_t>(n));
    std::vector<std::string_view> views;
    constexpr int kBlock = 1024;
    int base = 0, inBlock = 0;  // the block's first row, its rows so far
    // Adds the block's rows to out, then moves each column's cells over. The row numbers in a
    // block are already absolute, so base only serves to number the rows of the next one.
    auto flush = [&] {
        if (inBlock == 0) return;
        out.appendRows(inBlock);
        base += inBlock;
        inBlock = 0;
        for (int i = 0; i < n; ++i) {
            ColumnBlock& b = blocks[size_t(i)];
            out.setNumbers(i, b.numberRows, b.numbers);
            views.clear();
            std::size_t from = 0;
            for (std::size_t end : b.textEnds) {
                views.emplace_back(b.textBytes.data() + from, end - from);
                from = end;
            }
            out.setTextsUtf8(i, b.textRows, views);
            out.setNulls(i, b.nullRows);
            for (const auto& [row, v] : b.values) out.setValue(row, i, v);
            b.clear();
        }
    };
    while (rc == SQLITE_ROW) {
        const int row = base + inBlock;
        for (int i = 0; i < n; ++i) {
            ColumnBlock& b = blocks[size_t(i)];
            const ColumnType type = defs[i].type;
            const bool number = type == ColumnType::Numeric || type == ColumnType::Integer;
            switch (sqlite3_column_type(q, i)) {
            case SQLITE_NULL:
                b.nullRows.push_back(row);
                break;
            case SQLITE_INTEGER: {
                const std::int64_t v = sqlite3_column_int64(q, i);
                // Outside these limits the scaling would overflow, so the number travels as a
                // plain value. So does an integer in a column that is not numeric, which leaves
                // the conversion to setValue.
                if (number && v < kLargestWhole && v > -kLargestWhole) {
                    b.numberRows.push_back(row);
                    b.numbers.push_back(v * Decimal::kOne);
                } else {
                    b.values.emplace_back(row, QVariant(qlonglong(v)));
                }
                break;
            }
            case SQLITE_FLOAT: {
                const QVariant v(sqlite3_column_double(q, i));
                if (number) {  // the set rounds to the column's decimals, as for any value
                    b.numberRows.push_back(row);
                    b.numbers.push_back(Decimal::fromVariant(v).raw());
                } else {
                    b.values.emplace_back(row, v);
                }
                break;
            }
            case SQLITE_BLOB: {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(q, i));
                b.values.emplace_back(row, QVariant(QByteArray(p, sqlite3_column_bytes(q, i))));
                break;
            }
            default: {
                // The text must be fetched before its length: this call converts to UTF-8, and
                // sqlite3_column_bytes then counts the bytes of that form.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
                b.textBytes.append(p, size_t(sqlite3_column_bytes(q, i)));
                b.textEnds.push_back(b.textBytes.size());
                b.textRows.push_back(row);
                break;
            }
            }
        }
        if (++inBlock == kBlock) flush();
        rc = sqlite3_step(q);
    }
    // Writes the last, partly filled block: with 2500 rows, two blocks of 1024 were flushed in the
    // loop and 452 rows remain.
    flush();
    if (rc != SQLITE_DONE) return fail();
    sqlite3_reset(q);
    out.goFirst();
    return 1;
}

// Fills out with the whole result and puts it on the first row. Connections without a raw handle
// use the same order of column lookups, but set the cells one by one.
int Connection::query(const QString& sql, const Params& params, ResultSet& out, const schema::Table* hint)
{
    if (handle_) return queryNative(sql, params, out, hint);
    QSqlQuery* q = run(sql, params);
    if (!q) return -1;
    const QSqlRecord rec = q->record();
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
    while (q->next()) {
        int row = out.appendRow();
        for (int i = 0; i < defs.size(); ++i) out.setValue(row, i, q->value(i));
    }
    q->finish();
    out.goFirst();
    return 1;
}

// First column of the first row. Both a failure and an empty result give nullopt; lastError_ is
// empty in the second case. A NULL in the database comes back as a value that is null.
std::optional<QVariant> Connection::scalar(const QString& sql, const Params& params)
{
    QSqlQuery* q = run(sql, params);
    if (!q) return std::nullopt;
    std::optional<QVariant> v;
    if (q->next()) v = q->value(0);
    q->finish();
    return v;
}

// Inserts one row and returns its new key, or nullopt on failure. Marks are named v0, v1 and so on
// after the position of their column, so the text depends only on the table and on the column
// names in their order.
std::optional<qint64> Connection::insertRow(const QString& table, const Params& values)
{
    // Bulk paths insert the same columns row after row: the statement text is made once.
    bool same = table == lastInsert_.table && values.size() == lastInsert_.columns.size();
    for (int i = 0; same && i < values.size(); ++i) same = values[i].first == lastInsert_.columns[i];
    if (!same) {
        QStringList cols, marks;
        for (int i = 0; i < values.size(); ++i) {
            cols << values[i].first;
            marks << QStringLiteral(":v%1").arg(i);
        }
        lastInsert_.table = table;
        lastInsert_.columns = cols;
        lastInsert_.sql = dialect_.insertReturningKey(table, cols, marks);
        lastInsert_.names.clear();
        for (int i = 0; i < values.size(); ++i) lastInsert_.names << QStringLiteral("v%1").arg(i);
    }
    // The copy shares its buffer with the stored text, so on repeated rows nativeStatement
    // recognises it by address.
    const QString sql = lastInsert_.sql;
    if (handle_ && !dialect_.insertReturnsKeyInline()) {
        // The values stand in the order of the marks.
        if (runNative(sql, values, true) < 1) return std::nullopt;
        return qint64(sqlite3_last_insert_rowid(handle_));
    }
    Params bound;
    bound.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) bound.append({lastInsert_.names[i], values[i].second});
    QSqlQuery* q = run(sql, bound);
    if (!q) return std::nullopt;
    // Here the insert itself returns the key as a row. A missing row is an error, although the
    // insert ran.
    if (dialect_.insertReturnsKeyInline()) {
        std::optional<qint64> key;
        if (q->next()) key = q->value(0).toLongLong();
        else lastError_ = QStringLiteral("yeni kaydın anahtarı alınamadı");
        q->finish();
        return key;
    }
    if (!odbc_) {
        // The native driver hands back SQLite's last_insert_rowid() of this connection.
        const QVariant id = q->lastInsertId();
        q->finish();
        if (id.isValid()) return id.toLongLong();
    }
    q->finish();
    // Must be the next statement on this same connection, because it asks for the key of the
    // latest insert.
    QSqlQuery* id = run(dialect_.lastIdQuery(), {});
    if (!id) return std::nullopt;
    std::optional<qint64> key;
    if (id->next()) key = id->value(0).toLongLong();
    id->finish();
    return key;
}

// Starts a transaction, with the dialect's write variant if writeLock is set. Transactions do not
// nest: a second call fails and leaves the first one open. The flag is set only once the database
// has agreed.
bool Connection::beginTransaction(bool writeLock)
{
    if (inTransaction_) {
        lastError_ = QStringLiteral("bir işlem zaten açık");
        return false;
    }
    if (exec(writeLock ? dialect_.beginWriteTransaction() : dialect_.beginTransaction()) < 1) return false;
    inTransaction_ = true;
    return true;
}

// When the commit fails the flag stays set, so the caller can try again or roll back.
bool Connection::commit()
{
    if (!inTransaction_) {
        lastError_ = QStringLiteral("açık işlem yok");
        return false;
    }
    if (exec(dialect_.commitTransaction()) < 1) return false;
    inTransaction_ = false;
    return true;
}

// Without an open transaction there is nothing to undo and the call succeeds. The flag is cleared
// before the statement runs, so the transaction counts as ended here even if the database reports
// an error.
bool Connection::rollback()
{
    if (!inTransaction_) return true;
    inTransaction_ = false;
    // A statement prepared inside the transaction may have seen tables that are now gone.
    dropPrepared();
    // Fails harmlessly on SQLite when the database has ended the transaction itself (a
    // trigger's ROLLBACK, a full disk).
    return exec(dialect_.rollbackTransaction()) > 0;
}

// Runs a savepoint statement without a trace in lastError_ or rowsAffected_ when it succeeds. A
// caller that rolls back to a savepoint after a failed insert can thus still read why the insert
// failed. An empty text, for a dialect without such a statement, counts as done.
bool Connection::savepointStatement(const QString& sql)
{
    if (sql.isEmpty()) return true;
    const QString error = lastError_;
    const int affected = rowsAffected_;
    if (handle_) {
        // A statement a row in bulk saves: kept prepared on the embedded database's interface.
        if (runNative(sql, {}) < 1) return false;
    } else {
        QSqlQuery* q = run(sql, {});
        if (!q) return false;
        q->finish();
    }
    lastError_ = error;
    rowsAffected_ = affected;
    return true;
}

bool Connection::setSavepoint(const QString& name) { return savepointStatement(dialect_.savepoint(name)); }
bool Connection::releaseSavepoint(const QString& name) { return savepointStatement(dialect_.releaseSavepoint(name)); }
bool Connection::rollbackToSavepoint(const QString& name)
{
    return savepointStatement(dialect_.rollbackToSavepoint(name));
}

// Runs the dialect's probe and takes any failure as absence, so a closed connection also gives
// false. The probe uses a query of its own and leaves the cached statements alone; a missing table
// puts the driver's message into lastError_.
bool Connection::tableExists(const QString& table)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const bool ok = q.exec(dialect_.probeTable(table));
    if (!ok) lastError_ = errorText(q.lastError());
    return ok;
}

// Creates the table under realName, then runs the statements that complete it and create its
// indexes. Returns 1, or -1 with the reason in lastError_.
int Connection::createTable(const schema::Table& t, const QString& realName)
{
    const QStringList rest = dialect_.completeTable(t, realName) + dialect_.createIndexes(t, realName);
    // A single statement succeeds or fails as a whole and needs no savepoint.
    if (rest.isEmpty()) return exec(dialect_.createTable(t, realName));
    if (dialect_.kind() != DialectKind::Sqlite) {
        // The server runs each statement of its own; a table whose completion fails goes again.
        if (exec(dialect_.createTable(t, realName)) < 1) return -1;
        for (const QString& s : rest)
            if (exec(s) < 1) {
                // Saved because the DROP that follows clears lastError_ when it starts.
                const QString why = lastError_;
                exec(QStringLiteral("DROP TABLE ") + dialect_.quote(realName));
                lastError_ = why;
                return -1;
            }
        return 1;
    }
    // The table and what completes it come into being together, or not at all; a savepoint
    // also serves inside a transaction of the caller.
    if (exec(QStringLiteral("SAVEPOINT create_table")) < 1) return -1;
    bool ok = exec(dialect_.createTable(t, realName)) > 0;
    for (int i = 0; ok && i < rest.size(); ++i) ok = exec(rest[i]) > 0;
    if (ok && exec(QStringLiteral("RELEASE create_table")) > 0) return 1;
    const QString why = lastError_;
    // Rolling back to a savepoint undoes the work but leaves the savepoint in place, so it is
    // released as well; outside a transaction that release also ends the one the savepoint opened.
    exec(QStringLiteral("ROLLBACK TO create_table"));
    exec(QStringLiteral("RELEASE create_table"));
    // Statements prepared since the savepoint may refer to the table that has just been undone.
    dropPrepared();
    lastError_ = why;
    return -1;
}

}  // namespace platform
