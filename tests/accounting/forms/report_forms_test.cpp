/*
 * Walks the student accounting reports from the menu or a form down to printing, SMS, invoice and
 * spreadsheet output. A click in one report opens the next, and the form hook runs the callback
 * stored in `drive` for it, so the whole chain completes inside the first call. Filters and titles
 * travel in g(), while the lists are read from named cursors such as sil2 and maden2. Tests that
 * start at a later form must first set the globals that an earlier one would have left.
 */
#include "accounting/forms/muh_rapor0.h"
#include "accounting/forms/muh_rapor1.h"
#include "accounting/forms/muh_rapor2.h"

#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "core/menu.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>

using core::g;

namespace {

// Lets the menu run without a main window. Forms go through doForm() and so reach the fixture's
// form hook; notices are collected for comparison, with their number ignored.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString& text, int) override { notices << text; }
    void choosePrinter() override {}
    QStringList notices;
};

// Fixture for the report forms: records opened forms, messages and previews, and lets a test act
// inside a form as it opens.
class ReportForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            if (auto it = drive.find(name); it != drive.end()) it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.title + u'|' + m.text;
            return platform::ui::Answer::Ok;
        });
        platform::ui::setPreviewHook([this](platform::ui::ReportPreview*) {
            ++previews;
            return false;
        });
    }
    void TearDown() override
    {
        // The callbacks refer to this fixture, and some tests install ones that refer to their own
        // locals, so none may outlive the test. The save dialog hook is not covered here; a test
        // that sets it has to clear it.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        DbTest::TearDown();
    }
    // Stores an active student and returns the record number, which ties fee rows to the student.
    qint64 student(const char* name, const char* sinif)
    {
        return *conn().insertRow(g().sql_ogrenci, {{QStringLiteral("adisoyadi"), QString::fromUtf8(name)},
                                                   {QStringLiteral("kes_sil_ad"), 0},
                                                   {QStringLiteral("darum_a"), 1},
                                                   {QStringLiteral("sinif"), QString::fromUtf8(sinif)}});
    }
    static void click(QDialog* d, const char* name)
    {
        auto* b = d->findChild<QPushButton*>(QString::fromUtf8(name));
        ASSERT_TRUE(b) << name;
        // click() goes through the button's normal signal path and does nothing on a disabled
        // button, so such a button shows up as a form that was not opened.
        b->click();
    }
    QStringList opened, messages;
    std::map<QString, std::function<void(QDialog*)>> drive;
    int previews = 0;
};

}  // namespace

// Follows one overdue instalment from the menu through three reports to the printer and the SMS
// form. The same menu code is first run without the permission and then with it.
TEST_F(ReportForms, MenuGeneralReportsOverdueToPrinterAndSms)
{
    // Counted back from today, so the instalments are overdue whenever the test runs.
    const QDate old = QDate::currentDate().addDays(-30);
    const qint64 a = student("Ali Çelik", "10-A");
    const qint64 b = student("Banu Şen", "11-B");
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 500}, {"tarih", old.toString(QStringLiteral("dd/MM/yyyy"))}}, a);
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 300}, {"tarih", old.toString(QStringLiteral("dd/MM/yyyy"))}}, b);
    // The payment equals Banu's instalment: 300 - 300 leaves nothing due. Ali's 500 is the only
    // overdue amount, hence one row and a total of 500.00 below.
    testrows::addFeeRow(conn(), "ODEME", "1", {{"tahsil", 300}, {"tarih", old.toString(QStringLiteral("dd/MM/yyyy"))}}, b);

    // Without flag 5 nothing opens.
    Host host;
    core::menu::run(QStringLiteral("060400"), host);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(host.notices, QStringList{QStringLiteral("Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz /5")});

    g().matfen[5] = 1;
    // Starts at -1 so that a callback that never ran can be told from an empty cursor.
    int sil3Rows = -1;
    drive[QStringLiteral("muh_rapor0")] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Öğrenci Muhasebe Raporları"));
        EXPECT_EQ(g().a_kessilada, QStringLiteral("Tüm Öğrenciler"));
        click(d, "genel");
    };
    drive[QStringLiteral("muh_rapor1")] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Genel Muhasebe Raporları"));
        EXPECT_EQ(platform::cursor(QStringLiteral("geneltablo")).rowCount(), 3);
        // This click opens the list and runs its callback to the end; the line after it therefore
        // sees the state once the list has closed.
        click(d, "satir1_4");  // "Gecikenler" of the institution total
        EXPECT_TRUE(g().baslik1.toString().isEmpty());
    };
    drive[QStringLiteral("muh_rapor2")] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("GECİKMİŞ ÖDEME RAPORU (Vade Tarihi Sıralı)"));
        EXPECT_EQ(platform::cursor(QStringLiteral("sil2")).rowCount(), 1);  // Banu paid hers
        auto* total = d->findChild<QLineEdit*>(QStringLiteral("toplam4"));
        ASSERT_TRUE(total);
        EXPECT_EQ(total->text(), QStringLiteral("500.00"));
        // The overdue list has only its own total field; toplam1 belongs to the general debt list
        // and must not exist here.
        EXPECT_FALSE(d->findChild<QLineEdit*>(QStringLiteral("toplam1")));
        click(d, "yazici");
        EXPECT_EQ(previews, 1);
        // No callback is registered for the SMS form, so it is only recorded in `opened`, and the
        // rows prepared for it can be counted right after the click.
        click(d, "sms");
        sil3Rows = platform::cursor(QStringLiteral("sil3")).rowCount();
    };
    core::menu::run(QStringLiteral("060400"), host);
    EXPECT_EQ(opened, QStringList({QStringLiteral("muh_rapor0"), QStringLiteral("muh_rapor1"), QStringLiteral("muh_rapor2"),
                                   QStringLiteral("sms_muh1")}));
    EXPECT_EQ(sil3Rows, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

#include <QCheckBox>

// "Dormitory floor as class": ticked on the reports screen, stored for the institution, and
// the lists then show the floor in the class column.
TEST_F(ReportForms, FloorAsClassIsOfferedAndStored)
{
    const qint64 a = student("Ali Çelik", "10-A");
    // The floor is written straight to the student's row, next to the class 10-A, so the two
    // possible values of the class column differ.
    conn().exec(QStringLiteral("UPDATE wwogrenciler SET yurtkat = 'KAT 3' WHERE rec_no = :r"), {{QStringLiteral("r"), a}});
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 500}, {"tarih", QStringLiteral("01/01/2020")}}, a);
    QStringList classes;
    // Runs once for each click on "genel" and appends what the first row shows, so the list ends
    // up holding the value before and after the tick.
    drive[QStringLiteral("muh_rapor1")] = [&](QDialog*) {
        const auto& m = platform::cursor(QStringLiteral("muh0"));
        classes << m.text(0, m.columnIndex(u"sinif")).trimmed();
    };
    {
        // The block destroys this form before the next one is built. The tick on the second form
        // can then only come from what was stored.
        Form_muh_rapor0 f;
        auto* floor = f.findChild<QCheckBox*>(QStringLiteral("yurtkat"));
        ASSERT_TRUE(floor);
        EXPECT_FALSE(floor->isChecked());
        click(&f, "genel");
        // click() toggles the box and emits clicked() like a user would; setChecked() would not
        // emit clicked().
        floor->click();
        click(&f, "genel");
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu14 FROM wwdemirbas WHERE kes_sil_ad = 43"))->toInt(), 1);
    Form_muh_rapor0 again;
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("yurtkat"))->isChecked());
    EXPECT_EQ(classes, QStringList({QStringLiteral("10-A"), QStringLiteral("KAT 3")}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// Opens the detail list directly from the general report, once for the class filter and once for
// each further list kind to see where SMS is offered.
TEST_F(ReportForms, StudentsListHasNoSmsAndAClassKeepsTotals)
{
    const qint64 a = student("Ali Çelik", "10-A");
    const qint64 b = student("Banu Şen", "11-B");
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 500}, {"tarih", QStringLiteral("01/01/2020")}}, a);
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 300}, {"tarih", QStringLiteral("01/01/2020")}}, b);
    // The test builds this report without passing through the first screen, so the values for the
    // student selection are set by hand.
    g().degisken5 = 1;
    g().a_kessilad = 0;
    Form_muh_rapor1 rapor;
    drive[QStringLiteral("muh_rapor2")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_rapor2*>(d);
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("sms"))->isVisibleTo(d));
        f->chooseClass(QStringLiteral("11-B"));
        // The filter leaves one of two students in the list, but the total below stays at 800.00,
        // which is 500 + 300 over both classes.
        EXPECT_EQ(platform::cursor(QStringLiteral("sil2")).count(), 1);
        EXPECT_EQ(g().a_sinif_a.toString(), QStringLiteral("11-B"));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("toplam1"))->text(), QStringLiteral("800.00"));
        // An empty class name removes the filter and brings both students back.
        f->chooseClass(QString());
        EXPECT_EQ(platform::cursor(QStringLiteral("sil2")).count(), 2);
    };
    rapor.detail(0, 1, QStringLiteral("GENEL BORÇ LİSTESİ"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("muh_rapor2")});
    // "SMS" only where the list holds what it sends: instalments (3) and overdue (4).
    for (const auto& [kind, shown] : {std::pair{2, false}, std::pair{3, true}, std::pair{4, true}}) {
        // A structured binding cannot be captured by name in C++17, so `shown` is copied into a
        // capture of its own.
        drive[QStringLiteral("muh_rapor2")] = [&, shown = shown](QDialog* d) {
            EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("sms"))->isVisibleTo(d), shown);
        };
        rapor.detail(0, kind, QStringLiteral("LİSTE"));
    }
    // One opening from the class test above plus one for each of the three kinds.
    EXPECT_EQ(opened.size(), 4);
}

#include "accounting/forms/00_fatura.h"
#include "accounting/fee_rows.h"
#include "core/install_settings.h"
#include "platform/ui/save_dialog.h"
#include "support/typing.h"

#include <QComboBox>
#include <QFile>
#include <QSpinBox>

// Issues several invoices from one form and follows the number counter: it starts at 41, moves to
// 42 when an invoice is saved, and stays there for the closed, the zero and the repeated one.
TEST_F(ReportForms, InvoiceFromTheFeeAccountLine)
{
    testenv::layShippedFiles(workdir());
    auto& G = g();
    G.rapor = QStringLiteral("OFATURA");
    // The amount includes VAT. At the form's 8 percent it splits into 1080 / 1.08 = 1,000.00 net
    // and 80.00 tax, the figures checked below.
    G.ak_pesin = *platform::Decimal::parse(u"1080");
    G.ak_oad = QStringLiteral("Ayşe Çınar");
    G.ak_vad = QStringLiteral("Fatma Çınar");
    G.ak_oid = 7;
    G.ak_uid = QStringLiteral("3");
    // The next invoice number is kept in column uu18 of the row of kind 37; the form proposes 41
    // from it.
    ASSERT_TRUE(conn().insertRow(G.sql_demir, {{QStringLiteral("kes_sil_ad"), 37}, {QStringLiteral("darum_a"), 1},
                                               {QStringLiteral("uu18"), 41}}));
    // Reads the counter from the database each time, so a number shown on the form but never
    // stored would be noticed.
    auto uu18 = [&] {
        platform::ResultSet rs;
        conn().query(QStringLiteral("SELECT uu18 FROM ") + G.sql_demir + QStringLiteral(" WHERE kes_sil_ad = 37"), {}, rs);
        return rs.number(0, 0).toString(0);
    };
    // Tuition priced in group 1, transport planned later in group 3: the invoice of group 3
    // takes group 3's calculation, not the student's last one of any group.
    accounting::FeeCalc tuition, transport;
    tuition.parts = {15000, 0, 0, 0, 0, 0, 0, 0, 0};
    // The position in `parts` is the product: index 0 is tuition and index 2 is transport,
    // matching the entries 0 and 2 of the product box used below.
    transport.parts = {0, 0, 2400, 0, 0, 0, 0, 0, 0};
    for (const auto& [uid, c] : {std::pair{"1", tuition}, std::pair{"3", transport}}) {
        const auto e = accounting::encodeFeeCalc(c);
        testrows::addFeeRow(conn(), "BILGI", uid, {{"aciklama", e->aciklama}, {"rez4", e->rez4}, {"rez5", e->rez5}});
    }

    // A preview that is saved keeps its number; the proposal moves on.
    const QString pdf = workdir() + QStringLiteral("/fatura.pdf");
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return pdf; });
    bool save = true;
    // Takes the place of the fixture's hook. `save` is captured by reference, so changing it later
    // decides whether the next preview is saved or just closed.
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview* p) {
        ++previews;
        if (save) p->saveAsPdf();
        return false;
    });
    Form_00_fatura f;
    auto* vat = f.findChild<QSpinBox*>(QStringLiteral("kdv"));
    EXPECT_EQ(vat->value(), 8);
    EXPECT_EQ(vat->maximum(), 20);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("toplam"))->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("kdvtutar"))->text(), QStringLiteral("80.00"));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("geneltoplam"))->text(), QStringLiteral("1,080.00"));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("faturano"))->text(), QStringLiteral("41"));
    testenv::clickButton(&f, "degere");
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QFile::exists(pdf));
    // The reference stays in use for all invoices below and shows the row of the latest one.
    const auto& m = platform::cursor(QStringLiteral("maden2"));
    ASSERT_EQ(m.rowCount(), 1);
    // The invoice is made out to the guardian in ak_vad, not to the student in ak_oad.
    EXPECT_EQ(m.text(0, m.columnIndex(u"borclu")), QStringLiteral("Fatma Çınar"));
    EXPECT_EQ(m.number(0, m.columnIndex(u"faturano")).toString(0), "41");
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("faturano"))->text(), QStringLiteral("42"));
    EXPECT_EQ(uu18(), "42");

    // By instalments, product "SERVİS", divisor 10: 2400 / 10 from group 3. Closed without
    // printing or saving: number 42 goes back.
    save = false;
    f.findChild<QComboBox*>(QStringLiteral("urun"))->setCurrentIndex(2);
    testenv::clickButton(&f, "taksite");
    EXPECT_EQ(m.number(0, m.columnIndex(u"toplam")).toString(2), "240.00");
    EXPECT_TRUE(m.isNull(0, m.columnIndex(u"faturano")));
    EXPECT_EQ(uu18(), "42");
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("faturano"))->text(), QStringLiteral("42"));

    // "EĞİTİM" of group 3 is 0: the row takes no number and nothing is claimed.
    save = true;
    f.findChild<QComboBox*>(QStringLiteral("urun"))->setCurrentIndex(0);
    testenv::clickButton(&f, "taksite");
    // A zero invoice is still previewed, and with `save` on it is saved too. That makes three
    // previews so far, the count expected after the refused number below.
    EXPECT_EQ(m.number(0, m.columnIndex(u"toplam")).toString(2), "0.00");
    EXPECT_TRUE(m.isNull(0, m.columnIndex(u"faturano")));
    EXPECT_EQ(uu18(), "42");

    // A typed number an earlier invoice holds: asked first; "Hayır" claims nothing.
    platform::ui::Answer answer = platform::ui::Answer::No;
    platform::ui::setInteractionHook([&](const platform::ui::Message& msg) {
        messages << msg.title + u'|' + msg.text;
        // Only questions get the test's answer; plain messages are acknowledged. `answer` is read
        // at call time, so switching it to Yes needs no new hook.
        return msg.kind == platform::ui::MessageKind::Question ? answer : platform::ui::Answer::Ok;
    });
    messages.clear();
    testenv::typeInto(&f, "faturano", QStringLiteral("41"));
    testenv::clickButton(&f, "degere");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Fatura No 41 daha önce verilmiş"))) << messages[0].toStdString();
    // Still three: after "No" the form stops before the preview.
    EXPECT_EQ(previews, 3);
    answer = platform::ui::Answer::Yes;
    testenv::clickButton(&f, "degere");
    EXPECT_EQ(previews, 4);
    EXPECT_EQ(m.number(0, m.columnIndex(u"faturano")).toString(0), "41");
    // The repeated invoice carries 41, but saving it must not set the counter back to 42's
    // predecessor or beyond 42.
    EXPECT_EQ(uu18(), "42");  // only moves forward
    // TearDown() leaves this hook alone, and it refers to the local `pdf`, so it has to be cleared
    // before the test ends.
    platform::ui::setSaveDialogHook({});
}

#include "platform/sheet/excel_reader.h"
#include "platform/ui/save_dialog.h"

// Exports the overdue list to a file and opens that file with the sheet reader, so the check
// covers what was written and not just what the form held.
TEST_F(ReportForms, OverdueListSheetReadBack)
{
    const qint64 a = student("Ali Çelik", "10-A");
    const qint64 b = student("Banu Şen", "11-B");
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 500}, {"tarih", QStringLiteral("01/01/2020")}}, a);
    // The half lira is there for the rounding check: the sheet shows 301 for an open amount of
    // 300.5.
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 300.5}, {"tarih", QStringLiteral("01/02/2020")}}, b);
    g().degisken5 = 1;
    g().a_kessilad = 0;
    QString asked;
    const QString file = workdir() + QStringLiteral("/Geneltablo.xls");
    // Notes the title, proposed name and extension the form asks with, then answers with a fixed
    // path in the work directory.
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest& r) {
        asked = r.title + u'|' + r.proposedName + u'|' + r.extension;
        return file;
    });
    Form_muh_rapor1 rapor;
    drive[QStringLiteral("muh_rapor2")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_rapor2*>(d);
        f->chooseClass(QStringLiteral("10-A"));  // the overdue sheet still takes every class
        f->exportList();
    };
    rapor.detail(0, 4, QStringLiteral("GECİKMİŞ ÖDEME RAPORU (Vade Tarihi Sıralı)"));
    platform::ui::setSaveDialogHook({});
    EXPECT_EQ(asked, QStringLiteral("Excel dosya adı|Geneltablo|xls"));
    QString error;
    auto book = platform::sheet::Workbook::open(file, &error);
    ASSERT_TRUE(book) << error.toStdString();
    const auto& sheet = book->sheet(0);
    // A heading row and one row for each student. Had the class filter applied to the export,
    // Banu's row would be missing and the count would be 2.
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("OGRENCI"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("Ali Çelik"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("Banu Şen"));
    EXPECT_EQ(sheet.cell(2, 3).toDouble(), 301.0);  // kalan: the whole-lira overdue part
}
