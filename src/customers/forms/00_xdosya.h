#pragma once
// 00_xdosya: prepares a customer's database on one of two servers, or as an embedded file:
// server check, database and settings table, branch row and seed rows, the branch values,
// the SQL login, its ownership of the database and a connection test.

#include "platform/ui/form.h"

#include <QList>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace platform::ui {
class ResultSetModel;
}

namespace customers {
class Provisioning;
}

namespace customers::forms {

class Form_00_xdosya : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xdosya(QWidget* parent = nullptr);
    ~Form_00_xdosya() override;

    Provisioning& provisioning() { return *p_; }

private:
    void check(int server);
    void edit(const QString& column);
    void saveEdit();
    void refresh();

    std::unique_ptr<Provisioning> p_;
    QLineEdit* sqlBox_ = nullptr;
    QLineEdit* dbBox_ = nullptr;
    QLineEdit* branchBox_ = nullptr;
    QPushButton* dbButton_ = nullptr;
    QPushButton* branchButton_ = nullptr;
    QList<QPushButton*> needCheck_;
    QWidget* panel_ = nullptr;
    QLineEdit* panelTitle_ = nullptr;
    QLineEdit* panelEntry_ = nullptr;
    QString panelColumn_;
    QLineEdit* loginName_ = nullptr;
    QLineEdit* loginResult_ = nullptr;
    QLineEdit* ownerResult_ = nullptr;
    QLineEdit* testResult_ = nullptr;
    QPlainTextEdit* statement_ = nullptr;
    QTableView* log_ = nullptr;
    platform::ui::ResultSetModel* logModel_ = nullptr;
};

}  // namespace customers::forms
