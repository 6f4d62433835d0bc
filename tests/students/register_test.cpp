// The register's list logic over a small local fixture: type-ahead, next-match search, the
// class filter and its membership classes, the class counts and the title.

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "students/register.h"

#include <gtest/gtest.h>

using platform::ResultSet;
using namespace students;

namespace {

// Runs the register's list functions against six rows held in memory, without opening a database
// connection. Each test that needs a list calls fixture() for a fresh ResultSet, sorted by name
// with the cursor on the first row. It then places the cursor, calls one function and reads the
// current row back, because the cursor is how searches, typing and filters report where they
// ended. registerFilter() takes no list, so the filter's heading and value are state outside the
// ResultSet, shared by the tests.
struct Student {
    const char* no;
    const char* adisoyadi;
    const char* ogrsoy;
    const char* sinif;
    QStringList extra;  // "column=value"
};

// Six students; in the Turkish name order: AHMET, AYŞE, ÇAĞLA, IŞIL, İSMAİL, ZEYNEP.
ResultSet fixture()
{
    QList<platform::ColumnDef> cols;
    const auto* t = platform::schema::find(u"wwogrenciler");
    if (t)
        for (const auto& c : t->columns) cols << platform::schema::localColumn(c);
    ResultSet rs(cols);
    // The rows are in neither name nor number order, so sorted output shows that an order was
    // applied. Numbers are padded to ten characters, which makes text order agree with numeric
    // order. Class 10-A appears once as a main class and otherwise only in the extra sinif
    // columns, with blanks or a mark in some of them.
    const QList<Student> rows{
        {"        12", "ZEYNEP AK", "AK", "10-A", {"akratel1=02165550101", "ogrtel1=111", "ogrtel2=222"}},
        {"         3", "AHMET YILMAZ", "YILMAZ", "11-B", {"sinif3=10-A", "anneadi=FATMA YILMAZ", "ogkimno=12345678901"}},
        {"         1", "ÇAĞLA ÖZTÜRK", "ÖZTÜRK", "12-C", {"sinif5= 10-A ", "babaadi=KEMAL ÖZTÜRK"}},
        {"       120", "İSMAİL ŞAHİN", "ŞAHİN", "12-C", {"sinif2=* 10-A", "akraadi=HÜLYA ŞAHİN"}},
        {"         7", "IŞIL KAYA", "KAYA", "11-B", {"ogradr1=Bağdat Cad. 5", "ogradr2=Kadıköy", "ogradr3=İstanbul"}},
        {"        45", "AYŞE DEMİR", "DEMİR", "", {"sinif1=10-A", "ogkimno=99912345"}},
    };
    // Incremented before use, so the records are 101 to 106 and none is 0, the value currentRecNo
    // gives when there is no current row.
    int rec = 100;
    for (const Student& s : rows) {
        const int r = rs.appendRow();
        rs.setValue(r, rs.columnIndex(u"rec_no"), ++rec);
        rs.setValue(r, rs.columnIndex(u"no"), QString::fromUtf8(s.no));
        rs.setValue(r, rs.columnIndex(u"adisoyadi"), QString::fromUtf8(s.adisoyadi));
        rs.setValue(r, rs.columnIndex(u"ogrsoy"), QString::fromUtf8(s.ogrsoy));
        rs.setValue(r, rs.columnIndex(u"sinif"), QString::fromUtf8(s.sinif));
        for (const QString& e : s.extra) {
            // Splits at the first equals sign and keeps blanks: "sinif5= 10-A " stores " 10-A " in
            // sinif5, which the class filter test relies on.
            const qsizetype eq = e.indexOf(u'=');
            rs.setValue(r, rs.columnIndex(e.left(eq)), e.mid(eq + 1));
        }
    }
    // The orders are defined before one is chosen, and goFirst comes last: the first row by name
    // is AHMET YILMAZ, while the first one appended was ZEYNEP AK.
    defineRegisterOrders(rs);
    setNumberOrder(rs, false);
    rs.goFirst();
    return rs;
}

QString currentName(const ResultSet& rs)
{
    // No current row gives an empty string, so comparing with a name fails instead of reading a
    // row that is not there.
    return rs.hasCurrent() ? rs.text(rs.current(), rs.columnIndex(u"adisoyadi")) : QString();
}

bool goName(ResultSet& rs, const QString& name)
{
    // i is a position in the active order and filter, and rowAt turns it into a row. A student
    // hidden by the filter is therefore not found, and the cursor stays put.
    for (int i = 0; i < rs.count(); ++i)
        if (rs.text(rs.rowAt(i), rs.columnIndex(u"adisoyadi")) == name) return rs.goPosition(i);
    return false;
}

TEST(RegisterList, NameOrderIsTurkish)
{
    ResultSet rs = fixture();
    QStringList names;
    for (int i = 0; i < rs.count(); ++i) names << rs.text(rs.rowAt(i), rs.columnIndex(u"adisoyadi"));
    EXPECT_EQ(names, (QStringList{"AHMET YILMAZ", "AYŞE DEMİR", "ÇAĞLA ÖZTÜRK", "IŞIL KAYA", "İSMAİL ŞAHİN", "ZEYNEP AK"}));
    setNumberOrder(rs, true);
    EXPECT_EQ(rs.text(rs.rowAt(0), rs.columnIndex(u"no")).trimmed(), "1");
    // Unpadded text would sort as 1, 12, 120, 3, 45, 7 and end with 7; 120 comes last only when
    // the order is numeric.
    EXPECT_EQ(rs.text(rs.rowAt(rs.count() - 1), rs.columnIndex(u"no")).trimmed(), "120");
}

TEST(RegisterList, KeysOfTheTypeAhead)
{
    // Letters are recognised by their text, so "ş" and "İ" count as Char even with key code 0.
    // Digits, "@", "-" and keys without text are Other.
    struct Case {
        int key;
        const char* text;
        TypeKey want;
    } cases[] = {
        {Qt::Key_Escape, "\x1b", TypeKey::Escape}, {Qt::Key_Backspace, "\b", TypeKey::Backspace},
        {Qt::Key_A, "a", TypeKey::Char},           {0, "ş", TypeKey::Char},
        {0, "İ", TypeKey::Char},                   {Qt::Key_Space, " ", TypeKey::Char},
        {Qt::Key_BracketLeft, "[", TypeKey::Char}, {Qt::Key_5, "5", TypeKey::Other},
        {Qt::Key_At, "@", TypeKey::Other},         {Qt::Key_Minus, "-", TypeKey::Other},
        {Qt::Key_Down, "", TypeKey::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyKey(c.key, QString::fromUtf8(c.text)), c.want) << c.text;
}

// Each sequence is typed from a fresh start; "<" is Backspace, digits are sent as keys that
// take no part.
TEST(RegisterList, TypeAheadSequences)
{
    // Traced for "AYXZ": A goes to AHMET, AY to AYŞE, X matches nothing and empties the text, then
    // Z starts afresh and finds ZEYNEP. Matching ignores case, but ara keeps the letters as typed:
    // "ay" stays "ay".
    struct Case {
        const char* keys;
        bool byNumber;
        const char* current;
        const char* ara;
    } cases[] = {
        {"A", false, "AHMET YILMAZ", "A"},
        {"AY", false, "AYŞE DEMİR", "AY"},
        {"ay", false, "AYŞE DEMİR", "ay"},
        {"AYX", false, "AHMET YILMAZ", ""},  // no match: text emptied, first row
        {"AYX" "Z", false, "ZEYNEP AK", "Z"},
        {"Ç", false, "ÇAĞLA ÖZTÜRK", "Ç"},
        {"I", false, "IŞIL KAYA", "I"},
        {"İS", false, "İSMAİL ŞAHİN", "İS"},
        {"AY<", false, "AHMET YILMAZ", "A"},
        {"<", false, "AHMET YILMAZ", ""},
        {"AHMET Y", false, "AHMET YILMAZ", "AHMET Y"},
        {"Z1", false, "ZEYNEP AK", "Z"},   // digits change nothing
        {"1", true, "ÇAĞLA ÖZTÜRK", ""},   // nor in number order (first row stays)
        {"A", true, "ÇAĞLA ÖZTÜRK", ""},   // numbers never begin with a letter
    };
    for (const Case& c : cases) {
        ResultSet rs = fixture();
        setNumberOrder(rs, c.byNumber);
        // Needed after the order change: by number the first row is ÇAĞLA, number 1, which the
        // last two cases expect to stay current.
        rs.goFirst();
        QString ara;
        for (QChar ch : QString::fromUtf8(c.keys)) {
            const TypeKey k = ch == u'<' ? TypeKey::Backspace : classifyKey(0, QString(ch));
            // Keys classed as Other are held back here, so "Z1" leaves both the text "Z" and the
            // row as they were.
            if (k != TypeKey::Other) typeAheadStep(rs, ara, k, ch);
        }
        EXPECT_EQ(currentName(rs), QString::fromUtf8(c.current)) << c.keys;
        EXPECT_EQ(ara, QString::fromUtf8(c.ara)) << c.keys;
    }
}

TEST(RegisterList, SearchEachFieldWrapAndMiss)
{
    // The search starts at the row after "from" and matches anywhere in the value: "5678" lies
    // inside 12345678901. Text is trimmed before its length is judged, so " ay " counts as two
    // characters and is too short, while "DEM" and "120" pass with three. Case is folded the
    // Turkish way, with "yılmaz" matching YILMAZ and "istanbul" matching İstanbul.
    struct Case {
        SearchField field;
        const char* text;
        const char* from;
        SearchResult result;
        const char* current;
    } cases[] = {
        {SearchField::AdiSoyadi, "yılmaz", "ZEYNEP AK", SearchResult::Found, "AHMET YILMAZ"},
        {SearchField::AdiSoyadi, "  ŞAH ", "AHMET YILMAZ", SearchResult::Found, "İSMAİL ŞAHİN"},
        {SearchField::Soyadi, "DEM", "AHMET YILMAZ", SearchResult::Found, "AYŞE DEMİR"},
        {SearchField::No, "120", "AHMET YILMAZ", SearchResult::Found, "İSMAİL ŞAHİN"},
        {SearchField::TcKimlik, "5678", "AYŞE DEMİR", SearchResult::Found, "AHMET YILMAZ"},
        {SearchField::VeliAdi, "hülya", "AHMET YILMAZ", SearchResult::Found, "İSMAİL ŞAHİN"},
        {SearchField::AnneAdi, "FATMA", "ZEYNEP AK", SearchResult::Found, "AHMET YILMAZ"},
        {SearchField::BabaAdi, "kemal", "AHMET YILMAZ", SearchResult::Found, "ÇAĞLA ÖZTÜRK"},
        {SearchField::Telefon, "5550101", "AHMET YILMAZ", SearchResult::Found, "ZEYNEP AK"},
        {SearchField::Telefon, "1112", "AHMET YILMAZ", SearchResult::NotFound, "AHMET YILMAZ"},  // never spans two columns
        {SearchField::Adres, "kadıköy", "AHMET YILMAZ", SearchResult::Found, "IŞIL KAYA"},
        {SearchField::Adres, "istanbul", "AHMET YILMAZ", SearchResult::Found, "IŞIL KAYA"},
        // The last row goes on with the first; the current row is tried last.
        {SearchField::AdiSoyadi, "AHMET", "ZEYNEP AK", SearchResult::Found, "AHMET YILMAZ"},
        {SearchField::AdiSoyadi, "ZEYNEP", "ZEYNEP AK", SearchResult::Found, "ZEYNEP AK"},
        {SearchField::AdiSoyadi, "QQQ", "ÇAĞLA ÖZTÜRK", SearchResult::NotFound, "ÇAĞLA ÖZTÜRK"},
        {SearchField::AdiSoyadi, "ay", "ÇAĞLA ÖZTÜRK", SearchResult::TooShort, "ÇAĞLA ÖZTÜRK"},
        {SearchField::AdiSoyadi, " ay ", "ÇAĞLA ÖZTÜRK", SearchResult::TooShort, "ÇAĞLA ÖZTÜRK"},
    };
    for (const Case& c : cases) {
        ResultSet rs = fixture();
        ASSERT_TRUE(goName(rs, QString::fromUtf8(c.from)));
        EXPECT_EQ(searchNext(rs, c.field, QString::fromUtf8(c.text)), c.result) << c.text;
        // Checked for failures too: NotFound and TooShort must leave the cursor on the starting
        // row.
        EXPECT_EQ(currentName(rs), QString::fromUtf8(c.current)) << c.text;
    }
}

TEST(RegisterList, SearchFollowsTheOrderAndTheFilter)
{
    ResultSet rs = fixture();
    ASSERT_TRUE(goName(rs, "ZEYNEP AK"));  // last by name: the search wraps to AHMET
    // "123" occurs in the numbers of both AHMET and AYŞE, so the order alone decides which is
    // reached first from ZEYNEP.
    EXPECT_EQ(searchNext(rs, SearchField::TcKimlik, "123"), SearchResult::Found);
    EXPECT_EQ(currentName(rs), "AHMET YILMAZ");

    setNumberOrder(rs, true);  // 1 ÇAĞLA, 3 AHMET, 7 IŞIL, 12 ZEYNEP, 45 AYŞE, 120 İSMAİL
    ASSERT_TRUE(goName(rs, "ZEYNEP AK"));
    EXPECT_EQ(searchNext(rs, SearchField::TcKimlik, "123"), SearchResult::Found);
    EXPECT_EQ(currentName(rs), "AYŞE DEMİR");

    setClassFilter(rs, "10-A");
    ASSERT_TRUE(goName(rs, "AHMET YILMAZ"));
    // IŞIL KAYA exists but is in 11-B, outside the filter, so the search must not reach her.
    EXPECT_EQ(searchNext(rs, SearchField::AdiSoyadi, "KAYA"), SearchResult::NotFound);
    EXPECT_EQ(currentName(rs), "AHMET YILMAZ");
}

TEST(RegisterList, ClassFilterTakesTheMembershipClasses)
{
    ResultSet rs = fixture();
    // IŞIL is not in 10-A in any column, which forces the filter to move the cursor to the first
    // row that passes.
    ASSERT_TRUE(goName(rs, "IŞIL KAYA"));
    setClassFilter(rs, " 10-A");
    QStringList names;
    for (int i = 0; i < rs.count(); ++i) names << rs.text(rs.rowAt(i), rs.columnIndex(u"adisoyadi"));
    // main class, sinif3, sinif5 (blanks around), sinif1; an exemption mark matches nothing.
    EXPECT_EQ(names, (QStringList{"AHMET YILMAZ", "AYŞE DEMİR", "ÇAĞLA ÖZTÜRK", "ZEYNEP AK"}));
    EXPECT_EQ(currentName(rs), "AHMET YILMAZ");  // the current row did not pass
    EXPECT_EQ(registerFilter().heading, "Sınıf Adı :");
    EXPECT_EQ(registerFilter().value, "10-A");

    setClassFilter(rs, "11-B");  // replaces, does not combine
    // AHMET and IŞIL have 11-B as main class. Were the filters combined, only AHMET would remain,
    // since he also belongs to 10-A through sinif3.
    EXPECT_EQ(rs.count(), 2);
    setClassFilter(rs, "YOK");
    // With no row left, the record number is 0, typing reports false and searching reports
    // NotFound.
    EXPECT_EQ(rs.count(), 0);
    EXPECT_EQ(currentRecNo(rs), 0);
    QString ara;
    EXPECT_FALSE(typeAheadStep(rs, ara, TypeKey::Char, u'A'));
    EXPECT_EQ(searchNext(rs, SearchField::AdiSoyadi, "AHMET"), SearchResult::NotFound);

    clearRegisterFilter(rs);
    EXPECT_EQ(rs.count(), 6);
    EXPECT_TRUE(registerFilter().heading.isEmpty());
    EXPECT_EQ(currentName(rs), "AHMET YILMAZ");
}

TEST(RegisterList, ClassCountsComeFromTheMainClass)
{
    ResultSet rs = fixture();
    ResultSet counts;
    buildClassCounts(rs, counts);
    QStringList got;
    for (int i = 0; i < counts.count(); ++i)
        got << counts.text(counts.rowAt(i), 0) + u'=' + counts.text(counts.rowAt(i), 1);
    // 10-A counts only ZEYNEP: memberships give no entry; no entry for an empty class.
    EXPECT_EQ(got, (QStringList{"10-A=1", "11-B=2", "12-C=2"}));
}

TEST(RegisterList, TitleAndSettingNumbers)
{
    // The year passed in is the one the season ends in: 2023 gives "2022 - 2023".
    EXPECT_EQ(registerTitle(2023, "KAYITLI ÖĞRENCİLER"), "      2022 - 2023     KAYITLI ÖĞRENCİLER");
    EXPECT_EQ(registerTitle(2025, "ADAY ÖĞRENCİLER"), "      2024 - 2025     ADAY ÖĞRENCİLER");
    // Null, empty and unreadable values all become -1, the same as a stored -1, so testing for 0
    // or more is enough to see that a usable number is set.
    EXPECT_EQ(numberSetting(QVariant()), -1);
    EXPECT_EQ(numberSetting(QString()), -1);
    EXPECT_EQ(numberSetting("        -1"), -1);
    EXPECT_EQ(numberSetting("         0"), 0);
    EXPECT_EQ(numberSetting("        25"), 25);
    EXPECT_EQ(numberSetting("abc"), -1);
    // Pads to ten characters, the form in which the student numbers of the fixture are held.
    EXPECT_EQ(rightAligned10("42"), "        42");
}

}  // namespace
