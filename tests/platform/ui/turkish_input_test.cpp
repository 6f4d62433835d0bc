// The Turkish type-ahead of every drop-down list and the file dialog's Turkish dates.

#include "platform/ui/turkish_input.h"
#include "support/typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Drives plain combo boxes and a file dialog with key events and reads back what they show; no
// test installs anything on the widget it builds. Typed text reaches a closed combo directly, or
// the view of an open one, where the choice waits for Return. The dialog test writes a file with a
// known time and waits for its row.
QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(ComboTypeAhead, FoldsTurkishCaseForTheWholeTypedText)
{
    const QStringList items{u8("Fransızca"), u8("FİZİK"), u8("İngilizce"), u8("IŞIK"), u8("ışın"), u8("Coğrafya")};
    // "i" must reach İngilizce and pass over IŞIK and ışın. "ışı" fits both IŞIK and ışın, and the
    // earlier item wins.
    const struct {
        const char* typed;
        const char* picked;
    } cases[] = {
        {"fiz", "FİZİK"},      {"FİZ", "FİZİK"},      {"ış", "IŞIK"},  {"IŞI", "IŞIK"},
        {"i", "İngilizce"},    {"ışı", "IŞIK"},       {"coğ", "Coğrafya"}, {"fr", "Fransızca"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QComboBox combo;
        combo.addItems(items);
        // Adding items to an empty combo makes the first one current; left so, the "fr" case would
        // pass without typing.
        combo.setCurrentIndex(-1);
        combo.show();
        combo.setFocus();
        // Qt emits activated for a user's choice, not for setCurrentIndex.
        QSignalSpy chosen(&combo, &QComboBox::activated);
        testenv::typeText(&combo, u8(c.typed));
        EXPECT_EQ(combo.currentText(), u8(c.picked));
        EXPECT_GE(chosen.count(), 1);  // a pick by typing is the user's choice
    }
}

TEST(ComboTypeAhead, ALetterPressedAgainStepsThroughItsItemsAndAPauseStartsAnew)
{
    QComboBox combo;
    combo.addItems({u8("İngilizce"), u8("Almanca"), u8("İtalyanca")});
    combo.setCurrentIndex(-1);
    combo.show();
    combo.setFocus();
    // The first "i" picks İngilizce; no item begins with "ii", so the second steps on past
    // Almanca.
    testenv::typeText(&combo, u8("ii"));
    EXPECT_EQ(combo.currentText(), u8("İtalyanca"));
    // Outlasts the interval that joins keys into one text; otherwise "a" would extend "ii".
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    testenv::typeText(&combo, u8("a"));
    EXPECT_EQ(combo.currentText(), u8("Almanca"));
    testenv::typeText(&combo, u8("x"));  // nothing begins with "ax": the pick stays
    EXPECT_EQ(combo.currentText(), u8("Almanca"));
}

TEST(ComboTypeAhead, TheOpenListMovesToTheTypedItemAndEnterTakesIt)
{
    QComboBox combo;
    combo.addItems({u8("Fransızca"), u8("FİZİK"), u8("IŞIK")});
    combo.setCurrentIndex(0);
    combo.show();
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    ASSERT_TRUE(list->isVisible());
    testenv::typeText(list, u8("ış"));
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);  // nothing taken before the choice
    testenv::pressKey(list, Qt::Key_Return);
    EXPECT_EQ(combo.currentText(), u8("IŞIK"));
}

TEST(FileDialog, TheDateColumnIsTurkish)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("liste.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Set after the writing handle is closed, so that no late flush replaces the time.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 12, 27), QTime(10, 15)), QFileDevice::FileModificationTime));
    f.close();

    QFileDialog d(nullptr, QStringLiteral("Dosya"), dir.path());
    d.setViewMode(QFileDialog::Detail);
    d.show();
    auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    QString shown;
    // The dialog's model fills in the background, so poll for up to 50 × 50 ms.
    for (int wait = 0; wait < 50 && shown.isEmpty(); ++wait) {
        QTest::qWait(50);
        const QModelIndex root = tree->rootIndex();
        // Column 0 holds the name, column 3 the modification date.
        for (int r = 0; r < tree->model()->rowCount(root); ++r)
            if (tree->model()->index(r, 0, root).data().toString() == u"liste.xls")
                shown = tree->model()->index(r, 3, root).data().toString();
    }
    EXPECT_EQ(shown, u8("27 Ara 2025 10:15"));
}

}  // namespace
