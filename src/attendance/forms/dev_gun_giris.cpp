/*
 * Lets the user mark each student with one of five kinds and saves the day's marks. The form has
 * no list of its own: its grid shows the shared cursor kDevgiris, which the daily desk fills
 * before opening it, and the ticks change that cursor directly. save() passes it to saveDaily()
 * with kDevsil and the date in ilktar, and raises sinifsay on success so that the desk recounts.
 */
#include "attendance/forms/dev_gun_giris.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

Form_dev_gun_giris::Form_dev_gun_giris(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_gun_giris"));
    auto& G = g();
    const QString caption = QStringLiteral("Devamsızlık Giriş Sayfası");
    setWindowTitle(caption);
    // The date label below is written once, while save() reads ilktar again, so the global must
    // hold a valid day from here on.
    if (!G.ilktar.toDate().isValid()) G.ilktar = today();

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* dateRow = new QHBoxLayout;
    top->addLayout(dateRow);
    dateRow->addWidget(new QLabel(QStringLiteral("Tarih : ") + platform::dateText(G.ilktar.toDate()), this));
    dateRow->addStretch(1);

    QList<platform::ui::GridColumn> cols{{QStringLiteral("sira"), QStringLiteral("Sıra"), 50, Qt::AlignRight | Qt::AlignVCenter},
                                         {QStringLiteral("no"), QStringLiteral("No"), 80},
                                         {QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 220},
                                         {QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 100}};
    for (int k = 1; k <= 5; ++k)
        cols << platform::ui::GridColumn{QStringLiteral("dev%1").arg(k), kindCaption(k), 80, Qt::AlignCenter};
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = makeGrid(this, QStringLiteral("ogrenciler"), model_, &platform::cursor(kDevgiris), cols);
    top->addWidget(grid_, 1);
    // Five tick boxes a row, one a kind: a tick set clears the row's other four.
    for (int k = 1; k <= 5; ++k)
        platform::ui::makeTickColumn(grid_, model_, 3 + k, [k](int row, bool on) {
            platform::ResultSet& rs = platform::cursor(kDevgiris);
            rs.setCurrent(row);
            tick(rs, row, k, on);
        });

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* saveButton = new QPushButton(QStringLiteral("Değişiklikleri Kaydet"), this);
    saveButton->setObjectName(QStringLiteral("kaydet"));
    buttons->addWidget(saveButton);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });

    resize(860, 600);
    platform::cursor(kDevgiris).goFirst();
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

// Works on the cursor's current row, which gridRowOf() translates to the grid's row. Without a
// current row, or with a kind outside 1 to 5 that would address a column without ticks, nothing
// happens.
void Form_dev_gun_giris::secildi(int kind, bool on)
{
    const platform::ResultSet& rs = platform::cursor(kDevgiris);
    if (!rs.hasCurrent() || kind < 1 || kind > 5) return;
    model_->setData(model_->index(model_->gridRowOf(rs.current()), 3 + kind), on ? Qt::Checked : Qt::Unchecked,
                    Qt::CheckStateRole);
}

// The form closes only if no row failed; otherwise it stays open with the last error, and the
// ticks are still in the cursor for another try.
void Form_dev_gun_giris::save()
{
    const SaveOutcome out = saveDaily(platform::cursor(kDevgiris), platform::cursor(kDevsil), g().ilktar.toDate());
    if (out.failed == 0) {
        // Raised before accept(), so the request is already there when the desk becomes active
        // again.
        g().sinifsay = true;
        accept();
        return;
    }
    platform::ui::notice(this, out.lastError, 3);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_gun_giris"), [](QWidget* p) { return new Form_dev_gun_giris(p); });
}

}  // namespace attendance::forms
