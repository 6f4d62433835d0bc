#pragma once
// tarihdegistir: the shared date dialog "Tarih Değişikliği". The caller puts the dates into
// ilktar and sontar and reads them back; an end date later than today + 5000 days asks for
// one date only. "Onayla" writes both back as plain dates and sets sinifsay; the close area
// changes nothing; Esc does nothing.

#include "platform/ui/form.h"

#include <QDate>

class QLineEdit;
class QWidget;

class Form_tarihdegistir : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_tarihdegistir(QWidget* parent = nullptr);
    bool singleDate() const { return single_; }

private:
    QWidget* panel(const QString& title, QLineEdit* box, const QString& emptyCaption, const QString& emptyName);
    void confirm();

    bool single_ = false;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
};
