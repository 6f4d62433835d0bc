/*
 * Carries a group of students from a selection list through the work done on the group: class
 * change, labels, lesson list, SMS texts and homework rows. openPicker reads the students and
 * builds two tables tied together by sinifyer, the 1-based row of a student's class; setTick and
 * setTickAll keep the ticks and the tick counts of the classes in step. buildPicked then copies
 * the ticked rows into the table that the later operations take as picked. Table names, conditions
 * and some results pass through the shared core::g(), so these must be in place before a read or
 * write starts.
 */
#include "students/batch.h"
#include "students/cells.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QSet>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace students {

namespace {

// Fields that follow the six fixed columns of the picker table. The names are also looked up in
// the read; a name the read lacks still gets a column, but buildPickerList leaves its cells unset.
const QStringList& pickerFields()
{
    static const QStringList f{"akraadi", "sinif", "okul", "dogtar", "dogyer", "ograd", "ogrsoy", "ogkimno",
                               "ogradr1", "ogradr2", "ogradr3", "yurtkat", "yurtoda", "kayittar", "gelokul2",
                               "gelokulsin", "ogrtel1", "ogrtel2", "akratel2", "annetel2", "babatel2", "cins",
                               "rec_no", "akraadres", "akratc"};
    return f;
}

// Columns of the picked table after sira. Each name is looked up in the picker table, where grup
// and ogr_id exist under these names. The later operations read cells by name, so a renamed entry
// would come back to them as empty text or 0.
const QStringList& pickedFields()
{
    static const QStringList f{"no", "adisoyadi", "grup", "ogr_id", "akraadi", "ogkimno", "sinif", "okul", "ogradr1",
                               "ogradr2", "ogradr3", "ograd", "ogrsoy", "dogtar", "dogyer", "yurtkat", "yurtoda",
                               "kayittar", "gelokul2", "gelokulsin", "cins", "ogrtel1", "ogrtel2", "akratel2",
                               "annetel2", "babatel2", "rec_no", "akraadres", "akratc"};
    return f;
}

// Takes type and width from the table read when it has the column, so copied values fit as they
// did there. The name is set to the spelling asked for, whatever spelling the read returned.
ColumnDef columnOf(const ResultSet& rs, const QString& name, const ColumnDef& fallback)
{
    const int c = rs.columnIndex(name);
    if (c < 0) return fallback;
    ColumnDef d = rs.column(c);
    d.name = name;
    return d;
}

}  // namespace

// ---- picker --------------------------------------------------------------------------

QString batchMode(const QVariant& rapor) { return platform::codeUpper(rapor.toString().trimmed()); }

// Normalises the mode itself, so raw input such as " sms " works too. A menu entry is used when
// the list is long enough: entry 14 needs at least 15 entries, otherwise the fixed text is
// returned.
QString pickerCaption(const QString& mode)
{
    const QString m = batchMode(mode);
    const QStringList& menu = g().tummenu;
    if (m == u"SDEGIS") return QStringLiteral("Seçilen öğrencilerin sınıfını değiştir");
    if (m == u"ETUT") return QStringLiteral("Öğrenci Etüt Listeleri");
    if (m == u"SMS") return QStringLiteral("SMS İşlemleri   2.Adım");
    if (m == u"OPTIKKOD") return QStringLiteral("Optik Form Kodlama İşlemleri");
    if (m == u"FATURA") return menu.size() > 14 ? menu[14] : QStringLiteral("Fatura Programı");
    if (m == u"ETIKET") return QStringLiteral("Etiket Yazdırma İşlemleri");
    if (m == u"YAZILI") return QStringLiteral("Sınav Kağıdı İsim Yazdır");
    if (m == u"ODEV") return menu.size() > 3 ? menu[3] : QStringLiteral("Ödev Takip İşlemleri");
    if (m == u"SORU") return QStringLiteral("Soru Çözüm Takibi");
    return QStringLiteral("...");
}

// FATURA has no title here either: like an unknown mode it falls through to the empty string.
QString batchTitle(const QString& mode)
{
    const QString m = batchMode(mode);
    if (m == u"SDEGIS") return QStringLiteral("Toplu Sınıf Değişikliği");
    if (m == u"ETUT") return QStringLiteral("Etüt Raporları");
    if (m == u"OPTIKKOD") return QStringLiteral("Optik Form Kodlama");
    if (m == u"ETIKET") return QStringLiteral("Etiket Yazdırma İşlemleri");
    if (m == u"YAZILI") return QStringLiteral("Sınav Kağıdı İsim Yazdır");
    if (m == u"SMS") return QStringLiteral("SMS işlemleri");
    return {};
}

QList<ColumnDef> pickerColumns(const ResultSet& read)
{
    // Positions matter in this list: secim must stay at 0, because buildPickerList writes the tick
    // there by number, and the class column must stay at 3 for the rename below.
    QList<ColumnDef> defs{ColumnDef::numeric(QStringLiteral("secim"), 1), columnOf(read, "no", ColumnDef::text("no", 10)),
                          columnOf(read, "adisoyadi", ColumnDef::text("adisoyadi", 30)),
                          columnOf(read, "sinif", ColumnDef::text("sinif", 15)),
                          ColumnDef::numeric(QStringLiteral("ogr_id"), 10), ColumnDef::numeric(QStringLiteral("sinifyer"), 5)};
    // The class column keeps the type of sinif under the name grup. sinif itself comes in again
    // through pickerFields, so the table holds the class under both names.
    defs[3].name = QStringLiteral("grup");
    for (const QString& f : pickerFields()) defs << columnOf(read, f, ColumnDef::text(f, 100));
    return defs;
}

// Copies by column name and not by position, so the read may hold its columns in another order or
// lack some. Rows without a name are dropped; if the read has no adisoyadi column, the result is
// an empty table with current row -1.
void buildPickerList(const ResultSet& read, ResultSet& students)
{
    students.setColumns(pickerColumns(read));
    const int nameCol = read.columnIndex(u"adisoyadi");
    for (int pos = 0; pos < read.count(); ++pos) {
        const int r = read.rowAt(pos);
        if (nameCol < 0 || read.isNull(r, nameCol) || read.text(r, nameCol).trimmed().isEmpty()) continue;
        const int n = students.appendRow();
        students.setValue(n, 0, 0);
        for (int c = 1; c < students.columnCount(); ++c) {
            const QString name = students.column(c).name;
            // Two columns are filled from a source of another name. A record with sinif 9A and
            // rec_no 57 gives grup 9A and ogr_id 57, while sinif and rec_no are also kept under
            // their own names.
            const QString from = name == u"grup" ? QStringLiteral("sinif") : name == u"ogr_id" ? QStringLiteral("rec_no") : name;
            // sinifyer is worked out, not read: buildPickerClasses fills it once the class rows
            // exist.
            if (name == u"sinifyer") continue;
            const int rc = read.columnIndex(from);
            if (rc >= 0) students.setValue(n, c, read.value(r, rc));
        }
    }
    students.defineOrder(QStringLiteral("isim"), {QStringLiteral("adisoyadi")});
    students.setOrder(QStringLiteral("isim"));
    if (!students.goFirst()) students.setCurrent(-1);
}

// Works in two passes, since a student's sinifyer can be set only after the class rows are sorted
// and numbered. With students in 9A, 9B and 9A, the classes table gets 9A in row 0 and 9B in row
// 1, the students get sinifyer 1, 2 and 1, and odevli ends at 2 and 1.
void buildPickerClasses(ResultSet& students, ResultSet& classes)
{
    classes.setColumns({ColumnDef::text(QStringLiteral("grup"), 15), ColumnDef::numeric(QStringLiteral("odevli"), 5),
                        ColumnDef::numeric(QStringLiteral("mesajli"), 5)});
    const int gc = students.columnIndex(u"grup");
    QStringList names;
    for (int r = 0; r < students.rowCount(); ++r)
        if (!students.isRemoved(r)) names << platform::rtrim(students.text(r, gc));
    // Names count as the same class when their text is equal after the trailing blanks are cut; 9a
    // and 9A stay two classes.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return platform::trCompare(a, b) < 0; });
    QHash<QString, int> rowOf;
    for (const QString& n : names) {
        const int r = classes.appendRow();
        classes.setValue(r, 0, n);
        classes.setValue(r, 1, 0);
        classes.setValue(r, 2, 0);
        rowOf.insert(n, r);
    }
    const int yc = students.columnIndex(u"sinifyer");
    for (int r = 0; r < students.rowCount(); ++r) {
        if (students.isRemoved(r)) continue;
        // The key must be trimmed just as in the first pass. With another trim it could be missing
        // from rowOf, value() would return 0, and the student would be counted in the first class.
        const int k = rowOf.value(platform::rtrim(students.text(r, gc)));
        // Stored 1-based, so that 0 or an empty cell can mean "no class" to setTick and
        // setTickAll.
        students.setValue(r, yc, k + 1);
        classes.setValue(k, 1, qint64(classes.number(k, 1).wholePart() + 1));
    }
    if (!classes.goFirst()) classes.setCurrent(-1);
}

void setTick(ResultSet& students, ResultSet& classes, int row, bool on)
{
    const int sc = students.columnIndex(u"secim");
    const bool was = students.number(row, sc).wholePart() == 1;
    // Without this exit, ticking a ticked student again would raise the class's mesajli a second
    // time.
    if (was == on) return;
    students.setValue(row, sc, on ? 1 : 0);
    const int k = int(wholeOf(students, row, u"sinifyer")) - 1;
    if (k >= 0 && k < classes.rowCount()) classes.setValue(k, 2, qint64(classes.number(k, 2).wholePart() + (on ? 1 : -1)));
}

// The two student loops differ in reach: ticks are set by position in the view, while the count
// runs over the stored rows, because students outside the view keep their ticks and must still
// count. With the 3 students of 9A in view and 1 ticked student in 9B, switching on gives mesajli
// 3 and 1, switching off gives 0 and 1.
void setTickAll(ResultSet& students, ResultSet& classes, bool on)
{
    const int sc = students.columnIndex(u"secim");
    for (int pos = 0; pos < students.count(); ++pos) students.setValue(students.rowAt(pos), sc, on ? 1 : 0);
    // Zeroed first because the loop below adds one for each ticked student.
    for (int k = 0; k < classes.rowCount(); ++k) classes.setValue(k, 2, 0);
    for (int r = 0; r < students.rowCount(); ++r) {
        if (students.isRemoved(r) || students.number(r, sc).wholePart() != 1) continue;
        const int k = int(wholeOf(students, r, u"sinifyer")) - 1;
        if (k >= 0 && k < classes.rowCount()) classes.setValue(k, 2, qint64(classes.number(k, 2).wholePart() + 1));
    }
}

void buildPicked(const ResultSet& students, ResultSet& picked)
{
    QList<ColumnDef> defs{ColumnDef::numeric(QStringLiteral("sira"), 5)};
    for (const QString& f : pickedFields()) defs << columnOf(students, f, ColumnDef::text(f, 100));
    picked.setColumns(defs);
    const int sc = students.columnIndex(u"secim");
    // Whole list in name order, whatever class is in view.
    std::vector<int> rows;
    for (int r = 0; r < students.rowCount(); ++r)
        if (!students.isRemoved(r) && students.number(r, sc).wholePart() == 1) rows.push_back(r);
    const int nc = students.columnIndex(u"adisoyadi");
    // Rows with equal names keep their stored order, which makes the sira numbers repeatable.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return platform::trCompare(students.text(a, nc), students.text(b, nc)) < 0;
    });
    for (int r : rows) {
        const int n = picked.appendRow();
        picked.setValue(n, 0, n + 1);
        for (int c = 1; c < picked.columnCount(); ++c) {
            const int from = students.columnIndex(picked.column(c).name);
            if (from >= 0) picked.setValue(n, c, students.value(r, from));
        }
    }
    if (!picked.goFirst()) picked.setCurrent(-1);
    g().degisken1 = QStringLiteral("ogrenci");
}

bool openPicker()
{
    auto& G = g();
    const QString mode = batchMode(G.rapor);
    // Homework and question solving keep the open result sets. In the other modes they are closed,
    // so a caller must not hold a reference to a cursor across this call.
    if (mode != u"ODEV" && mode != u"SORU") platform::CursorRegistry::instance().closeAll();
    G.ak_kosul_o = QStringLiteral("1=1");
    const int rc = opf::sql_oku(QString(), G.sql_ogrenci, QStringLiteral("sil_ogrenci"), QStringLiteral("adisoyadi"),
                                {G.ak_kosul_a_s, G.ak_kosul_o});
    // After a failed read the picker tables and the two dates are not filled, but the closing
    // above and ak_kosul_o have already taken effect.
    if (rc < 1) return false;
    // A copy and not a reference, so the temporary cursor can be closed before the lists are built
    // from its rows.
    ResultSet read = platform::cursor(QStringLiteral("sil_ogrenci"));
    platform::CursorRegistry::instance().close(QStringLiteral("sil_ogrenci"));
    ResultSet& students = platform::cursor(kPickerStudents);
    buildPickerList(read, students);
    // Needs the finished student list, since it reads grup and writes sinifyer there.
    buildPickerClasses(students, platform::cursor(kPickerClasses));
    G.ilktar = QDate::currentDate();
    G.sontar = QDate::currentDate();
    return true;
}

// ---- class change --------------------------------------------------------------------

bool readBatchClasses()
{
    auto& G = g();
    return opf::sql_oku(QStringLiteral("sinifadi, seviye, bolum"), G.sql_sinif, kBatchClasses, QStringLiteral("sinifadi"),
                        {G.ak_kosul_c}) >= 1;
}

QString classChangeQuestion(const QString& className)
{
    return QStringLiteral("Listedeki tüm öğrencilerin sınıfı ") + className.trimmed() +
           QStringLiteral(" olarak değiştirilecek, emin misiniz?");
}

// Updates the students one by one and goes on after a failure, so part of the group may be changed
// when it returns. For three students of whom one is no longer in the table, changed is 2 and
// failed holds one entry.
ClassChangeResult changeClass(const ResultSet& picked, const QString& sinifadi, const QVariant& seviye, const QString& bolum)
{
    auto& G = g();
    ClassChangeResult out;
    platform::Connection* c = opf::db();
    // A table name cannot be a bound parameter, so it is quoted by the dialect and placed in the
    // text; the values are bound.
    const QString sql = c ? QStringLiteral("UPDATE %1 SET sinif = :sinif, seviye = :seviye, bolum = :bolum "
                                           "WHERE rec_no = :id AND darum_a = :kurum")
                                .arg(c->dialect().quote(G.sql_ogrenci))
                          : QString();
    for (int pos = 0; pos < picked.count(); ++pos) {
        const int r = picked.rowAt(pos);
        // The checks run from left to right: without a connection nothing is executed and the
        // student lands in failed, and rowsAffected is asked only after an exec that returned 1. A
        // row count other than 1 is a failure too.
        const bool ok = c && c->exec(sql, {{QStringLiteral("sinif"), sinifadi.trimmed()},
                                           {QStringLiteral("seviye"), seviye},
                                           {QStringLiteral("bolum"), bolum.trimmed()},
                                           {QStringLiteral("id"), wholeOf(picked, r, u"ogr_id")},
                                           {QStringLiteral("kurum"), G.ak_kurum_a}}) == 1 &&
                        c->rowsAffected() == 1;
        if (ok) ++out.changed;
        else out.failed << platform::rtrim(cell(picked, r, u"adisoyadi")) + kClassChangeFailed;
    }
    // Set after the loop whatever its outcome, also when no row was changed.
    G.sinifdegisti = true;
    return out;
}

// ---- labels --------------------------------------------------------------------------

const QStringList& labelContentChoices()
{
    static const QStringList c{QStringLiteral("Öğrenci Adı + Öğrenci Adres Bilgisi"), QStringLiteral("Veli Adı + Veli  Adres Bilgisi"),
                               QStringLiteral("Sayın + Öğrenci adı"), QStringLiteral("Sayın + Veli adı"),
                               QStringLiteral("Öğrenci adı + Sınıf")};
    return c;
}

const QStringList& labelFormChoices()
{
    static const QStringList c{QStringLiteral("FORM 1  (TW-2121  70x38 mm)"), QStringLiteral("FORM 2")};
    return c;
}

// A form other than 2 gets the layout of form 1.
QString labelLayout(int form) { return form == 2 ? QStringLiteral("webyazici1\\etiket") : QStringLiteral("webyazici1\\etiket2"); }

// content is 1-based in the order of labelContentChoices; 1 and unknown numbers end in the default
// branch. Choice 5 for student number 12 in class 9A gives the name, a single blank, 12 and 9A as
// the four lines.
void buildLabels(const ResultSet& picked, int content, ResultSet& out)
{
    auto& G = g();
    const bool parent = content == 2 || content == 4;
    G.et_ifade = parent ? QStringLiteral("Veli") : QStringLiteral("Öğrenci ");
    G.et_degisken = parent ? QStringLiteral("veli") : QStringLiteral("ogr");
    out.setColumns({ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("adisoyadi"), 100),
                    ColumnDef::text(QStringLiteral("adres1"), 100), ColumnDef::text(QStringLiteral("adres2"), 100),
                    ColumnDef::text(QStringLiteral("adres3"), 100)});
    for (int pos = 0; pos < picked.count(); ++pos) {
        const int r = picked.rowAt(pos);
        auto t = [&](QStringView c) { return cell(picked, r, c); };
        QString l1, l2, l3, l4;
        switch (content) {
        // The parent's address is a single field, so it takes the second line and the last two
        // stay empty.
        case 2: l1 = platform::rtrim(t(u"akraadi")); l2 = t(u"akraadres"); break;
        case 3: l1 = QStringLiteral("Sayın :"); l2 = QStringLiteral(" "); l3 = t(u"adisoyadi"); l4 = QStringLiteral(" "); break;
        case 4: l1 = QStringLiteral("Sayın :"); l2 = QStringLiteral(" "); l3 = t(u"akraadi"); l4 = QStringLiteral(" "); break;
        case 5: l1 = t(u"adisoyadi"); l2 = QStringLiteral(" "); l3 = t(u"no"); l4 = t(u"sinif"); break;
        default: l1 = t(u"adisoyadi"); l2 = t(u"ogradr1"); l3 = t(u"ogradr2"); l4 = t(u"ogradr3"); break;
        }
        const int n = out.appendRow();
        out.setValue(n, 0, 1);
        out.setValue(n, 1, l1);
        out.setValue(n, 2, l2);
        out.setValue(n, 3, l3);
        out.setValue(n, 4, l4);
    }
    if (!out.goFirst()) out.setCurrent(-1);
}

// The picked students do not enter the query: the lessons of the period are read first and then
// narrowed by ogr_id. Finding no lesson for them is still a success, with true returned and an
// empty sill.
bool buildLessonList(const ResultSet& picked, const QDate& from, const QDate& to)
{
    auto& G = g();
    G.ilktar = from;
    G.sontar = to;
    QStringList conds{G.ak_kosul_c, QStringLiteral("derstur < 9")};
    platform::Params params;
    if (from.isValid()) {
        conds << QStringLiteral("derstar >= :bas");
        params.append({QStringLiteral("bas"), QDateTime(from, QTime(0, 0))});
    }
    if (to.isValid()) {
        // The end day is included: everything before the next midnight.
        conds << QStringLiteral("derstar < :bit");
        // For an end day of 31 May the bound is 1 June 00:00, so a lesson at 18:30 on the 31st is
        // still in.
        params.append({QStringLiteral("bit"), QDateTime(to.addDays(1), QTime(0, 0))});
    }
    const int rc = opf::sql_oku(QString(), G.sql_birebir.toString(), QStringLiteral("sill"), QStringLiteral("ogrenci, derstar"),
                                conds, params);
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(QStringLiteral("sill"));
    QList<ColumnDef> defs = rs.columns();
    defs << ColumnDef::numeric(QStringLiteral("secim"), 1);
    QSet<qint64> ids;
    for (int pos = 0; pos < picked.count(); ++pos) ids.insert(wholeOf(picked, picked.rowAt(pos), u"ogr_id"));
    ResultSet out(defs);
    const int sc = int(defs.size()) - 1;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.isRemoved(r) || !ids.contains(wholeOf(rs, r, u"ogr_id"))) continue;
        const int n = out.appendRow();
        // Positions match on both sides because secim was added behind the columns read, at sc.
        for (int c = 0; c < rs.columnCount(); ++c) out.setValue(n, c, rs.value(r, c));
        out.setValue(n, sc, 1);
    }
    // Replaces the cursor's content in place, so users of sill find the narrowed rows and the tick
    // column under the same name.
    rs = std::move(out);
    if (!rs.goFirst()) rs.setCurrent(-1);
    G.baslik = QStringLiteral("Öğrenci Etüt Raporları");
    return true;
}

// ---- SMS text merge ------------------------------------------------------------------

QString mergeText(const QString& text, const QString& name, const QString& number)
{
    QString out = text;
    out.replace(kNamePlaceholder, name.trimmed());
    out.replace(kNumberPlaceholder, number.trimmed());
    // Cut after the replacement, since a name changes the length: 250 characters holding one
    // 8-character name placeholder and a name of 12 become 254 and are cut to 252.
    return out.left(kMergedTextWidth);
}

bool buildMessageBatch(const ResultSet& picked, const QString& typed)
{
    auto& G = g();
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                     ColumnDef::text(QStringLiteral("kendisi"), 10), ColumnDef::text(QStringLiteral("velisi"), 10),
                     ColumnDef::text(QStringLiteral("sms"), kMergedTextWidth), ColumnDef::numeric(QStringLiteral("ogr_id"), 10),
                     ColumnDef::text(QStringLiteral("no"), 10)});
    const QString text = typed.trimmed();
    // The columns are set before this test, so the layout of sill changes even when the text is
    // refused. Three characters are refused, four pass.
    if (text.size() <= 3) return false;
    for (int pos = 0; pos < picked.count(); ++pos) {
        const int r = picked.rowAt(pos);
        const int n = sill.appendRow();
        sill.setValue(n, 0, cell(picked, r, u"adisoyadi"));
        sill.setValue(n, 1, cell(picked, r, u"grup"));
        // kendisi and velisi start as ten blanks, their full width, and not as NULL.
        sill.setValue(n, 2, QString(10, u' '));
        sill.setValue(n, 3, QString(10, u' '));
        sill.setValue(n, 4, mergeText(text, cell(picked, r, u"adisoyadi"), cell(picked, r, u"no")));
        sill.setValue(n, 5, wholeOf(picked, r, u"ogr_id"));
        sill.setValue(n, 6, cell(picked, r, u"no"));
    }
    if (!sill.goFirst()) sill.setCurrent(-1);
    G.mesajkim = QStringLiteral("genel");
    G.baslik = QStringLiteral("GENEL SMS İŞLEMLERİ");
    return true;
}

// ---- homework ------------------------------------------------------------------------

int wrapField(int value, int top)
{
    // Jumps to the other end and takes no remainder: with top 59, both 60 and 75 give 0, and both
    // -1 and -20 give 59.
    if (value > top) return 0;
    if (value < 0) return top;
    return value;
}

QString checkHomeworkDate(const QDate& date, const QDate& today)
{
    // daysTo is negative for a date after today, so future dates pass. 100 days back passes, 101
    // does not.
    if (!date.isValid() || date.daysTo(today) > 100) return QStringLiteral("tarih hatalı!");
    return {};
}

// Tests topic, count and score in this order and stops at the first misfit. A topic of 150
// characters and the values 0 and 999 pass; a negative number gets the same message as one that is
// too big.
QString checkHomeworkEntry(const HomeworkEntry& e)
{
    if (e.topic.value().size() > kTopicWidth) return QStringLiteral("Konu en çok 150 karakter olabilir");
    if (e.count < 0 || e.count > kMaxCountScore) return QStringLiteral("Soru sayısı en çok 999 olabilir");
    if (e.score < 0 || e.score > kMaxCountScore) return QStringLiteral("Başarı puanı en çok 999 olabilir");
    return {};
}

// Joins the entry, which is the same for the whole group, with the cells of one student. ks_saat1
// and ks_saat2 change meaning with kind: solving from 9:05 puts 09:05 in the first, while homework
// puts the days there, right-aligned in three places (7 becomes two blanks and a 7), and a dot in
// the second.
QList<QPair<QString, QVariant>> homeworkColumns(const HomeworkEntry& e, int kind, const ResultSet& picked, int row)
{
    // A kind other than 1 is treated as homework: the hall stays empty, and its id and the
    // question count are written as 0.
    const bool solving = kind == 1;
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    const QString saat1 = solving ? two(e.hour1) + u':' + two(e.minute1) : QStringLiteral("%1").arg(e.days, 3);
    const QString saat2 = solving ? two(e.hour2) + u':' + two(e.minute2) : QStringLiteral(".");
    return {
        {QStringLiteral("ks_oad"), platform::rtrim(cell(picked, row, u"adisoyadi")).left(30)},
        {QStringLiteral("ks_ono"), cell(picked, row, u"no").trimmed().left(12)},
        {QStringLiteral("ks_osinif"), platform::rtrim(cell(picked, row, u"sinif")).left(15)},
        {QStringLiteral("ks_oid"), wholeOf(picked, row, u"ogr_id")},
        {QStringLiteral("ks_tel1"), cell(picked, row, u"akratel2").trimmed().left(15)},
        {QStringLiteral("ks_tar"), QDateTime(e.date, QTime(0, 0))},
        {QStringLiteral("ks_mekan"), solving ? e.hall.value().left(25) : QString()},
        {QStringLiteral("ks_ders"), e.lesson.value().left(25)},
        {QStringLiteral("ks_konu"), e.topic.value().left(kTopicWidth)},
        {QStringLiteral("kessilad"), kind},
        {QStringLiteral("ks_hoca"), e.teacher.value().left(30)},
        {QStringLiteral("ks_hid"), e.teacherId},
        {QStringLiteral("ks_mid"), solving ? e.hallId : qint64(0)},
        {QStringLiteral("ks_did"), e.lessonId},
        {QStringLiteral("ks_kid"), e.topicId},
        {QStringLiteral("ks_adet"), solving ? e.count : 0},
        {QStringLiteral("ks_puan"), e.score},
        {QStringLiteral("ks_saat1"), saat1},
        {QStringLiteral("ks_saat2"), saat2},
    };
}

// Hands each row to opf::sql_yaz through the globals alanlar and sql_yer, so both must be set
// before the call, and reads the outcome from hata, where "0" means written. With updateRecNo
// other than 0 each pass names that same record, so picked should then hold a single student.
HomeworkSaveResult saveHomework(const HomeworkEntry& e, int kind, ResultSet& picked, qint64 updateRecNo)
{
    auto& G = g();
    HomeworkSaveResult out;
    QList<int> done;
    for (int pos = 0; pos < picked.count(); ++pos) {
        const int r = picked.rowAt(pos);
        G.alanlar = homeworkColumns(e, kind, picked, r);
        G.sql_yer = updateRecNo;
        opf::sql_yaz(G.sql_konusoru, kHomework);
        if (G.hata == u"0") {
            ++out.written;
            done << r;
        } else {
            out.failed << platform::rtrim(cell(picked, r, u"adisoyadi"));
        }
    }
    // Removal waits for the end of the loop: taking rows out while pos runs over the list would
    // shift the later students and skip some.
    for (int r : done) picked.removeRow(r);
    return out;
}

QString homeworkSavedText(int count) { return QStringLiteral("%1").arg(count, 10) + QStringLiteral(" adet kayıt yapıldı"); }

// Falls back to the full lesson list in three cases: no teacher id, a teacher not found, or a
// teacher without a code above 0. A teacher with nbrans 4, nbrans3 7 and the other codes 0 gets
// two rows, with ids 4 and 7.
void fillLessons(const ResultSet& teachers, qint64 teacherId, ResultSet& lessons)
{
    lessons.setColumns({ColumnDef::text(QStringLiteral("dersad"), 25), ColumnDef::numeric(QStringLiteral("dersid"), 3)});
    if (teacherId > 0) {
        for (int r = 0; r < teachers.rowCount(); ++r) {
            if (teachers.isRemoved(r) || wholeOf(teachers, r, u"rec_no") != teacherId) continue;
            const QStringList names{"brans", "brans2", "brans3", "brans4"};
            const QStringList codes{"nbrans", "nbrans2", "nbrans3", "nbrans4"};
            // names and codes run in parallel: index i must stand for the same branch in both
            // lists.
            for (int i = 0; i < 4; ++i) {
                const qint64 code = wholeOf(teachers, r, codes[i]);
                if (code <= 0) continue;
                const int n = lessons.appendRow();
                lessons.setValue(n, 0, platform::rtrim(cell(teachers, r, names[i])));
                lessons.setValue(n, 1, code);
            }
            break;
        }
    }
    // Relies on setColumns having left the table without rows.
    if (lessons.rowCount() == 0) {
        const QStringList& all = g().adersler;
        for (int i = 0; i < all.size(); ++i) {
            const int n = lessons.appendRow();
            lessons.setValue(n, 0, all[i]);
            // The id is the 1-based position in adersler, so reordering that list changes the ids
            // given out here.
            lessons.setValue(n, 1, i + 1);
        }
    }
    if (!lessons.goFirst()) lessons.setCurrent(-1);
}

QDate scoredEntryDate(const QDate& stored, const QDate& today)
{
    // An invalid date, or one in 2020 or earlier, gives today; a date in 2021 is kept as stored.
    return stored.isValid() && stored.year() > 2020 ? stored : today;
}

}  // namespace students
