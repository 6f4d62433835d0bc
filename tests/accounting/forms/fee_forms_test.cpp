/*
 * Drives the fee forms as the account screen opens them and compares three places: what a form
 * shows, what the table stores and what the shared globals and cursors hold. A test puts a
 * callback in drive, then calls groupButton, statementButton or edit; the form hook hands the
 * opened dialog to that callback, and the call returns once the dialog is done. The checks after
 * the call therefore see the saved rows and the refreshed account. Refused writes are produced
 * with triggers, and questions are answered through the answer field.
 */
#include "platform/ui/amount_edit.h"
#include "accounting/forms/muh_ana.h"
#include "accounting/forms/muh_odeme.h"
#include "accounting/forms/muh_taksit.h"
#include "accounting/forms/muh_tanim1.h"
#include "accounting/forms/muh_tanim2.h"

#include "accounting/account.h"
#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <map>

using platform::ui::AmountEdit;
using accounting::Decimal;
using core::g;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromUtf8(s)); }

// Holds the hooks and what they record. The order matters: the student is handed over before a
// form is built, and the callback for a form is set before the click that opens it.
class FeeForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testrows::handOverAccount();
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            // Recorded before the callback runs, so a callback can already find its own form in
            // the list.
            opened << name;
            if (auto it = drive.find(name); it != drive.end()) it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            // Title and text are joined by a bar; a message without a title therefore starts with
            // "|" in the checks.
            messages << m.title + u'|' + m.text;
            // Read at the time of each message, so a callback can change the answer between two
            // questions.
            return answer;
        });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        // The preview callback captures a local counter by reference, so it must not outlive its
        // test.
        platform::ui::setPreviewHook({});
        DbTest::TearDown();
    }
    qint64 count(const char* where)
    {
        // The condition is pasted into the SQL as it stands; pass literals only.
        return conn().scalar(QStringLiteral("SELECT count(*) FROM wwmuhasebe WHERE ") + QString::fromUtf8(where))->toLongLong();
    }
    // Finds a child by type and object name; a miss fails the test with the name that was looked
    // for.
    template <class T>
    static T* child(QObject* o, const char* name)
    {
        T* w = o->findChild<T*>(QString::fromUtf8(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QString text(QObject* o, const char* name) { return child<QLineEdit>(o, name)->text(); }

    QStringList opened, messages;
    platform::ui::Answer answer = platform::ui::Answer::Ok;
    std::map<QString, std::function<void(QDialog*)>> drive;
};

}  // namespace

// Follows one debt through its life: plan, payment, changed payment, message to the guardian,
// printed statement. Each step builds on the rows of the step before, so the order cannot be
// changed.
TEST_F(FeeForms, AccountPlanPaymentStatement)
{
    Form_muh_ana ana;
    EXPECT_EQ(text(&ana, "toplam"), QStringLiteral("0.00"));
    // The account is not shown here, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the label would appear with its form.
    EXPECT_FALSE(child<QWidget>(&ana, "burs")->isVisibleTo(&ana));
    EXPECT_EQ(platform::cursor(QStringLiteral("zuv")).count(), 9);

    // Plan group 1: 12,000 with a down payment of 2,000 over two instalments.
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_taksit*>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Toplam Ücret ve Taksit düzenleme"));
        child<AmountEdit>(f, "parca1")->typeAndLeave(QStringLiteral("12000"));
        child<AmountEdit>(f, "pesinat")->typeAndLeave(QStringLiteral("2000"));
        f->addInstalment();
        f->addInstalment();
        // The two instalments share 12,000 - 2,000 = 10,000, so each is 5,000 and no difference is
        // left.
        EXPECT_EQ(text(f, "taksithata"), QStringLiteral("0.00"));
        EXPECT_EQ(f->findChild<QTableWidget*>(QStringLiteral("taksitler"))->rowCount(), 2);
        EXPECT_TRUE(f->save());
        EXPECT_FALSE(f->save());  // a second click stores nothing more
    };
    // Row 0 is fee group 1, and button 1 opens its plan.
    ana.groupButton(0, 1);
    EXPECT_EQ(count("islem = 'TAXIT' AND rec_veli = 2"), 2);
    EXPECT_EQ(count("islem = 'BILGI'"), 1);
    EXPECT_EQ(text(&ana, "toplam"), QStringLiteral("12,000.00"));
    auto& hesap = platform::cursor(QStringLiteral("hesap"));
    ASSERT_EQ(hesap.count(), 3);

    // "Ödeme Al" on the first instalment proposes its amount.
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_odeme*>(d);
        EXPECT_EQ(text(f, "miktar"), QStringLiteral("5,000.00"));
        // The down payment counts as part of the debt, not as money received: after this payment
        // 5,000 is paid and 12,000 - 5,000 = 7,000 is left.
        EXPECT_EQ(text(f, "odenen2"), QStringLiteral("5,000.00"));
        EXPECT_EQ(text(f, "kalan2"), QStringLiteral("7,000.00"));
        // A payment that is not stored yet has nothing to send a message about; the button appears
        // when the stored one is opened below.
        EXPECT_FALSE(child<QPushButton>(f, "sms")->isVisibleTo(f));
        child<AmountEdit>(f, "miktar")->typeAndLeave(QStringLiteral("4500.5"));
        // The balance follows the typed amount before saving: 12,000 - 4,500.50.
        EXPECT_EQ(text(f, "kalan2"), QStringLiteral("7,499.50"));
        child<QComboBox>(f, "odemesekli")->setCurrentIndex(1);
        EXPECT_TRUE(f->save());
        EXPECT_FALSE(f->save());
    };
    // Statement rows count from 0, and the first instalment stands in row 1.
    ana.statementButton(1, 10);
    EXPECT_EQ(count("islem = 'ODEME' AND tahsil = 4500.5 AND borctur = 'Kredi kart' AND rec_veli = 2"), 1);
    EXPECT_EQ(text(&ana, "odenen"), QStringLiteral("4,500.50"));
    EXPECT_EQ(text(&ana, "kalan"), QStringLiteral("7,499.50"));
    ASSERT_EQ(hesap.count(), 4);
    // rowAt() turns a position in the cursor into a row number, which the field readers expect.
    // The payment was added as the fourth row.
    const int last = hesap.rowAt(3);
    EXPECT_EQ(accounting::amountAt(hesap, last, u"exkalan2"), dec("7499.5"));
    EXPECT_EQ(accounting::textAt(hesap, last, u"exislem"), QStringLiteral("Tahsilat"));

    // "Düzenle" on the payment: unsaved changes are never messaged; saved ones are.
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_odeme*>(d);
        EXPECT_TRUE(child<QPushButton>(f, "sms")->isVisibleTo(f));
        EXPECT_EQ(text(f, "kullanici1"), QStringLiteral("Kasa Görevlisi"));
        EXPECT_EQ(child<QComboBox>(f, "odemesekli")->currentText(), QStringLiteral("Kredi kart"));
        child<AmountEdit>(f, "miktar")->typeAndLeave(QStringLiteral("4000"));
        // The new amount replaces the stored 4,500.50 and is not added to it.
        EXPECT_EQ(text(f, "odenen2"), QStringLiteral("4,000.00"));
        f->sendMessage();
        EXPECT_EQ(messages.last(), QStringLiteral("|Önce değişiklikleri kaydediniz."));
        EXPECT_FALSE(opened.contains(QStringLiteral("sms4")));
        EXPECT_TRUE(f->save());
    };
    ana.statementButton(3, 10);
    // Still a single payment row: the change is written over it, with the user who made it in
    // kullanici2, while kullanici1 keeps the one who took the money.
    EXPECT_EQ(count("islem = 'ODEME' AND tahsil = 4000 AND kullanici2 = 'Kasa Görevlisi'"), 1);
    EXPECT_EQ(text(&ana, "kalan"), QStringLiteral("8,000.00"));
    // The form is opened again and nothing is touched, so this time the message is prepared. Its
    // text carries plain amounts, 4000 and 8000, without the separators of the boxes.
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) { static_cast<Form_muh_odeme*>(d)->sendMessage(); };
    ana.statementButton(3, 10);
    EXPECT_EQ(g().mesajkim, QStringLiteral("odeme"));
    EXPECT_TRUE(g().degisken1.toString().contains(QStringLiteral("Ayşe Çınar EĞİTİM ÜCRETİ Ücreti 4000 TL tahsil edilmiştir.")));
    EXPECT_TRUE(g().degisken1.toString().endsWith(QStringLiteral("Kalan Borcunuz 8000 TL dir")));

    // The general statement previews its layout.
    int previews = 0;
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) {
        ++previews;
        return false;
    });
    ana.printStatement();
    EXPECT_EQ(previews, 1);
    // The printed statement has as many rows as the account on screen: three from the plan and one
    // payment.
    EXPECT_EQ(platform::cursor(QStringLiteral("silextre")).count(), 4);
}

TEST_F(FeeForms, PlanCloseQuestionAndRefusedSave)
{
    // Lets two instalments in and aborts the third, so the save fails when part of the plan has
    // already been written.
    ASSERT_EQ(conn().exec(QStringLiteral(
                  "CREATE TRIGGER refuse_third BEFORE INSERT ON wwmuhasebe WHEN NEW.islem = 'TAXIT' AND "
                  "(SELECT count(*) FROM wwmuhasebe WHERE islem = 'TAXIT') >= 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              1);
    Form_muh_ana ana;
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        // reject() is called directly, as the close picture does; Esc takes a different way,
        // tested at the end.
        auto* f = static_cast<Form_muh_taksit*>(d);
        // Unchanged: the close picture closes at once.
        f->reject();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(f->result(), QDialog::Rejected);
    };
    ana.groupButton(2, 1);

    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_taksit*>(d);
        f->setRounding(2);
        child<AmountEdit>(f, "parca1")->typeAndLeave(QStringLiteral("1000"));
        for (int i = 0; i < 3; ++i) f->addInstalment();
        // A third of 1,000 is 333.33. With this rounding the last instalment is 340, which leaves
        // 660 for the first two, so the plan still adds up to 1,000.
        EXPECT_EQ(f->plan().rows[2].miktar, dec("340"));
        EXPECT_FALSE(f->save());
        EXPECT_EQ(messages.last(), QStringLiteral("|taksit değişikliği yapılamadı"));
        EXPECT_FALSE(f->isHidden() && f->result() == QDialog::Accepted);
        // With Cancel the question must neither save nor close, so the same dialog can be used for
        // the next try.
        answer = platform::ui::Answer::Cancel;
        f->reject();  // asks, and stays
        EXPECT_EQ(messages.last(), QStringLiteral("Kayıt uyarısı|Yaptığınız değişiklikleri kaydetmek ister misiniz ?"));
        EXPECT_NE(f->result(), QDialog::Accepted);
        // With the trigger gone, the same plan can now be stored.
        ASSERT_EQ(conn().exec(QStringLiteral("DROP TRIGGER refuse_third")), 1);
        answer = platform::ui::Answer::Yes;
        f->reject();  // Yes saves, once
        // The close request ends as Accepted, because answering Yes went through a save.
        EXPECT_EQ(f->result(), QDialog::Accepted);
    };
    ana.groupButton(2, 1);
    // Exactly three: the two instalments written before the refusal did not stay behind next to
    // the new ones.
    EXPECT_EQ(count("islem = 'TAXIT' AND ucret_id = '3'"), 3);
    EXPECT_EQ(text(&ana, "toplam"), QStringLiteral("1,000.00"));
    EXPECT_EQ(platform::cursor(QStringLiteral("zuv")).current(), 2);  // the list stands on group 3

    // Esc closes without asking and without saving.
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_taksit*>(d);
        // Makes an unsaved change, so that closing without a question means something.
        child<AmountEdit>(f, "parca2")->typeAndLeave(QStringLiteral("5"));
        const int before = int(messages.size());
        testenv::pressKey(f, Qt::Key_Escape);
        EXPECT_EQ(messages.size(), before);
        EXPECT_EQ(f->result(), QDialog::Rejected);
    };
    ana.groupButton(2, 1);
    // Still the stored total; the 5 typed into parca2 is gone.
    EXPECT_EQ(text(&ana, "toplam"), QStringLiteral("1,000.00"));
}

TEST_F(FeeForms, PaymentChecksAndRefusal)
{
    // A debt of 1,000 written directly, so the payment form can be tested without going through
    // the plan.
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}});
    Form_muh_ana ana;
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_odeme*>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Ödeme Al"));
        // The checks run one after another and save() stops at the first that fails: amount, then
        // date, then the write. Each step below mends one cause to reach the next.
        EXPECT_FALSE(f->save());
        EXPECT_EQ(messages.last(), QStringLiteral("|Miktar girmediniz!"));
        child<AmountEdit>(f, "miktar")->typeAndLeave(QStringLiteral("100"));
        // One day before the first accepted date: 01/01/2020 passes below. A date that is too
        // early gives the same message as a missing one.
        child<QLineEdit>(f, "tarih")->setText(QStringLiteral("31/12/2019"));
        EXPECT_FALSE(f->save());
        EXPECT_EQ(messages.last(), QStringLiteral("|Tahsil Tarihini girmediniz!"));
        child<QLineEdit>(f, "tarih")->setText(QStringLiteral("01/01/2020"));
        ASSERT_EQ(conn().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON wwmuhasebe BEGIN SELECT RAISE(ABORT, 'x'); END")), 1);
        EXPECT_FALSE(f->save());
        EXPECT_EQ(messages.last(), QStringLiteral("|Ödeme bilgisi SQL dosyaya yazdırılamadı"));
        // After a refused write the button has to work again, or the cashier could not retry.
        EXPECT_TRUE(child<QPushButton>(f, "kaydet")->isEnabled());
        ASSERT_EQ(conn().exec(QStringLiteral("DROP TRIGGER refuse")), 1);
        EXPECT_TRUE(f->save());
    };
    // Starts with no refresh pending, so the value after the call belongs to this payment.
    g().yenile_17 = QStringLiteral(".F.");
    // Button 2 of a group row takes a payment, where button 1 opens the plan.
    ana.groupButton(0, 2);
    EXPECT_EQ(g().yenile_17.toString(), QStringLiteral(".F."));  // the account refreshed group 1 and settled it
    // Only the last try left a row. The group's name and the user were filled in by the form, not
    // by the test.
    EXPECT_EQ(count("islem = 'ODEME' AND tarih = '01/01/2020' AND ucretacik = 'EĞİTİM ÜCRETİ' AND kullanici1 = 'Kasa Görevlisi'"), 1);
    // 1,000 less the payment of 100.
    EXPECT_EQ(text(&ana, "kalan"), QStringLiteral("900.00"));
}

// An instalment's payment kind that the list no longer holds is kept as stored.
// Instalments stored with a kind the list no longer holds, and with none: the drop-downs
// show them as stored, and a save without choosing writes both rows back as they were.
TEST_F(FeeForms, PlanKeepsAPaymentKindMissingFromTheList)
{
    const qint64 gone = testrows::addFeeRow(conn(), "TAXIT", "1",
                                            {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}, {"borctur", QStringLiteral("Eski Tür")}});
    const qint64 none = testrows::addFeeRow(conn(), "TAXIT", "1",
                                            {{"miktar", 500}, {"tarih", QStringLiteral("01/11/2023")}, {"borctur", QString()}});
    // A listed kind, a bank and a note stored with blanks at their ends.
    const qint64 padded = testrows::addFeeRow(conn(), "TAXIT", "1",
                                              {{"miktar", 250}, {"tarih", QStringLiteral("01/12/2023")}, {"borctur", u' ' + g().odeme.value(0) + u' '},
                                               {"banka", QStringLiteral("Ziraat ")}, {"aciklama", QStringLiteral(" Son taksit ")}});
    // Reads a whole row as "column=value" texts, so a change in any column shows up in the
    // comparison and the failure names it. NULL and an empty text both come out empty.
    auto rowOf = [&](qint64 key) {
        QSqlQuery q(conn().database());
        q.prepare(QStringLiteral("SELECT * FROM wwmuhasebe WHERE rec_no = :k"));
        q.bindValue(QStringLiteral(":k"), key);
        // next() must succeed before the values are read; it also shows that the row still exists
        // under its key.
        EXPECT_TRUE(q.exec() && q.next());
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i) out << q.record().fieldName(i) + u'=' + q.value(i).toString();
        return out;
    };
    Form_muh_ana ana;
    bool driven = false;
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        driven = true;
        auto* f = static_cast<Form_muh_taksit*>(d);
        ASSERT_EQ(f->plan().rows.size(), 3);
        EXPECT_EQ(f->plan().rows[0].borctur, QStringLiteral("Eski Tür"));
        auto* grid = f->findChild<QTableWidget*>(QStringLiteral("taksitler"));
        // The payment kind in column 5 is a combo box set into the cell, so it is fetched as a
        // cell widget and not as an item.
        auto* kind = qobject_cast<QComboBox*>(grid->cellWidget(0, 5));
        auto* empty = qobject_cast<QComboBox*>(grid->cellWidget(1, 5));
        ASSERT_TRUE(kind && empty);
        EXPECT_EQ(kind->currentText(), QStringLiteral("Eski Tür"));
        EXPECT_EQ(empty->currentText(), QString());
        // Focusing and leaving a drop-down without a choice must not select a listed kind in place
        // of the stored one.
        for (QComboBox* box : {kind, empty}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Tab);
        }
        // Every cell of the grid opened and left with Tab: nothing typed.
        f->show();
        // The double clicks below aim at cell positions, which need the window laid out on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(r, c));
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                // Not every cell need open an editor; if the focus stays on the grid there is
                // nothing to leave with Tab.
                if (QWidget* editor = QApplication::focusWidget(); editor && editor != grid) QTest::keyClick(editor, Qt::Key_Tab);
            }
        // Saves through the button, the way a user does, so leaving the last editor is part of the
        // test.
        f->findChild<QPushButton*>(QStringLiteral("kaydet"))->click();
        EXPECT_EQ(f->result(), QDialog::Accepted) << messages.join(u'\n').toStdString();
    };
    // Taken before the plan opens, as the state the save has to give back.
    const QStringList goneBefore = rowOf(gone), noneBefore = rowOf(none), paddedBefore = rowOf(padded);
    ana.groupButton(0, 1);
    // Without this, a plan that did not open would also leave the rows unchanged and the test
    // would pass.
    EXPECT_TRUE(driven);
    EXPECT_EQ(rowOf(gone), goneBefore);
    EXPECT_EQ(rowOf(none), noneBefore);
    // The blanks around the kind, the bank and the note must survive as well; a save that trimmed
    // them would differ here.
    EXPECT_EQ(rowOf(padded), paddedBefore);
}

TEST_F(FeeForms, NoConnectionAndAFailedRead)
{
    {
        // The account rows cannot be read: the reader's message, and no group can be planned or paid.
        ASSERT_EQ(conn().exec(QStringLiteral("ALTER TABLE wwmuhasebe RENAME TO yok")), 1);
        Form_muh_ana ana;
        EXPECT_TRUE(messages.contains(QStringLiteral("|wwmuhasebe Dosyası açılamadı")));
        EXPECT_FALSE(child<QPushButton>(&ana, "grup1_1")->isEnabled());
        // Called directly, past the disabled button: the handler itself must refuse to open the
        // plan.
        ana.groupButton(0, 1);
        EXPECT_FALSE(opened.contains(QStringLiteral("muh_taksit")));
    }
    // The first account went out of scope above, so no form is open when the connection is
    // dropped.
    g().baglanti.reset();
    Form_muh_ana ana;
    // exec() comes back at once with Rejected instead of waiting for a user, so the test cannot
    // hang here.
    EXPECT_EQ(ana.exec(), QDialog::Rejected);
    EXPECT_EQ(messages.last(), QStringLiteral("|Bağlantı sağlanamadı"));
}

TEST_F(FeeForms, FeeGroups)
{
    // The list takes its window title from this global, so it is set before the form is built.
    g().baslik = QStringLiteral("Ücret/Taksit Türü Tanımları");
    Form_muh_tanim1 list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Ücret/Taksit Türü Tanımları"));
    EXPECT_EQ(child<QCheckBox>(&list, "grup1")->text(), QStringLiteral("EĞİTİM ÜCRETİ"));
    EXPECT_TRUE(child<QCheckBox>(&list, "grup1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(&list, "grup3")->isChecked());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM wwdemirbas WHERE kes_sil_ad = 22"))->toInt(), 1);

    drive[QStringLiteral("muh_tanim2")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_tanim2*>(d);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Ücret/Taksit Bilgi Değişikliği"));
        auto* name = child<QLineEdit>(f, "ad");
        EXPECT_EQ(platform::ui::typingLimit(name), 15);
        // The name is typed key by key after clearing, because the limit of 15 characters concerns
        // typing.
        name->clear();
        testenv::typeText(name, QStringLiteral("SERVİS"));
        child<QCheckBox>(f, "aktif")->setChecked(true);
        EXPECT_TRUE(f->save());
    };
    // edit() takes the group number counted from 1; the same group is row 2 in the zuv cursor at
    // the end of this test.
    list.edit(3);
    // The list shows the new name and mark without being opened again.
    EXPECT_EQ(child<QCheckBox>(&list, "grup3")->text(), QStringLiteral("SERVİS"));
    EXPECT_TRUE(child<QCheckBox>(&list, "grup3")->isChecked());

    // Closing the editor by its close picture changes nothing.
    drive[QStringLiteral("muh_tanim2")] = [&](QDialog* d) {
        child<QLineEdit>(d, "ad")->setText(QStringLiteral("X"));
        child<QCheckBox>(d, "aktif")->setChecked(false);
        // Both fields were changed, yet this button drops them without saving.
        child<QPushButton>(d, "kapat")->click();
    };
    list.edit(1);
    EXPECT_EQ(child<QCheckBox>(&list, "grup1")->text(), QStringLiteral("EĞİTİM ÜCRETİ"));

    // The account opened afterwards shows the new name.
    Form_muh_ana ana;
    auto& zuv = platform::cursor(QStringLiteral("zuv"));
    // The account reads the groups when it is built, so it has to be created after the edit.
    EXPECT_EQ(accounting::textAt(zuv, 2, u"ucretacik"), QStringLiteral("SERVİS"));
}

TEST_F(FeeForms, FirstFocusAndTitles)
{
    // The account comes first, as it does for a cashier, who reaches the plan and the payment
    // through it.
    Form_muh_ana ana;
    struct Case {
        QDialog* form;
        const char* first;
        const char* title;
    };
    Form_muh_taksit plan;
    Form_muh_odeme payment;
    // The editor is built here without the list, so the value it is opened with is put into the
    // globals first.
    g().degisken5 = 2;
    Form_muh_tanim2 editor;
    for (const Case& c : {Case{&plan, "parca1", "Toplam Ücret ve Taksit düzenleme"}, Case{&payment, "tarih", "Ödeme Al"},
                          Case{&editor, "ad", "Ücret/Taksit Bilgi Değişikliği"}}) {
        c.form->show();
        QApplication::processEvents();
        // Asks the form and not the application for the focus widget, so the check does not depend
        // on which window is active.
        ASSERT_TRUE(c.form->focusWidget()) << c.first;
        EXPECT_EQ(c.form->focusWidget()->objectName(), QString::fromUtf8(c.first));
        EXPECT_EQ(c.form->windowTitle(), QString::fromUtf8(c.title));
        c.form->hide();
    }
    // The account's row buttons follow their grid in the tab chain.
    auto nextTab = [](QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w->objectName();
    };
    EXPECT_EQ(nextTab(child<QTableView>(&ana, "gruplar")), QStringLiteral("grup1_1"));
    // The chain runs along a row before it goes down: after the sixth button of group 1 comes the
    // first of group 2, and after the last button of group 9 the statement grid.
    EXPECT_EQ(nextTab(child<QPushButton>(&ana, "grup1_6")), QStringLiteral("grup2_1"));
    EXPECT_EQ(nextTab(child<QPushButton>(&ana, "grup9_6")), QStringLiteral("ekstre"));
}

// A 1366 x 768 laptop: a panel of about 40 px and a title bar of about 30 px leave ~700 px.
TEST_F(FeeForms, ThePlanFitsALaptopScreen)
{
    Form_muh_ana ana;
    Form_muh_taksit plan;
    plan.show();
    QApplication::processEvents();
    // Measured with the window frame where the platform reports one. The next check keeps the form
    // from meeting the limit by squeezing its contents.
    EXPECT_LE(plan.frameGeometry().height(), 700);
    EXPECT_GE(plan.height(), plan.minimumSizeHint().height());  // nothing of it is cut
    EXPECT_LE(plan.frameGeometry().width(), 1366);
}

TEST_F(FeeForms, StatementRowsActOnTheirOwnGroup)
{
    // Set before the account is built; the label with the scholarship rate appears only because of
    // it.
    g().ak_burs = 25;
    // One instalment in each of two groups with different amounts, so a mix-up of the groups shows
    // in the figures.
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 100}, {"taksit", QStringLiteral("1.Taksit")}});
    testrows::addFeeRow(conn(), "TAXIT", "3", {{"miktar", 300}, {"taksit", QStringLiteral("1.Taksit")}});
    Form_muh_ana ana;
    EXPECT_TRUE(child<QWidget>(&ana, "burs")->isVisibleTo(&ana));
    EXPECT_EQ(child<QLabel>(&ana, "burs")->text(), QStringLiteral("Öğrenci Burs Oranı : % 25"));
    // The list stands on group 1, so the click on a row of group 3 has to move it.
    ASSERT_EQ(platform::cursor(QStringLiteral("zuv")).current(), 0);
    QString uid;
    Decimal proposed;
    // The globals are read while the form opens, since that is the moment a real payment form
    // would take them.
    drive[QStringLiteral("muh_odeme")] = [&](QDialog*) {
        uid = g().ak_uid;
        proposed = g().ak_pesin;
    };
    ana.statementButton(1, 10);  // the instalment of group 3
    EXPECT_EQ(uid, QStringLiteral("3"));
    EXPECT_EQ(proposed, Decimal::fromInt(300));
    EXPECT_EQ(platform::cursor(QStringLiteral("zuv")).current(), 2);
    // The total handed over is that of group 3 alone, not the 400 of both groups.
    EXPECT_EQ(g().ak_toplam, Decimal::fromInt(300));
    drive[QStringLiteral("00_fatura")] = [&](QDialog*) { proposed = g().ak_pesin; };
    // Column 12 opens the invoice. Clicking the row of group 1 must bring the group, and the
    // proposed amount of 100, back from group 3.
    ana.statementButton(0, 12);
    EXPECT_EQ(g().ak_uid, QStringLiteral("1"));
    EXPECT_EQ(g().rapor.toString(), QStringLiteral("OFATURA"));
    EXPECT_EQ(proposed, Decimal::fromInt(100));
}

// The account screen's statement grid shows each heading whole.
TEST_F(FeeForms, TheStatementGridShowsItsHeadingsWhole)
{
    Form_muh_ana ana;
    // Shown so that the grid has its final font and column widths when they are measured.
    ana.show();
    auto* grid = ana.findChild<QTableView*>(QStringLiteral("ekstre"));
    ASSERT_TRUE(grid);
    const QFontMetrics fm = grid->horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
        // Columns without a heading have no text that could be cut.
        if (heading.isEmpty()) continue;
        // Four pixels more than the bare text, as room for the margins of the heading.
        EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(heading) + 4) << heading.toStdString();
    }
}
