#pragma once
// One student's result in one exam and the preview of the student's result card.

#include "platform/ui/form.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace exam_reports::forms {

class Form_sss_puansira : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_puansira(QWidget* parent = nullptr);

    void setKind(int kind);
    // "Karne Önizleme ve Yazıcı": the card of the chosen kind over the row shown.
    void printCard();
    void activate() override;

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QButtonGroup* kind_ = nullptr;
};

}  // namespace exam_reports::forms
