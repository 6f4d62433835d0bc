// Drop-downs bound to stored values: a stored value missing from the list is kept, and a cell
// changes only when the user picks an entry.

#include "platform/table/resultset.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(ListChoice, AStoredValueMissingFromTheListIsKept)
{
    QComboBox box;
    box.addItem(QString(), 0);
    box.addItem(QStringLiteral("Deniz Hoca - Fizik"), 4);
    EXPECT_EQ(ui::selectStored(&box, qint64(4), QStringLiteral("Deniz Hoca")), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("Deniz Hoca - Fizik"));  // a listed one is the list's entry
    EXPECT_EQ(ui::selectStored(&box, qint64(9), QStringLiteral("Ayrılan Öğretmen")), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("Ayrılan Öğretmen"));
    EXPECT_EQ(box.currentData().toLongLong(), 9);
    EXPECT_EQ(ui::selectStored(&box, qint64(0), QString()), -1);  // nothing stored: the combo stays
    EXPECT_EQ(box.count(), 3);
}

// A stored text with blanks at its ends shows as the list's entry and goes back as stored
// until the user picks: by the keyboard, or the same entry again by the popup; a list filled
// anew forgets it.
TEST(ListChoice, APaddedStoredTextIsSavedAsStoredUntilAnEntryIsPicked)
{
    auto fresh = [](QComboBox& box) {
        box.clear();
        box.addItems({QStringLiteral("Nakit"), QStringLiteral("Kredi kart"), QStringLiteral("Havale")});
    };
    QComboBox box;
    fresh(box);
    EXPECT_EQ(ui::selectStoredText(&box, QStringLiteral(" Kredi kart ")), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral("Kredi kart"));
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral(" Kredi kart "));
    EXPECT_FALSE(ui::chosen(&box).typed());
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral("Havale"));
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral("Kredi kart"));  // picked: the entry
    EXPECT_TRUE(ui::chosen(&box).typed());

    ui::selectStoredText(&box, QStringLiteral("Nakit "));
    Q_EMIT box.activated(0);  // the same entry picked from the popup
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral("Nakit"));

    // Blanks only: no entry current, and the blanks go back.
    EXPECT_EQ(ui::selectStoredText(&box, QStringLiteral("   ")), -1);
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral("   "));

    ui::selectStoredText(&box, QStringLiteral(" Havale"));
    fresh(box);
    box.setCurrentIndex(2);
    EXPECT_EQ(ui::chosenText(&box), QStringLiteral("Havale"));
}

TEST(ListChoice, AGridCellChangesOnlyWhenAnEntryIsPicked)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adi"), 20), ColumnDef::text(QStringLiteral("tur"), 12)});
    for (const char* kind : {"Eski Tür", "", "Geç"}) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci %1").arg(r + 1));
        rs.setValue(r, 1, QString::fromUtf8(kind));
    }
    ui::ResultSetModel model;
    model.setResultSet(&rs, {{QStringLiteral("adi"), QStringLiteral("Adı"), 120}, {QStringLiteral("tur"), QStringLiteral("Tür"), 120, Qt::AlignLeft, true}});
    QTableView view;
    ui::setupGrid(&view, &model);
    view.setItemDelegateForColumn(1, new ui::ListDelegate(&view, [] { return QStringList{u"Devamsız"_qs, u"Geç"_qs}; }));
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 2000));
    auto editor = [] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); };
    // Each cell opened and left without a pick: nothing changes.
    for (int row = 0; row < 3; ++row) {
        view.setCurrentIndex(model.index(row, 1));
        view.edit(model.index(row, 1));
        ASSERT_TRUE(editor()) << row;
        testenv::pressKey(editor(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("Eski Tür"));
    EXPECT_EQ(rs.text(1, 1), QString());
    EXPECT_EQ(rs.text(2, 1), QStringLiteral("Geç"));
    // A pick writes the entry.
    view.setCurrentIndex(model.index(1, 1));
    view.edit(model.index(1, 1));
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->currentIndex(), -1);
    QTest::keyClick(editor(), Qt::Key_Down);
    testenv::pressKey(editor(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(rs.text(1, 1), QStringLiteral("Devamsız"));
}
