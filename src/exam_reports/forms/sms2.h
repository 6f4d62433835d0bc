#pragma once
// The result message of every student of the exam, handed to the SMS composer.

#include "exam_reports/result_sms.h"
#include "platform/ui/form.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace exam_reports::forms {

class Form_sms2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms2(QWidget* parent = nullptr);

    // The options as the controls hold them.
    SmsOptions options() const;
    QString sampleText() const;
    int countShown() const;
    // "SMS": sill built, mesajkim "sinav", sms4 opened.
    void send();

private:
    void refresh();
    void rebuildTests();
    void rebuildPoints();

    QCheckBox* info_[3] = {};
    QSpinBox* infoEst_[3] = {};
    QCheckBox* test_[13] = {};
    QSpinBox* testEst_[13] = {};
    QCheckBox* point_[10] = {};
    QSpinBox* pointEst_[10] = {};
    QSpinBox* dersHarf_ = nullptr;
    QLineEdit* netIfade_ = nullptr;
    QSpinBox* puanHarf_ = nullptr;
    QLineEdit* puanIfade_ = nullptr;
    QCheckBox* sira_ = nullptr;
    QCheckBox* katilim_ = nullptr;
    QRadioButton* net_ = nullptr;
    QRadioButton* dy_ = nullptr;
    QPlainTextEdit* sample_ = nullptr;
    QLabel* count_ = nullptr;
    bool building_ = true;
};

}  // namespace exam_reports::forms
