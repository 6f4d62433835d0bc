#pragma once
// Topic success over the exams ticked in the hub: for a topic by students or classes, for
// a student or a class exam by exam or over a success range; previewed or as a spreadsheet.

#include "platform/ui/form.h"

class QComboBox;
class QSpinBox;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_rapor3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_rapor3(QWidget* parent = nullptr);

    void konuRaporu(int kind);      // 1 students, 2 classes
    void ogrenciRaporu(bool range);
    void sinifRaporu(bool range);
    void sinifSec(const QString& sinif);

private:
    void takeTopic();
    void output(const QString& layout, const QString& source, const QString& title);

    QTableView* exams_ = nullptr;
    QTableView* topics_ = nullptr;
    QTableView* students_ = nullptr;
    QTableView* classes_ = nullptr;
    platform::ui::ResultSetModel* examModel_ = nullptr;
    platform::ui::ResultSetModel* topicModel_ = nullptr;
    platform::ui::ResultSetModel* studentModel_ = nullptr;
    platform::ui::ResultSetModel* classModel_ = nullptr;
    QSpinBox* lower_ = nullptr;
    QSpinBox* upper_ = nullptr;
    QComboBox* range_ = nullptr;
    QComboBox* order_ = nullptr;
    QComboBox* out_ = nullptr;
    QComboBox* class_ = nullptr;
};

}  // namespace sinav::forms
