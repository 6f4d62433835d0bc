#include "platform/ui/resultset_model.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(ResultSetModel, AGridNotYetRefreshedAfterTheSetWasReadAgainShowsNothingOfTheOldColumns)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adi"), 20), ColumnDef::numeric(QStringLiteral("borc"), 8, 2),
                  ColumnDef::logical(QStringLiteral("secim"))});
    rs.setValue(rs.appendRow(), 0, QStringLiteral("Ali"));
    ui::ResultSetModel model;
    model.setResultSet(&rs);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ali"));

    // Read again with one column; a repaint may come before the form refreshes its grid.
    rs.setColumns({ColumnDef::text(QStringLiteral("adi"), 20)});
    rs.setValue(rs.appendRow(), 0, QStringLiteral("Ayşe"));
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::CheckStateRole)})
        EXPECT_FALSE(model.data(model.index(0, 2), role).isValid()) << role;
    model.data(model.index(0, 1), Qt::TextAlignmentRole);
    model.flags(model.index(0, 2));
    model.refresh();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Ayşe"));
}

}  // namespace
