#pragma once
// sezondegis: the season switch "Aktif Sezon Değişikliği". "Onayla" makes the chosen season
// the active one for the rest of the run (table names, filters, window title); the close
// area and Esc change nothing.

#include "platform/ui/form.h"

class QComboBox;

class Form_sezondegis : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sezondegis(QWidget* parent = nullptr);

    // The seasons offered: row 0 is 2018-2019 (season 2019) .. row 6 2024-2025 (2025).
    static constexpr int kFirstSeason = 2019;
    static constexpr int kSeasons = 7;

private:
    void confirm();
    QComboBox* list_ = nullptr;
};

namespace core {
// Makes `season` the active season: sezonislem, then the window title with the list title
// in force in place of the version text.
void switchSeason(int season);
}  // namespace core
