#pragma once
// The file-control screen: check and creation of the server tables (menu "kontrol") or their
// backup (menu "yedek"), with the two access-coded tools in both modes.

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace service::forms {

class Form_00_dosya3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_dosya3(QWidget* parent = nullptr);

    bool backupMode() const { return backup_; }
    void check();       // "Dosyaları Oluştur"
    void runBackup();   // "Yedekleme İşlemini başlat"
    void dropTable();   // "tablo sil"
    void browse();      // "browse"

private:
    void rowChanged();
    void refresh();

    bool backup_ = false;
    QTableView* list_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QPushButton* backupButton_ = nullptr;
    QPlainTextEdit* statement_ = nullptr;
    QLineEdit* code1_ = nullptr;
    QLineEdit* code2_ = nullptr;
    QLineEdit* tableName_ = nullptr;
};

}  // namespace service::forms
