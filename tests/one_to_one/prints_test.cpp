// The one-to-one prints rendered to PDF and read back: the monthly table and the day sheet
// as golden page texts from a small fixture, and every other layout with its rows.

#include "core/globals.h"
#include "one_to_one/booking.h"
#include "one_to_one/prints.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using namespace one_to_one;
using platform::ColumnDef;
using platform::ResultSet;

namespace {

// A test builds rows with lesson(), makes a print from them and gives it to render(), which
// returns one text for each page of the PDF. Part of the printed text comes from g(), so SetUp()
// fills it before a print is made.
class Prints : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g().ak_kurum = QStringLiteral("DENEME ETÜT MERKEZİ");
        // Two neighbouring slots share their hours, since s / 2 drops the remainder: slots 0 and 1
        // run from 08:00 to 09:30, slots 2 and 3 from 09:00 to 10:30, the last one from 17:00 to
        // 18:30.
        for (int s = 0; s < 20; ++s) {
            g()._derssaat[size_t(s)][0] = QStringLiteral("%1:00").arg(8 + s / 2, 2, 10, QChar(u'0'));
            g()._derssaat[size_t(s)][1] = QStringLiteral("%1:30").arg(9 + s / 2, 2, 10, QChar(u'0'));
        }
    }
    // The pointer is only borrowed, so a caller may pass get() of a temporary, which lives to the
    // end of the statement. A null print or a failed render is counted as a failure but does not
    // stop the test. The file name is the same for each call, so the pages are read before the
    // next render writes it.
    QStringList render(LayoutPrint* p)
    {
        EXPECT_TRUE(p);
        if (!p) return {};
        const QString pdf = workdir() + QStringLiteral("/out.pdf");
        QString error;
        EXPECT_TRUE(p->renderer().renderToPdf(pdf, &error)) << error.toStdString();
        return testutil::pdfPages(pdf, true);
    }
    static LessonRow lesson(const QString& student, const QString& teacher, QDate day, int slot, const QString& topic = {})
    {
        LessonRow r;
        r.rec_no = ++next;
        r.ogrenci = student;
        r.ogretmen = teacher;
        r.derstar = day;
        r.saat1 = slot;
        r.saat2 = QStringLiteral("10:00");
        r.konu = topic;
        r.ders = QStringLiteral("Matematik");
        r.sinif = QStringLiteral("10-A");
        r.ogno = QStringLiteral("1024");
        // The id comes from the length of the name: ALİ ŞEN gets 17, VELİ CAN 18. Students who
        // must stay apart need names of different lengths.
        r.ogr_id = 10 + student.size();
        r.ogt_id = 3;
        r.derstur = 1;
        r.sonuc = 1;
        return r;
    }
    static inline qint64 next = 0;
};

TEST_F(Prints, MonthlyTableGoldenPage)
{
    const QDate monday(2023, 3, 6);
    const QList<LessonRow> rows{lesson(QStringLiteral("ALİ ŞEN"), QStringLiteral("AYŞE"), QDate(2023, 3, 7), 2),
                                lesson(QStringLiteral("VELİ CAN"), QStringLiteral("AYŞE"), QDate(2023, 3, 7), 2, QStringLiteral("Üslü")),
                                lesson(QStringLiteral("ZEYNEP"), QStringLiteral("AYŞE"), QDate(2023, 3, 11), 12)};
    auto p = monthlyPrint(rows, true, monday, QStringLiteral("AYŞE"), nullptr);
    const QStringList pages = render(p.get());
    ASSERT_EQ(pages.size(), 1);
    QStringList lines;
    // Runs of blanks are folded into one, so the comparison does not depend on the width of the
    // gaps between columns.
    for (const QString& l : testutil::lines(pages[0])) lines << l.simplified();
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("AYŞE - MART - 2023"),
                                            QStringLiteral("Gün / Saat (Öğrenci Adı)"),
                                            QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12")}))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ALİ ŞEN"))) << pages[0].toStdString();
    // The shared cell shows the first student, the number of lessons and a topic. The first lesson
    // has none, so Üslü comes from the second, whose student is not named.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("( 2) Üslü"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ZEYNEP"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("VELİ"))) << pages[0].toStdString();
    // A day without lessons still gets its row: a line with nothing but the number.
    EXPECT_TRUE(lines.contains(QStringLiteral("31"))) << pages[0].toStdString();
}

TEST_F(Prints, DaySheetGoldenPage)
{
    const QDate saturday(2023, 3, 11);
    ResultSet teachers({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::numeric(QStringLiteral("rec_no"), 5)});
    for (const auto& [name, id] : {std::pair{QStringLiteral("AYŞE KAYA"), 3}, {QStringLiteral("XENA"), 4}}) {
        const int r = teachers.appendRow();
        teachers.setValue(r, 0, name);
        teachers.setValue(r, 1, id);
    }
    ResultSet tt({ColumnDef::text(QStringLiteral("sinifadi"), 20), ColumnDef::numeric(QStringLiteral("ogret_id"), 5),
                  ColumnDef::numeric(QStringLiteral("butonno"), 3)});
    // butonno counts the hours of the week, 20 to a day from Monday: 104 is 5 * 20 + 4, Saturday
    // slot 4, and 101 is Saturday slot 1.
    for (const auto& [klass, id, pos] : {std::tuple{QStringLiteral("9-A"), 3, 104}, {QStringLiteral("X"), 4, 101}}) {
        const int r = tt.appendRow();
        tt.setValue(r, 0, klass);
        tt.setValue(r, 1, id);
        tt.setValue(r, 2, pos);
    }
    const QList<LessonRow> lessons{lesson(QStringLiteral("ALİ ŞEN"), QStringLiteral("AYŞE KAYA"), saturday, 2),
                                   lesson(QStringLiteral("VELİ CAN"), QStringLiteral("AYŞE KAYA"), saturday, 2)};
    auto p = daySheetPrint(daySheet(saturday, lessons, tt, teachers), saturday, nullptr);
    const QStringList pages = render(p.get());
    ASSERT_EQ(pages.size(), 1);
    QStringList lines;
    for (const QString& l : testutil::lines(pages[0])) lines << l.simplified();
    QString header = QStringLiteral("Öğretmen");
    for (int s = 0; s < 20; ++s) header += QStringLiteral(" %1 %2").arg(s + 1).arg(g()._derssaat[size_t(s)][1]);
    // Two lessons in one slot: two lines, the name once; an "X"-only teacher has no line.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("DENEME ETÜT MERKEZİ"),
                                  QStringLiteral("Günlük Etüt Tablosu 11/03/2023 Cumartesi"), header,
                                  QStringLiteral("AYŞE KAYA ALİ ŞEN 10- 9-A (Sınıf"), QStringLiteral("A Dersi)"),
                                  QStringLiteral("VELİ CAN"), QStringLiteral("10-A"), QStringLiteral("Sayfa 1")}))
        << pages[0].toStdString();
}

TEST_F(Prints, ListsTicketsWeeklyPenaltiesAndStatisticsPrintTheirRows)
{
    const QList<LessonRow> rows{lesson(QStringLiteral("ALİ ŞEN"), QStringLiteral("AYŞE"), QDate(2023, 3, 7), 2, QStringLiteral("Üslü sayılar")),
                                lesson(QStringLiteral("VELİ CAN"), QStringLiteral("BURAK"), QDate(2023, 3, 8), 3)};
    g().baslik = QStringLiteral("Genel ");
    g().degisken1 = QStringLiteral("ogretmen");
    for (const QString& layout : {kListLayout, kTeachersListLayout}) {
        // The pages are joined with form feeds, so a text is found on whichever page it falls.
        const QString page = render(LayoutPrint::open(layout, lessonList(rows), nullptr).get()).join(u'\f');
        EXPECT_TRUE(page.contains(QStringLiteral("ALİ ŞEN"))) << layout.toStdString() << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Üslü sayılar"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("07/03/2023"))) << page.toStdString();
        EXPECT_TRUE(page.contains(layout == kListLayout ? QStringLiteral("sayısı: 2") : QStringLiteral("Toplam etüt sayısı: 2"))) << page.toStdString();
    }
    g().matbufis = 1;
    for (const QString& layout : {kTicketLayout, kFisLayout, kFis2Layout}) {
        const QString page = render(LayoutPrint::open(layout, ticketRows(rows), nullptr).get()).join(u'\f');
        EXPECT_TRUE(page.contains(QStringLiteral("7 Mart 2023 Salı"))) << layout.toStdString() << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("BİREBİR ETÜT FİŞİ"))) << page.toStdString();
        // Comparing two truth values checks both directions: the institution name must be on the
        // first two layouts and must be absent from kFis2Layout.
        EXPECT_EQ(page.contains(QStringLiteral("DENEME ETÜT MERKEZİ")), layout != kFis2Layout) << layout.toStdString();
    }
    // A week is 7 days of 20 slots. cellNumber() counts from 1 and the list from 0, hence the
    // minus one; 7 March is a Tuesday, day 2, and the lesson is in slot 2.
    QStringList cells(140);
    cells[cellNumber(2, 2) - 1] = QStringLiteral("ALİ ŞEN 10-A\r");
    QStringList captions;
    for (int d = 1; d <= 7; ++d) captions << dayHeader(QDate(2023, 3, 6), d);
    const QString week =
        render(weeklyPrint(cells, rows.mid(0, 1), captions, QStringLiteral("AYŞE"), true, nullptr).get()).join(u'\f');
    EXPECT_TRUE(week.contains(QStringLiteral("07/03 Salı"))) << week.toStdString();
    // Once from the week's cell and once from the lesson row passed beside the cells.
    EXPECT_EQ(week.count(QStringLiteral("ALİ ŞEN")), 2) << week.toStdString();

    ResultSet st({ColumnDef::text(QStringLiteral("no"), 12), ColumnDef::text(QStringLiteral("sinif"), 15),
                  ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("anne_id"), 20)});
    const int r = st.appendRow();
    st.setValue(r, 2, QStringLiteral("CEZALI ÖĞRENCİ"));
    // One text column holds the whole penalty: first day, blanks, number of days. 1 March plus 14
    // gives the 15/03/2023 expected on the page.
    st.setValue(r, 3, QStringLiteral("01/03/2023        14"));
    const QString pen = render(LayoutPrint::open(kPenaltyLayout, penaltyList(st, false), nullptr).get()).join(u'\f');
    EXPECT_TRUE(pen.contains(QStringLiteral("CEZALI ÖĞRENCİ"))) << pen.toStdString();
    EXPECT_TRUE(pen.contains(QStringLiteral("15/03/2023"))) << pen.toStdString();

    // statsPrint() is given no heading, so the heading must be in g() before the print is made.
    g().prbaslik1 = QStringLiteral("ÖĞRENCİ ETÜT RAPORLARI");
    g().prbaslik2 = QStringLiteral("İsim sıralı liste");
    const Months m = statisticsMonths(rows);
    const QString stats = render(statsPrint(statistics(rows, m, true, 1), m, true, nullptr).get()).join(u'\f');
    EXPECT_TRUE(stats.contains(QStringLiteral("ÖĞRENCİ ETÜT RAPORLARI"))) << stats.toStdString();
    EXPECT_TRUE(stats.contains(QStringLiteral("VELİ CAN"))) << stats.toStdString();
}

}  // namespace
