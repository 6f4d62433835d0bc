#pragma once
// ggider0 (general expenses, other income) and 33_gg_islem_uc (personnel expenses): the entry
// screen of a ledger section: the section's lists, the filters of the transactions, the
// transaction list and the section's definitions.

#include "platform/ui/form.h"

namespace accounting {
class KeyCombo;
}

class Form_ggider0 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_ggider0(QWidget* parent = nullptr, const QString& name = QStringLiteral("ggider0"));
    void chooseMain(int index);  // "Ana Başlık"
    void transactions();         // "İşlemler"
    void definitions();          // "<section> Tanımları"
    void currentAccounts();      // "Cari Tanımları"

private:
    accounting::KeyCombo *ana_ = nullptr, *alt_ = nullptr, *cari_ = nullptr, *banka_ = nullptr;
    class QComboBox* kasa_ = nullptr;
};
