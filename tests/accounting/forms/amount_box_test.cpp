// The amount box as a cashier meets it: typed by keys, left with Tab, saved, stored.

#include "accounting/forms/muh_ana.h"
#include "accounting/forms/muh_odeme.h"
#include "accounting/forms/muh_taksit.h"
#include "accounting/fee_account_rows.h"
#include "core/globals.h"
#include "platform/ui/amount_edit.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

using platform::Decimal;
using platform::ui::AmountEdit;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

// Selects what the box shows, types `text` key by key and leaves the box with Tab.
void typeAndTab(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Ctrl+A makes the typed text replace the old one instead of joining it.
    testenv::pressKey(box, Qt::Key_A, Qt::ControlModifier);
    testenv::typeText(box, text);
    testenv::pressKey(box, Qt::Key_Tab);
    // If Tab finds no other place to go, the box still has the focus. Clearing it makes sure the
    // box is left before the caller looks at its value.
    if (box->hasFocus()) box->clearFocus();
    QApplication::processEvents();
}

// Typed keys and focus changes need an active window, so callers assert the result; false means
// the window was not active within two seconds.
bool showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w, 2000);
}

// Runs real forms against a test database with nobody at the screen. A test stores a callback in
// drive under a form's name, and the form hook runs it on the dialog when that form opens.
// Messages are collected and answered with Ok.
class AmountBox : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testrows::handOverAccount();
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            if (auto it = drive.find(name); it != drive.end()) it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture, so they are cleared before it goes away.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    qint64 count(const char* where)
    {
        // The condition is pasted into the SQL as it stands; pass literals only.
        return conn().scalar(QStringLiteral("SELECT count(*) FROM wwmuhasebe WHERE ") + QString::fromUtf8(where))->toLongLong();
    }

    QStringList messages;
    // An entry stays until it is replaced. Callbacks often capture a test's locals by reference,
    // so the form must be opened while those are alive.
    std::map<QString, std::function<void(QDialog*)>> drive;
};

}  // namespace

// Every amount box of every form: "1,000" is one thousand and shows with its separators;
// an ambiguous text is refused with a message naming the field, and the box keeps its value.
TEST_F(AmountBox, EveryBoxOfEveryFormReadsTheMask)
{
    QStringList forms;
    // Walking the register brings a newly registered form under this test without an edit here.
    for (const QString& name : platform::ui::registeredForms()) {
        std::unique_ptr<QDialog> d(platform::ui::createForm(name, nullptr));
        if (!d) continue;
        const QList<AmountEdit*> boxes = d->findChildren<AmountEdit*>();
        if (boxes.isEmpty()) continue;
        forms << name;
        ASSERT_TRUE(showActive(d.get())) << name.toStdString();
        for (AmountEdit* box : boxes) {
            // A cashier cannot type into a hidden, disabled or read-only box.
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
            const std::string where = (name + u'/' + box->objectName()).toStdString();
            const QString caption = box->caption();
            EXPECT_NE(caption, box->objectName()) << where << ": the box has no label";
            // A box whose rule stops below 1000 cannot take the first text; only the refusal below
            // is checked for it.
            const bool fits = box->rule().max >= Decimal::fromInt(1000);
            messages.clear();
            typeAndTab(box, QStringLiteral("1,000"));
            if (fits) {
                EXPECT_TRUE(messages.isEmpty()) << where << " " << messages.join(u' ').toStdString();
                EXPECT_EQ(box->value(), Decimal::fromInt(1000)) << where;
                EXPECT_EQ(box->text(), platform::amountMaskText(Decimal::fromInt(1000), box->rule().decimals)) << where;
            }
            // Read after the first entry, so the refusal is compared with what the box really
            // holds, whether or not 1,000 fitted.
            const Decimal held = box->value();
            const QString shown = box->text();
            messages.clear();
            typeAndTab(box, QStringLiteral("1.250,50"));
            // Asserted, because the next line reads messages[0].
            ASSERT_EQ(messages.size(), 1) << where;
            EXPECT_TRUE(messages[0].contains(u'"' + caption + u'"')) << where << " " << messages[0].toStdString();
            EXPECT_EQ(box->value(), held) << where;
            EXPECT_EQ(box->text(), shown) << where;
        }
        d->close();
    }
    // The loop skips forms that cannot be created or have no amount box. These names make sure
    // that it did not pass by skipping the forms that matter.
    for (const char* f : {"00_fatura", "33_gg_islem_yeni", "33_gg_taksit", "muh_odeme", "muh_taksit"})
        EXPECT_TRUE(forms.contains(QString::fromLatin1(f))) << f;
}

// A cashier types "1,500" into "Miktar (TL.)": the payment stored is 1,500.00.
TEST_F(AmountBox, PaymentTypedWithSeparatorsStoresWhatTheMaskShows)
{
    Form_muh_ana ana;
    // The payment needs a debt to reduce, so a plan of 12,000 in one instalment is stored first.
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_taksit*>(d);
        f->findChild<AmountEdit*>(QStringLiteral("parca1"))->typeAndLeave(QStringLiteral("12000"));
        f->addInstalment();
        EXPECT_TRUE(f->save());
    };
    ana.groupButton(0, 1);
    // Shows that the callback ran; if the payment form did not open, the checks inside it would be
    // passed over in silence.
    bool paid = false;
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) {
        paid = true;
        ASSERT_TRUE(showActive(d));
        auto* box = d->findChild<AmountEdit*>(QStringLiteral("miktar"));
        typeAndTab(box, QStringLiteral("1,500"));
        EXPECT_EQ(box->text(), QStringLiteral("1,500.00"));
        // 12,000 less the typed 1,500, worked out before anything is saved.
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("kalan2"))->text(), QStringLiteral("10,500.00"));
        EXPECT_TRUE(static_cast<Form_muh_odeme*>(d)->save());
    };
    // Row 0 of the statement is the only instalment; column 10 opens the payment form.
    ana.statementButton(0, 10);
    EXPECT_TRUE(paid);
    EXPECT_EQ(count("islem = 'ODEME' AND tahsil = 1500"), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The plan grid's amount cells read the same way: "1,250.50" is 1,250.50, never 0.00, and a
// refused text leaves the instalment as it was.
TEST_F(AmountBox, PlanGridAmountCells)
{
    Form_muh_ana ana;
    drive[QStringLiteral("muh_taksit")] = [&](QDialog* d) {
        auto* f = static_cast<Form_muh_taksit*>(d);
        ASSERT_TRUE(showActive(f));
        f->findChild<AmountEdit*>(QStringLiteral("parca1"))->typeAndLeave(QStringLiteral("3000"));
        f->findChild<QRadioButton*>(QStringLiteral("manuel"))->setChecked(true);
        f->addInstalment();
        f->addInstalment();
        auto* grid = f->findChild<QTableWidget*>(QStringLiteral("taksitler"));
        // Opens the amount cell, column 3, and types into its editor. The editor is found through
        // the focus, so the window must be active. Return commits the text, and the events are
        // processed before the caller looks at the plan. A failed ASSERT leaves only this lambda,
        // not the test.
        auto typeCell = [&](int row, const QString& text) {
            grid->setFocus();
            grid->setCurrentCell(row, 3);
            grid->editItem(grid->item(row, 3));
            QApplication::processEvents();
            auto* editor = qobject_cast<AmountEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor);
            testenv::pressKey(editor, Qt::Key_A, Qt::ControlModifier);
            testenv::typeText(editor, text);
            testenv::pressKey(editor, Qt::Key_Return);
            QApplication::processEvents();
        };
        // Both the planned value and the shown text are kept, since a refusal must leave the two
        // unchanged.
        const Decimal second = f->plan().rows[1].miktar;
        const QString secondShown = grid->item(1, 3)->text();
        typeCell(1, QStringLiteral("1.250,50"));
        ASSERT_EQ(messages.size(), 1);
        // A cell has no label of its own, so the message names the column heading.
        EXPECT_TRUE(messages[0].contains(QStringLiteral("\"MİKTAR\""))) << messages[0].toStdString();
        EXPECT_EQ(f->plan().rows[1].miktar, second);
        EXPECT_EQ(grid->item(1, 3)->text(), secondShown);
        messages.clear();
        typeCell(0, QStringLiteral("1,250.50"));
        // 1,250.50 + 1,749.50 = 3,000.00, the total typed into parca1, so the plan adds up when it
        // is saved. This text has no separator and one decimal, yet the cell shows 1,749.50.
        typeCell(1, QStringLiteral("1749.5"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(f->plan().rows[0].miktar, dec("1250.5"));
        EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("1,250.50"));
        EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("1,749.50"));
        EXPECT_TRUE(f->save()) << messages.join(u'\n').toStdString();
    };
    ana.groupButton(0, 1);
    // Read from the table after the dialog has closed, so this checks the stored amount and not
    // the grid's.
    EXPECT_EQ(count("islem = 'TAXIT' AND miktar = 1250.5"), 1);
}
