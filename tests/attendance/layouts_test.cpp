// The attendance prints: each shipped layout rendered to PDF over the rows its screen hands
// it, the text read back.

#include "attendance/attendance.h"
#include "attendance_fixture.h"
#include "core/globals.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/pdf_text.h"

#include <gtest/gtest.h>

using attendance::put;
using core::g;
using platform::ResultSet;
using testatt::kDay;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both tests share one way of printing, so each only has to seed its rows, build the result set
// and name the words it expects on paper.
class AttendancePrints : public testatt::AttendanceTest {
protected:
    // Returns the text read back from the PDF. Each call writes out.pdf in the work directory
    // again, so the text is taken before the next layout is printed.
    QString render(const QString& layout, const ResultSet& rows, const QString& name)
    {
        auto l = platform::report::Layout::open(QStringLiteral(KURUM_SOURCE_DIR "/layouts"), layout);
        EXPECT_TRUE(l) << layout.toStdString();
        // A fatal assertion can't be used in a function that returns a value, so this return keeps
        // the empty layout from being dereferenced below. The empty text then fails the caller's
        // searches as well.
        if (!l) return {};
        platform::report::Renderer r(std::move(*l));
        r.setDataSource(rows, name);
        // The variables are fetched anew on every call, so a test sets its globals before it
        // renders.
        for (const auto& [n, v] : attendance::layoutVariables()) r.setVariable(n, v);
        const QString pdf = workdir() + u"/out.pdf"_s;
        QString error;
        EXPECT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
        return testutil::pdfText(pdf);
    }
};

TEST_F(AttendancePrints, TheDailyListRangeCountsAndOneStudentsRowsPrintTheirRows)
{
    g().ak_kurum = u"ABCDE OKULLARI"_s;
    const qint64 a = student(u"1021"_s, u"Ayşe Yılmaz"_s, u"9-A"_s, u"0(532) 555 1000"_s);
    // Kind "4" is the one expected in print as "Yarım Gün", and kDay as 11/10/2023.
    daily(a, u"Ayşe Yılmaz"_s, u"9-A"_s, u"4"_s, kDay, u"Ok 5512"_s);
    // Both reads come before the cursors are used below, and stop the test if they find nothing,
    // so a missing text can't be blamed on the layout.
    ASSERT_GE(attendance::readDayRows(kDay), 1);
    ASSERT_GE(attendance::readStudents(), 1);
    ResultSet sill = attendance::dailySmsList(platform::cursor(attendance::kDevsil), u"Tümü"_s);
    attendance::prepareSmsList(sill, true, kDay);
    // The daily row was seeded without a phone; the number expected in print was given to the
    // student and is matched through ogr_id.
    attendance::fillPhones(sill, platform::cursor(attendance::kCurOgrenci), u"ogr_id"_s);
    g().degisken4 = u"11/10/2023"_s;
    QString text = render(u"devform\\devam_gunluk"_s, sill, u"sill"_s);
    // Each text is looked for on its own, so neither position nor order on the page is checked.
    for (const char16_t* want : {u"GÜNLÜK DEVAMSIZLIK LİSTESİ", u"Tarih : 11/10/2023", u"Ayşe Yılmaz", u"Yarım Gün", u"0(532) 555 1000",
                                 u"Veli Tel"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want))) << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();

    ASSERT_GE(attendance::readSeasonRows(), 1);
    g().aktifsinif = u"9-A"_s;
    // The single row is of kind 4, so "Devamsız" and "Etüt" in the expected texts are headings,
    // not stored kinds.
    const ResultSet counts = attendance::studentCounts(platform::cursor(attendance::kCurOgrenci),
                                                       platform::cursor(attendance::kCurDev7), {}, {}, u"9-A"_s);
    text = render(u"devform\\dev_gun_ikitar"_s, counts, u"cur2_sayilar"_s);
    for (const char16_t* want : {u"İKİ TARİH ARASI DEVAMSIZLIK SAYILARI", u"Sınıf : 9-A", u"Ayşe Yılmaz", u"Devamsız", u"Etüt", u"1021"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want))) << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();

    // Uses the season rows already read above, narrowed to the one student by key.
    const ResultSet rows = attendance::studentRows(platform::cursor(attendance::kCurDev7), a);
    text = render(u"devform\\devikitarihc"_s, rows, u"devsil"_s);
    for (const char16_t* want : {u"ÖĞRENCİ GÜNLÜK DEVAMSIZLIK LİSTESİ", u"11/10/2023", u"Yarım Gün", u"Ok 5512", u"Toplam Kayıt"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want))) << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();
}

TEST_F(AttendancePrints, TheDetailedListAndThePerLessonCountsPrintKindsLessonsAndCounts)
{
    g().ak_kurum = u"ABCDE OKULLARI"_s;
    const qint64 a = student(u"1021"_s, u"Ayşe Yılmaz"_s, u"9-A"_s);
    // One row with two kinds, in hours 3 and 12. Its class differs from the student's own 9-A, and
    // the print must show the row's ETÜT-1.
    lesson(a, u"Ayşe Yılmaz"_s, u"ETÜT-1"_s, {{3, u"İzinli"_s}, {12, u"Diğer"_s}}, kDay, u"KİMYA"_s);
    attendance::LessonReportData data;
    ASSERT_TRUE(attendance::readLessonReport(data));
    const ResultSet list = attendance::lessonReportList(data, {});
    QString text = render(u"webyazici1\\devikitarihb"_s, list, u"cur_devam4"_s);
    for (const char16_t* want : {u"AYRINTILI DEVAMSIZLIK LİSTESİ", u"Ayşe Yılmaz", u"ETÜT-1", u"İzinli", u"KİMYA", u"Diğer", u"11/10/2023"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want))) << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();

    // The counts are built from the finished list, not from the raw data, so they cover just the
    // rows the list holds. No "Yarım" was seeded; that word comes from a heading.
    text = render(u"webyazici1\\devsayi"_s, attendance::lessonReportCounts(list), u"cur_devam3"_s);
    for (const char16_t* want : {u"DEVAMSIZLIK SAYILARI", u"Ayşe Yılmaz", u"İzinli", u"Diğer", u"Yarım"})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want))) << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();
}

}  // namespace
