#include "exams/results_save.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

// The columns of the write pass in order, and where the exam globals stand in for a value.
struct PairPlan {
    QStringList names;
    std::vector<int> cols;     // column of the set, -1 when none
    std::vector<int> textOnly; // 1: the row's value when it is text, else an empty text
    std::vector<int> emptyText; // 1: the table keeps an empty text of the column as such
    int fixedAt = -1;          // first of sinav_id, ak_sinav_, ak_sinif_
};

PairPlan planFor(const ResultSet& rs)
{
    const auto& G = g();
    PairPlan p;
    const platform::schema::Table* declared = platform::schema::find(G.sql_sele1.toString());
    auto add = [&](const QString& n, bool text = false) {
        p.names << n;
        p.cols.push_back(rs.columnIndex(n));
        p.textOnly.push_back(text ? 1 : 0);
        // The writer stores an empty text of a text column (or one it does not know) as it is;
        // other columns take their own empty value for it.
        using platform::schema::SqlType;
        const platform::schema::Column* c = declared ? declared->column(n) : nullptr;
        p.emptyText.push_back(!c || !(c->type == SqlType::Identity || c->type == SqlType::Int || c->type == SqlType::Numeric ||
                                      c->type == SqlType::DateTime || c->type == SqlType::Bit || c->type == SqlType::Image));
    };
    add(u"isim"_s);
    for (const char16_t* n : {u"ogno", u"okul", u"bolum", u"sinif", u"kimlikno", u"telefon", u"ca"})
        add(QString::fromUtf16(n), true);
    add(u"ogr_id"_s);
    p.fixedAt = int(p.names.size());
    add(u"sinav_id"_s);
    add(u"ak_sinav_"_s);
    add(u"ak_sinif_"_s);
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12), ders = std::clamp(G.maxders.toInt(), 0, 4),
              puan = std::clamp(G.maxpuan.toInt(), 0, 6);
    for (int t = 1; t <= tests; ++t) {
        const QString n = QString::number(t);
        add(u"testcev"_s + n);
        add(u"testnet"_s + n);
        add(u"testd"_s + n + u'0');
        add(u"testy"_s + n + u'0');
        for (int s = 1; s <= ders; ++s) {
            add(u"testd"_s + n + QString::number(s));
            add(u"testy"_s + n + QString::number(s));
        }
    }
    for (int k = 1; k <= puan; ++k)
        for (int j = 0; j <= 4; ++j) add(u"puan"_s + QString::number(k) + QString::number(j));
    for (int k = 1; k <= puan; ++k)
        for (int j = 0; j <= 3; ++j) add(u"sira"_s + QString::number(k) + QString::number(j));
    for (const char16_t* n : {u"kat_1", u"kat_2", u"kat_3", u"kat_5", u"iii"}) add(QString::fromUtf16(n));
    return p;
}

void fillPairs(const PairPlan& p, const ResultSet& rs, int row, QList<QPair<QString, QVariant>>& out)
{
    const auto& G = g();
    out.clear();
    out.reserve(p.names.size());
    for (int i = 0; i < int(p.names.size()); ++i) {
        QVariant v;
        if (i == p.fixedAt) v = G.ak_sinav_id;
        else if (i == p.fixedAt + 1) v = G.ak_sinav;
        else if (i == p.fixedAt + 2) v = G.ak_sinif;
        else if (p.cols[size_t(i)] >= 0) {
            const int c = p.cols[size_t(i)];
            if (p.textOnly[size_t(i)]) {
                const bool text = rs.column(c).type == platform::ColumnType::Text ||
                                  rs.column(c).type == platform::ColumnType::Memo;
                v = text && !rs.isNull(row, c) ? QVariant(rs.text(row, c)) : QVariant(u""_s);
            } else if (rs.isNull(row, c)) {
                // Nothing held: 0 or a blank by the column's type, as the writer would store it.
                v = rs.column(c).isNumeric() ? QVariant(0) : QVariant(u" "_s);
            } else {
                v = rs.value(row, c);
            }
            // An empty text cell reads as a null text, which the writer would look up in the
            // table's columns to store as the empty text: given as that text at once.
            if (p.emptyText[size_t(i)] && v.typeId() == QMetaType::QString &&
                static_cast<const QString*>(v.constData())->isNull())
                v = QVariant(u""_s);
        }
        out.append({p.names[i], v});
    }
}

bool marked(const ResultSet& rs, int skayit, int row)
{
    return skayit < 0 || rs.isNull(row, skayit) || rs.number(row, skayit).toDouble() == 1;
}

// Which sheet a result row is: its student when matched, otherwise its number and name.
QString sheetKey(const ResultSet& rs, int row, int ogrId, int ogno, int isim)
{
    const qint64 id = ogrId >= 0 && !rs.isNull(row, ogrId) ? rs.number(row, ogrId).wholePart() : 0;
    if (id > 0) return u"o:"_s + QString::number(id);
    return u"n:"_s + (ogno >= 0 ? rs.text(row, ogno).trimmed() : QString()) + QChar(0x1F) +
           (isim >= 0 ? rs.text(row, isim).trimmed() : QString());
}

// Under the exam's lock: the rows of the exam another station stored since this set was read
// (keys the set does not hold), by sheet, so that a sheet stored there is updated here rather
// than inserted a second time; `storedRows` receives how many rows of the exam are stored. False
// when the rows cannot be read.
bool storedElsewhere(const ResultSet& sele1, int recNo, std::unordered_map<QString, std::vector<qint64>>* out,
                     int* storedRows)
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    const QString table = g().sql_sele1.toString();
    ResultSet now;
    if (c->query(u"SELECT rec_no, ogr_id, ogno, isim "_s + c->dialect().fromForUpdate(table) + u" WHERE sinav_id = :sinav_id ORDER BY rec_no"_s,
                 {{u"sinav_id"_s, g().ak_sinav_id}}, now, platform::schema::find(table)) < 1)
        return false;
    *storedRows = now.rowCount();
    if (now.rowCount() == 0) return true;
    std::unordered_set<qint64> known;
    if (recNo >= 0)
        for (int r = 0; r < sele1.rowCount(); ++r)
            if (!sele1.isNull(r, recNo)) known.insert(sele1.number(r, recNo).wholePart());
    const int key = now.columnIndex(u"rec_no"), ogrId = now.columnIndex(u"ogr_id"), ogno = now.columnIndex(u"ogno"),
              isim = now.columnIndex(u"isim");
    for (int r = 0; r < now.rowCount(); ++r) {
        const qint64 k = now.number(r, key).wholePart();
        if (k > 0 && !known.count(k)) (*out)[sheetKey(now, r, ogrId, ogno, isim)].push_back(k);
    }
    return true;
}

// The exam's stored rows as the screen shows them, a leading sira first: with `columnsOnly`
// none of them, only the columns such a read gives.
int readStored(platform::Connection& c, ResultSet& out, bool columnsOnly)
{
    const QString table = g().sql_sele1.toString();
    const platform::schema::Table* declared = platform::schema::find(table);
    platform::schema::Table hint = declared ? *declared : platform::schema::Table{};
    hint.columns.prepend(platform::schema::numeric(u"sira"_s, 5, 0));
    const QString quoted = c.dialect().quote(table);
    return c.query(u"SELECT 0 AS sira, "_s + quoted + u".* FROM "_s + quoted + u" WHERE sinav_id = :sinav_id"_s +
                       (columnsOnly ? u" AND 1 = 0"_s : QString()),
                   {{u"sinav_id"_s, g().ak_sinav_id}}, out, &hint);
}

// A value of the exam globals as a number column stores it: its raw Decimal, nullopt for
// nothing; false when it is no number.
bool constantNumber(const QVariant& v, std::optional<std::int64_t>* raw)
{
    if (!v.isValid() || v.isNull()) {
        raw->reset();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short:
        *raw = platform::Decimal::fromVariant(v).raw();
        return true;
    default:
        if (v.metaType() == QMetaType::fromType<platform::Decimal>()) {
            *raw = v.value<platform::Decimal>().raw();
            return true;
        }
        return false;
    }
}

// After a save of the exam's only rows (SaveOutcome::onlyRowsOfExam): makes the set, in place,
// what reading the exam's rows back and putting the refused ones after them gives, so that
// they are not read. The stored rows come first in the order of their keys, as the server gives
// them, then the refused rows as they were; a stored row holds what the write pass stored (a
// cell that held nothing as 0 or a blank, the exam's numbers, its key, id16, institution and
// season, skayit 0) and nothing in the columns it does not write; sira numbers the stored rows.
// False, the set untouched, where that cannot be made sure of: the set's columns differ from
// those the table gives, a column of another kind, rows the outcome does not account for.
bool showAsStored(ResultSet& sele1, const SaveOutcome& saved)
{
    const auto& G = g();
    platform::Connection* c = opf::db();
    // The embedded database keeps a text as it was given; the server's varchar columns keep
    // it in their code page, so that what it reads back may differ: there the rows are read.
    if (!saved.onlyRowsOfExam || !c || c->dialect().kind() != platform::DialectKind::Sqlite) return false;
    {
        ResultSet probe;
        if (readStored(*c, probe, true) < 1 || probe.columns() != sele1.columns()) return false;
    }
    const int n = sele1.rowCount();
    const int recNo = sele1.columnIndex(u"rec_no");
    if (recNo < 0 || saved.stored.size() + saved.refused.size() != size_t(n)) return false;
    std::vector<std::pair<qint64, int>> byKey;
    byKey.reserve(saved.stored.size());
    for (int row : saved.stored) {
        if (row < 0 || row >= n || sele1.isNull(row, recNo)) return false;
        byKey.emplace_back(sele1.number(row, recNo).wholePart(), row);
    }
    std::sort(byKey.begin(), byKey.end());
    std::vector<int> order;
    order.reserve(size_t(n));
    for (const auto& kr : byKey) order.push_back(kr.second);
    order.insert(order.end(), saved.refused.begin(), saved.refused.end());
    {
        std::vector<char> seen(size_t(n), 0);
        for (int row : order) {
            if (row < 0 || row >= n || seen[size_t(row)] || sele1.isRemoved(row)) return false;
            seen[size_t(row)] = 1;
        }
    }
    const size_t stored = saved.stored.size();

    // What each column of a stored row holds.
    enum class Cell { Kept, Rank, Constant, Written, WrittenText, Nothing };
    struct Plan {
        Cell cell = Cell::Nothing;
        std::optional<std::int64_t> constant;
    };
    const PairPlan pairs = planFor(sele1);
    std::vector<Plan> plans(size_t(sele1.columnCount()));
    for (int col = 0; col < sele1.columnCount(); ++col) {
        const ColumnDef& d = sele1.column(col);
        const bool number = d.isNumeric(), text = d.type == platform::ColumnType::Text || d.type == platform::ColumnType::Memo;
        if (!number && !text) return false;
        Plan& p = plans[size_t(col)];
        const QString& name = d.name;
        if (name == u"rec_no" || name == u"id16" || name == u"skayit") {
            p.cell = Cell::Kept;  // the write pass put them there at the commit
        } else if (col == 0 && name == u"sira") {
            if (!number) return false;
            p.cell = Cell::Rank;
        } else if (name == u"darum_a" || name == u"sezon") {
            p.cell = Cell::Constant;
            if (!number || !constantNumber(name == u"sezon" ? QVariant(G.ak_sezon) : G.ak_kurum_a, &p.constant)) return false;
        } else if (const qsizetype at = pairs.names.indexOf(name); at >= 0) {
            if (at >= pairs.fixedAt && at < pairs.fixedAt + 3) {
                p.cell = Cell::Constant;
                const QVariant& v = at == pairs.fixedAt ? G.ak_sinav_id : at == pairs.fixedAt + 1 ? G.ak_sinav : G.ak_sinif;
                if (!number || !constantNumber(v, &p.constant)) return false;
            } else if (pairs.textOnly[size_t(at)]) {
                if (!text) return false;
                p.cell = Cell::WrittenText;
            } else {
                p.cell = Cell::Written;
            }
        }
    }
    if (plans[0].cell != Cell::Rank) return false;

    std::vector<int> all(static_cast<size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    // Rows already where the reload puts them: only the columns a stored row changes in are
    // written.
    const bool inPlace = order == all;
    std::vector<int> nullRows;
    const QString blank = u" "_s, empty = u""_s;
    for (int col = 0; col < sele1.columnCount(); ++col) {
        const Plan& p = plans[size_t(col)];
        if (inPlace && (stored == 0 || p.cell == Cell::Kept)) continue;
        nullRows.clear();
        if (sele1.column(col).isNumeric()) {
            std::vector<std::uint8_t> nulls;
            std::vector<std::int64_t> v = sele1.numbers(col, order, &nulls);
            for (size_t i = 0; i < stored; ++i) {
                switch (p.cell) {
                case Cell::Kept: break;
                case Cell::Rank: v[i] = std::int64_t(i + 1) * platform::Decimal::kOne, nulls[i] = 0; break;
                case Cell::Constant: v[i] = p.constant.value_or(0), nulls[i] = !p.constant; break;
                case Cell::Written: case Cell::WrittenText:
                    if (nulls[i]) v[i] = 0, nulls[i] = 0;
                    break;
                case Cell::Nothing: nulls[i] = 1; break;
                }
            }
            sele1.setNumbers(col, all, v);
            for (int i = 0; i < n; ++i)
                if (nulls[size_t(i)]) nullRows.push_back(i);
        } else {
            const ResultSet::TextRun run = sele1.textRun(col, order);
            std::vector<QStringView> v(static_cast<size_t>(n));
            std::vector<std::uint8_t> nulls = run.nulls;
            for (size_t i = 0; i < size_t(n); ++i) v[i] = run[i];
            for (size_t i = 0; i < stored; ++i) {
                if (p.cell == Cell::Nothing) nulls[i] = 1;
                else if (p.cell != Cell::Kept && nulls[i]) v[i] = p.cell == Cell::WrittenText ? empty : blank, nulls[i] = 0;
            }
            sele1.setTexts(col, all, v);
            for (int i = 0; i < n; ++i)
                if (nulls[size_t(i)]) nullRows.push_back(i);
        }
        sele1.setNulls(col, nullRows);
    }
    return true;
}

// Copies the cells of `fromRows` of column `fromCol` of `from` into `toRows` of column `toCol`
// of `to`, as setValue with each cell's value stores them (a null cell null): a column at a
// time where both columns are numbers or both texts.
void copyColumn(const ResultSet& from, int fromCol, const std::vector<int>& fromRows, ResultSet& to, int toCol,
                const std::vector<int>& toRows)
{
    if (fromRows.empty()) return;
    const ColumnDef &a = from.column(fromCol), &b = to.column(toCol);
    auto isText = [](const ColumnDef& d) { return d.type == platform::ColumnType::Text || d.type == platform::ColumnType::Memo; };
    std::vector<int> nullRows;
    if (a.isNumeric() && b.isNumeric()) {
        std::vector<std::uint8_t> nulls;
        const std::vector<std::int64_t> v = from.numbers(fromCol, fromRows, &nulls);
        to.setNumbers(toCol, toRows, v);
        for (size_t i = 0; i < nulls.size(); ++i)
            if (nulls[i]) nullRows.push_back(toRows[i]);
        to.setNulls(toCol, nullRows);
    } else if (isText(a) && isText(b)) {
        const ResultSet::TextRun run = from.textRun(fromCol, fromRows);
        std::vector<QStringView> v(run.size());
        for (size_t i = 0; i < run.size(); ++i) v[i] = run[i];
        to.setTexts(toCol, toRows, v);
        for (size_t i = 0; i < run.size(); ++i)
            if (run.nulls[i]) nullRows.push_back(toRows[i]);
        to.setNulls(toCol, nullRows);
    } else {
        for (size_t i = 0; i < fromRows.size(); ++i) to.setValue(toRows[i], toCol, from.value(fromRows[i], fromCol));
    }
}

}  // namespace

QList<QPair<QString, QVariant>> resultPairs(const ResultSet& sele1, int row)
{
    QList<QPair<QString, QVariant>> out;
    fillPairs(planFor(sele1), sele1, row, out);
    return out;
}

SaveOutcome writeResults(ResultSet& sele1, const SaveProgress& progress)
{
    auto& G = g();
    SaveOutcome out;
    const PairPlan plan = planFor(sele1);
    const int skayit = sele1.columnIndex(u"skayit"), recNo = sele1.columnIndex(u"rec_no"),
              isim = sele1.columnIndex(u"isim");
    const QString table = G.sql_sele1.toString();
    // Every row, whatever the filter, in the set's order.
    sele1.clearFilter();
    const std::vector<int> rows = sele1.view();
    struct Stored {
        int row;
        qint64 newKey;  // the key the row takes: 0 for an update of its own
        QString id16;   // what an insert stored
    };
    std::vector<Stored> stored;
    auto refuse = [&](int row, const QString& why) {
        ++out.counts.failed;
        out.refused.push_back(row);
        out.messages << (isim >= 0 ? sele1.text(row, isim).trimmed() : QString()) + u": "_s + why;
    };
    {
        // The exam's rows are written under its lock, after a second look at what is stored:
        // two stations saving one exam leave one row a sheet.
        opf::WriteBatch batch(opf::WriteBatch::LockFirst);
        std::unordered_map<QString, std::vector<qint64>> elsewhere;
        QString lockFailure;
        int storedBefore = -1;  // rows of the exam stored when the lock was taken
        if (opf::db() && !batch.active())
            lockFailure = u"Sınav sonuçları kilitlenemedi, kayıt yapılmadı: "_s + batch.error();
        else if (batch.active() && !storedElsewhere(sele1, recNo, &elsewhere, &storedBefore))
            lockFailure = table + u" Dosyası açılamadı"_s;
        // Every row of the set goes in as a new one, and the exam holds no other.
        bool onlyNew = lockFailure.isEmpty() && storedBefore == 0 && rows.size() == size_t(sele1.rowCount());
        const int ogrId = sele1.columnIndex(u"ogr_id"), ogno = sele1.columnIndex(u"ogno");
        for (int row : rows) {
            if (!marked(sele1, skayit, row)) {
                onlyNew = false;
                continue;
            }
            if (!lockFailure.isEmpty()) {
                ++out.counts.attempted;
                refuse(row, lockFailure);
                continue;
            }
            fillPairs(plan, sele1, row, G.alanlar);
            qint64 key = recNo >= 0 && !sele1.isNull(row, recNo) ? qint64(sele1.number(row, recNo).toDouble()) : 0;
            qint64 adopted = 0;  // a row of this sheet another station stored
            if (key <= 0 && !elsewhere.empty()) {
                const auto it = elsewhere.find(sheetKey(sele1, row, ogrId, ogno, isim));
                if (it != elsewhere.end() && !it->second.empty()) {
                    key = adopted = it->second.front();
                    it->second.erase(it->second.begin());
                }
            }
            G.sql_yer = key;
            if (key > 0) onlyNew = false;
            if (key > 0) ++out.counts.updates;
            else ++out.counts.inserts;
            ++out.counts.attempted;
            opf::sql_yaz(table);
            if (G.hata == u"0") {
                // In a batch a row is stored only at the commit; it is counted then.
                if (!batch.active()) ++out.counts.succeeded;
                if (key > 0) stored.push_back({row, adopted, {}});
                else stored.push_back({row, opf::lastInsertKey(), opf::lastInsertId16()});
            } else {
                refuse(row, G.hata);
            }
            if (progress) progress(out.counts);
        }
        const bool inBatch = batch.active();
        out.onlyRowsOfExam = onlyNew && inBatch;
        if (inBatch && batch.commit()) {
            out.counts.succeeded += int(stored.size());
        } else if (inBatch && !stored.empty()) {
            // Nothing of the batch is stored: every row it took is a failure.
            const QString why = batch.error().isEmpty() ? u"SQL bağlantı hatası (102)"_s : batch.error();
            out.counts.failed += int(stored.size());
            for (const Stored& s : stored) {
                out.refused.push_back(s.row);
                out.messages << (isim >= 0 ? sele1.text(s.row, isim).trimmed() : QString()) + u": "_s + why;
            }
            stored.clear();
            std::sort(out.refused.begin(), out.refused.end());
            if (progress) progress(out.counts);
        }
    }
    // The stored rows as stored: unmarked, an inserted one with its key and id16.
    std::vector<int> all, inserted;
    std::vector<std::int64_t> keys;
    std::vector<QStringView> ids;
    for (const Stored& s : stored) {
        all.push_back(s.row);
        if (s.newKey <= 0) continue;
        inserted.push_back(s.row);
        keys.push_back(s.newKey * platform::Decimal::kOne);
        ids.push_back(s.id16);
    }
    if (skayit >= 0 && !all.empty()) sele1.setNumbers(skayit, all, std::int64_t(0));
    if (recNo >= 0 && !inserted.empty()) sele1.setNumbers(recNo, inserted, keys);
    if (const int id16 = sele1.columnIndex(u"id16"); id16 >= 0 && !inserted.empty()) sele1.setTexts(id16, inserted, ids);
    out.stored = std::move(all);
    G.hata = out.counts.failed ? u"Kaydetme hatası"_s : u"0"_s;
    return out;
}

bool loadResults(ResultSet& out)
{
    auto& G = g();
    platform::Connection* c = opf::db();
    const QString table = G.sql_sele1.toString();
    if (!c) {
        G.hata = table + u" Dosyası açılamadı"_s;
        return false;
    }
    // The leading sira comes with the rows, so that they are read into the one set the screen
    // keeps: no second copy of the stored rows is made beside the first.
    ResultSet fresh;
    if (readStored(*c, fresh, false) < 1) {
        G.hata = table + u" Dosyası açılamadı"_s;
        return false;
    }
    std::vector<int> rows(static_cast<size_t>(fresh.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<std::int64_t> numbers(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) numbers[r] = std::int64_t(r + 1) * platform::Decimal::kOne;
    if (!rows.empty()) {
        fresh.setNumbers(0, rows, numbers);
        if (const int skayit = fresh.columnIndex(u"skayit"); skayit >= 0) fresh.setNumbers(skayit, rows, std::int64_t(0));
    }
    out = std::move(fresh);
    out.goFirst();
    G.hata = u"0"_s;
    return true;
}

void orderByName(ResultSet& sele1)
{
    sele1.defineOrder(u"isim"_s, {u"isim"_s});
    sele1.setOrder(u"isim"_s);
}

void numberRows(ResultSet& sele1)
{
    const int sira = sele1.columnIndex(u"sira");
    if (sira >= 0 && sele1.column(sira).isNumeric()) {
        const std::vector<int> rows = sele1.view();
        std::vector<std::int64_t> numbers(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) numbers[i] = std::int64_t(i + 1) * platform::Decimal::kOne;
        if (!rows.empty()) sele1.setNumbers(sira, rows, numbers);
    } else if (sira >= 0) {
        const std::vector<int> rows = sele1.view();
        for (int i = 0; i < int(rows.size()); ++i) sele1.setValue(rows[size_t(i)], sira, i + 1);
    }
    sele1.goFirst();
}

bool reloadAfterSave(ResultSet& sele1, const std::vector<int>& refused, const ResultSet::RowPredicate& filter)
{
    auto& G = g();
    platform::Connection* c = opf::db();
    const QString table = G.sql_sele1.toString();
    if (!c || !c->tableExists(table)) {
        G.hata = table + u" Dosyası açılamadı"_s;
        return false;
    }
    // The rows the database refused stay on screen with their values and mark; they are kept
    // apart and the rest of the set is let go before the stored rows are read, so that the
    // rows are not held twice.
    ResultSet kept(sele1.columns());
    {
        std::vector<int> from;
        for (int row : refused)
            if (row >= 0 && row < sele1.rowCount()) from.push_back(row);
        std::vector<int> to(from.size());
        std::iota(to.begin(), to.end(), kept.appendRows(int(from.size())));
        for (int col = 0; col < sele1.columnCount(); ++col) copyColumn(sele1, col, from, kept, col, to);
    }
    sele1 = ResultSet();
    ResultSet fresh;
    if (!loadResults(fresh)) {
        sele1 = std::move(kept);
        orderByName(sele1);
        numberRows(sele1);
        return false;
    }
    std::vector<std::pair<int, int>> map;  // column of fresh, column of kept
    for (int col = 0; col < fresh.columnCount(); ++col) {
        const int from = kept.columnIndex(fresh.column(col).name);
        if (from >= 0) map.emplace_back(col, from);
    }
    // A refused row that is stored already (a refused update) takes the place of its stored
    // version; the others are added.
    std::unordered_map<qint64, int> byKey;
    const int freshKey = fresh.columnIndex(u"rec_no"), key = kept.columnIndex(u"rec_no");
    if (freshKey >= 0 && key >= 0 && kept.rowCount() > 0)
        for (int r = 0; r < fresh.rowCount(); ++r)
            if (const qint64 k = fresh.number(r, freshKey).wholePart(); k > 0) byKey.emplace(k, r);  // null reads 0
    std::vector<int> from(static_cast<size_t>(kept.rowCount())), into(from.size());
    std::iota(from.begin(), from.end(), 0);
    int added = 0;
    for (int row = 0; row < kept.rowCount(); ++row) {
        const qint64 k = key >= 0 ? kept.number(row, key).wholePart() : 0;
        const auto it = k > 0 ? byKey.find(k) : byKey.end();
        into[size_t(row)] = it != byKey.end() ? it->second : -1 - added++;
    }
    const int first = fresh.appendRows(added);
    for (int& r : into)
        if (r < 0) r = first + (-1 - r);
    for (const auto& [to, col] : map) copyColumn(kept, col, from, fresh, to, into);
    sele1 = std::move(fresh);
    orderByName(sele1);
    if (filter) sele1.setFilter(filter);
    numberRows(sele1);
    return true;
}

bool showAfterSave(ResultSet& sele1, const SaveOutcome& saved, const ResultSet::RowPredicate& filter)
{
    if (!showAsStored(sele1, saved)) return reloadAfterSave(sele1, saved.refused, filter);
    orderByName(sele1);
    if (filter) sele1.setFilter(filter);
    numberRows(sele1);
    g().hata = u"0"_s;
    return true;
}

}  // namespace sinav
