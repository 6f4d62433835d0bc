/*
 * Reads and writes dates in a masked text box, colours the register's grid by column and keeps a
 * table of page factories by number. The table is filled through registerRegisterPage and read
 * through registerPageFactory, which gives an empty function for a number outside 1 to 9 or one
 * not registered.
 */
#include "students/forms/register_widgets.h"

#include <array>

namespace students::forms {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999"));
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
}

QDate DateBox::date() const
{
    const QStringList parts = text().split(u'/');
    if (parts.size() != 3) return {};
    bool okD = false, okM = false, okY = false;
    const int d = parts[0].trimmed().toInt(&okD);
    const int m = parts[1].trimmed().toInt(&okM);
    const QString ys = parts[2].trimmed();
    const int y = ys.toInt(&okY);
    // The year needs all four digits: "05/03/24" is refused instead of becoming the year 24. A day
    // that does not exist, such as 31/02/2024, passes here but gives an invalid QDate.
    if (!okD || !okM || !okY || ys.size() != 4) return {};
    return QDate(y, m, d);
}

void DateBox::setDate(const QDate& d)
{
    if (d.isValid()) setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    else clear();
}

bool DateBox::isEmptyDate() const
{
    for (QChar c : text())
        if (c.isDigit()) return false;
    return true;
}

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::BackgroundRole && index.isValid()) return index.column() == key_ ? kOrderYellow : base_;
    return ResultSetModel::data(index, role);
}

namespace {
// A local static is built at first use, so registrations made during the static initialisation of
// other files find it ready. Slot 0 stays unused.
std::array<RegisterPageFactory, 10>& pages()
{
    static std::array<RegisterPageFactory, 10> p;
    return p;
}
}  // namespace

bool registerRegisterPage(int number, RegisterPageFactory factory)
{
    if (number < 1 || number > 9) return false;
    pages()[size_t(number)] = std::move(factory);
    return true;
}

RegisterPageFactory registerPageFactory(int number)
{
    if (number < 1 || number > 9) return {};
    return pages()[size_t(number)];
}

}  // namespace students::forms
