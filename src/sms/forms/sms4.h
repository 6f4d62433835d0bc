#pragma once
// sms4, the SMS composer: the caller's list as one message a person, the kind's prefix and
// suffix, the recipients, and the batch exported or sent.

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {

class Form_sms4 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms4(QWidget* parent = nullptr);

    // The preview of the current message.
    QString preview() const;
    void send();

private:
    void redraw();
    void store(bool prefix);

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* suffix_ = nullptr;
    QCheckBox* own_ = nullptr;
    QCheckBox* guardian_ = nullptr;
    QCheckBox* mother_ = nullptr;
    QCheckBox* father_ = nullptr;
    QRadioButton* all_ = nullptr;
    QCheckBox* excel_ = nullptr;
};

}  // namespace sms::forms
