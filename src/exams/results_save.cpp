#include "exams/results_save.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"

#include <algorithm>
#include <numeric>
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
    int fixedAt = -1;          // first of sinav_id, ak_sinav_, ak_sinif_
};

PairPlan planFor(const ResultSet& rs)
{
    const auto& G = g();
    PairPlan p;
    auto add = [&](const QString& n, bool text = false) {
        p.names << n;
        p.cols.push_back(rs.columnIndex(n));
        p.textOnly.push_back(text ? 1 : 0);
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
// than inserted a second time. False when the rows cannot be read.
bool storedElsewhere(const ResultSet& sele1, int recNo, std::unordered_map<QString, std::vector<qint64>>* out)
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    const QString table = g().sql_sele1.toString();
    ResultSet now;
    if (c->query(u"SELECT rec_no, ogr_id, ogno, isim "_s + c->dialect().fromForUpdate(table) + u" WHERE sinav_id = :sinav_id ORDER BY rec_no"_s,
                 {{u"sinav_id"_s, g().ak_sinav_id}}, now, platform::schema::find(table)) < 1)
        return false;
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
        if (opf::db() && !batch.active())
            lockFailure = u"Sınav sonuçları kilitlenemedi, kayıt yapılmadı: "_s + batch.error();
        else if (batch.active() && !storedElsewhere(sele1, recNo, &elsewhere))
            lockFailure = table + u" Dosyası açılamadı"_s;
        const int ogrId = sele1.columnIndex(u"ogr_id"), ogno = sele1.columnIndex(u"ogno");
        for (int row : rows) {
            if (!marked(sele1, skayit, row)) continue;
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
            if (key > 0) ++out.counts.updates;
            else ++out.counts.inserts;
            ++out.counts.attempted;
            opf::sql_yaz(table);
            if (G.hata == u"0") {
                // In a batch a row is stored only at the commit; it is counted then.
                if (!batch.active()) ++out.counts.succeeded;
                stored.push_back({row, adopted ? adopted : key > 0 ? 0 : opf::lastInsertKey()});
            } else {
                refuse(row, G.hata);
            }
            if (progress) progress(out.counts);
        }
        const bool inBatch = batch.active();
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
    for (const Stored& s : stored) {
        if (skayit >= 0) sele1.setValue(s.row, skayit, 0);
        if (s.newKey > 0 && recNo >= 0) sele1.setValue(s.row, recNo, s.newKey);
    }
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
    const platform::schema::Table* declared = platform::schema::find(table);
    platform::schema::Table hint = declared ? *declared : platform::schema::Table{};
    hint.columns.prepend(platform::schema::numeric(u"sira"_s, 5, 0));
    const QString quoted = c->dialect().quote(table);
    ResultSet fresh;
    if (c->query(u"SELECT 0 AS sira, "_s + quoted + u".* FROM "_s + quoted + u" WHERE sinav_id = :sinav_id"_s,
                 {{u"sinav_id"_s, G.ak_sinav_id}}, fresh, &hint) < 1) {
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
    if (sira >= 0) {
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
    for (int row : refused) {
        if (row < 0 || row >= sele1.rowCount()) continue;
        const int r = kept.appendRow();
        for (int col = 0; col < sele1.columnCount(); ++col) kept.setValue(r, col, sele1.value(row, col));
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
    for (int row = 0; row < kept.rowCount(); ++row) {
        const qint64 k = key >= 0 ? kept.number(row, key).wholePart() : 0;
        const auto it = k > 0 ? byKey.find(k) : byKey.end();
        const int r = it != byKey.end() ? it->second : fresh.appendRow();
        for (const auto& [to, from] : map) fresh.setValue(r, to, kept.value(row, from));
    }
    sele1 = std::move(fresh);
    orderByName(sele1);
    if (filter) sele1.setFilter(filter);
    numberRows(sele1);
    return true;
}

}  // namespace sinav
