#pragma once
// smssonuc: the read-only list "SMS Gönderim Raporu" over the result set cur_mesaj34 — a
// batch just sent, the season's SMS log, or one student's messages.

#include "platform/ui/form.h"

class QLabel;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_smssonuc : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_smssonuc(QWidget* parent = nullptr);
    QString subtitle() const;

private:
    QLabel* subtitle_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

namespace core {

// The next opening of smssonuc lists messages about no one student: its subtitle reads
// "..." whatever a student page left in degisken2. The transport and the menu use it.
void smssonucGenelListe();

// Menu entry "SMS Raporları": loads the season's SMS log of the institution and opens
// smssonuc over it; when the log cannot be read nothing opens.
void openSmsRaporlari(QWidget* parent);

}  // namespace core
