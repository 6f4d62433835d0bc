/*
 * Reads a reader file into rows, hands the ticked rows to the exam's results, and keeps the
 * layouts that say how a line is cut. A layout goes from its row through layoutOf and readFields
 * to readLines, and transferLines takes the cut rows on. Layout writes share g(): the pairs in
 * alanlar and the key in sql_yer are set first, then sql_yaz runs and hata tells the outcome. The
 * table is written before the marks or rows of cur_txt change, so a failed write leaves those as
 * they were.
 */
#include "exams/reader_file.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/text/codepage.h"

#include <QFile>
#include <algorithm>
#include <new>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

QString txtColumn(const QString& base, int slot) { return base + QString::number(slot); }

}  // namespace

// Any kind other than 'a' or 'b' gives the width column; the callers here pass 'w', so
// slotColumn('w', 3) is txt_uz3.
QString slotColumn(char kind, int slot)
{
    switch (kind) {
    case 'a': return txtColumn(u"txt_a"_s, slot);
    case 'b': return txtColumn(u"txt_b"_s, slot);
    default: return txtColumn(u"txt_uz"_s, slot);
    }
}

// Slots left unset, such as those of tests beyond maxtest, keep an empty name and width 0, which
// readFields passes over.
ReaderLayout defaultReaderLayout()
{
    const auto& G = g();
    ReaderLayout l;
    l[0] = {u"isim"_s, u"Adı Soyadı"_s, 20};
    l[1] = {u"ogno"_s, u"Numara"_s, 5};
    l[2] = {u"sinif"_s, u"Sınıfı"_s, 5};
    l[3] = {u"okul"_s, u"Okul"_s, 3};
    l[4] = {u"bolum"_s, u"Bölüm"_s, 3};
    l[5] = {u"kimlikno"_s, u"TC kimlik"_s, 11};
    l[6] = {u"telefon"_s, u"Telefon"_s, 11};
    l[7] = {u"ca"_s, u"Kit"_s, 1};
    // Test t lands at index 7 + t, so test 12 takes index 19. The limit of 12 keeps the tests off
    // indexes 20 and 21, which hold the split name.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    for (int t = 1; t <= tests; ++t)
        l[size_t(7 + t)] = {u"testcev"_s + QString::number(t), G.r_dersler[size_t(t)][6].trimmed(),
                            G.r_ssdbf[size_t(t)][6]};
    // Width 0 switches the split name off. Once both parts have a width and isim has none,
    // readFields makes isim out of the two.
    l[20] = {u"soyadi"_s, u"Soyadı"_s, 0};
    l[21] = {u"adi"_s, u"Adı"_s, 0};
    return l;
}

// A column the set lacks leaves its part of the slot at the default, so a missing width reads as 0
// and the slot takes no bytes of the line.
ReaderLayout layoutOf(const ResultSet& txt, int row)
{
    ReaderLayout l;
    for (int s = 1; s <= kSlots; ++s) {
        Slot& slot = l[size_t(s - 1)];
        const int a = txt.columnIndex(slotColumn('a', s)), b = txt.columnIndex(slotColumn('b', s)),
                  w = txt.columnIndex(slotColumn('w', s));
        if (a >= 0) slot.name = txt.text(row, a).trimmed();
        if (b >= 0) slot.caption = txt.text(row, b).trimmed();
        if (w >= 0) slot.width = int(txt.number(row, w).toDouble());
    }
    return l;
}

// Values go in as given, with no limit on the width; slotPairs applies the limit when the row is
// written to the table.
void setLayout(ResultSet& txt, int row, const ReaderLayout& l)
{
    for (int s = 1; s <= kSlots; ++s) {
        const Slot& slot = l[size_t(s - 1)];
        const int a = txt.columnIndex(slotColumn('a', s)), b = txt.columnIndex(slotColumn('b', s)),
                  w = txt.columnIndex(slotColumn('w', s));
        if (a >= 0) txt.setValue(row, a, slot.name);
        if (b >= 0) txt.setValue(row, b, slot.caption);
        if (w >= 0) txt.setValue(row, w, slot.width);
    }
}

// Only the row of the set changes; the table follows with writeSlots. Slot 22 moved right would
// need slot 23, so it is refused before anything is read.
bool swapSlot(ResultSet& txt, int row, int slot, int direction)
{
    const int other = slot + direction;
    if (slot < 1 || slot > kSlots || other < 1 || other > kSlots || (direction != 1 && direction != -1)) return false;
    ReaderLayout l = layoutOf(txt, row);
    std::swap(l[size_t(slot - 1)], l[size_t(other - 1)]);
    setLayout(txt, row, l);
    return true;
}

// The checks run from cheap to dear: file size, bytes read, line count, then the padded size. Only
// then are lines cut.
bool readLines(const QString& path, const ReadFields& fields, ResultSet& lines, QString* error,
               const ReadProgress& progress)
{
    auto refuse = [&](const QString& why) {
        if (error) *error = path + u" dosyası okunamadı: "_s + why;
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return refuse(f.errorString());
    // Bounded before anything is held: no reader writes a file this large.
    if (f.size() >= kMaxReaderBytes)
        return refuse(u"dosya %1 MB; bir optik okuyucu dosyası en çok %2 MB olabilir."_s.arg(f.size() / (1024 * 1024))
                          .arg(kMaxReaderBytes / (1024 * 1024)));
    try {
        const QByteArray bytes = f.read(kMaxReaderBytes);
        if (f.error() != QFileDevice::NoError) return refuse(f.errorString());
        // The size is tested again because the file can grow after the first test. The read stops
        // at the bound, so reaching it means the file is too large.
        if (bytes.size() >= kMaxReaderBytes) return refuse(u"dosya okunurken büyüdü."_s);
        const qsizetype count = countLines(bytes);
        if (count > kMaxReaderLines)
            return refuse(u"%1 satır var; sınav sonuçlarına en çok %2 satır alınabilir."_s.arg(count).arg(kMaxReaderLines));
        // Each line is held padded to the layout's width: a file of mostly empty or short
        // lines would take many times its size, which no reader gives for this layout.
        const qint64 held = qint64(count) * std::max(fields.lineWidth, 1);
        // The extra 1 MiB lets small files with short lines pass. 400,000 empty lines at width 200
        // would hold 80,000,000 bytes against a limit of about 2.6 million, and are refused.
        if (held > kReaderGrowth * bytes.size() + (1 << 20))
            return refuse(u"%1 satırın çoğu boş ya da seçilen okuyucu düzeninden (%2 karakter) çok kısa; "
                          u"dosya bu düzenle okunamaz."_s.arg(count).arg(fields.lineWidth));
        // The cut fills a set of its own, so running out of memory midway cannot damage the
        // caller's lines; they are replaced only at the end.
        ResultSet fresh;
        const bool cut = cutLines(bytes, fields, fresh, progress);
        if (error) error->clear();
        // A stopped cut is no error: the text was just cleared, and that is how the caller tells
        // it from a refusal. The caller's set still takes the new columns, to match the fields
        // asked for.
        if (!cut) {
            lines.setColumns(fresh.columns());
            lines.clear();
            return false;
        }
        lines = std::move(fresh);
        return true;
    } catch (const std::bad_alloc&) {
        // A line set that cannot be held is refused; the lines read before stay.
        return refuse(u"satırlar için bellek yetmedi."_s);
    }
}

// Works in three steps: pair source and target columns, collect the ticked rows, then copy in
// blocks. With nothing ticked it returns before sele1 is touched.
int transferLines(const ResultSet& lines, const ReadFields& fields, ResultSet& sele1)
{
    // Where each field goes, worked out once: the text columns of the result rows the
    // reader's field names stand for.
    static const QStringList receiving{u"isim"_s,     u"ogno"_s,    u"sinif"_s, u"okul"_s, u"bolum"_s,
                                       u"kimlikno"_s, u"telefon"_s, u"ca"_s};
    struct Target {
        int from, to, width;
    };
    std::vector<Target> targets;
    auto receives = [&](const QString& name) {
        if (receiving.contains(name, Qt::CaseInsensitive)) return true;
        if (!name.startsWith(u"testcev"_s, Qt::CaseInsensitive)) return false;
        bool ok = false;
        // The number starts after the seven letters of testcev: testcev12 is taken, testcev13 and
        // a bare testcev are not.
        const int t = name.mid(7).toInt(&ok);
        return ok && t >= 1 && t <= 12;
    };
    for (int c = 0; c < lines.columnCount(); ++c) {
        const QString name = lines.column(c).name;
        if (!receives(name)) continue;
        // The line set has its columns in field order, with the joined isim and secim behind them,
        // so c is also the field's position. The bound lets the joined isim through.
        if (c < int(fields.fields.size()) && fields.fields[size_t(c)].filler) continue;
        const int to = sele1.columnIndex(name);
        // The cells are copied as texts, so a numeric result column is passed over.
        if (to < 0 || sele1.column(to).isNumeric()) continue;
        targets.push_back({c, to, sele1.column(to).width});
    }
    const int tick = lines.columnIndex(u"secim");
    const int skayit = sele1.columnIndex(u"skayit");
    std::vector<int> from;
    for (int r = 0; r < lines.rowCount(); ++r)
        if (!lines.isRemoved(r) && lines.logical(r, tick)) from.push_back(r);
    const int added = int(from.size());
    if (added == 0) return 0;
    sele1.reserve(sele1.rowCount() + added);
    // The new rows lie together from `first`, so the line at place b + j of `from` goes to row
    // first + b + j. With 10,000 ticked lines the second block has 1,808 rows, starting at first +
    // 8192.
    const int first = sele1.appendRows(added);
    // A block of lines at a time, a column at a time: each field's cells copied over as they
    // are kept, cut to the column's width.
    constexpr size_t kBlock = 8192;
    std::vector<int> to;
    for (size_t b = 0; b < from.size(); b += kBlock) {
        const size_t k = std::min(kBlock, from.size() - b);
        const std::span<const int> src(from.data() + b, k);
        to.resize(k);
        for (size_t j = 0; j < k; ++j) to[j] = first + int(b + j);
        for (const Target& t : targets) sele1.copyTexts(t.to, to, lines, t.from, src, t.width);
        if (skayit >= 0) sele1.setNulls(skayit, to);
    }
    return added;
}

// --- wwtxtdosya -----------------------------------------------------------------------

namespace {

ResultSet& curTxt() { return platform::cursor(u"cur_txt"_s); }

// Adds 66 pairs without clearing alanlar, so callers clear it first and may put other columns
// before them. A width of 250 is stored as 200, a negative one as 0.
void slotPairs(const ReaderLayout& l)
{
    auto& alanlar = g().alanlar;
    for (int s = 1; s <= kSlots; ++s) {
        const Slot& slot = l[size_t(s - 1)];
        alanlar.append({slotColumn('a', s), slot.name});
        alanlar.append({slotColumn('b', s), slot.caption});
        alanlar.append({slotColumn('w', s), std::clamp(slot.width, 0, kMaxFieldWidth)});
    }
}

bool resetMarks(platform::Connection& c, int type)
{
    const QString table = c.dialect().quote(g().sql_txt);
    return c.exec(u"UPDATE "_s + table + u" SET seciliform = 0 WHERE txt_sistem = :tur"_s, {{u"tur"_s, type}}) > 0;
}

// Touches the local set alone. A `picked` of -1 matches no row and so clears every mark.
void markRows(ResultSet& txt, int picked)
{
    const int mark = txt.columnIndex(u"seciliform");
    if (mark < 0) return;
    for (int r = 0; r < txt.rowCount(); ++r) txt.setValue(r, mark, r == picked ? 1 : 0);
}

}  // namespace

// Unmarking and insert share one batch, and cur_txt is filled only after the commit. Each early
// return therefore leaves cur_txt unchanged, with the reason in hata.
void yenioptikform(int type)
{
    auto& G = g();
    const QString name = G.baslik4.toString().left(15);
    const ReaderLayout l = defaultReaderLayout();
    platform::Connection* c = opf::db();
    if (!c) {
        G.hata = u"SQL bağlantı hatası (102)"_s;
        return;
    }
    qint64 recNo = 0;
    {
        opf::WriteBatch batch;
        if (!resetMarks(*c, type)) {
            G.hata = u"SQL bağlantı hatası (103)"_s;
            return;
        }
        G.alanlar.clear();
        G.alanlar.append({u"formadi"_s, name});
        G.alanlar.append({u"txt_sistem"_s, type});
        G.alanlar.append({u"seciliform"_s, 1});
        slotPairs(l);
        // Key 0 stands for a row not yet in the table; the new key is fetched right after the
        // write, before another statement can intervene here.
        G.sql_yer = 0;
        opf::sql_yaz(G.sql_txt);
        if (G.hata != u"0") return;
        recNo = opf::lastInsertKey();
        if (!batch.commit()) {
            G.hata = u"SQL bağlantı hatası (102)"_s;
            return;
        }
    }
    ResultSet& txt = curTxt();
    if (txt.columnCount() == 0) {
        // cur_txt not loaded yet: give it the table's columns.
        const auto* decl = platform::schema::find(G.sql_txt);
        QList<ColumnDef> cols;
        if (decl)
            for (const auto& col : decl->columns) cols << platform::schema::localColumn(col);
        txt.setColumns(cols);
    }
    // Old marks are cleared before the new row is added, which leaves the new layout as the single
    // marked one.
    markRows(txt, -1);
    const int row = txt.appendRow();
    auto set = [&](const char16_t* col, const QVariant& v) {
        const int ci = txt.columnIndex(QStringView(col));
        if (ci >= 0) txt.setValue(row, ci, v);
    };
    set(u"formadi", name);
    set(u"txt_sistem", type);
    set(u"seciliform", 1);
    set(u"rec_no", recNo);
    set(u"sezon", G.ak_sezon);
    set(u"darum_a", G.ak_kurum_a);
    setLayout(txt, row, l);
    txt.setCurrent(row);
    G.hata = u"0"_s;
}

bool writeSlots(int row)
{
    auto& G = g();
    ResultSet& txt = curTxt();
    if (row < 0 || row >= txt.rowCount()) return false;
    G.alanlar.clear();
    slotPairs(layoutOf(txt, row));
    G.sql_yer = txt.value(row, txt.columnIndex(u"rec_no"));
    const int was = txt.current();
    // The row being written is made current for the call, and the former current row is put back
    // whether or not the write succeeded.
    txt.setCurrent(row);
    opf::sql_yaz(G.sql_txt, u"cur_txt"_s);
    txt.setCurrent(was);
    return G.hata == u"0";
}

QString pickLayout(int row)
{
    auto& G = g();
    ResultSet& txt = curTxt();
    G.form_yeri = row;
    const QVariant recNo = txt.value(row, txt.columnIndex(u"rec_no"));
    platform::Connection* c = opf::db();
    if (!c) return u"Sıfırlama hata"_s;
    opf::WriteBatch batch;
    if (!resetMarks(*c, G.ak_sinav.toInt())) return u"Sıfırlama hata"_s;
    const QString table = c->dialect().quote(G.sql_txt);
    // The affected rows are asked for as well, so a key that no longer matches a table row counts
    // as a failure and returns before the commit.
    if (c->exec(u"UPDATE "_s + table + u" SET seciliform = 1 WHERE rec_no = :rec_no"_s, {{u"rec_no"_s, recNo}}) < 1 ||
        c->rowsAffected() < 1)
        return u"İşaretle hata"_s;
    if (!batch.commit()) return u"İşaretle hata"_s;
    markRows(txt, row);
    return {};
}

bool deleteLayout(int row)
{
    auto& G = g();
    ResultSet& txt = curTxt();
    const int type = txt.columnIndex(u"txt_sistem");
    // The row stays in the table under another type: type 3 becomes 53, and updates for type 3,
    // such as resetMarks, no longer match it.
    G.alanlar = {{u"txt_sistem"_s, int(txt.number(row, type).toDouble()) + 50}};
    G.sql_yer = txt.value(row, txt.columnIndex(u"rec_no"));
    txt.setCurrent(row);
    opf::sql_yaz(G.sql_txt, u"cur_txt"_s);
    if (G.hata != u"0") return false;
    txt.removeRow(row);
    return true;
}

// Removed rows are skipped because they can still carry the mark. A set without the column, as
// before loading, also gives -1.
int layoutInUse()
{
    const ResultSet& txt = curTxt();
    const int mark = txt.columnIndex(u"seciliform");
    if (mark < 0) return -1;
    for (int r = 0; r < txt.rowCount(); ++r)
        if (!txt.isRemoved(r) && txt.number(r, mark).toDouble() == 1) return r;
    return -1;
}

}  // namespace sinav
