#pragma once
// What the results forms share: the two title lines of an exam, a bold heading label, and a
// copy of chosen rows of a result set into another named one.

#include "core/globals.h"
#include "platform/table/resultset.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <vector>

namespace sinav::forms {

// The exam type's name, with ".  SINIFLAR " and the level when the exam has one.
inline QString typeTitle()
{
    const auto& G = core::g();
    const int type = G.ak_sinav.toInt();
    QString t = G.r_sinavlar.value(type - 1);
    if (G.ak_sinif.toInt() > 0) t += QStringLiteral("     ") + QString::number(G.ak_sinif.toInt()) + QStringLiteral(". SINIFLAR ");
    return t;
}

// The exam line: date, two blanks, name, two blanks, description.
inline QString examLine()
{
    const auto& G = core::g();
    return G.ak_sinav_tar.toString() + QStringLiteral("  ") + G.ak_sinav_ad.toString().trimmed() + QStringLiteral("  ") +
           G.ak_sinav_ac.toString().trimmed();
}

inline QLabel* heading(QWidget* parent, const QString& text, const QString& name, double scale = 1.2)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}

// `to` gets the columns of `from` and the rows `rows`, in that order.
inline void copyRows(const platform::ResultSet& from, const std::vector<int>& rows, platform::ResultSet& to)
{
    to.setColumns(from.columns());
    to.reserve(int(rows.size()));
    const int n = from.columnCount();
    for (int r : rows) {
        const int row = to.appendRow();
        for (int c = 0; c < n; ++c) to.setValue(row, c, from.value(r, c));
    }
    to.goFirst();
}

// The form's title: the caption the menu left in baslik, or `fallback`.
inline QString captionOr(const QString& fallback)
{
    const QString b = core::g().baslik.toString().trimmed();
    return b.isEmpty() ? fallback : b;
}

}  // namespace sinav::forms
