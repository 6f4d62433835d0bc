/*
 * Carries rows of old DBF tables into the server's tables, with one TransferRun method for each
 * kind of data; completeClasses() instead derives its rows from students already on the server. A
 * row is built column by column in g().alanlar with pair() and sent with write(), inside an
 * opf::WriteBatch that is committed after the walk. g().hata carries the status through all of
 * this, "0" meaning success, so methods reset it at the start and save or reset it before the
 * commit. Marks about old rows are kept in local table files between runs.
 */
#include "service/transfers.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/table/dbf_reader.h"
#include "platform/table/decimal.h"
#include "platform/table/table_file.h"
#include "platform/text/turkish.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace service {

namespace {

// interviews() compares stored marks with this text, so a changed wording would no longer match
// the marks of earlier runs.
const QString kDone = QStringLiteral("Aktarıldı");

// A missing column and a null both give an invalid QVariant. An old table that lacks a column can
// therefore still be carried, with that value empty.
QVariant field(const ResultSet& rs, int row, const char* name)
{
    const int c = rs.columnIndex(QString::fromLatin1(name));
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.value(row, c);
}
QString text(const ResultSet& rs, int row, const char* name)
{
    const int c = rs.columnIndex(QString::fromLatin1(name));
    return c < 0 ? QString() : rs.text(row, c);
}
// A missing column or a null counts as zero, which callers use to skip rows without an amount.
Decimal number(const ResultSet& rs, int row, const char* name)
{
    const int c = rs.columnIndex(QString::fromLatin1(name));
    return c < 0 || rs.isNull(row, c) ? Decimal() : rs.number(row, c);
}
qint64 whole(const ResultSet& rs, int row, const char* name) { return number(rs, row, name).wholePart(); }
// Gives an empty text for anything that is not a valid date; 5 March 2020 becomes "05/03/2020".
QString dateText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
// Nearest whole number, half away from zero.
qint64 nearest(Decimal d)
{
    // Works on the scaled integer, so no floating point is involved: 2.5 gives 3 and -2.5 gives
    // -3. Negative values are turned positive first because integer division cuts toward zero, and
    // adding the half to -2.5 directly would give -2.
    const std::int64_t raw = d.raw();
    const std::int64_t half = Decimal::kOne / 2;
    return raw >= 0 ? (raw + half) / Decimal::kOne : -((-raw + half) / Decimal::kOne);
}

// Rows of a local set by name, in Turkish name order (the loaded order among equal names).
struct Person {
    QString name;  // trimmed
    qint64 rec = 0;
    // The row index inside the result set, not the position in the list, so it stays right after
    // sorting.
    int row = 0;
};
// Walks the set in its own order through rowAt() and copies what the name searches need. Sorting
// matters for beginningName(), which takes the first fitting name.
QList<Person> people(const ResultSet& rs, bool nameOrder)
{
    QList<Person> out;
    for (int p = 0; p < rs.count(); ++p) {
        const int row = rs.rowAt(p);
        out.append({text(rs, row, "adisoyadi").trimmed(), whole(rs, row, "rec_no"), row});
    }
    if (nameOrder) {
        const QCollator& c = platform::turkishCollator();
        std::stable_sort(out.begin(), out.end(), [&](const Person& a, const Person& b) { return c.compare(a.name, b.name) < 0; });
    }
    return out;
}
// Compares exactly, including upper and lower case, so the name passed in must be trimmed like the
// names in the list. Among equal names the first wins. The pointer leads into the list and is
// valid only while the list is unchanged.
const Person* equalName(const QList<Person>& list, const QString& name)
{
    if (name.isEmpty()) return nullptr;
    for (const Person& p : list)
        if (p.name == name) return &p;
    return nullptr;
}
// An equal name first, then the first name that begins with it; an empty name finds nobody.
const Person* beginningName(const QList<Person>& list, const QString& name)
{
    if (name.isEmpty()) return nullptr;
    // The full list is searched for an equal name before any beginning is accepted: looking for
    // "AB" in a list of "ABC", "AB" finds "AB".
    if (const Person* p = equalName(list, name)) return p;
    for (const Person& p : list)
        if (p.name.startsWith(name)) return &p;
    return nullptr;
}

// Appends without looking for an earlier value of the same column, so the list must be cleared
// before a new row is begun.
void pair(const char* column, const QVariant& v) { g().alanlar.append({QString::fromLatin1(column), v}); }

// Record number 0 adds a row; any other number overwrites that record. The columns are taken from
// g().alanlar, and success is read from g().hata after the call.
bool write(const QString& table, qint64 recNo)
{
    g().sql_yer = recNo;
    opf::sql_yaz(table);
    return g().hata == u"0";
}

// The first column of the row being built whose text holds a NUL (empty when none): the
// writer refuses such a row, so a transfer names it and goes on with the next one.
QString nulColumn()
{
    for (const auto& [column, value] : g().alanlar)
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) return column;
    return {};
}

// `record` is the 1-based record number: callers pass the row index plus one.
QString nulRefusal(const QString& who, int record, const QString& column)
{
    return QStringLiteral("%1 (kayıt %2): %3 alanında geçersiz karakter (NUL) var; kayıt yazılmadı")
        .arg(who.isEmpty() ? QStringLiteral("adı boş") : who)
        .arg(record)
        .arg(column);
}

// Any result below 1 from sql_oku counts as a failed load. The rows land in the named shared
// cursor, replacing what it held for everyone who reads it.
bool load(const QString& fields, const QString& table, const char* cursor, const QString& order, const QStringList& conds)
{
    return opf::sql_oku(fields, table, QString::fromLatin1(cursor), order, conds) >= 1;
}

// The server's rows of a fee-account kind to overwrite, as muh_sql_yer finds them in sil3.
qint64 muhSqlYer(const ResultSet& sil3, const QList<int>& rows, const QString& kind, const QVariant& key)
{
    qint64 found = 0;
    for (int r : rows) {
        // Only rows with ucret_id "1" are considered, the value feeRow() writes. Kinds other than
        // TAXIT and ODEME match on this test alone, so the first such row is taken.
        if (text(sil3, r, "islem").trimmed() != kind || text(sil3, r, "ucret_id").trimmed() != u"1") continue;
        if (kind == u"TAXIT") {
            // The instalment number is read from the first two characters of the label: "3.Taksit"
            // gives 3 and "12.Taksit" gives 12. That is enough for the 24 instalments fees()
            // writes.
            const QString label = text(sil3, r, "taksit").left(2);
            QString digits;
            for (QChar ch : label) {
                if (!ch.isDigit()) break;
                digits += ch;
            }
            if (digits.toInt() != key.toInt()) continue;
        } else if (kind == u"ODEME") {
            // The time text is compared untrimmed, exactly as payments() stores it.
            if (text(sil3, r, "tarsaat1") != key.toString()) continue;
            found = whole(sil3, r, "rec_no");
            continue;  // the last one
        }
        return whole(sil3, r, "rec_no");
    }
    // Still 0 when nothing matched, which write() takes as a request for a new row.
    return found;
}

// A payment line of a fee plan: due date, document, amount, bank, note.
struct Line {
    QString date, document, bank, note;
    Decimal amount;
};
// Cuts a fixed-width text: date 10, document 10, amount 10, bank 15 and note 15 characters. A text
// that is too short gives empty parts, and an amount that cannot be read becomes zero, which
// fees() passes over.
Line readLine(const QString& s)
{
    Line l;
    l.date = s.mid(0, 10).trimmed();
    l.document = s.mid(10, 10).trimmed();
    l.amount = Decimal::parse(s.mid(20, 10).trimmed()).value_or(Decimal());
    l.bank = s.mid(30, 15).trimmed();
    l.note = s.mid(45, 15).trimmed();
    return l;
}

}  // namespace

// Also stores the season as text in g().csezon, so calling it changes shared state. Season 2020
// gives the folder "2020" resolved against the working directory.
QString seasonFolder()
{
    g().csezon = QString::number(g().ak_sezon);
    return platform::resolvePath(core::workdir(), g().csezon);
}

// Packs a fee plan into fixed-width text: four 10-character totals, then six discount slots of 7
// characters for the amount and 3 for the rate, 100 characters in all. `rez4` receives five
// 5-character parts. If a number does not fit its width the result is empty, since one overlong
// number would shift everything after it.
std::optional<QString> oldPlanFeeText(const ResultSet& plan, int row, QString* rez4)
{
    // The range of whole numbers that fit five characters, the minus sign included.
    auto fits5 = [](qint64 v) { return v >= -9999 && v <= 99999; };
    Decimal discounts;
    QString slots;
    for (int i = 1; i <= 6; ++i) {
        const QByteArray m = "ind" + QByteArray::number(i) + "m", o = "ind" + QByteArray::number(i) + "o";
        const Decimal amount = number(plan, row, m.constData());
        discounts = discounts + amount;
        QString a = amount.toString(2);
        // An amount of 9999.50 fills the 7 characters exactly. 12345.50 needs 8, so it is rounded
        // to 12346; what is still too long after rounding refuses the plan.
        if (a.size() > 7) a = QString::number(nearest(amount));  // gives up its decimals
        if (a.size() > 7) return std::nullopt;
        const QString rate = QString::number(nearest(number(plan, row, o.constData())));
        if (rate.size() > 3) return std::nullopt;
        slots += a.leftJustified(7) + rate.leftJustified(3);
    }
    const Decimal total = number(plan, row, "toplam"), incentive = number(plan, row, "tesvik");
    // The list price is rounded once from the exact sum, so it may differ from the sum of the
    // rounded parts: a total of 100.40 with discounts of 50.40 gives 151, while the rounded parts
    // 100 and 50 make 150.
    const qint64 sum = nearest(discounts), tes = nearest(incentive), net = nearest(total),
                 list = nearest(total + discounts + incentive);
    if (!fits5(sum) || !fits5(tes)) return std::nullopt;
    const QString head[] = {QString::number(net), QString::number(sum), QString::number(list), QString::number(tes)};
    QString out;
    for (const QString& h : head) {
        // The net and list totals are held to the ten characters of their slot, while the discount
        // sum and the incentive have already passed the tighter five-character test.
        if (h.size() > 10) return std::nullopt;
        out += h.leftJustified(10);
    }
    QString parts;
    for (const char* part : {"egitim", "yemek", "servis", "kiyafet", "diger"}) {
        const qint64 v = nearest(number(plan, row, part));
        if (!fits5(v)) return std::nullopt;
        parts += QString::number(v).leftJustified(5);
    }
    // Set only after all checks have passed, so a refused plan leaves the caller's text untouched.
    if (rez4) *rez4 = parts;
    return out + slots;
}

TransferRun::TransferRun(const QString& folder) : folder_(folder) {}

// A path for messages only: the last part of the folder, a backslash and the table name. Files are
// located with findDbf() instead.
QString TransferRun::path(const QString& name) const
{
    return QFileInfo(folder_).fileName() + QLatin1Char('\\') + name;
}

// Reads an old table once and keeps it for the life of the run. On failure it returns null with
// the message in g().hata and in `file`; otherwise `file` holds the display path. Callers return
// g().hata when they get null.
ResultSet* TransferRun::oldTable(const QString& name)
{
    file = path(name);
    if (auto it = open_.constFind(name); it != open_.constEnd()) return it->get();
    const QString found = platform::findDbf(folder_, name);
    if (found.isEmpty()) {
        g().hata = path(name) + QStringLiteral(" dosyası bulunamadı");
        file = g().hata;
        return nullptr;
    }
    QString error;
    auto rs = platform::readDbf(found, &error);
    if (!rs) {
        g().hata = error;
        file = error;
        return nullptr;
    }
    // Held through a shared pointer so that the address handed out stays the same when the map
    // grows with further tables.
    auto shared = std::make_shared<ResultSet>(std::move(*rs));
    open_.insert(name, shared);
    return shared.get();
}

namespace {
// The file name joins the last part of the folder and the table name, so folder 2020 and table
// muhodeme2 give aktarim_2020_muhodeme2 with the table extension in the working directory.
QString marksPath(const QString& folder, const QString& name)
{
    return QDir(core::workdir()).filePath(QStringLiteral("aktarim_%1_%2").arg(QFileInfo(folder).fileName(), name) +
                                          QLatin1String(platform::kTableExtension));
}
}  // namespace

// Gives the mark of a 1-based record number, or an empty text if there is none. The stored marks
// are read at the first request for a table; if no file can be loaded, the set starts empty.
QString TransferRun::mark(const QString& name, int row)
{
    auto it = marks_.find(name);
    if (it == marks_.end()) {
        auto m = std::make_shared<QHash<int, QString>>();
        if (auto rs = platform::loadTableFile(marksPath(folder_, name)))
            for (int r = 0; r < rs->rowCount(); ++r) m->insert(int(rs->number(r, 0).wholePart()), rs->text(r, 1));
        it = marks_.insert(name, m);
    }
    return it.value()->value(row);
}

void TransferRun::setMark(const QString& name, int row, const QString& value)
{
    // Called for its side effect: it loads the stored marks first. Without it the entry might not
    // exist yet, and a later save would lose the marks of earlier runs.
    mark(name, row);
    marks_[name]->insert(row, value);
}

bool TransferRun::saveMarks(const QString& name)
{
    auto it = marks_.constFind(name);
    // A table whose marks were never touched in this run has nothing to save, so its file stays as
    // it is.
    if (it == marks_.constEnd()) return true;
    ResultSet rs({ColumnDef::numeric(QStringLiteral("kayitno"), 10), ColumnDef::text(QStringLiteral("isaret"), 60)});
    QList<int> rows = it.value()->keys();
    // Hash keys come in no fixed order; sorting keeps the file in record order.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        const int at = rs.appendRow();
        rs.setValue(at, 0, r);
        rs.setValue(at, 1, it.value()->value(r));
    }
    return platform::saveTableFile(rs, marksPath(folder_, name));
}

// Copies the old table with its marks as one more text column at the end. If the table cannot be
// read the result has no columns, and g().hata holds the reason. Rows are copied in display order,
// but the mark is looked up by the record's own number.
ResultSet TransferRun::withMarks(const QString& name)
{
    ResultSet* old = oldTable(name);
    if (!old) return {};
    QList<ColumnDef> defs = old->columns();
    defs << ColumnDef::text(QStringLiteral("isaret"), 60);
    ResultSet out(defs);
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const int at = out.appendRow();
        // Nulls are carried over as nulls, so an unset number is not shown as a zero.
        for (int c = 0; c < old->columnCount(); ++c)
            if (old->isNull(r, c)) out.setNull(at, c);
            else out.setValue(at, c, old->value(r, c));
        out.setValue(at, old->columnCount(), mark(name, r + 1));
    }
    out.goFirst();
    return out;
}

bool TransferRun::gate(const QString& code) const
{
    return core::accessCodeMatches(core::installSettings().transferAccessCode, code);
}

// ---------------------------------------------------------------------------------------

QString TransferRun::students(const QString& code)
{
    // Matches old students to server students by full name. An equal name overwrites that record,
    // a name that fits nobody adds one, and a name that is only the beginning of another student's
    // name is refused and listed in notWritten.
    auto& G = g();
    G.hata = QStringLiteral("0");
    notWritten.clear();
    if (!gate(code)) return G.hata = refusal();
    if (!load(QString(), G.sql_ogrenci, "curogrenci", QStringLiteral("adisoyadi"), {G.ak_kosul_a_s, G.ak_kosul_o}))
        return G.hata = QStringLiteral("sql dosya açılamadı");
    const QList<Person> server = people(platform::cursor(QStringLiteral("curogrenci")), true);
    const ResultSet* old = oldTable(QStringLiteral("ogrenci"));
    if (!old) return G.hata;

    // Columns with the same name on both sides, copied unchanged.
    static const char* const same1[] = {
        "seviye",   "ogkimno",  "ograd",    "ogrsoy",   "cins",     "dogtar",   "dogyer",   "nufil",   "nufilce",
        "nufmah",   "nufcilt",  "nufsayfa", "nufsira",  "vertar",   "veryer",   "ogrkan",   "gelokul", "gelokul2",
        "ogradr1",  "ogradr2",  "ogradr3",  "OGRPK",    "ogrtel1",  "ogrtel2",  "ogrmail",  "kayittar", "anneadi",
        "annetc",   "annetel1", "annetel2", "annemail", "annemes",  "annedy",   "annedt",   "anneegt", "babaadi",
        "babatc",   "babatel1", "babatel2", "babamail", "babames",  "babady",   "babadt",   "babaegt", "okul",
        "bolum"};
    // The server's column comes first in a pair, the old table's second.
    static const char* const guardian[][2] = {{"akramail", "velimail"}, {"akratel1", "velitel1"}, {"akratel2", "velitel2"},
                                              {"akrames", "velimes"},   {"akraegt", "veliegt"},   {"akradt", "velidt"},
                                              {"akrady", "velidy"},     {"akrayakin", "veliyakin"}};
    static const char* const same2[] = {"evliler", "annesag", "babasag", "anneoz",    "babaoz",  "aytar",    "evrak", "yurtblok",
                                        "yurtkat", "yurtoda", "servis",  "servisplk", "aciklama", "referans", "danisman"};
    static const char* const same3[] = {"gelokulsin", "kayittur", "kayitalan", "bursoran", "ulke", "hax1", "hax2"};

    int added = 0, changed = 0;  // counted once the batch is stored
    opf::WriteBatch batch;
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const QString name = text(*old, r, "adisoyadi").trimmed();
        progress = name;
        G.alanlar.clear();
        // All blanks are dropped and the number is set to the right in ten characters, so "12 5"
        // becomes seven blanks and "125".
        pair("no", text(*old, r, "no").remove(u' ').rightJustified(10));
        pair("adisoyadi", field(*old, r, "adisoyadi"));
        pair("sinif", field(*old, r, "sinif"));
        pair("kes_sil_ad", 0);
        for (const char* c : same1) pair(c, field(*old, r, c));
        pair("akraadi", field(*old, r, "veliadi"));
        pair("akratc", field(*old, r, "velitc"));
        QStringList address;
        for (const char* c : {"veliadr1", "veliadr2", "veliadr3"}) {
            QString line = text(*old, r, c);
            while (line.endsWith(u' ')) line.chop(1);
            address << line;
        }
        // The three address lines lose their trailing blanks, are joined with single blanks and
        // are cut to 90 characters. An empty line in the middle still leaves its separating blank.
        pair("akraadres", address.join(u' ').left(90));
        for (const auto& gpair : guardian) pair(gpair[0], field(*old, r, gpair[1]));
        for (const char* c : same2) pair(c, field(*old, r, c));
        pair("gelokulno", QString::number(nearest(number(*old, r, "gelokulno"))).rightJustified(10));
        for (const char* c : same3) pair(c, field(*old, r, c));
        // Dates before 1900 or after 2040 are replaced by an invalid date, so the row is still
        // written without them. Both limit years are kept, and only values of type QDate are
        // looked at.
        for (auto& [column, value] : G.alanlar) {
            if (value.typeId() != QMetaType::QDate) continue;
            const QDate d = value.toDate();
            if (d.isValid() && (d.year() < 1900 || d.year() > 2040)) value = QDate();
        }
        // Counts all rows met, including those refused below.
        ++n.ebil_t;
        const Person* equal = equalName(server, name);
        if (!equal && (name.isEmpty() || beginningName(server, name))) {
            // Another student's name begins with it (or there is no name): writing would
            // overwrite someone else or create a nameless student.
            ++n.etak_t;
            notWritten << (name.isEmpty() ? QStringLiteral("Kayıt %1: adı boş").arg(r + 1) : name);
            continue;
        }
        if (const QString column = nulColumn(); !column.isEmpty()) {
            ++n.etak_t;
            notWritten << nulRefusal(name, r + 1, column);
            continue;
        }
        // A failed write ends the walk, while the refusals above only skip their row.
        if (!write(G.sql_ogrenci, equal ? equal->rec : 0)) break;
        ++(equal ? changed : added);
    }
    // Saved before the commit so that a write error is returned in preference to the commit's own.
    // The changed and added counts reach the totals only once the commit has succeeded.
    const QString status = G.hata;
    if (!batch.commit()) return status == u"0" ? G.hata = batch.error() : status;
    n.ebil_d += changed;
    n.ebil_y += added;
    return status;
}

// Adds the classes that students are registered in but the class table lacks. A class counts once
// for each different pair of name and level, and the pairs are sorted by name in Turkish order
// before the access code is checked.
QString TransferRun::completeClasses(const QString& code)
{
    auto& G = g();
    n.ebil_t = 0;
    G.hata = QStringLiteral("0");
    if (!load(QStringLiteral("sinif, seviye"), G.sql_ogrenci, "curogrenci", QStringLiteral("adisoyadi"), {G.ak_kosul_a_s, G.ak_kosul_o}))
        return G.hata = QStringLiteral("Öğrenci dosyası açılamadı");
    const ResultSet& st = platform::cursor(QStringLiteral("curogrenci"));
    QList<std::pair<QString, qint64>> pairs;
    for (int p = 0; p < st.count(); ++p) {
        const int r = st.rowAt(p);
        const QString name = text(st, r, "sinif").trimmed();
        if (name.isEmpty()) continue;
        const auto item = std::make_pair(name, whole(st, r, "seviye"));
        // Pairs are collected in student order, which the stable sort below keeps among pairs of
        // the same name.
        if (!pairs.contains(item)) pairs << item;
    }
    const QCollator& col = platform::turkishCollator();
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return col.compare(a.first, b.first) < 0; });
    if (!gate(code)) return G.hata = refusal();
    if (!load(QString(), G.sql_sinif, "cursinif", QStringLiteral("sinifadi"), {G.ak_kosul_c}))
        return G.hata = QStringLiteral("sinif sql açılamadı");
    const ResultSet& cls = platform::cursor(QStringLiteral("cursinif"));
    QStringList existing;
    for (int p = 0; p < cls.count(); ++p) existing << text(cls, cls.rowAt(p), "sinifadi").trimmed();
    opf::WriteBatch batch;
    for (const auto& [name, level] : pairs) {
        if (onRow) onRow();
        // A class on the server covers one pair and is then used up. If students have class "A" at
        // levels 9 and 10 and the server holds one "A", the first pair is taken as present and the
        // second is added.
        if (const qsizetype at = existing.indexOf(name); at >= 0) {
            existing.removeAt(at);
            continue;
        }
        G.alanlar.clear();
        pair("sinifadi", name);
        pair("seviye", level);
        if (write(G.sql_sinif, 0)) ++n.ebil_t;
    }
    const QString status = G.hata;
    // The first status wins: the batch's error is returned only when the writes left "0".
    if (!batch.commit() && status == u"0") return G.hata = batch.error();
    return status;
}

// Adds the old teachers as new records; no server rows are loaded for comparison. Of the counters,
// ebil_d counts the rows passed over, ebil_y the rows tried and ebil_t the rows written.
QString TransferRun::teachers(const QString& code)
{
    auto& G = g();
    if (!gate(code)) return QString();
    n = {};
    G.hata = QStringLiteral("0");
    const ResultSet* old = oldTable(QStringLiteral("ogretmen"));
    if (!old) return G.hata;
    opf::WriteBatch batch;
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        // A trimmed name of three characters or fewer is taken as no name: "ABC" is passed over
        // and "ABCD" is carried.
        if (text(*old, r, "adisoyadi").trimmed().size() <= 3) {
            ++n.ebil_d;
            continue;
        }
        ++n.ebil_y;
        G.alanlar.clear();
        pair("adisoyadi", field(*old, r, "adisoyadi"));
        pair("ogrtel1", field(*old, r, "ogrtel1"));
        pair("brans", field(*old, r, "brans"));
        if (write(G.sql_ogretmen, 0)) ++n.ebil_t;
    }
    // Failures of single rows show only as the difference between the tried and written counts.
    // The returned status speaks for the commit alone.
    G.hata = QStringLiteral("0");
    if (!batch.commit()) return G.hata = batch.error();
    return G.hata;
}

// Carries two old ledger tables into one server table that holds main headings, subheadings and
// transactions, told apart by kes_sil_ad. For each old row the headings are found or created
// first, because the transaction stores their record numbers. A row whose import key is already on
// the server is passed over, so a repeated run adds only what is missing.
QString TransferRun::ledger(const QString& code)
{
    auto& G = g();
    n = {};
    notWritten.clear();
    G.hata = QStringLiteral("0");
    // For each old table, the kes_sil_ad values of its main headings, subheadings and transactions
    // on the server.
    struct Pass {
        const char* table;
        int main, sub, trans;
    } passes[] = {{"ggider", 1, 11, 8}, {"ggelir", 2, 12, 9}};
    opf::WriteBatch batch;
    for (int pass = 0; pass < 2 && G.hata == u"0"; ++pass) {
        const Pass& ps = passes[pass];
        const ResultSet* old = oldTable(QString::fromLatin1(ps.table));
        if (!old) break;
        if (!gate(code)) {
            G.hata = refusal();
            break;
        }
        QSet<qint64> carriedKeys;  // import keys of the transactions already on the server
        // Loads the headings and transactions of this pass and collects the import keys again. It
        // must run after a heading is added, since findHeading() searches this cursor and the new
        // record number is known only from there. Headings are taken from all seasons,
        // transactions from the active one.
        auto reload = [&] {
            carriedKeys.clear();
            const bool ok = load(QString(), G.sql_gg, "cur_gg", QStringLiteral("rec_no"),
                        {QStringLiteral("darum_a = :ak_kurum_a AND (kes_sil_ad IN (%1, %2) OR (kes_sil_ad = %3 AND "
                                        "sezon = :ak_sezon))")
                             .arg(ps.main)
                             .arg(ps.sub)
                             .arg(ps.trans)});
            const ResultSet& gg = platform::cursor(QStringLiteral("cur_gg"));
            for (int q = 0; ok && q < gg.count(); ++q)
                if (whole(gg, gg.rowAt(q), "kes_sil_ad") == ps.trans) carriedKeys.insert(whole(gg, gg.rowAt(q), "urun6id"));
            return ok;
        };
        if (!reload()) {
            G.hata = QStringLiteral("sql gg dosya açılamadı-ana");
            break;
        }
        // Two names agree when the shorter is the beginning of the longer: "AB" agrees with "ABC"
        // in either order. An empty name agrees with nothing; otherwise it would match every
        // heading.
        auto agree = [](const QString& a, const QString& b) {
            if (a.isEmpty() || b.isEmpty()) return false;
            const qsizetype len = std::min(a.size(), b.size());
            return a.left(len) == b.left(len);
        };
        // Returns the record number of the first agreeing heading in rec_no order, or 0. `found`
        // receives the server's spelling, which may be longer or shorter than the old one. A
        // subheading must also agree on its main heading, so equal subheadings under different
        // main headings stay apart.
        auto findHeading = [&](int kind, const QString& name, const QString& mainName, QString* found) -> qint64 {
            const ResultSet& gg = platform::cursor(QStringLiteral("cur_gg"));
            for (int p = 0; p < gg.count(); ++p) {
                const int r = gg.rowAt(p);
                if (whole(gg, r, "kes_sil_ad") != kind) continue;
                const QString urun = text(gg, r, "urun").trimmed();
                if (!agree(urun, name)) continue;
                if (kind == ps.sub && !agree(text(gg, r, "urun2").trimmed(), mainName)) continue;
                if (found) *found = urun;
                return whole(gg, r, "rec_no");
            }
            return 0;
        };
        for (int p = 0; p < old->count() && G.hata == u"0"; ++p) {
            const int r = old->rowAt(p);
        if (onRow) onRow();
            // The import key comes from the pass and the record number: record 1 of ggider gets 1
            // and record 1 of ggelir gets 5001. The two ranges do not meet while the first table
            // has at most 5000 records. Keys stay the same between runs only if the old records
            // keep their positions.
            const qint64 k = qint64(pass) * 5000 + r + 1;
            const QString mainName = text(*old, r, "gider1").trimmed(), subName = text(*old, r, "gider2").trimmed();
            if (carriedKeys.contains(k)) continue;
            if (mainName.isEmpty()) {
                notWritten << QStringLiteral("%1 kayıt %2: ana başlık adı boş").arg(QString::fromLatin1(ps.table)).arg(r + 1);
                continue;
            }
            QString mainFound = mainName, subFound = subName;
            qint64 mainId = findHeading(ps.main, mainName, QString(), &mainFound);
            qint64 subId = 0;
            // A new main heading cannot have subheadings yet, so none is searched for. subId stays
            // 0 and the block below creates the subheading.
            if (!mainId) {
                progress = mainName;
                G.alanlar.clear();
                pair("urun", mainName);
                pair("kes_sil_ad", ps.main);
                pair("urun2", QString());
                if (!write(G.sql_gg, 0)) {
                    G.hata = mainName + QStringLiteral(" oluşturulamadı");
                    break;
                }
                ++n.ebil_y;
                // The insert does not return the new record number, so the cursor is loaded again
                // and the heading searched for.
                if (!reload()) {
                    G.hata = QStringLiteral("sql gg dosya açılamadı-ana");
                    break;
                }
                mainId = findHeading(ps.main, mainName, QString(), &mainFound);
            } else if (!subName.isEmpty()) {
                subId = findHeading(ps.sub, subName, mainFound, &subFound);
            }
            if (!subName.isEmpty() && !subId) {
                G.alanlar.clear();
                pair("urun", subName);
                pair("kes_sil_ad", ps.sub);
                // Stores the main heading as the server spells it, the text findHeading() compares
                // when it looks for this subheading again.
                pair("urun2", mainFound);
                pair("urun2id", mainId);
                if (!write(G.sql_gg, 0)) break;
                if (!reload()) {
                    G.hata = QStringLiteral("sql gg dosya açılamadı-ana");
                    break;
                }
                subId = findHeading(ps.sub, subName, mainFound, &subFound);
                ++n.etak_y;
            }
            if (mainId <= 0) continue;
            progress = mainName + QStringLiteral(" - ") + subName;
            key = QString::number(k);
            const Decimal amount = number(*old, r, "miktar");
            G.alanlar.clear();
            pair("urun", mainFound);
            pair("kes_sil_ad", ps.trans);
            // Without a subheading the name is left empty and its number is 0.
            pair("urun2", subId ? subFound : QString());
            pair("urunid", mainId);
            pair("urun2id", subId);
            pair("toplam", QVariant::fromValue(amount));
            pair("odenen", QVariant::fromValue(amount));
            pair("belgeno", QString());
            pair("aciklama", text(*old, r, "aciklama").trimmed());
            pair("tarih", field(*old, r, "tarih"));
            // The key that reload() reads back to recognise this transaction in a later run.
            pair("urun6id", k);
            pair("urun3id", 0);
            pair("urun4id", 0);
            pair("urun3", QString());
            pair("urun4", QString());
            if (!write(G.sql_gg, 0)) break;
        }
    }
    const QString status = G.hata;
    if (!batch.commit() && status == u"0") return G.hata = batch.error();
    return status;
}

namespace {
// Loads the students in force in name order and the fee-account rows of the institution and
// season; "0" or the message.
QString loadForMoney(QList<Person>& students)
{
    auto& G = g();
    if (!load(QStringLiteral("rec_no, adisoyadi"), G.sql_ogrenci, "curogrenci", QStringLiteral("adisoyadi"),
              {G.ak_kosul_a_s, G.ak_kosul_o}))
        return QStringLiteral("sql öğrenci dosya açılamadı");
    students = people(platform::cursor(QStringLiteral("curogrenci")), true);
    if (!load(QString(), G.sql_muh, "curmuh", QStringLiteral("rec_no"), {G.ak_kosul_c}))
        return QStringLiteral("sql muhasebe açılamadı");
    return QStringLiteral("0");
}
// Groups the account rows by student so that muhSqlYer() searches only that student's rows, in
// rec_no order. The row indexes hold only while curmuh is not loaded again, and rows written
// during the run do not appear in them.
QHash<qint64, QList<int>> accountRowsByStudent()
{
    QHash<qint64, QList<int>> out;
    const ResultSet& muh = platform::cursor(QStringLiteral("curmuh"));
    for (int p = 0; p < muh.count(); ++p) out[whole(muh, muh.rowAt(p), "rec_ogr")] << muh.rowAt(p);
    return out;
}
// Begins a fee-account row: it empties the column list first, so it must come before the other
// pair() calls of that row. The ucret_id "1" is what muhSqlYer() looks for.
void feeRow(qint64 student, const char* islem)
{
    g().alanlar.clear();
    pair("rec_ogr", student);
    pair("ucret_id", QStringLiteral("1"));
    pair("ucretacik", QStringLiteral("EĞİTİM ÜCRETİ"));
    pair("islem", QString::fromLatin1(islem));
}
}  // namespace

// Turns an old fee plan into separate account rows: one BILGI row with the packed totals, a TAXIT
// row for each instalment with an amount and a PESIN row for a down payment. Each is looked up
// first, so a repeated run overwrites the rows of an earlier one. ebil, etak and epes count these
// three kinds, with _d for overwritten and _y for new rows.
QString TransferRun::fees(const QString& code)
{
    auto& G = g();
    n = {};
    notWritten.clear();
    G.hata = QStringLiteral("0");
    const QString table = QStringLiteral("muhogrenci3");
    const ResultSet* old = oldTable(table);
    if (!old) return G.hata;
    if (!gate(code)) return G.hata = refusal();
    QList<Person> students;
    if ((G.hata = loadForMoney(students)) != u"0") return G.hata;
    const ResultSet& sil3 = platform::cursor(QStringLiteral("curmuh"));
    const auto byStudent = accountRowsByStudent();
    opf::WriteBatch batch;
    for (int p = 0; p < old->count() && G.hata == u"0"; ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const QString name = text(*old, r, "ogrenci").trimmed();
        progress = name;
        // A plan without a total is treated like one whose student is not found: the record gets
        // the mark "* * *" and is passed over. Only an equal name is accepted here.
        const Person* s = number(*old, r, "toplam") == Decimal() ? nullptr : equalName(students, name);
        if (!s) {
            setMark(table, r + 1, QStringLiteral("* * *"));
            continue;
        }
        QString rez4;
        const auto feeText = oldPlanFeeText(*old, r, &rez4);
        if (!feeText) {
            notWritten << name + QStringLiteral(": ücret bilgisi 5 haneyi aşıyor");
            continue;
        }
        const QList<int> rows = byStudent.value(s->rec);
        feeRow(s->rec, "BILGI");
        pair("aciklama", *feeText);
        pair("rez4", rez4);
        pair("rez5", QString());
        if (const QString column = nulColumn(); !column.isEmpty()) {
            notWritten << nulRefusal(name, r + 1, column);
            continue;
        }
        // Looked up among the rows loaded before the walk; 0 means the student has no such row and
        // one is added.
        const qint64 at = muhSqlYer(sil3, rows, QStringLiteral("BILGI"), {});
        if (!write(G.sql_muh, at)) break;
        ++(at ? n.ebil_d : n.ebil_y);
        ++n.ebil_t;
        ++n.etop;
        bool failed = false;
        for (int i = 1; i <= 24 && !failed; ++i) {
            const Line l = readLine(text(*old, r, QByteArray("info" + QByteArray::number(i)).constData()));
            // Empty, zero and negative amounts are passed over. The numbering does not close up:
            // with info2 empty, info3 still becomes "3.Taksit".
            if (!(l.amount > Decimal())) continue;
            feeRow(s->rec, "TAXIT");
            pair("miktar", QVariant::fromValue(l.amount));
            pair("tarih", l.date);
            pair("borctur", QStringLiteral("Nakit"));
            // The number in this label is how muhSqlYer() finds the same instalment in the next
            // run, so it must stay at the front.
            pair("taksit", QString::number(i) + QStringLiteral(".Taksit"));
            pair("belgeno", l.document);
            pair("banka", l.bank);
            pair("aciklama", l.note);
            const qint64 t = muhSqlYer(sil3, rows, QStringLiteral("TAXIT"), i);
            if (!write(G.sql_muh, t)) {
                failed = true;
                break;
            }
            ++(t ? n.etak_d : n.etak_y);
            ++n.etak_t;
            ++n.etop;
        }
        // A failed instalment is listed under the student's name and the status is reset, so the
        // walk goes on with the next student. This student's down payment is then not written. A
        // failure in the BILGI or PESIN row ends the walk instead.
        if (failed) {
            notWritten << name + QStringLiteral(": ") + G.hata;
            G.hata = QStringLiteral("0");
            continue;
        }
        // info0 has the same layout as the instalments and holds the down payment.
        const Line down = readLine(text(*old, r, "info0"));
        if (!(down.amount > Decimal())) continue;
        feeRow(s->rec, "PESIN");
        pair("miktar", QVariant::fromValue(down.amount));
        pair("tarih", down.date);
        pair("borctur", QStringLiteral("Nakit"));
        pair("aciklama", down.note);
        pair("belgeno", down.document);
        pair("banka", down.bank);
        const qint64 d = muhSqlYer(sil3, rows, QStringLiteral("PESIN"), {});
        if (!write(G.sql_muh, d)) break;
        ++(d ? n.epes_d : n.epes_y);
        ++n.epes_t;
        ++n.etop;
    }
    const QString status = G.hata;
    saveMarks(table);
    if (!batch.commit() && status == u"0") return G.hata = batch.error();
    return status;
}

// Carries old payments as ODEME rows. Within a student's rows a payment is recognised by its time
// text, so a repeated run overwrites it. Rows with a zero amount or without a student of equal
// name are passed over.
QString TransferRun::payments(const QString& code)
{
    auto& G = g();
    n = {};
    G.hata = QStringLiteral("0");
    const QString table = QStringLiteral("muhodeme2");
    const ResultSet* old = oldTable(table);
    if (!old) return G.hata;
    if (!gate(code)) return G.hata = refusal();
    QList<Person> students;
    if ((G.hata = loadForMoney(students)) != u"0") return G.hata;
    const ResultSet& sil3 = platform::cursor(QStringLiteral("curmuh"));
    const auto byStudent = accountRowsByStudent();
    opf::WriteBatch batch;
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const QString name = text(*old, r, "ogrenci").trimmed();
        progress = name;
        const Person* s = number(*old, r, "miktar") == Decimal() ? nullptr : equalName(students, name);
        if (!s) continue;
        const QString payer = text(*old, r, "odeyen");
        // The mark is the name of the student the payment was matched to. It is set before the
        // write and emptied again if the row is refused for a NUL.
        setMark(table, r + 1, name);
        match = name;
        QString note = text(*old, r, "aciklama1");
        while (note.endsWith(u' ')) note.chop(1);
        feeRow(s->rec, "ODEME");
        pair("aciklama", note);
        // Stored without trimming because the same raw text is the search key below; a changed
        // form would not be found again in a later run.
        pair("tarsaat1", text(*old, r, "tarsaat"));
        pair("tarih", dateText(field(*old, r, "odemetar")));
        pair("borctur", field(*old, r, "odemetur"));
        pair("tahsil", QVariant::fromValue(number(*old, r, "miktar")));
        pair("kullanici1", field(*old, r, "odemealan"));
        pair("belgeno", field(*old, r, "belgeno"));
        pair("kayitalan", payer);
        if (const QString column = nulColumn(); !column.isEmpty()) {
            setMark(table, r + 1, QString());
            notWritten << nulRefusal(name, r + 1, column);
            continue;
        }
        // If several rows carry the same time text, the one with the highest record number is
        // overwritten.
        const qint64 at = muhSqlYer(sil3, byStudent.value(s->rec), QStringLiteral("ODEME"), text(*old, r, "tarsaat"));
        if (!write(G.sql_muh, at)) break;
        ++(at ? n.ebil_d : n.ebil_y);
        ++n.ebil_t;
        ++n.etop;
    }
    const QString status = G.hata;
    saveMarks(table);
    if (!batch.commit() && status == u"0") return G.hata = batch.error();
    return status;
}

// Carries interview notes from r_ogrenci for kind 2 and from v_ogrenci for any other kind. An old
// row is skipped if the server already holds an equal one or if its mark says it was carried.
// ebil_t counts the rows still to carry, etak_t those written and epes_t those that failed.
QString TransferRun::interviews(const QString& code, int kind)
{
    auto& G = g();
    n.ebil_t = n.etak_t = n.epes_t = 0;
    G.hata = QStringLiteral("0");
    notWritten.clear();
    if (!gate(code)) return G.hata = refusal();
    if (!load(QString(), G.sql_ogrenci, "curogrenci", QString(), {G.ak_kosul_a_s, G.ak_kosul_o}))
        return G.hata = QStringLiteral("sql dosya açılamadı");
    const ResultSet& st = platform::cursor(QStringLiteral("curogrenci"));
    // Name order is not needed because only equal names are searched for.
    const QList<Person> students = people(st, false);
    const QString table = kind == 2 ? QStringLiteral("r_ogrenci") : QStringLiteral("v_ogrenci");
    const ResultSet* old = oldTable(table);
    if (!old) return G.hata;
    // The rows of this kind the server holds, by what they hold: an old row found among them
    // was carried by an earlier run (whose marks may be lost) and is not inserted again.
    // Equal old rows are matched one to one.
    if (opf::sql_oku(QStringLiteral("ogrenci_id, tarih, aciklama, aciklama2, gorusulen, yakin, telefon"), G.sql_gorusme,
                     QStringLiteral("curgorusme"), QString(), {G.ak_kosul_c, QStringLiteral("kes_sil_ad = :kind")},
                     {{QStringLiteral("kind"), kind}}) < 1)
        return G.hata = QStringLiteral("sql dosya açılamadı");
    QHash<QString, int> onServer;
    {
        const ResultSet& held = platform::cursor(QStringLiteral("curgorusme"));
        for (int r = 0; r < held.rowCount(); ++r) {
            QStringList key{QString::number(whole(held, r, "ogrenci_id"))};
            for (const char* c : {"tarih", "aciklama", "aciklama2", "gorusulen", "yakin", "telefon"}) key << text(held, r, c).trimmed();
            // The separator keeps neighbouring parts apart, so "a" with "bc" and "ab" with "c"
            // give different keys. The value counts how many equal rows the server holds.
            ++onServer[key.join(QChar(0x1F))];
        }
    }
    // Builds the same key from the row about to be written. The parts must come in the order used
    // for the server's rows above, not in the order they were added to the list, and both sides
    // are trimmed.
    auto rowKey = [&] {
        QStringList key;
        for (const char* c : {"ogrenci_id", "tarih", "aciklama", "aciklama2", "gorusulen", "yakin", "telefon"})
            for (const auto& [column, value] : G.alanlar)
                if (column == QLatin1String(c)) key << value.toString().trimmed();
        return key.join(QChar(0x1F));
    };
    opf::WriteBatch batch;
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const bool done = mark(table, r + 1) == kDone;  // carried by an earlier run
        if (!done) ++n.ebil_t;
        const Person* s = equalName(students, text(*old, r, "adisoyadi").trimmed());
        if (!s) {
            // An existing "carried" mark is kept even if the student is no longer found.
            if (!done) setMark(table, r + 1, QStringLiteral("yok"));
            continue;
        }
        const QString note = text(*old, r, "aciklama");
        G.alanlar.clear();
        pair("ogrenci_id", s->rec);
        pair("ogrenci", field(*old, r, "adisoyadi"));
        // The note is split over two columns: characters 1 to 250 and 251 to 500.
        pair("aciklama", note.left(250));
        pair("aciklama2", note.mid(250, 250));
        pair("kes_sil_ad", kind);
        pair("gorusulen", field(*old, r, "gorus"));
        pair("tarih2", field(*old, r, "tarih").toDate().startOfDay());
        // Taken from the server's student row and not from the old table.
        pair("no", field(st, s->row, "no"));
        pair("yakin", field(*old, r, "yakin"));
        pair("telefon", field(*old, r, "telefon"));
        pair("tarih", dateText(field(*old, r, "tarih")).left(10));
        // Each match uses up one held row. With two equal old rows and one on the server, the
        // first is taken as carried and the second goes on to be written.
        if (auto held = onServer.find(rowKey()); held != onServer.end() && *held > 0) {
            --*held;
            if (!done) {
                // The row was counted as still to carry when it was met; it turns out to be there
                // already, so the count is taken back and the lost mark restored.
                --n.ebil_t;
                setMark(table, r + 1, kDone);
            }
            continue;
        }
        if (done) continue;  // removed on the server since: not carried again
        if (const QString column = nulColumn(); !column.isEmpty()) {
            ++n.epes_t;
            notWritten << nulRefusal(text(*old, r, "adisoyadi").trimmed(), r + 1, column);
            continue;
        }
        if (write(G.sql_gorusme, 0)) {
            ++n.etak_t;
            setMark(table, r + 1, kDone);
        } else {
            ++n.epes_t;
        }
    }
    // Failures of single rows are already in epes_t, so the status from here on speaks for the
    // commit and the marks file.
    G.hata = QStringLiteral("0");
    if (!batch.commit()) {
        // Nothing of the run is stored: its marks go too.
        marks_.remove(table);
        // The rows counted as written were not stored after all and move to the failed count.
        n.epes_t += n.etak_t;
        n.etak_t = 0;
        return G.hata = batch.error();
    }
    // The rows are stored; a later run knows them by what they hold even without the marks.
    if (!saveMarks(table))
        return G.hata = path(table) + QStringLiteral(" işaretleri yazılamadı; %1 kayıt aktarıldı ve saklandı.").arg(n.etak_t);
    return G.hata;
}

// Carries private lessons, which need both a student and a teacher on the server. Names may match
// by their beginning, so a shortened name in the old table still finds its person. ebil_y and
// etak_y count students found and not found, ebil_d and etak_d the same for teachers, and ebil_t
// the lessons written.
QString TransferRun::lessons(const QString& code)
{
    auto& G = g();
    n = {};
    G.hata = QStringLiteral("0");
    const ResultSet* old = oldTable(QStringLiteral("birebir"));
    if (!old) return G.hata;
    if (!gate(code)) return G.hata = refusal();
    if (!load(QStringLiteral("rec_no, adisoyadi"), G.sql_ogrenci, "curogrenci", QStringLiteral("adisoyadi"),
              {G.ak_kosul_a_s, G.ak_kosul_o}))
        return G.hata = QStringLiteral("sql öğrenci dosya açılamadı");
    // Sorted by name, so a shortened name that fits several people goes to the first of them in
    // Turkish order.
    const QList<Person> students = people(platform::cursor(QStringLiteral("curogrenci")), true);
    if (!load(QStringLiteral("rec_no, adisoyadi"), G.sql_ogretmen, "curogretmen", QStringLiteral("adisoyadi"), {G.ak_kosul_c}))
        return G.hata = QStringLiteral("sql öğretmen dosya açılamadı");
    const QList<Person> teachers = people(platform::cursor(QStringLiteral("curogretmen")), true);
    if (!load(QString(), G.sql_birebir.toString(), "curbrbr", QString(), {G.ak_kosul_c}))
        return G.hata = QStringLiteral("sql birebir  açılamadı");
    opf::WriteBatch batch;
    for (int p = 0; p < old->count(); ++p) {
        const int r = old->rowAt(p);
        if (onRow) onRow();
        const QString student = text(*old, r, "ogrenci").trimmed(), teacher = text(*old, r, "ogretmen").trimmed();
        progress = student;
        const Person* s = beginningName(students, student);
        ++(s ? n.ebil_y : n.etak_y);
        const Person* t = beginningName(teachers, teacher);
        ++(t ? n.ebil_d : n.etak_d);
        // Checked after both searches, so that a row with a missing student still counts its
        // teacher.
        if (!s || !t) continue;
        G.alanlar.clear();
        pair("ogr_id", s->rec);
        pair("ogt_id", t->rec);
        pair("saat1", field(*old, r, "saat1"));
        pair("saat2", field(*old, r, "saat2"));
        pair("derstar", field(*old, r, "derstar"));
        // The names are stored as the old table has them, even when shortened; the link to the
        // person is the record number above.
        pair("ogretmen", teacher);
        pair("ogrenci", student);
        pair("ogno", field(*old, r, "ogno"));
        pair("aciklama", text(*old, r, "aciklama").left(30));
        pair("ders_id", field(*old, r, "derskod"));
        pair("ders", field(*old, r, "ders"));
        pair("sinif", field(*old, r, "sinif"));
        pair("seviye", field(*old, r, "seviye"));
        pair("konu", text(*old, r, "konu").left(50));
        pair("derstur", 1);
        if (write(G.sql_birebir.toString(), 0)) ++n.ebil_t;
    }
    // As with the teachers, failed rows show only in the counts, and the result reports the
    // commit.
    G.hata = QStringLiteral("0");
    if (!batch.commit()) return G.hata = batch.error();
    return G.hata;
}

}  // namespace service
