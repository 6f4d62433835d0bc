#pragma once
// dev_ders_rapor: the season's per-lesson marks over a date range, one class and one lesson:
// the detailed list and the counts per student, previewed or written to a spreadsheet.

#include "attendance/attendance.h"
#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_ders_rapor : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_ders_rapor(QWidget* parent = nullptr);

    const LessonReportData& data() const { return data_; }
    platform::ResultSet& list() { return list_; }
    QComboBox* classBox() const { return class_; }
    QComboBox* lessonBox() const { return lesson_; }
    QLineEdit* startBox() const { return start_; }
    QLineEdit* endBox() const { return end_; }
    QRadioButton* excel() const { return excel_; }
    QRadioButton* byName() const { return byName_; }

    void build();          // "Raporu Görüntüle"
    void detailed();       // "Ayrıntılı Devamsızlık Listesi"
    void counts();         // "Devamsızlık Sayıları"
    void thisWeek();
    void thisMonth();

private:
    LessonReportData data_;
    platform::ResultSet list_;
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QComboBox* class_ = nullptr;
    QComboBox* lesson_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QRadioButton* excel_ = nullptr;
};

}  // namespace attendance::forms
