#pragma once
// sss_sqlkaydet: saves the changed result rows of cur_sele1 in one batch, counting inserts,
// updates, successes and failures as it goes, lists the rows the database refused, and
// loads the exam's rows again.

#include "platform/ui/form.h"

#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Form_sss_sqlkaydet : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_sqlkaydet(QWidget* parent = nullptr);

    // The save (also run when the form is first shown).
    void run();
    bool finished() const { return finished_; }
    QString counter(int i) const;  // 0..4 in the order of the screen
    QString lineText() const;
    QString refusedText() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* line_ = nullptr;
    QList<QLabel*> counters_;
    QPlainTextEdit* refused_ = nullptr;
    QPushButton* close_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
};
