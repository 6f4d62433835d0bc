/*
 * Shows a result set in a read-only grid window and runs list walks under a progress dialog. The
 * window is made by a registered factory that takes only a parent, so showTableWindow() leaves the
 * result set and the title in a static Pending for the factory to pick up.
 */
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

namespace {

struct Pending {
    platform::ResultSet* rs = nullptr;
    QString title;
};
// One shared slot: a request must be stored before doForm() and is cleared after it returns.
Pending& pending()
{
    static Pending p;
    return p;
}

QDialog* makeTableWindow(QWidget* parent)
{
    // Opened by name without a stored request, the window falls back to the cursor "tablogoster"
    // and a default title.
    platform::ResultSet* rs = pending().rs ? pending().rs : &platform::cursor(QStringLiteral("tablogoster"));
    auto* window = new platform::ui::Form(parent);
    window->setObjectName(QStringLiteral("tablogoster"));
    window->setWindowTitle(pending().title.isEmpty() ? QStringLiteral("Tablo Görünümü") : pending().title);
    window->setEscCloses(true);
    auto* layout = new QVBoxLayout(window);
    auto* view = new QTableView(window);
    view->setObjectName(QStringLiteral("tablo"));
    auto* model = new platform::ui::ResultSetModel(window);
    model->setResultSet(rs);
    view->setModel(model);
    platform::ui::setupGrid(view, model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(view, 1);
    layout->addWidget(window->makeCloseButton(), 0, Qt::AlignRight);
    window->resize(900, 500);
    view->setFocus();
    return window;
}

[[maybe_unused]] const bool registered = platform::ui::registerForm(QStringLiteral("tablogoster"), makeTableWindow);

}  // namespace

void showTableWindow(QWidget* parent, platform::ResultSet& rs, const QString& title)
{
    // The slot keeps the address of the caller's set, so it is emptied afterwards and no later
    // opening can find it.
    pending() = {&rs, title};
    platform::ui::doForm(QStringLiteral("tablogoster"), parent);
    pending() = {};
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
    // The step number passed in is ignored and calls are counted here, so a walk may pass any
    // number.
    work([&](int) {
        progress.setValue(++done);
        QApplication::processEvents();
        return true;
    });
    // Reaching the maximum closes the dialog even when the walk made fewer calls than steps.
    progress.setValue(steps);
}

}  // namespace service::forms
