/*
 * Runs the report preview, printing and spreadsheet export with nobody at the screen: hooks answer
 * in place of the preview's user, the printer choice, the printer setup, the save dialog and the
 * message boxes. A small ResultSet and a card layout give the Renderer a three-page report, which
 * is paged through or printed to a PDF whose text is read back. Exported sheets are reopened and
 * their cells compared. The hooks are global, so the fixture installs the message hook before each
 * test and clears them all afterwards.
 */
#include "platform/ui/report_preview.h"

#include "platform/report/layout.h"
#include "platform/sheet/excel_reader.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/save_dialog.h"
#include "platform/report/pdf_text.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::report;
using namespace platform::ui;

namespace {

constexpr double in = kUnitsPerInch;

// One student a page.
Layout cards()
{
    Layout l;
    Object detail = Object::band(BandKind::Detail, 2 * in);
    // Starts a page for each row, so the three students give the three pages the tests count on.
    detail.newPage = true;
    l.append(detail);
    Object f = Object::field(QStringLiteral("'Karne: ' + isim"), 1 * in, 0.5 * in, 5 * in, 0.4 * in);
    f.fontSize = 16;
    l.append(f);
    l.append(Object::box(0.8 * in, 0.4 * in, 5.5 * in, 0.6 * in));
    l.append(Object::band(BandKind::PageFooter, 0.5 * in));
    l.append(Object::field(QStringLiteral("'Sayfa ' + _pageno"), 1 * in, 2 * in, 2 * in, 0.3 * in));
    return l;
}

// The row order matters: the print test looks for the second name on the second page.
ResultSet students()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("isim"), 30)});
    for (const QString& n : {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Çağrı Öztürk"), QStringLiteral("İsmail Işık")})
        rs.setValue(rs.appendRow(), 0, n);
    return rs;
}

class ReportUi : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<Message> messages;
    void SetUp() override
    {
        // Answers at once, so no message box waits for a click, and keeps each message for the
        // test to check.
        setInteractionHook([this](const Message& m) {
            messages.push_back(m);
            return Answer::Ok;
        });
    }
    void TearDown() override
    {
        // The hooks capture the fixture and locals of the test by reference, so none may stay
        // installed once the test is over. The chosen printer is reset too, as it would otherwise
        // carry over into the next test.
        setInteractionHook({});
        setPreviewHook({});
        setPrinterChoiceHook({});
        setPrinterSetupHook({});
        setSaveDialogHook({});
        setChosenPrinter({});
    }
    QString file(const QString& n) { return dir.filePath(n); }
};

TEST_F(ReportUi, PreviewTurnsPagesAndZooms)
{
    ResultSet rs = students();
    Renderer r(cards());
    r.setDataSource(rs);
    bool shown = false;
    // Runs inside previewReport. The flag is checked afterwards because the expectations in here
    // would pass unnoticed if the hook were never called.
    setPreviewHook([&](ReportPreview* p) {
        shown = true;
        EXPECT_EQ(p->pageLabelText(), QStringLiteral("Sayfa 1 / 3"));
        const QSize at100 = p->pageImageSize();
        // 210 mm is about 8.27 inches, or 794 pixels at 96 per inch; the tolerance of 2 allows for
        // rounding.
        EXPECT_NEAR(at100.width(), 210 / 25.4 * 96, 2);   // A4 at 100 %
        auto button = [&](const char* tip) {
            for (QPushButton* b : p->findChildren<QPushButton*>())
                if (b->toolTip() == QString::fromUtf8(tip)) return b;
            // The cast gives both return statements the same type, which a lambda without a
            // declared return type needs.
            return static_cast<QPushButton*>(nullptr);
        };
        QTest::mouseClick(button("Sonraki sayfa"), Qt::LeftButton);
        EXPECT_EQ(p->pageLabelText(), QStringLiteral("Sayfa 2 / 3"));
        QTest::mouseClick(button("Son sayfa"), Qt::LeftButton);
        EXPECT_EQ(p->pageLabelText(), QStringLiteral("Sayfa 3 / 3"));
        EXPECT_FALSE(button("Sonraki sayfa")->isEnabled());
        QTest::keyClick(p, Qt::Key_PageUp);
        // page() counts from zero while the label counts from one, so going back from "3 / 3"
        // gives 1.
        EXPECT_EQ(p->page(), 1);
        p->setZoom(2.0);
        EXPECT_NEAR(p->pageImageSize().width(), 2 * at100.width(), 2);
        p->setZoom(0);   // page width
        EXPECT_GT(p->pageImageSize().width(), 0);
        return false;
    });
    EXPECT_TRUE(previewReport(nullptr, r, QStringLiteral("Karneler")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ReportUi, PrintGoesToThePrinterChosenForTheRun)
{
    setPrinterChoiceHook([] { return std::optional<QString>(QStringLiteral("Muhasebe Yazıcısı")); });
    EXPECT_TRUE(choosePrinter(nullptr));
    EXPECT_EQ(chosenPrinter(), QStringLiteral("Muhasebe Yazıcısı"));
    // An empty optional is a cancel: choosePrinter returns false and the earlier choice stays.
    // This hook remains installed below, so printing that asked again would get no printer name.
    setPrinterChoiceHook([] { return std::optional<QString>(); });   // cancelled
    EXPECT_FALSE(choosePrinter(nullptr));
    EXPECT_EQ(chosenPrinter(), QStringLiteral("Muhasebe Yazıcısı"));

    const QString out = file(QStringLiteral("yazici.pdf"));
    int prepared = 0;
    // Sends the output to a PDF file, so no real printer is needed and the pages can be read back.
    setPrinterSetupHook([&](QPrinter& p) {
        ++prepared;
        EXPECT_TRUE(p.fullPage());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
    });
    ResultSet rs = students();
    Renderer r(cards());
    r.setDataSource(rs);
    setPreviewHook([&](ReportPreview* p) {
        EXPECT_TRUE(p->print());
        return false;
    });
    ASSERT_TRUE(previewReport(nullptr, r));
    EXPECT_EQ(prepared, 1);
    QStringList pages = testutil::pdfPages(out);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Karne: Çağrı Öztürk")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Sayfa 3")));

    // Without this, the PDF of the first print could satisfy the page count below even if
    // printReport wrote nothing.
    QFile::remove(out);
    Renderer again(cards());
    again.setDataSource(rs);
    EXPECT_TRUE(printReport(nullptr, again));
    EXPECT_EQ(testutil::pdfPages(out).size(), 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ReportUi, ALayoutErrorIsShownAndNothingIsPreviewed)
{
    Layout l;
    l.append(Object::band(BandKind::Detail, 0.3 * in));
    // "+*" is no valid expression. The error must come up before the preview hook is reached, as
    // one warning that quotes the expression.
    l.append(Object::field(QStringLiteral("isim +* 2"), 0, 0, 2 * in, 0.3 * in));
    ResultSet rs = students();
    Renderer r(l);
    r.setDataSource(rs);
    bool shown = false;
    setPreviewHook([&](ReportPreview*) { shown = true; return false; });
    EXPECT_FALSE(previewReport(nullptr, r));
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Rapor ifadesi hatalı: isim +* 2"))) << messages[0].text.toStdString();
}

TEST_F(ReportUi, SpreadsheetExportAsksWritesReplacesAndReportsFailures)
{
    std::vector<SaveRequest> asked;
    // Captured by reference, so assigning it before an export decides what the next save dialog
    // returns.
    QString answer;
    setSaveDialogHook([&](const SaveRequest& r) {
        asked.push_back(r);
        return answer;
    });
    ResultSet rs = students();

    answer.clear();   // cancelled: nothing written
    EXPECT_EQ(exportSheet(nullptr, rs), ExportResult::Cancelled);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Excel Dosya Adı"));
    EXPECT_EQ(asked[0].extension, QStringLiteral("xls"));
    EXPECT_TRUE(asked[0].proposedName.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString path = file(QStringLiteral("liste.xls"));
    {
        // The inner block closes the file, so its content is on disk before the export replaces
        // it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
    }
    // With the extension this becomes the path of the file just written, so the case covers
    // replacing a file as well.
    answer = file(QStringLiteral("liste"));   // the extension is added
    QString written;
    EXPECT_EQ(exportSheet(nullptr, rs, sheet::Format::Excel5, QStringLiteral("Excel Dosya Adı"), {}, &written),
              ExportResult::Written);
    EXPECT_EQ(written, path);
    auto wb = sheet::Workbook::open(path);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->sheet(0).text(0, 0), QStringLiteral("isim"));
    // Row 0 holds the column name, which puts the third student in row 3.
    EXPECT_EQ(wb->sheet(0).text(3, 0), QStringLiteral("İsmail Işık"));

    // Omega has no code in Windows-1254, so the Excel2 export below must fail, and its message
    // must name the code page.
    rs.setValue(0, 0, QStringLiteral("Ω"));
    // Read in a lambda so that the file is closed again before the export tries to write to the
    // same path.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(exportSheet(nullptr, rs, sheet::Format::Excel2, QStringLiteral("Excel dosya adı"), QStringLiteral("Öğrenciler")),
              ExportResult::Failed);
    EXPECT_EQ(asked.back().proposedName, QStringLiteral("Öğrenciler"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Kaydetme hatası"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("1254"))) << messages[0].text.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A failed export must leave the existing file unchanged, byte for byte.
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace

namespace {

TEST_F(ReportUi, APrintFailureShowsOnceTheProgressWindowIsGone)
{
    // Set directly, so that printing has a printer without any choice being made.
    setChosenPrinter(QStringLiteral("Muhasebe Yazıcısı"));
    setPrinterSetupHook([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        // The folders in this path do not exist, so the PDF cannot be opened and printing fails.
        p.setOutputFileName(file(QStringLiteral("yok/olmayan/klasor.pdf")));
    });
    // Minus one means that no message came, which keeps that case apart from a count of zero
    // windows.
    int progressWindows = -1;
    // Replaces the fixture's hook, so it has to store the message itself.
    setInteractionHook([&](const Message& m) {
        messages.push_back(m);
        progressWindows = 0;
        // allWidgets also returns hidden widgets, so a progress window that was merely hidden and
        // not destroyed would be counted.
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<QProgressDialog*>(w)) ++progressWindows;
        return Answer::Ok;
    });
    ResultSet rs = students();
    Renderer r(cards());
    r.setDataSource(rs);
    EXPECT_FALSE(printReport(nullptr, r));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Yazdırılamadı: "))) << messages[0].text.toStdString();
    EXPECT_EQ(progressWindows, 0);
}

}  // namespace
