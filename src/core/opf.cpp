#include "core/opf.h"

#include "core/globals.h"
#include "core/notify.h"
#include "platform/db/schema.h"
#include "platform/text/formats.h"

#include <QRandomGenerator>
#include <cmath>

using core::g;
using platform::ColumnType;
using platform::Params;
using platform::ResultSet;

namespace opf {

namespace {

// The local time, read from the system's time zone once a second: id16 shows seconds, and
// the zone's look-up (a file check a call) would otherwise dominate a batch of rows.
QDateTime localNow()
{
    static qint64 second = -1;
    static QDateTime at;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms / 1000 != second) {
        second = ms / 1000;
        at = QDateTime::fromMSecsSinceEpoch(second * 1000);
    }
    return at;
}

std::function<QDateTime()>& clockSource()
{
    static std::function<QDateTime()> c = localNow;
    return c;
}
std::function<double()>& randomSource()
{
    static std::function<double()> r = [] { return QRandomGenerator::global()->generateDouble() * 30.0; };
    return r;
}
qint64& lastKey()
{
    static qint64 k = 0;
    return k;
}
QString& lastId16()
{
    static QString id;
    return id;
}

// What a null value of the column becomes: 0 for numbers, NULL for date-times (the server
// would turn a blank into 1900-01-01), a single blank for anything else.
QVariant nullReplacement(const QString& column, const platform::schema::Table* table, const ResultSet* mirror)
{
    using platform::schema::SqlType;
    if (mirror) {
        int c = mirror->columnIndex(column);
        if (c >= 0 && mirror->column(c).isNumeric()) return QVariant(0);
    }
    if (table) {
        if (const auto* col = table->column(column)) {
            switch (col->type) {
            case SqlType::Numeric: case SqlType::Int: case SqlType::Bit: case SqlType::Identity:
                return QVariant(0);
            case SqlType::DateTime: case SqlType::Image:
                return QVariant();
            default: break;
            }
        }
    }
    return QStringLiteral(" ");
}

// Text columns keep dates as day/month/four-digit-year text.
QVariant storedValue(const QVariant& v, const QString& column, const platform::schema::Table* table)
{
    using platform::schema::SqlType;
    if (!table || v.metaType().id() != QMetaType::QDate) return v;
    const auto* col = table->column(column);
    if (!col || col->type != SqlType::Varchar) return v;
    QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
}

// A form shows a date text of the row as a day and writes the day back in full form: where
// the stored text of a text column reads as that same day ("7/8/2008" for "07/08/2008"), the
// value is no change.
bool sameStoredDay(const QVariant& v, const QString& stored, const QString& column, const platform::schema::Table* table)
{
    using platform::schema::SqlType;
    if (!table || v.metaType().id() != QMetaType::QString) return false;
    const auto* col = table->column(column);
    if (!col || col->type != SqlType::Varchar) return false;
    const QString text = v.toString();
    if (text == stored) return false;
    const QDate day = platform::parseDateText(text);
    return day.isValid() && platform::parseDateText(stored) == day;
}

// A value as a form writes an empty, unticked or zero box: no text but blanks, zeros and the
// separators of a date or time mask; a null date or time.
bool readsAsEmpty(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::Bool: return !v.toBool();
    case QMetaType::QString:
        for (const QChar ch : v.toString())
            if (!(ch.isSpace() || ch == u'0' || ch == u'/' || ch == u'.' || ch == u':' || ch == u'_' || ch == u'-'))
                return false;
        return true;
    default:
        if (v.metaType() == QMetaType::fromType<platform::Decimal>()) return v.value<platform::Decimal>().isZero();
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && qFuzzyIsNull(d);
    }
}

void mirrorInto(ResultSet& rs, int row, const QStringList& leftAsStored = {})
{
    for (const auto& [name, value] : g().alanlar) {
        if (leftAsStored.contains(name)) continue;
        int c = rs.columnIndex(name);
        if (c >= 0) rs.setValue(row, c, value);
    }
}

}  // namespace

platform::Connection* db() { return g().baglanti.get(); }

QString id16()
{
    const QDateTime now = clockSource()();
    const double r = randomSource()();
    int code = 64 + int(std::floor(r + 0.5));
    if (code > 94) code = 94;
    if (code < 64) code = 64;
    // The texts of the date and time, made again only when the second changes.
    static QDateTime shown;
    static QString day, time;
    if (now != shown || day.isEmpty()) {
        shown = now;
        const QDate d = now.date();
        day = QString::number(d.day()).rightJustified(2) + QString::number(d.month()).rightJustified(2) +
              QString::number(d.year() % 100).rightJustified(2, u'0');
        time = now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    QString out;
    out.reserve(16);
    out += day;
    out += QChar(code);
    out += time;
    return out;
}

void setId16Sources(std::function<QDateTime()> clock, std::function<double()> random30)
{
    clockSource() = clock ? std::move(clock) : localNow;
    randomSource() = random30 ? std::move(random30)
                              : [] { return QRandomGenerator::global()->generateDouble() * 30.0; };
}

qint64 lastInsertKey() { return lastKey(); }
QString lastInsertId16() { return lastId16(); }

namespace {
WriteBatch* openBatch = nullptr;  // the outermost batch in force
const QString kRowSavepoint = QStringLiteral("sql_yaz_row");
}  // namespace

WriteBatch::WriteBatch(Lock lock)
{
    if (openBatch) {
        outer_ = openBatch;
        return;
    }
    conn_ = db();
    if (!conn_) return;
    if (!conn_->beginTransaction(lock == LockFirst)) {
        error_ = conn_->lastError();
        return;
    }
    active_ = true;
    openBatch = this;
}

WriteBatch::~WriteBatch()
{
    if (outer_) return;
    if (active_) conn_->rollback();
    end();
}

void WriteBatch::end()
{
    active_ = false;
    if (openBatch == this) openBatch = nullptr;
}

int WriteBatch::rows() const { return outer_ ? outer_->rows() : rows_; }

bool WriteBatch::active() const { return outer_ ? outer_->active() : active_; }

bool WriteBatch::broken() const { return outer_ ? outer_->broken() : broken_; }

int WriteBatch::exec(const QString& sql, const platform::Params& params)
{
    if (outer_) return outer_->exec(sql, params);
    platform::Connection* c = active_ ? conn_ : db();
    if (!c) return -1;
    if (!active_) return c->exec(sql, params);
    if (broken_ || !c->setSavepoint(kRowSavepoint)) {
        broken_ = true;
        return -1;
    }
    const int rc = c->exec(sql, params);
    if (rc < 1) {
        // The statement is undone alone; when even that fails the transaction is gone.
        if (!(c->rollbackToSavepoint(kRowSavepoint) && c->releaseSavepoint(kRowSavepoint))) broken_ = true;
        return rc;
    }
    if (!c->releaseSavepoint(kRowSavepoint)) {
        broken_ = true;
        return -1;
    }
    return rc;
}

bool WriteBatch::commit()
{
    if (outer_ || !active_) return true;
    bool ok = false;
    if (broken_) {
        error_ = QStringLiteral("bir satır geri alınamadı; toplu kayıt saklanmadı");
    } else {
        ok = conn_->commit();
        if (!ok) error_ = conn_->lastError();
    }
    if (!ok) conn_->rollback();
    end();
    return ok;
}

void sql_yaz(const QString& table, const QVariant& cursor, bool required)
{
    g().hata = QStringLiteral("0");
    auto& alanlar = g().alanlar;
    if (required) {
        QString first = alanlar.isEmpty() ? QString() : alanlar.first().second.toString().trimmed();
        if (first.size() < 2) {
            g().hata = QStringLiteral("Eksik veri girişi (101)");
            return;
        }
    }
    ResultSet* mirror = nullptr;
    if (cursor.metaType().id() == QMetaType::QString && !cursor.toString().isEmpty())
        mirror = &platform::cursor(cursor.toString());
    const platform::schema::Table* decl = platform::schema::find(table);

    const qint64 key = g().sql_yer.toLongLong();
    const QString refused = key == 0 ? QStringLiteral("SQL bağlantı hatası (102)") : QStringLiteral("SQL bağlantı hatası (103)");
    // The embedded database measures a text only up to a NUL, so its width check would let
    // such a text through; the server would cut it there. Neither keeps it whole.
    for (const auto& field : alanlar) {
        if (field.second.metaType().id() == QMetaType::QString && field.second.toString().contains(QChar(0))) {
            g().hata = refused;
            return;
        }
    }
    for (auto& [name, value] : alanlar) {
        if (!value.isValid() || value.isNull()) {
            value = nullReplacement(name, decl, mirror);
        } else if (value.metaType().id() == QMetaType::QString && value.toString().isNull()) {
            // A null QString (an untouched field gives one) is the empty text: the driver
            // would store NULL for it, and a number column takes 0 as for a null value.
            const QVariant r = nullReplacement(name, decl, mirror);
            value = r.metaType().id() == QMetaType::QString ? QVariant(QStringLiteral("")) : r;
        }
        value = storedValue(value, name, decl);
    }

    platform::Connection* c = db();
    // In a batch the row gets a savepoint of its own, so that a refused row is undone alone.
    WriteBatch* batch = openBatch && openBatch->conn_ == c && c ? openBatch : nullptr;
    if (batch && (batch->broken_ || !c->setSavepoint(kRowSavepoint))) {
        batch->broken_ = true;
        g().hata = refused;
        return;
    }
    auto undoRow = [&] {
        if (batch && !(c->rollbackToSavepoint(kRowSavepoint) && c->releaseSavepoint(kRowSavepoint)))
            batch->broken_ = true;
    };
    auto keepRow = [&] {
        if (!batch) return;
        ++batch->rows_;
        if (!c->releaseSavepoint(kRowSavepoint)) batch->broken_ = true;
    };
    if (key == 0) {
        const QString newId = id16();
        Params values = alanlar;
        values.append({QStringLiteral("id16"), newId});
        values.append({QStringLiteral("darum_a"), g().ak_kurum_a});
        values.append({QStringLiteral("sezon"), g().ak_sezon});
        std::optional<qint64> recNo = c ? c->insertRow(table, values) : std::nullopt;
        if (!recNo) {
            undoRow();
            g().hata = QStringLiteral("SQL bağlantı hatası (102)");
            return;
        }
        keepRow();
        lastKey() = *recNo;
        lastId16() = newId;
        if (mirror) {
            int row = mirror->appendRow();
            mirrorInto(*mirror, row);
            int ci = mirror->columnIndex(u"id16");
            if (ci >= 0) mirror->setValue(row, ci, newId);
            ci = mirror->columnIndex(u"rec_no");
            if (ci >= 0) mirror->setValue(row, ci, *recNo);
            mirror->setCurrent(row);
        }
        return;
    }

    if (!c) {
        g().hata = QStringLiteral("SQL bağlantı hatası (103)");
        return;
    }
    // A form shows a NULL cell as an empty box, an unticked box or a zero, and writes that back
    // on save: over a NULL (or an empty text) such a value is no change, and the cell is left
    // as it is stored; so is a day written back in another form than its stored text's.
    QStringList columns;
    for (const auto& field : alanlar) columns << c->dialect().quote(field.first);
    ResultSet storedRow;
    const Params keyParam{{QStringLiteral("sql_yer_key"), key}};
    const bool haveStored =
        !columns.isEmpty() &&
        c->query(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :sql_yer_key")
                     .arg(columns.join(QStringLiteral(", ")), c->dialect().quote(table)),
                 keyParam, storedRow, decl) >= 0 &&
        storedRow.rowCount() > 0 && storedRow.columnCount() == int(alanlar.size());
    QStringList sets, leftAsStored;
    Params params;
    for (int i = 0; i < alanlar.size(); ++i) {
        if (haveStored && readsAsEmpty(alanlar[i].second) &&
            (storedRow.isNull(0, i) || storedRow.text(0, i).isEmpty())) {
            leftAsStored << alanlar[i].first;
            continue;
        }
        if (haveStored && !storedRow.isNull(0, i) && sameStoredDay(alanlar[i].second, storedRow.text(0, i), alanlar[i].first, decl)) {
            leftAsStored << alanlar[i].first;
            continue;
        }
        const QString p = QStringLiteral("p%1").arg(i);
        sets << c->dialect().quote(alanlar[i].first) + QStringLiteral(" = :") + p;
        params.append({p, alanlar[i].second});
    }
    params.append(keyParam.first());
    int rc = -1;
    if (!sets.isEmpty())
        rc = c->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rec_no = :sql_yer_key")
                         .arg(c->dialect().quote(table), sets.join(QStringLiteral(", "))),
                     params);
    else if (haveStored)
        rc = 1;  // nothing to write, and the row is there
    // An update that finds no row under its key stored nothing: that is no success.
    if (rc < 1 || (!sets.isEmpty() && c->rowsAffected() < 1)) {
        undoRow();
        g().hata = QStringLiteral("SQL bağlantı hatası (103)");
        return;
    }
    keepRow();
    if (mirror && mirror->current() >= 0 && mirror->current() < mirror->rowCount())
        mirrorInto(*mirror, mirror->current(), leftAsStored);
}

Params globalParams()
{
    const auto& G = g();
    return Params{
        {QStringLiteral("ak_kurum_a"), G.ak_kurum_a},
        {QStringLiteral("ak_sezon"), G.ak_sezon},
        {QStringLiteral("ak_oid"), G.ak_oid},
        {QStringLiteral("ak_sinav_id"), G.ak_sinav_id},
        {QStringLiteral("a_sinif_a"), G.a_sinif_a},
        {QStringLiteral("a_ogretmen_a"), G.a_ogretmen_a},
        {QStringLiteral("a_ders_a"), G.a_ders_a},
        {QStringLiteral("ilktar"), G.ilktar},
        {QStringLiteral("sontar"), G.sontar},
        {QStringLiteral("sql_yer"), G.sql_yer},
    };
}

int sql_oku(const QString& fields, const QString& table, const QString& cursorName, const QString& order,
            const QStringList& conditions, const Params& params)
{
    platform::Connection* c = db();
    QStringList conds;
    for (const QString& cond : conditions)
        if (!cond.trimmed().isEmpty()) conds << QStringLiteral("(") + cond + QStringLiteral(")");
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(fields.trimmed().isEmpty() ? QStringLiteral("*") : fields,
                           c ? c->dialect().quote(table) : table);
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    if (!order.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    Params all = params;
    all.append(globalParams());
    int rc = c ? c->query(sql, all, platform::cursor(cursorName), platform::schema::find(table)) : -1;
    if (rc < 1) g().hata = table + QStringLiteral(" Dosyası açılamadı");
    return rc;
}

QVariant nulbak(const ResultSet& rs, const QString& column)
{
    int c = rs.columnIndex(column);
    if (c < 0 || rs.current() < 0) return {};
    const int row = rs.current();
    if (!rs.isNull(row, c)) return rs.value(row, c);
    switch (rs.column(c).type) {
    case ColumnType::Numeric: case ColumnType::Integer: return QVariant::fromValue(platform::Decimal());
    case ColumnType::Text: case ColumnType::Memo: return QString();
    case ColumnType::DateTime: case ColumnType::Date: return QDate();
    default: return rs.value(row, c);
    }
}

void demirdenal(const QString& cursorName, int kind)
{
    g().hata = QStringLiteral("0");
    const int rc = sql_oku(QString(), g().sql_demir, cursorName, QString(),
                           {QStringLiteral("darum_a = :ak_kurum_a"), QStringLiteral("kes_sil_ad = :kind")},
                           {{QStringLiteral("kind"), kind}});
    if (rc < 1) {
        // A failed read must never be taken for "no row": nothing is written.
        core::showNotice(g().hata);
        return;
    }
    ResultSet& rs = platform::cursor(cursorName);
    if (rs.count() == 0) {
        QList<QPair<QString, QVariant>> row;
        auto put = [&](const QString& col, const QVariant& v) { row.append({col, v}); };
        switch (kind) {
        case 11:
            put(QStringLiteral("uu1"), QString());
            put(QStringLiteral("uu2"), QString());
            for (int i = 21; i <= 30; ++i) put(QStringLiteral("uu%1").arg(i), QString());
            break;
        case 22:
            for (int i = 0; i < 9; ++i) put(QStringLiteral("uu%1").arg(i + 1), g().ucretgrup[i].first);
            for (int i = 0; i < 9; ++i)
                put(QStringLiteral("uu%1").arg(i + 11), i == 0 ? 1 : g().ucretgrup[i].second);
            break;
        case 43:
            put(QStringLiteral("uu1"), g().ak_kurum);
            put(QStringLiteral("uu11"), 1);
            put(QStringLiteral("uu12"), 1);
            break;
        case 101: case 102: case 103: case 104: case 105:
            for (int i = 1; i <= 3; ++i) put(QStringLiteral("uu%1").arg(i), QStringLiteral("."));
            break;
        case 106:
            for (int i = 1; i <= 4; ++i) put(QStringLiteral("uu%1").arg(i), QStringLiteral("."));
            break;
        default:
            return;  // no default row for other kinds
        }
        put(QStringLiteral("kes_sil_ad"), kind);
        g().alanlar = row;
        g().sql_yer = 0;
        sql_yaz(g().sql_demir, cursorName);
        if (g().hata != u"0") g().hata = QStringLiteral("Kaydetme hatası");
    }
    if (g().hata == u"0" && kind == 22 && rs.hasCurrent()) {
        for (int i = 0; i < 9; ++i) {
            g().ucretgrup[i].first = rs.text(rs.current(), rs.columnIndex(QStringLiteral("uu%1").arg(i + 1))).trimmed();
            g().ucretgrup[i].second =
                int(rs.number(rs.current(), rs.columnIndex(QStringLiteral("uu%1").arg(i + 11))).wholePart());
        }
    }
    if (g().hata != u"0") core::showNotice(g().hata);
}

void sezonislem()
{
    auto& G = g();
    const QString y = QString::number(G.ak_sezon);
    G.sql_sinav = QStringLiteral("sinavlar") + y;
    G.sql_sele1 = QStringLiteral("sele_1_") + y;
    G.sql_sele2 = QStringLiteral("sele2_") + y;
    G.sql_devam7 = QStringLiteral("wwdev") + y;
    G.sql_birebir = QStringLiteral("birebir0") + y;
    G.sql_birebirs = QStringLiteral("birebirs_") + y;
    G.sql_ders = QStringLiteral("wwders");
    G.sql_konu = QStringLiteral("konular0");
    G.windowTitle = core::seasonTitle(G.ak_kurum, G.ak_sezon) + QStringLiteral("    ") + G.versiyon;
    G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    if (G.ak_sezon >= 2019 && G.ak_sezon <= 2025)
        G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND sezon%1 = 1").arg(G.ak_sezon % 100, 2, 10, QChar(u'0'));
    else
        G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
}

}  // namespace opf
