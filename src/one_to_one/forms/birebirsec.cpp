/*
 * Lets the user pick one teacher from the silay cursor, shown with a column for each lesson hour.
 * The button's caption follows the current row, and pressing it stores that caption in the global
 * ts_o and accepts the dialog. The cursor and the global sec_gun must be ready before the form is
 * built, as the columns are laid out once.
 */
#include "one_to_one/forms/birebirsec.h"

#include "core/globals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace one_to_one::forms {

Form_birebirsec::Form_birebirsec(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("birebirsec"));
    setWindowTitle(QStringLiteral("Günlük tablo - Öğretmen seç"));
    auto& G = g();
    platform::ResultSet& silay = platform::cursor(QStringLiteral("silay"));
    const int day = G.sec_gun;
    // Days 6 and 7 have their own sets of hour captions in _derssaat; all other days share set 0.
    const int type = day == 6 ? 1 : day == 7 ? 2 : 0;
    // The lower limit keeps 860 / slots from dividing by zero. 8 slots give columns 107 wide, 20
    // give 43.
    const int slots = std::clamp(G.maxsaat, 1, 20);
    const QString first = silay.hasColumn(u"adsoyad") ? QStringLiteral("adsoyad") : QStringLiteral("ADSOYAD");
    QList<platform::ui::GridColumn> cols{{first, QStringLiteral("Öğretmen Adı Soyadı"), 130}};
    for (int s = 1; s <= slots; ++s)
        cols << platform::ui::GridColumn{QStringLiteral("as%1").arg(s), G._derssaat[size_t(s - 1)][size_t(type)].trimmed(), 860 / slots};
    auto* top = new QVBoxLayout(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("silay"));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&silay, cols);
    grid_->setModel(model_);
    platform::ui::setupGrid(grid_, model_);
    top->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    pick_ = new QPushButton(this);
    pick_->setObjectName(QStringLiteral("sec"));
    auto caption = [this, &silay, first] { pick_->setText(silay.hasCurrent() ? silay.field(first).toString().trimmed() : QString()); };
    // Run once by hand, since the signal reports only later row changes.
    caption();
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, caption);
    connect(pick_, &QPushButton::clicked, this, [this] {
        const QString name = pick_->text().trimmed();
        // With no current row or a blank name, ts_o stays unchanged and the dialog stays open.
        if (name.isEmpty()) return;
        g().ts_o = name;
        accept();
    });
    row->addWidget(pick_, 1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("birebirsec"), [](QWidget* p) { return new Form_birebirsec(p); });
}

}  // namespace one_to_one::forms
