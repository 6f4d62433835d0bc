#pragma once
// 33_gg_ty: the editor of one ledger definition, new or changed, with the page of its kind
// (main heading, sub heading, personnel expense kind, bank, staff card, current account).

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
namespace platform::ui {
class AmountEdit;
}

class Form_33_gg_ty : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_33_gg_ty(QWidget* parent = nullptr);
    bool save();  // "Kaydet"
    int page() const { return page_; }

private:
    QLineEdit* text(const QString& name, int limit);
    int page_ = 1;
    QString mirror_;
    QLineEdit *urun_ = nullptr, *urun2_ = nullptr, *urun4_ = nullptr, *urun5_ = nullptr, *urun6_ = nullptr,
              *aciklama_ = nullptr, *tarih_ = nullptr, *il_ = nullptr, *ilce_ = nullptr;
    platform::ui::AmountEdit* toplam_ = nullptr;
    QComboBox* duty_ = nullptr;
    // urun3 as stored (the duty, or the town and district), and the duty shown for it.
    QString storedUrun2_, storedUrun3_;
};
