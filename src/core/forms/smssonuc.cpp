/*
 * Shows the rows of the result set cur_mesaj34 and supplies the SMS transport with its windows.
 * While the program loads, the form is registered and a set of callbacks is installed for waiting,
 * for failures and for showing results. The heading depends on a one-time flag: a general list
 * sets it just before opening, and the constructor uses it up. The rows must be loaded before the
 * form opens, since its columns are taken from the result set at that moment.
 */
#include "core/forms/smssonuc.h"

#include "core/globals.h"
#include "core/sms.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The one-time flag, kept in a function so that it is initialised on first use, whichever static
// object asks for it.
bool& generalList()
{
    static bool g = false;
    return g;
}

// Prefers the modal dialog on top, so that a new window does not end up beneath it. The result may
// be null when no window is active.
QWidget* activeParent()
{
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

// The transport's windows: the wait indicator, its failure messages and this list.
void installSmsScreen()
{
    // A QPointer turns null when the dialog is deleted, also when its parent takes it along. The
    // next wait then builds a new one.
    static QPointer<QProgressDialog> progress;
    opf::SmsScreen s;
    s.waiting = [](qint64 elapsedMs, qint64 limitMs) {
        if (!progress) {
            // Sends and balance queries both wait here.
            progress = new QProgressDialog(QStringLiteral("SMS sunucusunun yanıtı bekleniyor..."),
                                           QString(), 0, int(limitMs / 1000), activeParent());
            progress->setObjectName(QStringLiteral("smsBekleme"));
            progress->setWindowTitle(QStringLiteral("SMS Sunucusu"));
            progress->setCancelButton(nullptr);
            progress->setWindowModality(Qt::ApplicationModal);
            // Waits shorter than half a second show no window.
            progress->setMinimumDuration(500);
            // Without these two settings the dialog would reset and hide on reaching its maximum,
            // even though the wait is still on.
            progress->setAutoClose(false);
            progress->setAutoReset(false);
        }
        // Whole seconds, matching the range set above: 2700 ms of a 30000 ms limit shows as 2 of
        // 30.
        progress->setValue(int(elapsedMs / 1000));
    };
    // Deleting a null pointer does nothing, so a wait that never opened the dialog needs no check.
    s.waitOver = [] { delete progress.data(); };
    s.sendFailed = [](const QString& text) { platform::ui::warn(activeParent(), QStringLiteral("SMS Gönderimi"), text); };
    s.saveFailed = [](const QString& text) { platform::ui::warn(activeParent(), QStringLiteral("Kaydetme hatası"), text); };
    s.showResults = [] {
        core::smssonucGenelListe();
        platform::ui::doForm(QStringLiteral("smssonuc"), activeParent());
    };
    opf::setSmsScreen(std::move(s));
}

// The callbacks are installed only if the registration returned true; the comma expression then
// makes the whole value true.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("smssonuc"), [](QWidget* parent) { return new Form_smssonuc(parent); }) &&
    (installSmsScreen(), true);

}  // namespace

Form_smssonuc::Form_smssonuc(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("smssonuc"));
    setWindowTitle(QStringLiteral("SMS Gönderim Raporu"));

    const auto& G = core::g();
    // The type is checked first because toString() would also convert numbers and other values
    // left in this shared slot.
    const bool student = !generalList() && G.degisken2.metaType().id() == QMetaType::QString &&
                         G.degisken2.toString() == u"ogrencivar";
    // Used up here, so the flag affects this opening alone.
    generalList() = false;

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("SMS Gönderim Raporu"), this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    layout->addWidget(heading);
    subtitle_ = new QLabel(student ? G.degisken1.toString() : QStringLiteral("..."), this);
    subtitle_->setObjectName(QStringLiteral("altbaslik"));
    layout->addWidget(subtitle_);

    platform::ResultSet& rs = platform::cursor(QStringLiteral("cur_mesaj34"));
    model_ = new platform::ui::ResultSetModel(this);
    QList<platform::ui::GridColumn> cols;
    // The field names double as headings, so the grid follows whatever columns the result set has.
    for (const platform::ColumnDef& c : rs.columns()) cols << platform::ui::GridColumn{c.name, c.name};
    model_->setResultSet(&rs, cols);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->resizeColumnsToContents();
    layout->addWidget(grid_, 1);

    auto* close = makeCloseButton();
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);

    rs.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
    resize(1000, 600);
}

QString Form_smssonuc::subtitle() const { return subtitle_->text(); }

namespace core {

void smssonucGenelListe() { generalList() = true; }

void openSmsRaporlari(QWidget* parent)
{
    // Loading comes before the flag is set. A failed load therefore leaves no flag behind that
    // would alter a later opening for one student.
    if (opf::smsLogYukle() < 1) return;
    smssonucGenelListe();
    platform::ui::doForm(QStringLiteral("smssonuc"), parent);
}

}  // namespace core
