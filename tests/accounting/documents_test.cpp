/*
 * Tests the papers printed from a student's account: notes, receipts and contracts, along with the
 * settings that shape them. Fee rows are inserted first, then account() builds the cursors zuv and
 * hesap from them. A prepare call turns these into the print's own set (sill, makbuz or silextre),
 * and documents::report() renders it with a layout. Settings and texts pass through globals such
 * as muhsabit and degisken1, so they must be set before rendering. The PDF is read back as text
 * and searched.
 */
#include "accounting/documents.h"
#include "accounting/account.h"
#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/report/pdf_text.h"
#include "support/test_env.h"

using namespace accounting;
using platform::cursor;
using testrows::addFeeRow;

namespace {

class Documents : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testenv::layShippedFiles(workdir());
        core::g().ak_oid = 7;
        core::g().ak_oad = QStringLiteral("Ayşe Çınar");
        core::g().ak_vad = QStringLiteral("Fatma Çınar");
    }
    // Call this after the fee rows are inserted, since it reads them once. It ends with the first
    // group current, both as the zuv row and in ak_uid, because these tests put their rows in
    // group 1.
    void account()
    {
        ASSERT_TRUE(readAccount());
        auto& zuv = cursor(QStringLiteral("zuv"));
        makeGroupRows(zuv, core::g().ucretgrup);
        refreshGroups(cursor(QStringLiteral("ogrtum")), parseRefresh(QStringLiteral(".t.")), zuv, core::g().ucretgrup);
        buildStatement(cursor(QStringLiteral("ogrtum")), zuv, core::g().ucretgrup, cursor(QStringLiteral("hesap")));
        zuv.goFirst();
        core::g().ak_uid = QStringLiteral("1");
    }
    // Returns the text of the rendered document. ASSERT cannot be used in a function that returns
    // a value, so a missing report is recorded by EXPECT and ends the helper with an empty text
    // before the null pointer is used.
    QString pdf(const QString& layout, const QString& set)
    {
        QString error;
        auto r = documents::report(layout, set, &error);
        EXPECT_TRUE(r) << error.toStdString();
        if (!r) return {};
        const QString file = workdir() + QStringLiteral("/doc.pdf");
        EXPECT_TRUE(r->renderToPdf(file, &error)) << error.toStdString();
        return testutil::pdfText(file);
    }
};

}  // namespace

TEST_F(Documents, SettingsCellsAreBounded)
{
    auto& G = core::g();
    // Each case gives three stored cells and the three settings expected from them. Values out of
    // range fall back to 1 (0 and 25 for uu11, 4 for uu12), while 20 and 3 are still accepted. For
    // uu13, null, "x", "1e12" and "inf" become 1, and "2.5" is cut to 2.
    const struct {
        QVariant uu11, uu12, uu13;
        int c11, c12, c13;
    } cases[] = {{0, 2, QVariant(), 1, 2, 1}, {25, 4, 2, 1, 1, 2}, {20, 3, QStringLiteral("x"), 20, 3, 1},
                 {1, 1, QStringLiteral("1e12"), 1, 1, 1}, {1, 1, QStringLiteral("inf"), 1, 1, 1}, {1, 1, QStringLiteral("2.5"), 1, 1, 2}};
    for (const auto& c : cases) {
        auto& d = cursor(QStringLiteral("curdemir2"));
        // uu13 is a text column, which is how words and oversized numbers can reach the setting.
        d.setColumns({platform::ColumnDef::integer(QStringLiteral("rec_no")), platform::ColumnDef::numeric(QStringLiteral("uu11"), 10, 2),
                      platform::ColumnDef::numeric(QStringLiteral("uu12"), 10, 2), platform::ColumnDef::text(QStringLiteral("uu13"), 50),
                      platform::ColumnDef::text(QStringLiteral("uu7"), 50)});
        d.appendRow();
        d.setField(u"uu11", c.uu11);
        d.setField(u"uu12", c.uu12);
        d.setField(u"uu13", c.uu13);
        documents::readSettings();
        EXPECT_EQ(G.muhsabit[11].toInt(), c.c11);
        EXPECT_EQ(G.muhsabit[12].toInt(), c.c12);
        EXPECT_EQ(G.muhsabit[13].toInt(), c.c13);
        // The cell was never filled, and its setting must read as an empty text.
        EXPECT_EQ(G.muhsabit[7].toString(), QString());
    }
    // A form without a layout gives an empty name. Form 9 still has a title in the list, at index
    // 8 because the list counts from 0.
    EXPECT_TRUE(documents::contractLayout(9).isEmpty());
    EXPECT_TRUE(documents::contractLayout(3).isEmpty());
    EXPECT_EQ(documents::contractLayout(12), QStringLiteral("webyazici1\\mplan_ozel"));
    EXPECT_EQ(documents::contracts()[8], QStringLiteral("Form Türü - 9"));

    // Written at once into the kind-43 row.
    opf::demirdenal(QStringLiteral("curdemir2"), 43);
    // curdemir2 now holds the stored row in place of the hand-made ones, so the settings are read
    // again before one is changed and written.
    documents::readSettings();
    G.muhsabit[7] = QStringLiteral("Çankaya");
    // The argument names the columns to store; the value itself comes from muhsabit[7].
    ASSERT_TRUE(documents::writeSettings({QStringLiteral("uu7")})) << G.hata.toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu7 FROM wwdemirbas WHERE kes_sil_ad = 43"))->toString(), QStringLiteral("Çankaya"));
}

TEST_F(Documents, NotesReceiptAndCustomContract)
{
    auto& G = core::g();
    addFeeRow(conn(), "PESIN", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/09/2023")}});
    // Ten instalments on the 15th of January to October 2030. The month is padded to two digits
    // (15/01/2030), and the fourth instalment has an amount of 0.
    for (int k = 1; k <= 10; ++k)
        addFeeRow(conn(), "TAXIT", "1", {{"miktar", k == 4 ? 0 : 250}, {"tarih", QStringLiteral("15/%1/2030").arg(k, 2, 10, QChar(u'0'))},
                                         {"taksit", QStringLiteral("%1.Taksit").arg(k)}});
    addFeeRow(conn(), "ODEME", "1", {{"tahsil", 1250.75}, {"tarih", QStringLiteral("02/09/2023")}, {"borctur", QStringLiteral("Nakit")}});
    account();
    G.muhsabit[12] = 1;
    G.muhsabit[1] = QStringLiteral("ABC KURS");
    documents::prepareNotes(QDate(2023, 10, 1));
    EXPECT_EQ(cursor(QStringLiteral("sill")).count(), 9);  // the instalment of 0 gets no note
    // The count stays at 10 although only nine notes are made.
    EXPECT_EQ(G.degisken5.toInt(), 10);
    // sontar is the later of the last instalment's date and the day passed in: first 15/10/2030
    // wins over 2023, then 01/01/2031 wins over 15/10/2030.
    EXPECT_EQ(G.sontar.toDate(), QDate(2030, 10, 15));
    documents::prepareNotes(QDate(2031, 1, 1));
    EXPECT_EQ(G.sontar.toDate(), QDate(2031, 1, 1));
    // The note of 250 carries its amount in words. Blanks are collapsed before the name is looked
    // for, because the gap between the two printed pieces is not fixed.
    const QString notes = pdf(documents::noteLayout(1), QStringLiteral("sill"));
    EXPECT_TRUE(notes.contains(QStringLiteral("İKİYÜZELLİ"))) << notes.toStdString();
    EXPECT_TRUE(notes.simplified().contains(QStringLiteral("Sayın ABC KURS"))) << notes.toStdString();

    // The receipt of the payment row, with its amount in words.
    const auto& h = cursor(QStringLiteral("hesap"));
    // makbuzyer is the payment's position in hesap counted from 1, hence p + 1. It must be set
    // before prepareReceipt(), which picks the row by it.
    for (int p = 0; p < h.count(); ++p)
        if (h.text(h.rowAt(p), h.columnIndex(u"islem")).trimmed() == u"ODEME") G.makbuzyer = p + 1;
    documents::prepareReceipt();
    ASSERT_EQ(cursor(QStringLiteral("makbuz")).count(), 1);
    const QString receipt = pdf(QStringLiteral("webyazici1\\muh_makbuz1"), QStringLiteral("makbuz"));
    EXPECT_TRUE(receipt.contains(QStringLiteral("1,250.75"))) << receipt.toStdString();
    // The fraction of 1250.75 is written out on its own, as 75 in words.
    EXPECT_TRUE(receipt.contains(QStringLiteral("YETMİŞBEŞ KR"))) << receipt.toStdString();

    // A custom contract: no row prints an empty text; the editor inserts, then updates.
    documents::readContractText(12);
    EXPECT_TRUE(G.degisken1.toString().isEmpty());
    // The first save inserts the row for form 12; the second must find it and change it, not add
    // another.
    ASSERT_TRUE(documents::saveContractText(12, QStringLiteral("Yaz Okulu Sözleşmesi"), QStringLiteral("Madde 1")));
    ASSERT_TRUE(documents::saveContractText(12, QStringLiteral("Yaz"), QStringLiteral("Madde 1 ve 2")));
    // One text checks the number of rows and the values of the second save together.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) || ':' || planadi || ':' || aciklama FROM mplan2 WHERE kes_sil_ad = 12"))->toString(),
              QStringLiteral("1:Yaz:Madde 1 ve 2"));
    documents::prepareStatement();
    // The earlier read brought back an empty text, so the saved one is read before printing.
    documents::readContractText(12);
    const QString contract = pdf(documents::contractLayout(12), QStringLiteral("silextre"));
    EXPECT_TRUE(contract.contains(QStringLiteral("Madde 1 ve 2"))) << contract.toStdString();
}

// Every receipt names as cashier the user who took the payment, also when nobody changed it
// since; the B5 receipt is laid out on B5.
TEST_F(Documents, ReceiptsNameTheUserWhoTookThePaymentAsCashier)
{
    auto& G = core::g();
    addFeeRow(conn(), "ODEME", "1",
              {{"tahsil", 300}, {"tarih", QStringLiteral("02/09/2023")}, {"borctur", QStringLiteral("Nakit")},
               {"kullanici1", QStringLiteral("Gülşen Öztürk")}});
    account();
    const auto& h = cursor(QStringLiteral("hesap"));
    for (int p = 0; p < h.count(); ++p)
        if (h.text(h.rowAt(p), h.columnIndex(u"islem")).trimmed() == u"ODEME") G.makbuzyer = p + 1;
    // Prepared once: the four layouts below print the same makbuz row.
    documents::prepareReceipt();
    for (const char* name : {"muh_makbuz1", "muh_makbuz2", "muh_makbuz3", "muh_makbuzyurt"}) {
        const QString layout = QStringLiteral("webyazici1\\") + QString::fromLatin1(name);
        QString error;
        auto r = documents::report(layout, QStringLiteral("makbuz"), &error);
        ASSERT_TRUE(r) << error.toStdString();
        const QString file = workdir() + QStringLiteral("/makbuz.pdf");
        ASSERT_TRUE(r->renderToPdf(file, &error)) << error.toStdString();
        // Counting the lines keeps the test from passing when a layout prints no cashier line at
        // all.
        int cashiers = 0;
        for (const QString& line : testutil::lines(testutil::pdfText(file, true)))
            if (line.startsWith(u"Kasiyer")) {
                ++cashiers;
                EXPECT_EQ(line.simplified(), QStringLiteral("Kasiyer Gülşen Öztürk")) << name;
            }
        EXPECT_EQ(cashiers, std::string(name) == "muh_makbuz2" ? 2 : 1) << name;   // both copies
        if (std::string(name) == "muh_makbuz3") {
            // The page size is read with the external program pdfinfo, which must be installed; a
            // failed start or a run beyond 30 seconds ends the test here.
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {file});
            ASSERT_TRUE(info.waitForFinished(30000));
            // At 72 points to the inch, 176 mm is 498.9 points and 250 mm is 708.7. The
            // whole-point size is accepted as well.
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            // B5: 176 x 250 mm.
            EXPECT_TRUE(out.contains(QStringLiteral("498.9 x 708.7 pts")) || out.contains(QStringLiteral("499 x 709 pts")))
                << out.toStdString();
        }
    }
}

// The payment-plan contract lists the plan (down payment and instalments) without the
// payments made, with its total and the two signature places.
TEST_F(Documents, ThePlanContractListsTheInstalmentsWithTheirTotalAndTwoSignatures)
{
    auto& G = core::g();
    addFeeRow(conn(), "PESIN", "1", {{"miktar", 500}, {"tarih", QStringLiteral("01/09/2023")}});
    // The months are k + 9, which gives 15/10/2023 and 15/11/2023.
    for (int k = 1; k <= 2; ++k)
        addFeeRow(conn(), "TAXIT", "1", {{"miktar", 250}, {"tarih", QStringLiteral("15/%1/2023").arg(k + 9)},
                                         {"taksit", QStringLiteral("%1.Taksit").arg(k)}});
    // This payment must leave no trace in the contract, neither as a line nor in the total.
    addFeeRow(conn(), "ODEME", "1", {{"tahsil", 400}, {"tarih", QStringLiteral("02/09/2023")}, {"borctur", QStringLiteral("Nakit")}});
    account();
    G.muhsabit[11] = 1;
    documents::prepareStatement();
    QString error;
    auto r = documents::report(documents::contractLayout(1), QStringLiteral("silextre"), &error);
    ASSERT_TRUE(r) << error.toStdString();
    const QString file = workdir() + QStringLiteral("/sozlesme.pdf");
    ASSERT_TRUE(r->renderToPdf(file, &error)) << error.toStdString();
    const QStringList lines = testutil::lines(testutil::pdfText(file, true));
    QStringList amounts;
    for (const QString& l : lines) {
        EXPECT_FALSE(l.contains(u"Tahsilat")) << l.toStdString();
        EXPECT_FALSE(l.contains(u"null")) << l.toStdString();   // headings not set print nothing
        // Collects the plan's lines by amount. The total is not caught, since 1,000.00 contains
        // neither text.
        if (l.contains(u"250.00") || l.contains(u"500.00")) amounts << l.simplified();
    }
    // The down payment of 500 and two instalments of 250.
    EXPECT_EQ(amounts.size(), 3) << lines.join(u'\n').toStdString();
    // 500 + 250 + 250 = 1,000.00, with the 400 paid not deducted. The pattern covers the whole
    // line, so the label and the sum must stand together.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^Toplam\\s+1,000.00$"))).size() == 1)
        << lines.join(u'\n').toStdString();
    // Both signature headings have to share one line, and so do the two signature words below,
    // which shows that the places stand side by side.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Veli\\s+Kurum Yetkilisi$"))).size(), 1)
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^İmza\\s+İmza$"))).size(), 1);
}
