// The register's attendance, one-to-one, message and check pages, its prints, export and
// fee-account hand-off, on the embedded database; every layout of these prints to PDF.

#include "core/attendance_kinds.h"
#include "core/globals.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "students/batch.h"
#include "students/register.h"
#include "students/register_prints.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;
using namespace students;

namespace {

// Every case on both drivers.
class Prints : public testenv::DbBothTest {
protected:
    ResultSet& list() { return platform::cursor(kStudents); }
    // Reads the register again, so students added before the call are in the list. It must come
    // before goTo, which looks for the record in the loaded list.
    bool load()
    {
        g().ak_kosul_a_s = testrows::kRegistered;
        return loadRegister() == u"*";
    }
    bool goTo(qint64 rec) { return goToRecNo(list(), rec); }
    // The list fills dev1, dev2 and so on from its first element; hours beyond its end are left
    // out of the insert. The function returns void because the ASSERT macros need that, and a
    // failed one leaves only this helper, not the calling test.
    void lesson(qint64 ogr, const QDate& d, const QStringList& kinds)
    {
        testrows::Columns v{{"ogr_id", ogr}, {"derstar", QDateTime(d, QTime(9, 0))}, {"adisoyadi", "Ali Kaya"}};
        for (int h = 0; h < kinds.size(); ++h) v.append({QStringLiteral("dev%1").arg(h + 1), kinds[h]});
        ASSERT_TRUE(conn().insertRow("wwdevam", v)) << conn().lastError().toStdString();
    }
    // The phone is repeated in the message text, so a printed page can be searched for one
    // particular message.
    void message(const QString& name, const QString& phone, int kurum = 1, int season = 2023)
    {
        ASSERT_TRUE(conn().insertRow("wwmesaj34", {{"gonderilen", name}, {"m_telefon", phone}, {"darum_a", kurum},
                                                    {"sezon", season}, {"m_mesaj1", "Deneme " + phone}}))
            << conn().lastError().toStdString();
    }
};

// Opens a layout, checks its geometry, prints the named cursor to PDF and returns the text of the
// pages. The cursor must have been built before the call. If the layout does not open, the result
// is empty, so the caller's searches for text fail too.
QString render(const QString& workdir, const QString& name, const QString& cursorName,
               const QList<QPair<QString, QVariant>>& vars = {})
{
    QString error;
    auto layout = platform::report::Layout::open(workdir, name, &error);
    EXPECT_TRUE(layout) << name.toStdString() << ": " << error.toStdString();
    if (!layout) return {};
    EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
    EXPECT_NEAR(layout->paperSize().height(), platform::report::kA4Height, 1);
    // The printable width is the paper less two left margins, the right one being taken as equal.
    // The 0.01 in the comparison below absorbs rounding.
    const double right = layout->paperSize().width() - 2 * layout->leftMargin();
    for (const platform::report::Object& o : layout->objects()) {
        // The layout itself and its bands are skipped; the limit is for the objects placed on
        // them.
        if (o.type != platform::report::ObjectType::Layout && o.type != platform::report::ObjectType::Band) {
            EXPECT_LE(o.hpos + o.width, right + 0.01) << name.toStdString() << " " << o.expr.toStdString();
        }
    }
    // The layout is moved into the renderer, so the checks on it have to come before this line.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(cursorName);
    for (const auto& [n, v] : vars) r.setVariable(n, v);
    // The file name is the same for every call in a work directory, which is why the text is taken
    // out before returning.
    const QString pdf = QDir(workdir).filePath(QStringLiteral("cikti.pdf"));
    EXPECT_TRUE(r.renderToPdf(pdf, &error)) << name.toStdString() << ": " << error.toStdString();
    return testutil::pdfText(pdf, true);
}

// First the mapping of one cell to its kind, then the report built on it: start date, order,
// running number and the six totals in degisken[1] to degisken[6].
TEST_P(Prints, AttendanceCellsCountByKind)
{
    // Cells are trimmed, blank ones give 0, and a text that is none of the known kinds falls under
    // 6 together with "Diğer".
    const QList<QPair<QString, int>> cases{{"Devamsız", 1}, {"Geç", 2},       {"İzinli", 3}, {"Yarım Gün", 4},
                                           {"Etüt", 5},     {"Diğer", 6},     {"Dışarıda", 6}, {"", 0},
                                           {"  ", 0},       {" Geç ", 2},     {"D", 6}};
    for (const auto& [cell, count] : cases) EXPECT_EQ(core::attendanceCount(cell), count) << cell.toStdString();

    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya");
    QStringList day(20, QString());
    day[0] = "Devamsız";
    day[1] = "Diğer";
    day[2] = "Yarım Gün";
    // Index 11 is dev12, the last hour that counts.
    day[11] = "Geç";
    for (int h = 12; h < 20; ++h) day[h] = "Devamsız";  // hours 13..20 never count
    // The latest lesson is inserted first, so the date order checked below cannot come from the
    // order of insertion.
    lesson(ali, QDate(2023, 10, 3), day);
    lesson(ali, QDate(2023, 9, 1), {"Etüt", "İzinli"});
    lesson(ali, QDate(2023, 10, 1), {"Geç"});
    ASSERT_TRUE(buildLessonAttendanceReport(ali, QDate(2023, 9, 15)));
    const ResultSet& rs = platform::cursor(kLessonAttendance);
    ASSERT_EQ(rs.count(), 2);  // the lesson before the start date left out
    EXPECT_EQ(rs.dateTime(rs.rowAt(0), rs.columnIndex(u"derstar")).date(), QDate(2023, 10, 1));
    EXPECT_EQ(rs.number(rs.rowAt(1), rs.columnIndex(u"sira")).wholePart(), 2);
    // Index 0 is a filler, the kinds start at 1. 3 October gives one Devamsız, one Geç, one Yarım
    // Gün and one Diğer, 1 October a second Geç. The Etüt and İzinli of 1 September fall before
    // the start date and stay 0.
    const std::vector<int> expected{0, 1, 2, 0, 1, 0, 1};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g().degisken[i].toInt(), expected[size_t(i)]) << i;

    const QString text = render(workdir(), "devform\\devikitariha", kLessonAttendance);
    for (const char* part : {"DERS BAZINDA DEVAMSIZLIK RAPORU", "Ali Kaya", "01/10/2023", "Devamsız: 1", "Geç: 2",
                             "Yarım Gün: 1", "Etüt: 0", "Diğer: 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();

    // A start date after every lesson: no rows and six zero counts.
    ASSERT_TRUE(buildLessonAttendanceReport(ali, QDate(2024, 1, 1)));
    // An empty report still counts as built, and it has to overwrite the totals left by the
    // previous one.
    EXPECT_EQ(platform::cursor(kLessonAttendance).count(), 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g().degisken[i].toInt(), 0);

    // The editor's hand-over: every row, empty cells up to maxsaat as empty texts.
    testrows::addStudent(conn(), "Zeynep Ak");
    ASSERT_TRUE(load());
    ASSERT_TRUE(goTo(ali));
    // Must be set before the hand-over, which fills cells up to this hour: dev3 is within the
    // range and not NULL, dev4 is the first one past it and stays NULL.
    g().maxsaat = 3;
    ASSERT_TRUE(handOverLessonAttendance(list(), list().current()));
    const ResultSet& ed = platform::cursor(kLessonAttendance);
    // All three lessons are handed over, including the one the report dropped because of its start
    // date.
    EXPECT_EQ(ed.count(), 3);
    EXPECT_EQ(g().ak_oad.toString(), "Ali Kaya");
    EXPECT_FALSE(ed.isNull(ed.rowAt(2), ed.columnIndex(u"dev3")));
    EXPECT_TRUE(ed.isNull(ed.rowAt(2), ed.columnIndex(u"dev4")));
}

TEST_P(Prints, DailyAttendanceAndOneToOneLists)
{
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya");
    // The daily table refers to the student through rec_ogr, unlike ogr_id in the lesson and
    // one-to-one tables.
    ASSERT_TRUE(conn().insertRow(g().sql_devam7, {{"rec_ogr", ali}, {"derstar", QDateTime(QDate(2023, 11, 2), QTime())},
                                                   {"adisoyadi", "Ali Kaya"}, {"dv_2", "Geç"}, {"sezon", 2023}}));
    ASSERT_TRUE(buildDailyAttendanceReport(ali));
    EXPECT_EQ(platform::cursor(kDailyAttendance).count(), 1);
    QString text = render(workdir(), "devform\\devikitarihc", kDailyAttendance);
    EXPECT_TRUE(text.contains("02/11/2023")) << text.toStdString();
    EXPECT_TRUE(text.contains("Geç"));

    const QString t = g().sql_birebir.toString();
    // Adds one booking. Only the fields that decide whether and where it is listed are parameters;
    // the remaining ones are fixed so the printed page can be searched for them.
    auto book = [&](qint64 ogr, qint64 ogt, const QDate& d, int saat, int kurum = 1) {
        ASSERT_TRUE(conn().insertRow(t, {{"ogr_id", ogr}, {"ogt_id", ogt}, {"derstar", QDateTime(d, QTime())},
                                         {"saat1", saat}, {"saat2", "10:40"}, {"ogretmen", "Deniz Hoca"},
                                         {"ogrenci", "Ali Kaya"}, {"ders", "Matematik"}, {"darum_a", kurum},
                                         {"sezon", 2023}, {"derstur", 1}}))
            << conn().lastError().toStdString();
    };
    // The 10 o'clock booking goes in before the 9 o'clock one of the same day, so the list has to
    // sort by hour as well.
    book(ali, 3, QDate(2023, 11, 5), 10);
    book(ali, 3, QDate(2023, 11, 5), 9);
    book(ali, 0, QDate(2023, 11, 6), 9);     // no teacher
    book(ali, 3, QDate(2023, 11, 7), 9, 2);  // another institution
    ASSERT_TRUE(buildOneToOneList(ali));
    const ResultSet& rs = platform::cursor(kOneToOne);
    // Two of the four bookings remain: the one with teacher 0 and the one of institution 2 are
    // left out.
    ASSERT_EQ(rs.count(), 2);
    EXPECT_EQ(rs.number(rs.rowAt(0), rs.columnIndex(u"saat1")).wholePart(), 9);
    EXPECT_EQ(g().degisken1.toString(), "ogrenci");
    // Set before printing, because the heading expected below begins with this text.
    g().baslik = QStringLiteral("BİREBİR");
    text = render(workdir(), "birebir\\bbRAPOR2b", kOneToOne);
    // "9-10:40" is saat1 and saat2 joined by a hyphen.
    for (const char* part : {"BİREBİR ETÜT LİSTESİ", "05/11/2023", "9-10:40", "Deniz Hoca", "Matematik"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(buildOneToOneList(0));

    // The two figures: at most four digits each, written by the row writer.
    EXPECT_FALSE(checkOneToOneFigures("12345", "1").isEmpty());
    EXPECT_FALSE(checkOneToOneFigures("1", "x").isEmpty());
    EXPECT_TRUE(checkOneToOneFigures("9999", "").isEmpty());
    ASSERT_TRUE(load());
    ASSERT_EQ(saveOneToOneFigures(ali, "12", "3"), "0");
    EXPECT_EQ(conn().scalar("SELECT bbucret1 FROM wwogrenciler WHERE rec_no = :r", {{"r", ali}})->toInt(), 12);
    EXPECT_NE(saveOneToOneFigures(ali, "12345", "3"), "0");
    // The refused save has written nothing: the 12 from the save before it is still there.
    EXPECT_EQ(conn().scalar("SELECT bbucret1 FROM wwogrenciler WHERE rec_no = :r", {{"r", ali}})->toInt(), 12);
}

// Messages are chosen by name and institution, then by the phones of the ticked persons. The
// season plays no part: the mother's message is of 2022 and is still expected.
TEST_P(Prints, MessagesFollowTheTickedPersonsCurrentPhones)
{
    // The student's number is stored with a leading zero and spaces, yet has to match the message
    // sent to 5321112233. The guardian's is empty, which must not match anything.
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"ogrtel2", "0532 111 22 33"}, {"annetel2", "5332223344"},
                                                                 {"babatel2", "5343334455"}, {"akratel2", ""}});
    (void)ali;
    message("Ali Kaya", "5321112233");
    message("Ali Kaya", "5332223344", 1, 2022);
    message("Ali Kaya", "5343334455");
    message("Ali Kaya", "5000000001");     // a number he no longer has
    message("Ali Kaya", "5321112233", 2);  // another institution
    message("Veli Kaya", "5321112233");
    ASSERT_TRUE(load());
    // Sorted as text, so the comparison does not depend on the order of the list.
    auto phones = [] {
        QStringList out;
        const ResultSet& rs = platform::cursor(kSentMessages);
        for (int i = 0; i < rs.count(); ++i) out << rs.text(rs.rowAt(i), rs.columnIndex(u"m_telefon"));
        out.sort();
        return out;
    };
    struct Case {
        MessageTicks ticks;
        QStringList expected;
    };
    // The second tick is the mother's and the fourth the guardian's. With all four set the phones
    // no longer limit the list, so the number he no longer has, 5000000001, comes too; with one
    // cleared it drops out.
    const QList<Case> cases{
        {{true, true, true, true}, {"5000000001", "5321112233", "5332223344", "5343334455"}},
        {{true, false, true, true}, {"5321112233", "5343334455"}},
        {{false, false, false, true}, {}},  // the guardian has no mobile number
        {{false, true, false, false}, {"5332223344"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(buildStudentMessages(list(), list().current(), c.ticks));
        EXPECT_EQ(phones(), c.expected);
    }
    EXPECT_EQ(g().degisken1.toString(), "Ali Kaya");
    EXPECT_EQ(g().degisken2.toString(), "ogrencivar");
    // Ticks left at their defaults give the same four messages as all four set, as the printed
    // count confirms.
    ASSERT_TRUE(buildStudentMessages(list(), list().current(), {}));
    const QString text = render(workdir(), "webyazici1\\SMSogrenci", kSentMessages, {{"degisken3", "123"}});
    for (const char* part : {"ÖĞRENCİYE GÖNDERİLEN MESAJLAR", "Ali Kaya", "123", "Deneme 5343334455", "Mesaj sayısı: 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// The check by name looks across seasons, institutions and groups, so deleted students and those
// of other institutions are listed as well.
TEST_P(Prints, SameNameCheckShowsFiveLinesAndTheCodeGuardsTheRecordButton)
{
    QList<qint64> recs;
    // Six students of one name, the oldest first: recs[1] is season 2019 with group 8, recs[2] is
    // season 2020 in institution 3.
    for (int season = 2018; season <= 2023; ++season)
        recs << testrows::addStudent(conn(), "Ali Kaya", {}, season == 2020 ? 3 : 1, season == 2019 ? 8 : 0, season);
    testrows::addStudent(conn(), "Ayşe Kaya");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(conn().insertRow("wwmuhasebe", {{"rec_ogr", recs[1]}, {"sezon", 2019}}));
    QList<CheckLine> lines;
    ASSERT_TRUE(readSameName("Ali Kaya", lines));
    // Six records match but the list stops at kCheckLines. The lines below follow the seasons
    // upwards, so their indexes agree with recs.
    ASSERT_EQ(lines.size(), kCheckLines);
    EXPECT_EQ(lines[1].recNo, recs[1]);
    EXPECT_EQ(lines[1].group, 8);
    EXPECT_EQ(lines[1].season, 2019);
    EXPECT_EQ(lines[1].feeRows, 3);
    EXPECT_EQ(lines[2].institution, 3);
    EXPECT_EQ(lines[0].feeRows, 0);
    ResultSet fee;
    ASSERT_TRUE(readFeeRows(recs[1], fee));
    EXPECT_EQ(fee.count(), 3);

    struct Case {
        QString typed, configured;
        qint64 rec;
        bool opens;
    };
    // The codes are compared as numbers, so "0042" matches "42". Equal texts are not enough: both
    // empty, both zero or both not a number open nothing, and neither does record 0 with the right
    // code.
    const QList<Case> cases{{"", "4321", 5, false}, {"1234", "4321", 5, false}, {"4321", "4321", 5, true},
                            {"", "", 5, false},     {"4321", "4321", 0, false}, {"0042", "42", 5, true},
                            // not a positive number: no code, as everywhere
                            {"0", "0", 5, false}, {"-5", "-5", 5, false}, {"abc", "abc", 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(mayOpenCheckedRecord(c.typed, c.configured, c.rec), c.opens) << c.typed.toStdString() << "/" << c.configured.toStdString();
}

// The relation decides who pays: ak_vid is 1 for the father, 2 for the mother and 3 for the
// guardian. An empty or NULL relation means the father, and ANNEANNE is another person, not the
// mother.
TEST_P(Prints, PayerFollowsTheGuardiansRelation)
{
    struct Case {
        QVariant relation;
        QString guardian;
        int vid;
        QString vad, vtel;
    };
    const QList<Case> cases{
        {"ANNE", "Hale", 2, "Ayşe", "5330000002"},      {" baba ", "Hale", 1, "Mehmet", "5330000001"},
        {"", "Hale", 1, "Mehmet", "5330000001"},        {QVariant(), "Hale", 1, "Mehmet", "5330000001"},
        {"ANNEANNE", "Hale", 3, "Hale", "5330000003"},  {"DAYI", "", 3, "Mehmet", "5330000001"},
    };
    int n = 0;
    for (const Case& c : cases) {
        testrows::Columns cols{{"no", QString::number(++n)}, {"anneadi", "Ayşe"}, {"annetel2", "5330000002"},
                               {"babaadi", "Mehmet"}, {"babatel2", "5330000001"}, {"akraadi", c.guardian},
                               {"akratel2", "5330000003"}, {"bursoran", 25}, {"yurtblok", "A"}, {"yurtkat", "2"},
                               {"yurtoda", "12"}, {"ogradr1", "Çınar Sok. "}, {"ogradr2", "Merkez"}, {"ogradr3", "Ankara"},
                               {"hihs", "ali"}, {"sbh_aks", "1234"}};
        // An invalid relation leaves the column out of the insert, so that case tests NULL apart
        // from the empty text.
        if (c.relation.isValid()) cols.append({"akrayakin", c.relation});
        const qint64 rec = testrows::addStudent(conn(), QStringLiteral("Öğrenci %1").arg(n), cols);
        // Each case adds its own student, so the list must be read again before the record can be
        // made current and handed over.
        ASSERT_TRUE(load());
        ASSERT_TRUE(goTo(rec));
        ASSERT_TRUE(handOverToAccounts(list(), list().current()));
        EXPECT_EQ(g().ak_vid, c.vid) << c.relation.toString().toStdString();
        EXPECT_EQ(g().ak_vad.toString(), c.vad) << c.relation.toString().toStdString();
        EXPECT_EQ(g().ak_vtel.toString(), c.vtel);
    }
    // These values were left by the last case, but the columns behind them are the same in every
    // case.
    EXPECT_EQ(g().ak_burs.toInt(), 25);
    // Block, floor and room are joined with two spaces.
    EXPECT_EQ(g().ak_yurt.toString(), "A  2  12");
    // The first address line is stored with a trailing space; the parts are trimmed and joined
    // with one, so no double space appears.
    EXPECT_EQ(g().ak_vadr.toString(), "Çınar Sok. Merkez Ankara");
    const ResultSet& meb = platform::cursor(kFeeAccount);
    ASSERT_EQ(meb.count(), 1);
    EXPECT_TRUE(meb.hasColumn(u"uc9b"));
    EXPECT_EQ(meb.number(meb.current(), meb.columnIndex(u"uc1a")).wholePart(), 0);
    // hihs and sbh_aks were filled above, so their absence shows that the hand-over drops these
    // columns.
    EXPECT_FALSE(meb.hasColumn(u"hihs"));
    EXPECT_FALSE(meb.hasColumn(u"sbh_aks"));
}

// The labels of a BIFF2 worksheet's first row.
QStringList firstRowTexts(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    QStringDecoder cp1254("windows-1254");
    QStringList out;
    qsizetype at = 0;
    // The worksheet is a run of records: two bytes of id, two of length, both little-endian, then
    // the data. Fewer than four bytes left cannot hold another header.
    while (at + 4 <= b.size()) {
        const quint16 id = qFromLittleEndian<quint16>(b.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(b.constData() + at + 2);
        const QByteArray d = b.mid(at + 4, len);
        // Record 0x0004 is a text cell: its row number is in the first two bytes, the length of
        // the text in byte 7 and the text itself from byte 8. Row 0 is the heading row.
        if (id == 0x0004 && qFromLittleEndian<quint16>(d.constData()) == 0) out << QString(cp1254.decode(d.mid(8, quint8(d[7]))));
        // Advancing by the header as well moves the loop on even when a record has no data.
        at += 4 + len;
    }
    return out;
}

// One class filter stays in force throughout: list prints and export must keep to it, while a
// document prints the current student.
TEST_P(Prints, ListPrintsDocumentsAndExportTakeTheFilteredRowsWithoutTheLogin)
{
    // hihs and sbh_aks are filled here, so the checks for their absence below have something to
    // find.
    testrows::addStudent(conn(), "Zeki Or", {{"sinif", "10-A"}, {"no", "12"}, {"hihs", "zeki"}, {"sbh_aks", "1111"}, {"gelokul2", "Atatürk Lisesi"}, {"seviye", 10}});
    const qint64 ali = testrows::addStudent(conn(), "Ali Kaya", {{"sinif", "10-A"}, {"no", "7"}, {"ogkimno", "12345678901"}, {"seviye", 10}});
    testrows::addStudent(conn(), "Cem Su", {{"sinif", "9-B"}, {"no", "3"}, {"seviye", 9}});
    ASSERT_TRUE(load());
    setClassFilter(list(), "10-A");

    buildListPrint(list(), ListPrint::Isim);
    const ResultSet& sill = platform::cursor(kPrintRows);
    ASSERT_EQ(sill.count(), 2);
    // Ali was added after Zeki, so the print rows follow the name order.
    EXPECT_EQ(sill.text(sill.rowAt(0), sill.columnIndex(u"adisoyadi")), "Ali Kaya");
    EXPECT_EQ(sill.columnCount(), 10);
    buildListPrint(list(), ListPrint::AdresTel);
    EXPECT_FALSE(platform::cursor(kPrintRows).hasColumn(u"sbh_aks"));
    EXPECT_FALSE(platform::cursor(kPrintRows).hasColumn(u"hihs"));

    // Every list layout prints the filtered students.
    for (ListPrint p : kListPrints) {
        // The list prints share the cursor kPrintRows, so each one has to be built right before
        // its layout is rendered.
        buildListPrint(list(), p);
        const QString text = render(workdir(), listPrintInfo(p).layout, kPrintRows);
        EXPECT_TRUE(text.contains("Ali Kaya")) << listPrintInfo(p).layout.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("Zeki Or"));
        EXPECT_FALSE(text.contains("Cem Su"));
        EXPECT_TRUE(text.contains("Öğrenci sayısı: 2")) << listPrintInfo(p).layout.toStdString();
    }
    // Documents print the current student whatever the filter.
    ASSERT_TRUE(goTo(ali));
    // The record made current just above supplies the data; kesinyer carries the register title,
    // which each document must print.
    for (const DocumentInfo& d : documentPrints()) {
        ASSERT_TRUE(buildDocument(list(), list().current()));
        const QString text = render(workdir(), d.layout, kPrintRows, {{"kesinyer", registerTitle(2023, "KAYITLI ÖĞRENCİLER")}});
        // The registration form is recognised by its heading, the other documents by the student's
        // name.
        EXPECT_TRUE(text.contains(d.layout.endsWith("kayit_form") ? QStringLiteral("ÖĞRENCİ KAYIT FORMU") : QStringLiteral("Ali Kaya")))
            << d.layout.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("KAYITLI ÖĞRENCİLER")) << d.layout.toStdString();
    }
    // Prints the row left by the last buildDocument once more, to find the student's ogkimno on
    // this page.
    EXPECT_TRUE(render(workdir(), "webyazici1\\belge_ogrenim", kPrintRows, {{"kesinyer", "x"}}).contains("12345678901"));

    // The file name has letters outside ASCII on purpose of the check that writing and reading
    // back such a path works.
    const QString path = QDir(workdir()).filePath("Öğrenciler.xls");
    QString error;
    ASSERT_TRUE(platform::sheet::writeExcel2(exportRows(list()), path, &error)) << error.toStdString();
    const QStringList heads = firstRowTexts(path);
    // The heading row consists of the column names, so a column left out of the export is missing
    // here.
    EXPECT_TRUE(heads.contains("adisoyadi"));
    EXPECT_TRUE(heads.contains("ogkimno"));
    EXPECT_FALSE(heads.contains("hihs"));
    EXPECT_FALSE(heads.contains("sbh_aks"));
    // Cem Su of 9-B is outside the filter set at the start, which leaves two rows.
    EXPECT_EQ(exportRows(list()).count(), 2);
}

// Supplies the driver parameter to the TEST_P cases above; without an instantiation none of them
// would run.
KURUM_BOTH_DRIVERS(Prints);

}  // namespace
