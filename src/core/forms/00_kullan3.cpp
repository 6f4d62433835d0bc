/*
 * Loads one user's permission flags, shows them as a grid of tick boxes and stores them again on
 * confirmation. The constructor takes the user from the shared degisken slots and keeps the record
 * number in recNo_, so a later change to those slots does not redirect the save. Whether the load
 * succeeded is held in read_, which decides if the button is enabled and is tested again in
 * confirm(). Ticks go through the model, whether they come from a click or from setFlag().
 */
#include "core/forms/00_kullan3.h"

#include "core/globals.h"
#include "core/permissions.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"

#include <QColor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFlags = QStringLiteral("yetkiler");
// Position of "yetki" in the column list given to setResultSet, counted from 0. It must move with
// that list, since both the tick boxes and setFlag() address the column by this number.
constexpr int kTickColumn = 2;

}  // namespace

Form_00_kullan3::Form_00_kullan3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_kullan3"));
    const auto& G = core::g();
    const QString title = QStringLiteral(" Yetkilendirme İşlemleri ") + G.degisken1.toString();
    setWindowTitle(title);
    recNo_ = platform::Decimal::fromVariant(G.degisken4).wholePart();
    // A rec_no of 0 or less never reaches loadFlags and counts as a failed read.
    read_ = recNo_ > 0 && core::loadFlags(recNo_);
    if (!read_) core::g().hata = QStringLiteral("SQL bağlantı Hatası");

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    auto* fields = new QFormLayout;
    auto* user = new QLineEdit(G.degisken2.toString(), this);
    user->setObjectName(QStringLiteral("kullaniciadi"));
    // A fixed row of asterisks, so neither the stored password nor its length reaches the screen.
    auto* pass = new QLineEdit(QStringLiteral("**********"), this);
    pass->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {user, pass}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    fields->addRow(QStringLiteral("Mevcut kullanıcı adı"), user);
    fields->addRow(QStringLiteral("Mevcut Şifre"), pass);
    layout->addLayout(fields);

    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kFlags), {{QStringLiteral("sira"), QStringLiteral("Madde No"), 70},
                                                     {QStringLiteral("aciklama"), QStringLiteral("Yetki Açıklaması"), 380},
                                                     {QStringLiteral("yetki"), QStringLiteral("Yetki"), 60, Qt::AlignCenter}});
    model_->setRowColour([](const platform::ResultSet& rs, int row) {
        // Any value other than 1 counts as refused and turns the row red.
        return rs.number(row, rs.columnIndex(u"yetki")).wholePart() == 1 ? QColor(Qt::white) : QColor(255, 130, 130);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    // "Yetki" (1/0) is a tick box.
    platform::ui::makeTickColumn(grid_, model_, kTickColumn);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("Onayla"), this);
    ok_->setObjectName(QStringLiteral("onayla"));
    ok_->setDefault(true);
    ok_->setEnabled(read_);
    connect(ok_, &QPushButton::clicked, this, &Form_00_kullan3::confirm);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);
    resize(640, 620);
    // Shown last, when the form is fully built.
    if (!read_) platform::ui::notice(this, core::g().hata, 3);
}

void Form_00_kullan3::setFlag(int n, bool allowed)
{
    // Flag n sits in row n - 1, so flag 1 is row 0. A number outside the loaded rows is ignored,
    // which also covers an empty grid.
    if (n < 1 || n > model_->rowCount()) return;
    model_->setData(model_->index(n - 1, kTickColumn), allowed ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void Form_00_kullan3::confirm()
{
    if (!read_) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), QStringLiteral("SQL bağlantı Hatası"));
        return;
    }
    // On failure the dialog stays open with its ticks, so the user can try again.
    if (!core::saveFlags(recNo_, core::flagsOfYetkiler())) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), core::g().hata);
        return;
    }
    accept();
}

namespace {
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_kullan3"), [](QWidget* parent) { return new Form_00_kullan3(parent); });
}
