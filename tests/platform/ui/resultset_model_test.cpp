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

// A bulk write calls the listener once; a grid that refreshes on it shows the new values in
// the order they now give, and a call that writes nothing leaves the grid alone.
TEST(ResultSetModel, ABulkWriteRefreshesTheGridOnce)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adi"), 20), ColumnDef::numeric(QStringLiteral("borc"), 8, 2)});
    for (const char* n : {"Ali", "Ayşe", "Can"}) rs.setValue(rs.appendRow(), 0, QString::fromUtf8(n));
    rs.defineOrder(QStringLiteral("borc"), {QStringLiteral("borc")});
    rs.setOrder(QStringLiteral("borc"));
    ui::ResultSetModel model;
    model.setResultSet(&rs);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    rs.setChangeListener([&] { model.refresh(); });
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r) out << model.data(model.index(r, 0)).toString();
        return out.join(u',');
    };

    const std::vector<int> rows{0, 1, 2};
    const std::vector<std::int64_t> debts{30000, 10000, 20000};
    rs.setNumbers(1, rows, debts);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(names(), QStringLiteral("Ayşe,Can,Ali"));

    const std::vector<int> one{2};
    const std::vector<QString> renamed{QStringLiteral("Ece")};
    rs.setTexts(0, one, renamed);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(names(), QStringLiteral("Ayşe,Ece,Ali"));

    rs.setNumbers(1, {}, std::int64_t(0));
    EXPECT_EQ(resets, 2);
}

}  // namespace
