/*
 * Builds a panel of seven status buttons and two buttons for the transaction forms, and exec()
 * shows it only if allowed() accepts the login. A status button passes its number on in
 * g().ak_renk and opens the list form, while the other two first load the transactions into
 * sql_hareket. The open cursors are closed at construction and again on activation.
 */
#include "customers/forms/00_xana.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/table/resultset.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace customers::forms {

Form_00_xana::Form_00_xana(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xana"));
    setWindowTitle(QStringLiteral("Kontrol Panel"));
    platform::CursorRegistry::instance().closeAll();

    auto* top = new QVBoxLayout(this);
    auto* statuses = new QGroupBox(QStringLiteral("Müşteriler"), this);
    auto* grid = new QGridLayout(statuses);
    for (int n = 1; n <= 7; ++n) {
        // A durum list shorter than seven entries still gives seven buttons, the missing names
        // replaced by their number.
        const QString caption = n <= g().durum.size() ? g().durum[n - 1] : QString::number(n);
        auto* b = platform::ui::plainButton(statuses, caption, QStringLiteral("durum%1").arg(n));
        // Four to a row: n = 6 gives row 1, column 1.
        grid->addWidget(b, (n - 1) / 4, (n - 1) % 4);
        connect(b, &QPushButton::clicked, this, [this, n] {
            // The status travels through the global, so it must be set before the form is opened.
            g().ak_renk = n;
            openForm(QStringLiteral("00_xmusteri"));
        });
    }
    top->addWidget(statuses);
    auto* row = new QHBoxLayout;
    auto* moves = platform::ui::plainButton(this, QStringLiteral("Hareketler"), QStringLiteral("hareketler"));
    auto* table = platform::ui::plainButton(this, QStringLiteral("SMS Tablo"), QStringLiteral("smsTablo"));
    row->addWidget(moves);
    row->addWidget(table);
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    connect(moves, &QPushButton::clicked, this, [this] { openMoves(QStringLiteral("00_xhareket")); });
    connect(table, &QPushButton::clicked, this, [this] { openMoves(QStringLiteral("00_xtablo")); });
}

// A vendor number of 0 or less matches nobody. The isValid test keeps a login without an
// institution from being compared as 0.
bool Form_00_xana::allowed()
{
    const int vendor = core::installSettings().vendorInstitution;
    return vendor > 0 && g().ak_kurum_a.isValid() && g().ak_kurum_a.toInt() == vendor;
}

int Form_00_xana::exec()
{
    if (!allowed()) return QDialog::Rejected;
    return Form::exec();
}

void Form_00_xana::activate() { platform::CursorRegistry::instance().closeAll(); }

// The condition list is empty, so the rows aren't limited to one customer, unlike the read in
// 00_xacik.
void Form_00_xana::openMoves(const QString& form)
{
    // A failed read opens nothing and shows nothing.
    if (opf::sql_oku(QString(), g().sqlhareket, QStringLiteral("sql_hareket"), QString(), {}) < 1) return;
    openForm(form);
}

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xana"), [](QWidget* p) { return new Form_00_xana(p); });

}  // namespace customers::forms
