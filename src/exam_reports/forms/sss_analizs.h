/*
 * Holds the widgets and state of the averages comparison, where changed settings wait for show_
 * before they reach the grid.
 */
#pragma once
// The averages comparison of the exam open in the results workbench.

#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_analizs : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_analizs(QWidget* parent = nullptr);

    void setTicks(bool genel, bool okullar, bool siniflar);
    void setGrouping(bool bolum);
    void show_();  // "Göster"
    // Counts from 1, one more than the combo box index.
    void sortBy(int entry);
    void tickColumn(int row, bool on);  // yazsecim row
    bool print();
    void exportSheet();
    // True from a change of ticks or grouping until the next show_.
    bool settingsStale() const { return stale_; }

private:
    void markStale();
    void rebuildGrid();
    bool stale_ = false;
    QGroupBox* settings_ = nullptr;
    QCheckBox* genel_ = nullptr;
    QCheckBox* okul_ = nullptr;
    QCheckBox* sinif_ = nullptr;
    QComboBox* grouping_ = nullptr;
    QComboBox* sort_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QListWidget* columns_ = nullptr;
    // Grouping used by the last show_; grouping_ may already differ while the settings are stale.
    bool bolumInForce_ = false;
};

}  // namespace sinav::forms
