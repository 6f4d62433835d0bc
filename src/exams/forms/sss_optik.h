#pragma once
// sss_optik: the results workbench of one exam over cur_sele1 — filters, matching
// criterion, row panel, corrections, deletions, and the doors to import, scoring, merging,
// saving and the result reports.

#include "platform/ui/form.h"

#include <QList>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_sss_optik : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_optik(QWidget* parent = nullptr);

    void activate() override;
    void reject() override;

    // The actions of the buttons, for the shortcut menu and the tests.
    void havuzdanDegistir();
    void manualDegistir();
    void yeniKayit();
    void netVePuanlar();
    void ogrenciSil();
    void tumunuSil();
    void txtAl();
    void hesapla();
    void kaydet();
    void birlestir();
    void girmeyenler();
    void sinifGrafik();
    void chooseFilter(int list, const QString& value);
    QString typeAheadText() const;
    bool readOnly() const { return readOnly_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindGrid();
    void refreshPanel();
    void refreshFilters();
    void reinitialise();
    void afterChange();
    void openReport(const QString& name);
    void shortcutMenu(const QPoint& at);

    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* search_ = nullptr;
    QString typed_;
    QLabel* name_ = nullptr;
    QLineEdit *ogno_ = nullptr, *sinif_ = nullptr, *kimlik_ = nullptr, *ca_ = nullptr;
    QList<QLabel*> testNames_, testCounts_, testD_, testY_, testNet_, puanNames_, puanValues_;
    QComboBox *okul_ = nullptr, *bolum_ = nullptr, *sinifList_ = nullptr, *havuz_ = nullptr;
    QList<QPushButton*> rowGroup_, operations_;
    QPushButton *yeni_ = nullptr, *tumSil_ = nullptr;
    bool readOnly_ = false;
    bool filling_ = false;
};
