// A line edit's length limit holds what the user types, never what the program sets: a wider
// stored value shows whole, can be shortened and edited inside its width, and typing or
// pasting beyond the limit is cut as Qt's own limit cuts it.

#include "platform/ui/form.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using platform::ui::limitTyping;

TEST(TypingLimit, HoldsTypingNotSetValues)
{
    QLineEdit e;
    limitTyping(&e, 5);
    EXPECT_EQ(platform::ui::typingLimit(&e), 5);

    testenv::typeText(&e, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(e.text(), QStringLiteral("ABCDE"));

    // A stored value wider than the limit stands whole and stays acceptable.
    const QString stored = QStringLiteral("12-SAYISAL-A1");
    e.setText(stored);
    EXPECT_EQ(e.text(), stored);
    EXPECT_TRUE(e.hasAcceptableInput());
    // It cannot grow, but it can be edited inside its width.
    e.setFocus();
    e.end(false);
    testenv::typeText(&e, QStringLiteral("X"));
    EXPECT_EQ(e.text(), stored);
    testenv::pressKey(&e, Qt::Key_Backspace);
    testenv::typeText(&e, QStringLiteral("2"));
    EXPECT_EQ(e.text(), QStringLiteral("12-SAYISAL-A2"));
    testenv::typeText(&e, QStringLiteral("Y"));
    EXPECT_EQ(e.text(), QStringLiteral("12-SAYISAL-A2"));
    // Undo brings back the whole stored text.
    e.undo();
    e.undo();
    EXPECT_EQ(e.text(), stored);

    // The next value set narrower: the limit is the limit again.
    e.setText(QStringLiteral("AB"));
    e.end(false);
    testenv::typeText(&e, QStringLiteral("CDEFG"));
    EXPECT_EQ(e.text(), QStringLiteral("ABCDE"));

    // A paste by the keyboard is cut to what still fits.
    e.setText(QStringLiteral("AB"));
    e.end(false);
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    testenv::pressKey(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("AB123"));
    EXPECT_EQ(e.cursorPosition(), 5);
}

TEST(TypingLimit, AsksTheEditsOwnValidatorAndWorksInAnEditableCombo)
{
    QLineEdit digits;
    digits.setValidator(new QIntValidator(0, 9999999, &digits));
    limitTyping(&digits, 4);
    testenv::typeText(&digits, QStringLiteral("12a345"));
    EXPECT_EQ(digits.text(), QStringLiteral("1234"));

    QComboBox room;
    room.setEditable(true);
    limitTyping(room.lineEdit(), 3);
    room.setEditText(QStringLiteral("SALON-12"));
    EXPECT_EQ(room.currentText(), QStringLiteral("SALON-12"));
    room.setEditText(QString());
    testenv::typeText(room.lineEdit(), QStringLiteral("SALON"));
    EXPECT_EQ(room.currentText(), QStringLiteral("SAL"));
}

}  // namespace
