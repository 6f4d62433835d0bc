/*
 * The constructor prepares the kind, the customer and a test read, exec() decides whether the form
 * may open, and save() writes the entries and closes the form on success.
 */
#pragma once
// 00_xacik: records one transaction of the customer in force, of the kind ak_islem.

#include "platform/ui/form.h"

#include <QList>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace customers::forms {

class Form_00_xacik : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xacik(QWidget* parent = nullptr);
    int exec() override;

private:
    void save();

    // Set by the constructor, checked by exec().
    bool readable_ = true;
    // 1 to 5; also the page number.
    int kind_ = 1;
    QLineEdit* tarih_ = nullptr;
    QLineEdit* saat_ = nullptr;
    QTabWidget* pages_ = nullptr;
    struct Page {
        QLineEdit* aciklama = nullptr;
        QLineEdit* gorusulen = nullptr;
        QLineEdit* telefon = nullptr;
    };
    // One entry a page, at index kind - 1.
    QList<Page> common_;
    QLineEdit* urunadi_ = nullptr;
    QSpinBox* borc_ = nullptr;
    QSpinBox* kdv_ = nullptr;
    QSpinBox* adet_ = nullptr;
    QSpinBox* alacak_ = nullptr;
    QLineEdit* faturano_ = nullptr;
    // Index i stands for payment option i + 1.
    QList<QRadioButton*> payment_;
};

}  // namespace customers::forms
