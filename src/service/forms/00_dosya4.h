/*
 * Declares a form that keeps one set of repair counts for both passes and shows them in a row of
 * read-only boxes beside the account grid.
 */
#pragma once
// The student-accounts repair screen.

#include "platform/ui/form.h"
#include "service/accounts_repair.h"

#include <QList>

class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace service::forms {

class Form_00_dosya4 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_dosya4(QWidget* parent = nullptr);

    void repair();  // "Öğrenci - Muhasebe Dosya Düzenleme"
    const service::RepairCounts& counts() const { return counts_; }

private:
    void showCounts();

    service::RepairCounts counts_;
    QTableView* list_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    // Filled by the constructor in caption order; showCounts() relies on that order.
    QList<QLineEdit*> boxes_;
};

}  // namespace service::forms
