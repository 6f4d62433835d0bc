#include "service/forms/table_window.h"

#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace service::forms {

void showTableWindow(QWidget* parent, platform::ResultSet& rs, const QString& title)
{
    platform::ui::Form window(parent);
    window.setObjectName(QStringLiteral("tablo"));
    window.setWindowTitle(title);
    window.setEscCloses(true);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTableView(&window);
    view->setObjectName(QStringLiteral("tablo"));
    auto* model = new platform::ui::ResultSetModel(&window);
    model->setResultSet(&rs);
    view->setModel(model);
    platform::ui::setupGrid(view, model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(view, 1);
    layout->addWidget(window.makeCloseButton(), 0, Qt::AlignRight);
    window.resize(900, 500);
    view->setFocus();
    window.exec();
}

void withProgress(QWidget* parent, const QString& text, int steps, const std::function<void(const std::function<bool(int)>&)>& work)
{
    QProgressDialog progress(text, QString(), 0, steps, parent);
    progress.setCancelButton(nullptr);
    progress.setObjectName(QStringLiteral("ilerleme"));
    progress.setWindowTitle(text);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    int done = 0;
    work([&](int) {
        progress.setValue(++done);
        QApplication::processEvents();
        return true;
    });
    progress.setValue(steps);
}

}  // namespace service::forms
