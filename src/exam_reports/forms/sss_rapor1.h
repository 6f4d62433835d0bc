#pragma once
// Reports over the ticked exams for students chosen from the level list: bulk cards, the
// averages list (preview or spreadsheet) and success graphs, in the mode the hub set.

#include "platform/ui/form.h"

#include <set>

class QCheckBox;
class QComboBox;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_rapor1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_rapor1(QWidget* parent = nullptr);
    ~Form_sss_rapor1() override;

    void secOgrenci();
    void cikarOgrenci();
    void tumunuSec();
    void tumunuTemizle();
    void sinifSec(const QString& sinif);
    void karne();
    void goster();
    void grafikler();

    void activate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refilter();
    void rebuildCriteria();
    bool preview(const QString& layout, const QString& source, const QString& title);

    QString mode_;
    QComboBox* class_ = nullptr;
    QTableView* left_ = nullptr;
    QTableView* chosen_ = nullptr;
    QTableView* exams_ = nullptr;
    QTableView* subjects_ = nullptr;
    platform::ui::ResultSetModel* leftModel_ = nullptr;
    platform::ui::ResultSetModel* chosenModel_ = nullptr;
    platform::ui::ResultSetModel* examModel_ = nullptr;
    platform::ui::ResultSetModel* subjectModel_ = nullptr;
    QCheckBox* puan_ = nullptr;
    QCheckBox* testNet_ = nullptr;
    QCheckBox* subNet_ = nullptr;
    QCheckBox* excel_ = nullptr;
    QCheckBox* tests_ = nullptr;
    QCheckBox* subLessons_ = nullptr;
    QComboBox* criterion_ = nullptr;
    std::set<int> hidden_;
    QString search_;  // type-ahead text of the level list
};

}  // namespace sinav::forms
