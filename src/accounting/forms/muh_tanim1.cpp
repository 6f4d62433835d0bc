/*
 * Shows the nine fee groups as lines of number, name and active tick, each with a button that
 * opens the editor. The constructor loads curdemir, builds the widgets and calls activate(), which
 * fills them from the global list ucretgrup. edit() hands the group number to muh_tanim2 through
 * the global degisken5.
 */
#include "accounting/forms/muh_tanim1.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_tanim1"), [](QWidget* p) { return new Form_muh_tanim1(p); });

}  // namespace

Form_muh_tanim1::Form_muh_tanim1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_tanim1"));
    auto& G = core::g();
    const QString title = G.baslik.toString().isEmpty() ? QStringLiteral("Ücret/Taksit Türü Tanımları") : G.baslik.toString();
    setWindowTitle(title);
    // Must run before an editor opens: muh_tanim2 takes the stored name and the rec_no of the row
    // to save from this cursor.
    opf::demirdenal(QStringLiteral("curdemir"), 22);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    for (int n = 1; n <= 9; ++n) {
        QLineEdit* no = platform::ui::displayField(this, QStringLiteral("no%1").arg(n));
        no->setText(QString::number(n));
        no->setMaximumWidth(40);
        grid->addWidget(no, n - 1, 0);
        boxes_[n - 1] = new QCheckBox(this);
        boxes_[n - 1]->setObjectName(QStringLiteral("grup%1").arg(n));
        boxes_[n - 1]->setEnabled(false);  // shown here, changed in the editor
        grid->addWidget(boxes_[n - 1], n - 1, 1);
        auto* edit = platform::ui::plainButton(this, QStringLiteral("Düzenle"), QStringLiteral("duzenle%1").arg(n));
        connect(edit, &QPushButton::clicked, this, [this, n] { this->edit(n); });
        grid->addWidget(edit, n - 1, 2);
    }
    layout->addWidget(makeCloseButton(), 0, Qt::AlignRight);
    resize(420, 380);
    activate();
}

void Form_muh_tanim1::activate()
{
    const auto& groups = core::g().ucretgrup;
    // A list shorter than nine leaves the remaining boxes blank and unticked.
    for (int i = 0; i < 9 && i < groups.size(); ++i) {
        boxes_[i]->setText(groups[i].first);
        boxes_[i]->setChecked(groups[i].second == 1);
    }
}

void Form_muh_tanim1::edit(int group)
{
    // Set before openForm, because the editor reads the group number in its constructor.
    core::g().degisken5 = group;
    openForm(QStringLiteral("muh_tanim2"));
}
