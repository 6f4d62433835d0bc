#pragma once
// 00_kullan1: the account list " KULLANICI TANIMLARI" of the supervisor: the supervisor's
// row (in blue) and the users' rows, each with its buttons "Kullanıcı - Şifre" and
// "Yetkilendirme", and "Yeni Kullanıcı Ekle". User names and passwords are not shown.

#include "platform/ui/form.h"

class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_00_kullan1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_kullan1(QWidget* parent = nullptr);
    // Redraws the list (changes the editors mirrored into gorevli show at once).
    void activate() override;

    // The row buttons, as a click on them does (grid row from 0).
    void editAccount(int gridRow);
    void editFlags(int gridRow);
    void newAccount();

private:
    void placeButtons();
    bool selectRow(int gridRow);

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* add_ = nullptr;
};
