#pragma once
// The transfer screen: carries the previous version's tables of the active season into the
// server tables, and shows old tables or server rows in its grid.

#include "platform/ui/form.h"
#include "service/transfers.h"

#include <QList>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace service::forms {

class Form_00_dosya : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_dosya(QWidget* parent = nullptr);

    service::TransferRun& run() { return *run_; }

private:
    QPushButton* button(QWidget* parent, const QString& caption, const QString& name, std::function<void()> action);
    void showBoxes();
    void showRows(platform::ResultSet rows);
    void finish(const QString& status, bool noticeWhenClean);
    void serverView(const QString& table, const QStringList& conditions, const QString& order, const QString& failure,
                    bool showStatement);
    void oldView(const QString& name, const QString& busy);

    std::unique_ptr<service::TransferRun> run_;
    QLineEdit* code_ = nullptr;
    QList<QLineEdit*> counters_;
    QLineEdit* progress_ = nullptr;
    QLineEdit* file_ = nullptr;
    QLineEdit* key_ = nullptr;
    QLineEdit* match_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* interviews_ = nullptr;
    QPushButton* notes_ = nullptr;
};

}  // namespace service::forms
