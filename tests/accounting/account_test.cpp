/*
 * Runs the account screen's chain on a test database. Fee rows are inserted, readAccount() reads
 * them, refreshGroups() sums them per fee group into zuv, and buildStatement() lists them in hesap
 * with running balances. buildGeneralStatement() then derives silextre, which the printed
 * statement uses. The cursors are shared by name and keep their content between refreshes of one
 * test, which the partial refresh test relies on. Saving and reloading the fee group names is
 * tested here too.
 */
#include "accounting/account.h"
#include "accounting/fee_account_rows.h"
#include "accounting/fee_groups.h"
#include "core/opf.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"

#include <QDir>

using namespace accounting;
using platform::cursor;
using testrows::addFeeRow;

namespace {

class Account : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::g().ak_oid = 7;
    }
    // The refresh of the account screen on these kernels.
    void refresh(const QVariant& request)
    {
        // A failed ASSERT leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(readAccount());
        auto& zuv = cursor(QStringLiteral("zuv"));
        // Group rows are made only while zuv is empty. Making them on each refresh would wipe the
        // totals that a partial refresh has to keep.
        if (zuv.rowCount() == 0) makeGroupRows(zuv, core::g().ucretgrup);
        refreshGroups(cursor(QStringLiteral("ogrtum")), parseRefresh(request), zuv, core::g().ucretgrup);
        buildStatement(cursor(QStringLiteral("ogrtum")), zuv, core::g().ucretgrup, cursor(QStringLiteral("hesap")));
    }
    // Joins one hesap column with commas, in the cursor's own row order. Decimals are written with
    // two places, so 800 reads as 800.00.
    QString col(const char* c)
    {
        auto& h = cursor(QStringLiteral("hesap"));
        QStringList out;
        for (int p = 0; p < h.count(); ++p) {
            const QVariant v = h.value(h.rowAt(p), h.columnIndex(QString::fromUtf8(c)));
            out << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString(2) : v.toString());
        }
        return out.join(u',');
    }
    // Groups count from 1 and rows from 0: group 3 is row 2.
    Decimal zuvAt(int group, const char* c) { return amountAt(cursor(QStringLiteral("zuv")), group - 1, QString::fromUtf8(c)); }
};

}  // namespace

TEST_F(Account, StatementRunningBalances)
{
    // Without fee rows the statement is empty and the totals are zero, although the group rows
    // exist.
    refresh(QStringLiteral(".t."));
    EXPECT_EQ(cursor(QStringLiteral("hesap")).count(), 0);
    EXPECT_TRUE(accountTotals(cursor(QStringLiteral("zuv"))).toplam.isZero());

    // The rows go in out of order on purpose: the statement must sort them by group and put a
    // group's payments after its debts, even when the payment's date (05/09) is before an
    // instalment's (01/10).
    addFeeRow(conn(), "PESIN", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/09/2023")}});
    addFeeRow(conn(), "ODEME", "2", {{"tahsil", 10}, {"tarih", QStringLiteral("02/09/2023")}});
    // The group is stored with a trailing blank and must still count as group 1.
    addFeeRow(conn(), "TAXIT", "1 ", {{"miktar", 500}, {"tarih", QStringLiteral("01/10/2023")}, {"taksit", QStringLiteral("1.Taksit")}});
    addFeeRow(conn(), "TAXIT", "1", {{"miktar", 500}, {"tarih", QStringLiteral("01/11/2023")}, {"taksit", QStringLiteral("2.Taksit")}});
    // A row with silindi = 1 stays out of both the statement and the totals; otherwise group 1
    // would come to 2900 instead of 2000.
    addFeeRow(conn(), "TAXIT", "1", {{"miktar", 900}, {"silindi", 1}, {"taksit", QStringLiteral("3.Taksit")}});
    addFeeRow(conn(), "ODEME", "1", {{"tahsil", 1200}, {"tarih", QStringLiteral("05/09/2023")}, {"borctur", QStringLiteral("Nakit")}});
    refresh(QStringLiteral(".t."));
    EXPECT_EQ(col("exislem"), QStringLiteral(" PeşinatBorç,1.Taksit,2.Taksit,Tahsilat,Tahsilat"));
    // The running balance of group 1 is 1000, +500 = 1500, +500 = 2000, -1200 = 800. Group 2
    // starts again from 0, so its payment of 10 gives -10.
    EXPECT_EQ(col("exkalan"), QStringLiteral("1000.00,1500.00,2000.00,800.00,-10.00"));
    // This balance shows the group's whole debt of 2000 on each debt row and falls only with the
    // payment, to 800.
    EXPECT_EQ(col("exkalan2"), QStringLiteral("2000.00,2000.00,2000.00,800.00,-10.00"));
    EXPECT_EQ(col("exucret"), QStringLiteral("EĞİTİM ÜCRETİ,EĞİTİM ÜCRETİ,EĞİTİM ÜCRETİ,EĞİTİM ÜCRETİ,YAZ KURSU"));
    auto& h = cursor(QStringLiteral("hesap"));
    EXPECT_FALSE(h.value(0, h.columnIndex(u"extarih2")).toDate().isValid());  // a down payment has no payment date
    EXPECT_FALSE(h.value(3, h.columnIndex(u"extarih1")).toDate().isValid());  // a payment has no due date
    EXPECT_EQ(zuvAt(1, "toplam"), Decimal::fromInt(2000));
    EXPECT_EQ(zuvAt(1, "kalan"), Decimal::fromInt(800));
    EXPECT_EQ(zuvAt(2, "kalan"), Decimal::fromInt(-10));
    // The grand totals add the groups up: 2000 + 0 charged and 1200 + 10 = 1210 paid.
    const GroupTotals all = accountTotals(cursor(QStringLiteral("zuv")));
    EXPECT_EQ(all.toplam, Decimal::fromInt(2000));
    EXPECT_EQ(all.odenen, Decimal::fromInt(1210));

    // The general statement keeps the five rows and their order, so the first instalment stays
    // second and group 2's payment last.
    buildGeneralStatement(h, cursor(QStringLiteral("silextre")));
    auto& s = cursor(QStringLiteral("silextre"));
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.text(s.rowAt(4), s.columnIndex(u"exucret")), QStringLiteral("YAZ KURSU"));
    EXPECT_EQ(s.text(s.rowAt(1), s.columnIndex(u"exislem")), QStringLiteral("1.Taksit"));
}

TEST_F(Account, OneGroupRefreshLeavesOtherTotals)
{
    const qint64 t3 = addFeeRow(conn(), "TAXIT", "3", {{"miktar", 300}});
    addFeeRow(conn(), "TAXIT", "4", {{"miktar", 400}});
    refresh(QStringLiteral(".t."));
    // Group 3's instalment is removed and group 4 changes behind the screen's back.
    ASSERT_EQ(conn().exec(QStringLiteral("UPDATE wwmuhasebe SET silindi = 1 WHERE rec_no = :k"), {{QStringLiteral("k"), t3}}), 1);
    addFeeRow(conn(), "TAXIT", "4", {{"miktar", 1}});
    // Only group 3 is summed again. Its one row is now deleted, so its total falls to zero, while
    // group 4 keeps 400 although the table already holds 401 for it.
    refresh(refreshRequestFor(QStringLiteral("3")));
    EXPECT_TRUE(zuvAt(3, "toplam").isZero());
    EXPECT_EQ(zuvAt(4, "toplam"), Decimal::fromInt(400));      // kept from the last refresh
    // The two rows are group 4's 400 and 1.
    EXPECT_EQ(cursor(QStringLiteral("hesap")).count(), 2);      // the statement is rebuilt for all groups
    // This request sums no group again, so group 4 stays at 400; the next one takes all groups and
    // reaches 400 + 1 = 401.
    refresh(QStringLiteral(".F."));
    EXPECT_EQ(zuvAt(4, "toplam"), Decimal::fromInt(400));
    refresh(QStringLiteral(".T."));
    EXPECT_EQ(zuvAt(4, "toplam"), Decimal::fromInt(401));
}

TEST_F(Account, FeeGroups)
{
    auto& G = core::g();
    // Reads the kind 22 row into curdemir and fills ucretgrup from it. Element 0 of the list is
    // group 1, each a pair of name and 0/1 flag; hata "0" means the read succeeded.
    opf::demirdenal(QStringLiteral("curdemir"), 22);
    ASSERT_EQ(G.hata, QStringLiteral("0"));
    auto& row = cursor(QStringLiteral("curdemir"));
    ASSERT_EQ(row.count(), 1);
    EXPECT_EQ(G.ucretgrup[0], (QPair<QString, int>{QStringLiteral("EĞİTİM ÜCRETİ"), 1}));
    EXPECT_EQ(G.ucretgrup[2].second, 0);
    const qint64 key = row.number(row.current(), row.columnIndex(u"rec_no")).wholePart();

    // A save changes the list and the stored row together. For group 3 that is ucretgrup[2] in
    // memory, uu3 for the name and uu13 for the flag.
    ASSERT_TRUE(saveFeeGroup(key, 3, QStringLiteral("SERVİS"), true));
    EXPECT_EQ(G.ucretgrup[2], (QPair<QString, int>{QStringLiteral("SERVİS"), 1}));
    ASSERT_TRUE(saveFeeGroup(key, 1, QString(), false));  // an empty name is stored too
    platform::ResultSet back;
    ASSERT_EQ(conn().query(QStringLiteral("SELECT * FROM wwdemirbas WHERE rec_no = :k"), {{QStringLiteral("k"), key}}, back), 1);
    EXPECT_EQ(back.text(0, back.columnIndex(u"uu3")).trimmed(), QStringLiteral("SERVİS"));
    EXPECT_EQ(back.number(0, back.columnIndex(u"uu13")).wholePart(), 1);
    EXPECT_EQ(back.number(0, back.columnIndex(u"uu11")).wholePart(), 0);
    EXPECT_EQ(back.text(0, back.columnIndex(u"uu2")).trimmed(), QStringLiteral("YAZ KURSU"));  // untouched

    // Both a zero key and a key that matches no row must return false, and neither may change the
    // name held in the list.
    EXPECT_FALSE(saveFeeGroup(0, 2, QStringLiteral("X"), true));
    EXPECT_FALSE(saveFeeGroup(key + 100, 2, QStringLiteral("X"), true));  // no such row
    EXPECT_EQ(G.ucretgrup[1].first, QStringLiteral("YAZ KURSU"));

    // Loading again brings the stored names back into the list.
    G.ucretgrup[2].first = QStringLiteral("?");
    // The read goes into another cursor, yet it refills the same global list.
    opf::demirdenal(QStringLiteral("curdemir0"), 22);
    EXPECT_EQ(G.ucretgrup[2].first, QStringLiteral("SERVİS"));
}

TEST_F(Account, GeneralStatementPrint)
{
    auto& G = core::g();
    G.ak_kurum = QStringLiteral("DENEME KURSU");
    G.ak_ono = QStringLiteral("123");
    G.ak_oad = QStringLiteral("Ayşe Çınar");
    addFeeRow(conn(), "TAXIT", "3", {{"miktar", 1234.5}, {"tarih", QStringLiteral("15/10/2023")}, {"taksit", QStringLiteral("1.Taksit")}});
    addFeeRow(conn(), "PESIN", "1", {{"miktar", 2000}, {"tarih", QStringLiteral("01/09/2023")}});
    addFeeRow(conn(), "ODEME", "1", {{"tahsil", 750.25}, {"tarih", QStringLiteral("03/09/2023")}, {"borctur", QStringLiteral("Kredi kart")}});
    refresh(QStringLiteral(".t."));
    buildGeneralStatement(cursor(QStringLiteral("hesap")), cursor(QStringLiteral("silextre")));
    const GroupTotals all = accountTotals(cursor(QStringLiteral("zuv")));
    // The layout takes the grand totals from these globals, so they are set before rendering.
    G.degisken1 = QVariant::fromValue(all.toplam);
    G.degisken2 = QVariant::fromValue(all.odenen);

    QString error;
    auto layout = platform::report::Layout::open(workdir(), QStringLiteral("webyazici1\\extre"), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_NEAR(layout->paperSize().width(), platform::report::kA4Width, 1);
    EXPECT_NEAR(layout->paperSize().height(), platform::report::kA4Height, 1);
    // Object positions are compared with the paper width less a left margin on either side, so
    // that nothing runs past the right edge. Layout and band objects are left out of the check.
    const double right = layout->paperSize().width() - 2 * layout->leftMargin();
    for (const platform::report::Object& o : layout->objects()) {
        if (o.type != platform::report::ObjectType::Layout && o.type != platform::report::ObjectType::Band) {
            EXPECT_LE(o.hpos + o.width, right + 0.01) << o.expr.toStdString();
        }
    }
    // The renderer takes the layout over, so the checks on its objects have to come first.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("silextre"));
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("extre.pdf"));
    ASSERT_TRUE(r.renderToPdf(pdf, &error)) << error.toStdString();
    const QString text = testutil::pdfText(pdf, true);
    // The amounts follow from the three rows: 2000 - 750.25 = 1,249.75 is left in group 1, 1234.50
    // + 2000 = 3,234.50 is the total, and 3234.50 - 750.25 = 2,484.25 is what remains.
    for (const char* part : {"GENEL HESAP EKSTRESİ", "DENEME KURSU", "123", "Ayşe Çınar", "Vade Tarihi", "Tarihe göre", "Kalan Borç",
                             " PeşinatBorç", "Tahsilat", "1.Taksit", "15/10/2023", "03/09/2023", "Kredi kart", "1,234.50",
                             "1,249.75", "750.25", "3,234.50", "2,484.25", "SERVİS ÜCRETİ", "TOPLAM MİKTAR", "KALAN MİKTAR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // The day prints as the program's dates do.
    EXPECT_TRUE(text.contains(QStringLiteral("Tarih : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << text.toStdString();
    // Groups by name: EĞİTİM ÜCRETİ before SERVİS ÜCRETİ.
    EXPECT_LT(text.indexOf(QStringLiteral("EĞİTİM ÜCRETİ")), text.indexOf(QStringLiteral("SERVİS ÜCRETİ")));
}
