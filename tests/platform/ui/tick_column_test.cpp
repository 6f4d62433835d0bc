// Tick-box columns of the grids: a check box, never "0" or "1"; the mouse and Space turn it over.

#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

struct Grid {
    ResultSet rs{{ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("adi"), 20)}};
    ui::ResultSetModel model;
    QTableView view;
    Grid()
    {
        for (int on : {1, 0, 1}) {
            const int r = rs.appendRow();
            rs.setValue(r, 0, on);
            rs.setValue(r, 1, QStringLiteral("Öğrenci %1").arg(r + 1));
        }
        model.setResultSet(&rs, {{QStringLiteral("secim"), QStringLiteral("Seçim"), 50}, {QStringLiteral("adi"), QStringLiteral("Adı"), 150}});
        ui::setupGrid(&view, &model);
        view.resize(300, 200);
    }
    bool show()
    {
        view.show();
        view.activateWindow();
        return QTest::qWaitForWindowActive(&view, 2000);
    }
    int stored(int row) const { return int(rs.number(row, 0).wholePart()); }
    void click(int row, int column)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(row, column)).center());
    }
};

}  // namespace

TEST(TickColumn, TheMouseAndSpaceTurnTheTickOver)
{
    Grid g;
    ui::makeTickColumn(&g.view, &g.model, 0);
    ASSERT_TRUE(g.show());
    const QModelIndex first = g.model.index(0, 0);
    EXPECT_FALSE(g.model.data(first, Qt::DisplayRole).isValid());
    EXPECT_EQ(g.model.data(first, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(g.model.flags(first) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(g.model.flags(first) & Qt::ItemIsEditable);

    g.click(1, 0);  // the box of the second row
    EXPECT_EQ(g.stored(1), 1);
    g.click(1, 1);  // its name: the row becomes current, the tick stays
    EXPECT_EQ(g.stored(1), 1);
    // Space on the current row, whichever of its cells is current, and again on the next row.
    testenv::pressKey(&g.view, Qt::Key_Space);
    EXPECT_EQ(g.stored(1), 0);
    testenv::pressKey(&g.view, Qt::Key_Down);
    testenv::pressKey(&g.view, Qt::Key_Space);
    EXPECT_EQ(g.stored(2), 0);
    testenv::pressKey(&g.view, Qt::Key_Space);
    EXPECT_EQ(g.stored(2), 1);
    EXPECT_EQ(g.stored(0), 1);
}

TEST(TickColumn, AFormThatKeepsCountsTurnsTheTickItself)
{
    Grid g;
    QList<std::pair<int, bool>> calls;
    ui::makeTickColumn(&g.view, &g.model, 0, [&](int row, bool on) {
        calls << std::pair{row, on};
        g.rs.setValue(row, 0, on ? 1 : 0);
    });
    ui::makeTickColumn(&g.view, &g.model, 0, [&](int row, bool on) {  // made again when the list is read again
        calls << std::pair{row, on};
        g.rs.setValue(row, 0, on ? 1 : 0);
    });
    ASSERT_TRUE(g.show());
    g.view.setCurrentIndex(g.model.index(0, 1));
    testenv::pressKey(&g.view, Qt::Key_Space);
    EXPECT_EQ(calls, (QList<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(g.stored(0), 0);
}
