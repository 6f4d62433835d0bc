#pragma once
// sss_manuald2: an answer sheet typed by hand into cur_sele1, or the current row corrected;
// ss_ogrencisec: the student picker over the level list ogrenci2.

#include "platform/ui/form.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_sss_manuald2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_manuald2(QWidget* parent = nullptr);
    void kaydet();
    // Field by order on the form: 0..7 the identity fields, 8.. the answer boxes.
    QLineEdit* field(int i) const { return fields_.value(i); }
    bool marked(int i) const;
    QString ruler() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mark(int i);

    bool newRow_ = true;
    QList<QLineEdit*> fields_;
    QList<QLabel*> labels_;
    QStringList opened_;
    QLineEdit* ruler_ = nullptr;
};

class Form_ss_ogrencisec : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_ss_ogrencisec(QWidget* parent = nullptr);
    void sec();
    void ara();
    QLineEdit* searchBox() const { return search_; }
    QTableView* grid() const { return grid_; }

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLineEdit* search_ = nullptr;
};
