/*
 * Checks the invoice code from the arithmetic of one line to the printed page. Picked students go
 * into cursor maden, makeRows turns them into rows of cursor maden2, a fill call puts product,
 * amounts and VAT there, and claimNumbers writes the invoice numbers. The calls must come in that
 * order, since each works on what the one before left in the shared cursors. The next free number
 * lives in column uu18 of a settings row, so stations on the same database compete for it. The PDF
 * is rendered from maden2 and searched as text.
 */
#include "accounting/invoice.h"
#include "accounting/fee_account_rows.h"
#include "accounting/fee_rows.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

using namespace accounting::invoice;
using platform::cursor;
using platform::Decimal;

namespace {

// Dereferences the parse result unchecked, so the text must be a well-formed number.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }

class Invoice : public testenv::DbTest {
protected:
    // Adds the settings row (kind 37, darum_a 1) that holds the next invoice number in uu18, and
    // returns its record number. A null uu18 is a row whose series has not started: the first
    // number proposed is then 1. With no such row there is no proposal at all.
    qint64 settings(const QVariant& uu18)
    {
        return *conn().insertRow(core::g().sql_demir,
                                 {{QStringLiteral("kes_sil_ad"), 37}, {QStringLiteral("darum_a"), 1}, {QStringLiteral("uu18"), uu18}});
    }
    // Stands in for the user's selection: one row of maden for each student. The street carries
    // three trailing blanks on purpose, while the invoice address is expected with exactly two
    // before the city: "Cad. 5  Ankara".
    void picked(std::initializer_list<std::pair<qint64, const char*>> students)
    {
        auto& m = cursor(QStringLiteral("maden"));
        m.setColumns({platform::ColumnDef::numeric(QStringLiteral("ogr_id"), 10), platform::ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                      platform::ColumnDef::text(QStringLiteral("akraadi"), 30), platform::ColumnDef::text(QStringLiteral("ogradr1"), 100),
                      platform::ColumnDef::text(QStringLiteral("ogradr3"), 30)});
        for (const auto& [id, name] : students) {
            m.appendRow();
            m.setField(u"ogr_id", id);
            m.setField(u"adisoyadi", QString::fromUtf8(name));
            m.setField(u"akraadi", QStringLiteral("Veli ") + QString::fromUtf8(name));
            m.setField(u"ogradr1", QStringLiteral("Cad. 5   "));
            m.setField(u"ogradr3", QStringLiteral("Ankara"));
        }
    }
    // Joins one column of maden2 over its rows in storage order, so a single string compares the
    // whole invoice run. Numbers come out with two decimals, so invoice number 1 reads "1.00", and
    // a NULL number reads "0.00" just like a real zero.
    static QString col(const char* c)
    {
        const auto& m = cursor(QStringLiteral("maden2"));
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            const int i = m.columnIndex(QString::fromUtf8(c));
            out << (m.column(i).isNumeric() ? m.number(r, i).toString(2) : m.text(r, i));
        }
        return out.join(u' ');
    }
};

}  // namespace

TEST(InvoiceLine, NetPlusVatIsGross)
{
    const struct {
        int qty;
        const char* price;
        int rate;
        // Price is gross, VAT included. 3 x 33.33 = 99.99, divided by 1.18 gives 84.737, so the
        // net is 84.74 and the VAT 15.25. 1010.51 / 1.01 = 1000.50495 rounds to 1000.50 and leaves
        // 10.01. The negative case must mirror the positive one.
        const char *net, *vat;
    } cases[] = {{1, "1080", 8, "1000.00", "80.00"}, {1, "100", 8, "92.59", "7.41"}, {3, "33.33", 18, "84.74", "15.25"},
                 {2, "50", 0, "100.00", "0.00"}, {1, "1010.51", 1, "1000.50", "10.01"}, {1, "0.51", 1, "0.50", "0.01"},
                 {1, "-1010.51", 1, "-1000.50", "-10.01"}};
    for (const auto& c : cases) {
        const Line l = line(c.qty, dec(c.price), c.rate);
        EXPECT_EQ(l.net.toString(2), c.net) << c.price;
        EXPECT_EQ(l.vat.toString(2), c.vat) << c.price;
        // Compared as decimals, not as text: the two rounded parts must add up to the gross with
        // no kuruş lost or gained.
        EXPECT_EQ(l.net + l.vat, l.gross);
    }
}

TEST_F(Invoice, PrintsByValueAndByInstalmentsNumberedAndReadBack)
{
    auto& G = core::g();
    picked({{7, "Ali"}, {8, "Banu"}, {9, "Cem"}});
    makeRows(false);
    EXPECT_EQ(col("adres1"), QStringLiteral("Cad. 5  Ankara Cad. 5  Ankara Cad. 5  Ankara"));
    EXPECT_FALSE(fillByValue(QDate(2023, 10, 5), 1, 1, {}, 8));  // no price: nothing
    // 100 gross at 8 percent is 100 / 1.08 = 92.59 net, on each of the three rows.
    ASSERT_TRUE(fillByValue(QDate(2023, 10, 5), 2, 1, dec("100"), 8));
    EXPECT_EQ(col("tutar"), "92.59 92.59 92.59");
    EXPECT_EQ(col("urunkodu"), QStringLiteral("YEMEK YEMEK YEMEK"));

    // Instalments from the student's last fee calculation: part 1 of 15000 / 10; part 7 = rez5's first slot.
    accounting::FeeCalc c;
    // Part numbers in fillByInstalments count from 1, so part 1 is parts[0] and part 7 is
    // parts[6], here 700.
    c.parts = {12000, 0, 0, 0, 0, 0, 700, 0, 0};
    const auto old = accounting::encodeFeeCalc(c);
    c.parts[0] = 15000;
    const auto now = accounting::encodeFeeCalc(c);
    testrows::addFeeRow(conn(), "BILGI", "1", {{"aciklama", old->aciklama}, {"rez4", old->rez4}, {"rez5", old->rez5}}, 7);
    // Student 7 now has two calculations, first with 12000 and then with 15000. The later row must
    // win, otherwise the instalment below would be 1200 and not 1500.
    testrows::addFeeRow(conn(), "BILGI", "1", {{"aciklama", now->aciklama}, {"rez4", now->rez4}, {"rez5", now->rez5}}, 7);
    // 15000 / 10 = 1500 gross for Ali; at 8 percent that is 1388.89 net and 111.11 VAT. The other
    // two have no fee row to take an instalment from.
    ASSERT_TRUE(fillByInstalments(QDate(2023, 10, 6), 1, 10, 8));
    EXPECT_EQ(col("toplam"), "1500.00 100.00 100.00");  // Banu and Cem keep their earlier line
    EXPECT_EQ(col("tutar"), "1388.89 92.59 92.59");
    EXPECT_EQ(col("kdv"), "111.11 7.41 7.41");
    EXPECT_EQ(col("vadr1").left(14), QStringLiteral("Cad. 5  Ankara"));
    // 700 / 7 = 100 at rate 0. The check looks at Ali's figure alone, which was 1500.00 until this
    // call.
    ASSERT_TRUE(fillByInstalments(QDate(2023, 10, 6), 7, 7, 0));
    EXPECT_EQ(col("toplam").left(6), QStringLiteral("100.00"));

    // Numbers: proposed from uu18, claimed for the three rows, typed ones only move it forward.
    EXPECT_FALSE(proposedNumber());
    const qint64 rec = settings(QVariant());
    EXPECT_EQ(*proposedNumber(), 1);
    // Takes 1 to 3 for the three rows and moves uu18 to 4.
    EXPECT_EQ(claimNumbers(std::nullopt)->first, 1);
    EXPECT_EQ(col("faturano"), "1.00 2.00 3.00");
    EXPECT_EQ(*proposedNumber(), 4);
    // A typed 100 covers 100 to 102, so the next proposal is 103. A typed 50 then numbers 50 to 52
    // but leaves the proposal at 103, because moving back would hand out 100 to 102 a second time.
    EXPECT_EQ(claimNumbers(qint64(100))->first, 100);
    EXPECT_EQ(*proposedNumber(), 103);
    EXPECT_EQ(claimNumbers(qint64(50))->first, 50);
    EXPECT_EQ(*proposedNumber(), 103);
    Q_UNUSED(rec);

    // The shipped template copied into fatura only when missing; the invoice read back.
    testenv::layShippedFiles(workdir());
    prepareLayout(workdir());
    ASSERT_TRUE(QFile::exists(workdir() + QStringLiteral("/fatura/fatura3.ktb")));
    G.ak_kurum = QStringLiteral("ABC KURSLARI");
    QString error;
    auto layout = platform::report::Layout::open(workdir(), kLayout, &error);
    ASSERT_TRUE(layout) << error.toStdString();
    platform::report::Renderer r(std::move(*layout));
    // The renderer finds its rows by cursor name, so the page shows what the fill and claim calls
    // left in maden2.
    r.setDataSource(QStringLiteral("maden2"));
    ASSERT_TRUE(r.renderToPdf(workdir() + QStringLiteral("/fatura.pdf"), &error)) << error.toStdString();
    const QString text = testutil::pdfText(workdir() + QStringLiteral("/fatura.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Veli Banu"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("92.59"))) << text.toStdString();
    // YÜZ is Turkish for hundred: the total of 100 also has to appear written out in words.
    EXPECT_TRUE(text.contains(QStringLiteral("YÜZ"))) << text.toStdString();
    // A changed working layout is kept.
    QFile f(workdir() + QStringLiteral("/fatura/fatura3.ktb"));
    // Overwrites the working copy with text that cannot be mistaken for the template, so a second
    // copy over it would be noticed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("changed");
    f.close();
    prepareLayout(workdir());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("changed"));
}

TEST_F(Invoice, TwoStationsClaimNumbersAtOnce)
{
    settings(10);
    picked({{7, "Ali"}, {8, "Banu"}});
    makeRows(false);
    ASSERT_TRUE(fillByValue(QDate(2023, 10, 5), 1, 1, dec("100"), 8));
    // Station A reads 10; station B claims 10 and 11 before A writes; A's checked claim of
    // 10 fails, and A's next claim takes the numbers after B's.
    const qint64 seenByA = *proposedNumber();
    EXPECT_EQ(claimNumbers(std::nullopt)->first, 10);  // B
    // Moves the counter from the first value to the second provided the first is still stored. B
    // has already moved it from 10 to 12, so A's step from 10 to 12 must be refused though the
    // target is the same.
    EXPECT_FALSE(tryClaim(seenByA, seenByA + 2));
    EXPECT_EQ(claimNumbers(std::nullopt)->first, 12);  // A
    // Both claims wrote to this one cursor, so the later one, 12 and 13, is what remains.
    EXPECT_EQ(col("faturano"), "12.00 13.00");
    EXPECT_EQ(*proposedNumber(), 14);
}

// Numbers given back only while nobody claimed after; rows of amount 0 take none; the series
// stops before the setting's five digits run out, and says so ahead.
TEST_F(Invoice, NumbersGoBackAndTheSeriesEnds)
{
    settings(20);
    picked({{7, "Ali"}, {8, "Banu"}, {9, "Cem"}});
    makeRows(false);
    ASSERT_TRUE(fillByValue(QDate(2023, 10, 5), 1, 1, dec("100"), 8));
    // Sets Banu's total to 0 after the fill, leaving two of the three rows to be numbered.
    cursor(QStringLiteral("maden2")).setValue(1, cursor(QStringLiteral("maden2")).columnIndex(u"toplam"), QVariant::fromValue(Decimal()));
    const auto a = claimNumbers(std::nullopt);
    ASSERT_TRUE(a);
    EXPECT_EQ(col("faturano"), "20.00 0.00 21.00");  // Banu's row of 0 has none (NULL)
    // Needed beside the check above, since col() shows NULL and 0 alike.
    EXPECT_TRUE(cursor(QStringLiteral("maden2")).isNull(1, cursor(QStringLiteral("maden2")).columnIndex(u"faturano")));
    // The counter stands at 22, just where this claim left it, so it can go back to 20.
    EXPECT_TRUE(releaseNumbers(*a));
    EXPECT_EQ(*proposedNumber(), 20);
    // Another station claimed after: the first one's numbers stay given.
    const auto b = claimNumbers(std::nullopt);
    const auto c = claimNumbers(std::nullopt);
    EXPECT_EQ(c->first, 22);
    // b holds 20 and 21, c holds 22 and 23, and the counter is 24. Going back to 20 for b would
    // give c's numbers out twice, so it is refused. c was last and can return its own, which puts
    // the counter at 22.
    EXPECT_FALSE(releaseNumbers(*b));
    EXPECT_EQ(*proposedNumber(), 24);
    EXPECT_TRUE(releaseNumbers(*c));
    EXPECT_EQ(*proposedNumber(), 22);

    // Arguments are the first number, how many, and the next free one. An empty answer means no
    // question is needed. 21 with five rows spans 21 to 25, but 21 alone lies below 22, so the
    // text names just that one.
    EXPECT_EQ(reuseQuestion(22, 2, 22), QString());
    EXPECT_TRUE(reuseQuestion(20, 2, 22).contains(QStringLiteral("Fatura No 20 - 21 daha önce")));
    EXPECT_TRUE(reuseQuestion(21, 5, 22).contains(QStringLiteral("Fatura No 21 daha önce")));

    // The counter may go up to 99999, so 99999 - 99000 = 999 numbers are left and the notice
    // appears; at 98999 there are still 1000 and nothing is said.
    EXPECT_EQ(seriesEndNotice(98999), QString());
    EXPECT_TRUE(seriesEndNotice(99000).contains(QStringLiteral("999 numara kaldı")));
    conn().exec(QStringLiteral("UPDATE ") + core::g().sql_demir + QStringLiteral(" SET uu18 = 99998"));
    QString why;
    EXPECT_FALSE(claimNumbers(std::nullopt, &why));  // 99998 and 99999: the setting cannot go to 100000
    EXPECT_TRUE(why.contains(QStringLiteral("\"Sıradaki Fatura No\" değerini 1 yapıp kaydedin"))) << why.toStdString();
    EXPECT_EQ(*proposedNumber(), 99998);
    conn().exec(QStringLiteral("UPDATE ") + core::g().sql_demir + QStringLiteral(" SET uu18 = 99997"));
    // Two rows take 99997 and 99998 and the counter ends at 99999, the highest value that fits.
    // One number later the same claim was refused and the counter stayed put.
    EXPECT_EQ(claimNumbers(std::nullopt)->first, 99997);
    EXPECT_EQ(*proposedNumber(), 99999);
}
