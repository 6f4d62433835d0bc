/*
 * Plays a user's path through the ledger screens, the document settings and the layout editor,
 * then checks widgets, named cursors and database rows. The screens share state through the
 * globals in g() and cursors such as cur_islem, so a test sets the globals before it builds a
 * form. Where a screen opens another one, the form hook looks up the name in `drive` and runs that
 * callback as the user, inside the call that opened it. Callbacks therefore nest: the list's
 * callback starts a booking, whose own callback fills and saves it before control returns to the
 * list.
 */
#include "accounting/forms/33_gg_islem.h"
#include "accounting/forms/33_gg_islem_yeni.h"
#include "accounting/forms/33_gg_t.h"
#include "accounting/forms/33_gg_taksit.h"
#include "accounting/forms/33_gg_ty.h"
#include "accounting/forms/ggider0.h"
#include "platform/ui/amount_edit.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/pdf_text.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <map>

using core::g;

namespace {

// Fixture that replaces the three interactive points (form, message, preview) with recorders.
// Tests compare `opened`, `messages` and `previews` afterwards, so an unexpected message or
// preview shows up as a wrong count.
class LedgerForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        g().mf_adsoy = QStringLiteral("Kasa");
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            // find() is used instead of operator[], so a form without a callback is just recorded
            // and no empty std::function is inserted or called.
            if (auto it = drive.find(name); it != drive.end()) it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.title + u'|' + m.text;
            // Each message is answered with Ok, which also confirms the question that a delete
            // asks.
            return platform::ui::Answer::Ok;
        });
        platform::ui::setPreviewHook([this](platform::ui::ReportPreview*) {
            ++previews;
            return false;
        });
    }
    void TearDown() override
    {
        // The hooks are process-wide and capture `this`; they have to be emptied before the
        // fixture object goes away, or a later form would call into a destroyed test.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        DbTest::TearDown();
    }
    // Inserts a definition row and returns its id, which a sub heading passes back as `parent`.
    // The kinds used here are 1 for an expense heading, 11 for its sub heading and 4 for a bank.
    // With parent 0 the urun2id column is not written at all.
    qint64 def(int kind, const char* name, qint64 parent = 0)
    {
        platform::Params p{{QStringLiteral("kes_sil_ad"), kind}, {QStringLiteral("urun"), QString::fromUtf8(name)},
                           {QStringLiteral("darum_a"), 1}};
        if (parent) p.append({QStringLiteral("urun2id"), parent});
        return *conn().insertRow(g().sql_gg, p);
    }
    template <class T>
    static T* child(QObject* o, const char* name)
    {
        T* w = o->findChild<T*>(QString::fromUtf8(name));
        // A fatal ASSERT needs a function returning void, so this one can only record the failure
        // with the widget's name and carry on.
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Picks an entry the way a user does. setCurrentIndex() alone does not emit activated(), so
    // the signal is sent by hand to reach slots connected to it. A missing text ends this helper
    // only; the calling test goes on.
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    // Joins the three sums as total/paid/remaining, for example 1,250.50/1,000.00/250.50, so one
    // comparison covers all of them.
    QString totalsText(QDialog* d)
    {
        return child<QLineEdit>(d, "toplam1")->text() + u'/' + child<QLineEdit>(d, "toplam2")->text() + u'/' +
               child<QLineEdit>(d, "toplam3")->text();
    }
    QStringList opened, messages;
    // Callbacks by form name. An entry stays in force for each later opening of that form until a
    // test replaces it.
    std::map<QString, std::function<void(QDialog*)>> drive;
    int previews = 0;
};

}  // namespace

// One booking from entry to deletion. transactions() opens the list, and everything up to the
// removal happens inside the list's callback; the receipt text and the final row are checked after
// it returns.
TEST_F(LedgerForms, ExpenseEntryListBookReceiptReportAndDelete)
{
    const qint64 kira = def(1, "Kira");
    def(11, "Ocak", kira);
    def(4, "Ziraat");
    g().gg_islem = QStringLiteral("Gider");
    g().baslik = QStringLiteral("Genel Gider İşlemleri");
    Form_ggider0 entry;
    choose(child<QComboBox>(&entry, "ana"), QStringLiteral("Kira"));
    EXPECT_EQ(child<QComboBox>(&entry, "alt")->count(), 1);

    QString receiptPdf;
    drive[QStringLiteral("33_gg_islem_yeni")] = [&](QDialog* d) {
        // The hook hands over a plain QDialog. The cast relies on the form name, which is the key
        // the callback is registered under.
        auto* f = static_cast<Form_33_gg_islem_yeni*>(d);
        EXPECT_FALSE(child<QComboBox>(d, "ana")->isEnabled());  // fixed by the filter
        choose(child<QComboBox>(d, "alt"), QStringLiteral("Ocak"));
        choose(child<QComboBox>(d, "banka"), QStringLiteral("Ziraat"));
        child<platform::ui::AmountEdit>(d, "toplam")->typeAndLeave(QStringLiteral("1250.50"));
        // Leaving the total field copies its amount into the paid field. Paid is then lowered to
        // 1000, which leaves 250.50 open and lets the receipt be told apart from the total.
        EXPECT_EQ(child<platform::ui::AmountEdit>(d, "odenen")->value().toString(2), "1250.50");
        child<platform::ui::AmountEdit>(d, "odenen")->typeAndLeave(QStringLiteral("1000"));
        // A refused save leaves the form usable, so the same callback can enter the date and save
        // again.
        child<QLineEdit>(d, "tarih")->setText(QString());
        EXPECT_FALSE(f->save());  // no date: nothing happens
        EXPECT_TRUE(messages.isEmpty());
        child<QLineEdit>(d, "tarih")->setText(QStringLiteral("05/10/2023"));
        EXPECT_TRUE(f->save()) << g().hata.toStdString();
    };
    drive[QStringLiteral("33_gg_islem")] = [&](QDialog* d) {
        auto* list = static_cast<Form_33_gg_islem*>(d);
        EXPECT_EQ(child<QLineEdit>(d, "f_ana")->text(), QStringLiteral("Kira"));
        EXPECT_EQ(totalsText(d), QStringLiteral("0.00/0.00/0.00"));
        // The preview count is not checked here but after the second receipt(): it must be 1
        // there, which proves this call showed nothing.
        list->receipt();  // an empty list: nothing
        // Runs the booking callback above to its end before returning, so the new row is stored
        // when activate() is called and the totals are read.
        list->newBooking();
        list->activate();
        EXPECT_EQ(totalsText(d), QStringLiteral("1,250.50/1,000.00/250.50"));
        EXPECT_EQ(child<QLineEdit>(d, "detay8")->text(), QStringLiteral("Ziraat"));
        list->receipt();
        EXPECT_EQ(previews, 1);
        // The receipt's layout over sil88, read back with its amount in words.
        QString error;
        auto layout = platform::report::Layout::open(core::workdir(), QStringLiteral("webyazici1\\gidermakbuz"), &error);
        ASSERT_TRUE(layout) << error.toStdString();
        // The renderer takes the layout over by move; `layout` must not be used after this line.
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(QStringLiteral("sil88"));
        // Assigned to the variable outside the lambda, because the PDF is read back only after the
        // list has closed.
        receiptPdf = workdir() + QStringLiteral("/makbuz.pdf");
        ASSERT_TRUE(r.renderToPdf(receiptPdf, &error)) << error.toStdString();
        list->setOutput(1);
        list->send();
        EXPECT_EQ(previews, 2);
        EXPECT_EQ(g().siralama.toString(), QStringLiteral("İşlem Tarihi Sıralı"));
        // A payment kind the list no longer holds survives a change of the booking.
        ASSERT_EQ(conn().exec(QStringLiteral("UPDATE wwgg4 SET odemetur = 'Eski Tür'")), 1);
        // An UPDATE in the database does not reach rows already loaded, so the cursor gets the
        // same value by hand before the booking is edited.
        auto& rows = platform::cursor(QStringLiteral("cur_islem"));
        ASSERT_EQ(rows.count(), 1);
        rows.setValue(rows.rowAt(0), rows.columnIndex(u"odemetur"), QStringLiteral("Eski Tür"));  // as the list reads it
        bool changed = false;
        // Replaces the callback of a different form while the list's own callback is still
        // running. That works because std::map leaves other entries in place; assigning to the
        // entry being executed would destroy the running lambda.
        drive[QStringLiteral("33_gg_islem_yeni")] = [&](QDialog* e) {
            changed = true;
            EXPECT_EQ(child<QComboBox>(e, "odeme")->currentText(), QStringLiteral("Eski Tür"));
            child<QLineEdit>(e, "aciklama")->setText(QStringLiteral("Ocak kirası"));
            EXPECT_TRUE(static_cast<Form_33_gg_islem_yeni*>(e)->save()) << g().hata.toStdString();
        };
        list->edit(0);
        // Without this flag the test could pass the form by: had edit() opened nothing, the
        // expectations inside the callback would never have run.
        EXPECT_TRUE(changed);
        // Bookings and definitions share this table. Joining with || gives NULL when either side
        // is NULL, and group_concat skips NULL, so rows without a description drop out.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(odemetur || '/' || aciklama) FROM wwgg4"))->toString(),
                  QStringLiteral("Eski Tür/Ocak kirası"));
        list->remove();
        EXPECT_EQ(totalsText(d), QStringLiteral("0.00/0.00/0.00"));
    };
    entry.transactions();
    // A name is noted before its callback runs, so the outer form comes first. The booking form
    // appears twice: once for the new booking, once for the change.
    EXPECT_EQ(opened, QStringList({QStringLiteral("33_gg_islem"), QStringLiteral("33_gg_islem_yeni"), QStringLiteral("33_gg_islem_yeni")}));
    const QString text = testutil::pdfText(receiptPdf);
    EXPECT_TRUE(text.contains(QStringLiteral("ÖDEME MAKBUZU"))) << text.toStdString();
    // The receipt is made out for the amount paid, 1,000.00, not for the booking's total of
    // 1,250.50; the words checked next belong to the same amount.
    EXPECT_TRUE(text.contains(QStringLiteral("1,000.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BİN")) && text.contains(QStringLiteral("TL."))) << text.toStdString();
    // Deleting keeps the row and negates its kind, here 8 to -8. The heading is held by id and the
    // bank by name. Definitions are left out by the condition on toplam.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT kes_sil_ad || ':' || urunid || ':' || urun4 FROM wwgg4 WHERE toplam > 0"))->toString(),
              QStringLiteral("-8:") + QString::number(kira) + QStringLiteral(":Ziraat"));
}

// Income headings use kinds 2 and 12 where expenses use 1 and 11. The test builds a heading with
// one sub heading, deletes the heading, then repeats create and delete for a bank.
TEST_F(LedgerForms, DefinitionsHeadingWithSubHeadingsAndBank)
{
    g().gg_islem = QStringLiteral("Gelir");
    g().baslik = QStringLiteral("Diğer Gelir İşlemleri");
    Form_ggider0 entry;
    drive[QStringLiteral("33_gg_ty")] = [&](QDialog* d) {
        auto* f = static_cast<Form_33_gg_ty*>(d);
        child<QLineEdit>(d, "urun")->setText(QStringLiteral("K"));
        // A name of one character is refused with a message and the form stays open for the longer
        // one.
        EXPECT_FALSE(f->save());
        child<QLineEdit>(d, "urun")->setText(QStringLiteral("Kantin"));
        EXPECT_TRUE(f->save());
    };
    // create() in the sub list opens the same definition form, so the callback above runs again
    // and the sub heading is also called Kantin.
    drive[QStringLiteral("33_gg_ta")] = [&](QDialog* d) {
        static_cast<DefinitionList*>(d)->create();
        EXPECT_EQ(platform::cursor(QStringLiteral("cur_gg2")).count(), 1);
    };
    drive[QStringLiteral("33_gg_t")] = [&](QDialog* d) {
        auto* list = static_cast<DefinitionList*>(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Diğer Gelir Tanımları"));
        list->create();
        // Checked straight after the first create(). The sub list's create() adds the same message
        // a second time, so this comparison would fail further down.
        EXPECT_EQ(messages, QStringList{QStringLiteral("Kaydetme hatası|Eksik veri girişi (101)")});
        list->activate();
        list->subList(0);
        // Only the heading is removed here. The sub heading is not touched by the test, yet the
        // stored kinds below are -2 and -12, so the deletion carries over to it.
        list->remove(0);
        EXPECT_EQ(platform::cursor(QStringLiteral("cur_gg")).count(), 0);
    };
    entry.definitions();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(kes_sil_ad, ',') FROM wwgg4"))->toString(), QStringLiteral("-2,-12"));

    // Banks: 30 characters, "Sil" asks and negates.
    g().g_kessilad = 4;
    g().baslik = QStringLiteral("Banka Tanımları");
    drive[QStringLiteral("33_gg_ty")] = [&](QDialog* d) {
        EXPECT_EQ(platform::ui::typingLimit(child<QLineEdit>(d, "urun")), 30);
        child<QLineEdit>(d, "urun")->setText(QStringLiteral("Halk Bankası"));
        EXPECT_TRUE(static_cast<Form_33_gg_ty*>(d)->save());
    };
    // Built directly instead of through the hook, so no entry for it is needed in `drive`; just
    // the definition form it opens is driven.
    Form_33_gg_b banks;
    banks.create();
    banks.activate();
    EXPECT_EQ(child<QLineEdit>(&banks, "ad")->text(), QStringLiteral("Halk Bankası"));
    banks.remove(0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT kes_sil_ad FROM wwgg4 WHERE urun = 'Halk Bankası'"))->toInt(), -4);
}

// Enters three equal instalments from the list and checks that each becomes a booking of its own
// with its own due date.
TEST_F(LedgerForms, InstalmentScreenSavesOneBookingEach)
{
    def(4, "Ziraat");
    g().gg_islem = QStringLiteral("Gider");
    Form_ggider0 entry;
    drive[QStringLiteral("33_gg_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_33_gg_taksit*>(d);
        child<platform::ui::AmountEdit>(d, "miktar")->typeAndLeave(QStringLiteral("300"));
        child<QSpinBox>(d, "sayi")->setValue(3);
        // The total follows from the two inputs: 300 for each of 3 instalments gives 900.00.
        EXPECT_EQ(child<QLineEdit>(d, "toplam")->text(), QStringLiteral("900.00"));
        EXPECT_FALSE(f->save());  // no first date
        // The last day of January in a leap year is chosen on purpose: the next month has no 31st,
        // which exercises the shortening of the date.
        child<QLineEdit>(d, "ilktaksit")->setText(QStringLiteral("31/01/2024"));
        choose(child<QComboBox>(d, "banka"), QStringLiteral("Ziraat"));
        EXPECT_TRUE(f->save()) << g().hata.toStdString();
    };
    drive[QStringLiteral("33_gg_islem")] = [&](QDialog* d) {
        static_cast<Form_33_gg_islem*>(d)->instalments();
        static_cast<Form_33_gg_islem*>(d)->activate();
        // Instalments are booked as owed, not as paid: total 900.00, paid 0.00, remaining 900.00.
        EXPECT_EQ(totalsText(d), QStringLiteral("900.00/0.00/900.00"));
    };
    entry.transactions();
    // Each date is a month after the previous one. 31/01 is cut to 29/02, and the third then falls
    // on 29/03, not back on the 31st. Kind 8 keeps the bank definition out of the result.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT group_concat(aciklama || '@' || strftime('%d/%m', tarih), ' ') FROM wwgg4 "
                                           "WHERE kes_sil_ad = 8"))->toString(),
              QStringLiteral("1.Taksit@31/01 2.Taksit@29/02 3.Taksit@29/03"));
}

#include "accounting/forms/muh_belge.h"
#include "core/opf.h"

// Follows the contract choice through its three places, the database cell, the g().muhsabit array
// and the combo box, first when the write succeeds and then when the database refuses it.
TEST_F(LedgerForms, DocumentsContractChoiceAndARefusedSetting)
{
    g().degisken1 = QStringLiteral("soz");
    opf::demirdenal(QStringLiteral("curdemir2"), 43);
    Form_muh_belge f;
    auto* edit = f.findChild<QPushButton*>(QStringLiteral("metin"));
    ASSERT_TRUE(edit);
    // isVisibleTo() asks whether the button would show if the form did. The form itself is not
    // shown in this test, so isVisible() would be false in either state.
    EXPECT_FALSE(edit->isVisibleTo(&f));
    f.chooseContract(10);
    EXPECT_TRUE(edit->isVisibleTo(&f));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu11 FROM wwdemirbas WHERE kes_sil_ad = 43"))->toInt(), 10);
    f.chooseContract(9);
    EXPECT_FALSE(edit->isVisibleTo(&f));
    // The registration prints need layout files in the work directory, so these are laid out
    // before the first print.
    testenv::layShippedFiles(workdir());
    f.printRegistration(false, 2);
    f.printRegistration(true, 3);
    EXPECT_EQ(previews, 2);
    // Reset so that the check after printContract() stands for that call alone. Contract 9 is in
    // force there and has no template, which gives a message in place of a preview.
    previews = 0;
    f.printContract();
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Bu sözleşme için yazdırma şablonu yok"))) << messages[0].toStdString();
    messages.clear();
    // A refused write: message, cell and choice back, form open.
    ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER no_set BEFORE UPDATE ON wwdemirbas BEGIN SELECT RAISE(ABORT, 'no'); END")), 1);
    // The trigger makes any UPDATE of the table fail from here on, so choice 12 cannot be stored
    // and 9 has to come back.
    f.chooseContract(12);
    EXPECT_EQ(messages.size(), 1);
    // value(0) yields an empty string when the list is empty. The size check before it does not
    // stop the test, and messages[0] would then read out of range.
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Kaydetme hatası|")));
    EXPECT_EQ(g().muhsabit[11].toInt(), 9);
    // The combo box counts from 0 and the stored contract from 1, so contract 9 sits at index 8.
    EXPECT_EQ(f.findChild<QComboBox*>(QStringLiteral("sozlesme"))->currentIndex(), 8);
    EXPECT_FALSE(edit->isVisibleTo(&f));
}

#include <QSpinBox>
#include <QTabWidget>

// The note page shows the note type in force and, for types 1 and 2, the instalment range;
// a type chosen on the settings page shows when the note page comes back.
TEST_F(LedgerForms, NotePageRangeFollowsTheNoteType)
{
    g().degisken1 = QStringLiteral("sen");
    opf::demirdenal(QStringLiteral("curdemir2"), 43);
    conn().exec(QStringLiteral("UPDATE wwdemirbas SET uu12 = 2 WHERE kes_sil_ad = 43"));
    // The UPDATE changes only the table. Loading row 43 again brings note type 2 into the state
    // that the form is built from.
    opf::demirdenal(QStringLiteral("curdemir2"), 43);
    Form_muh_belge f;
    auto* range = f.findChild<QWidget*>(QStringLiteral("taksitaralik"));
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->isVisibleTo(&f));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("senetturu"))->text(), QStringLiteral("Senet türü - 2"));
    for (const char* name : {"ilktaksit", "sontaksit"}) EXPECT_EQ(f.findChild<QSpinBox*>(QString::fromLatin1(name))->value(), 1);
    auto* pages = f.findChild<QTabWidget*>();
    pages->setCurrentIndex(3);
    auto* type = f.findChild<QComboBox*>(QStringLiteral("tur"));
    type->setCurrentIndex(2);
    Q_EMIT type->activated(2);
    // Index 2 of the combo box is stored as note type 3, the type without an instalment range.
    EXPECT_EQ(g().muhsabit[12].toInt(), 3);
    pages->setCurrentIndex(2);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("senetturu"))->text(), QStringLiteral("Tek Senet"));
    EXPECT_FALSE(range->isVisibleTo(&f));
}

#include "platform/ui/layout_editor.h"

// Edits a working copy of an invoice layout, then reopens both files from disk to see that the
// change went into the copy alone.
TEST_F(LedgerForms, LayoutEditorChangesPreviewsAndSavesTheWorkingLayout)
{
    testenv::layShippedFiles(workdir());
    QDir(workdir()).mkpath(QStringLiteral("fatura"));
    // The copy must have the same file name in another folder. QFile::copy() does not overwrite,
    // so it fails if the target is already there.
    ASSERT_TRUE(QFile::copy(workdir() + QStringLiteral("/webyazici1/fatura3.ktb"), workdir() + QStringLiteral("/fatura/fatura3.ktb")));
    platform::ui::LayoutEditor editor(nullptr, workdir(), QStringLiteral("fatura\\fatura3"), QStringLiteral("maden2"));
    ASSERT_TRUE(editor.isOpen());
    // A reference into the editor's own layout, not a copy: the value set through it is what
    // preview() and save() work with.
    auto& t = editor.layout()->table();
    int label = -1;
    // Ends at the first matching row, as `label` is then no longer negative. If nothing matches it
    // stays -1 and the assertion below stops the test.
    for (int r = 0; r < t.rowCount() && label < 0; ++r)
        if (t.number(r, t.columnIndex(u"OBJTYPE")).toString(0) == u"5" && t.text(r, t.columnIndex(u"EXPR")) == u"Sayın") label = r;
    ASSERT_GE(label, 0);
    t.setValue(label, t.columnIndex(u"EXPR"), QStringLiteral("Sayın Alıcı"));
    editor.preview();
    EXPECT_EQ(previews, 1);
    ASSERT_TRUE(editor.save());
    auto again = platform::report::Layout::open(workdir(), QStringLiteral("fatura\\fatura3"));
    ASSERT_TRUE(again);
    // The row number found before saving is used again on the reopened file, so this also relies
    // on save() keeping the order of rows.
    EXPECT_EQ(again->table().text(label, again->table().columnIndex(u"EXPR")), QStringLiteral("Sayın Alıcı"));
    // The shipped template is untouched.
    auto shipped = platform::report::Layout::open(workdir(), QStringLiteral("webyazici1\\fatura3"));
    EXPECT_EQ(shipped->table().text(label, shipped->table().columnIndex(u"EXPR")), QStringLiteral("Sayın"));
}
