#pragma once
// The grid model of the accounting forms: amounts with thousands separators and two
// decimals, dates as day/month/year (blank when empty), and a header that can be replaced.

#include "platform/ui/resultset_model.h"

#include <QMap>

namespace accounting {

class MoneyModel : public platform::ui::ResultSetModel {
    Q_OBJECT
public:
    using ResultSetModel::ResultSetModel;
    void setHeader(int section, const QString& text);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QMap<int, QString> headers_;
};

}  // namespace accounting
