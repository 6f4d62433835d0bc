/*
 * Edits the name and active flag of one fee group. The constructor takes the group number from
 * degisken5 and fills the fields from curdemir and the list ucretgrup. save() finds the row key in
 * the same cursor and passes everything to accounting::saveFeeGroup, so curdemir has to be loaded
 * before this form opens.
 */
#include "accounting/forms/muh_tanim2.h"

#include "accounting/fee_groups.h"
#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_tanim2"), [](QWidget* p) { return new Form_muh_tanim2(p); });

}  // namespace

Form_muh_tanim2::Form_muh_tanim2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_tanim2"));
    const QString caption = QStringLiteral("Ücret/Taksit Bilgi Değişikliği");
    setWindowTitle(caption);
    auto& G = core::g();
    // Held to 1..9, so the list index and the column name stay in range: an unset degisken5
    // converts to 0 and opens group 1.
    group_ = std::clamp(G.degisken5.toInt(), 1, 9);
    const auto entry = G.ucretgrup.value(group_ - 1);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(new QLabel(entry.first, this));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit* no = platform::ui::displayField(this, QStringLiteral("no"));
    no->setText(QString::number(group_));
    form->addRow(QStringLiteral("No"), no);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("ad"));
    platform::ui::limitTyping(name_, 15);
    // The name as the settings row holds it (the list in force keeps it trimmed): saved
    // untouched, it goes back unchanged.
    const auto& rs = platform::cursor(QStringLiteral("curdemir"));
    const int stored = rs.columnIndex(QStringLiteral("uu%1").arg(group_));
    // The list's trimmed name stands in when curdemir has no current row, lacks the column or
    // holds null there.
    name_->setText(rs.hasCurrent() && stored >= 0 && !rs.isNull(rs.current(), stored) ? rs.text(rs.current(), stored) : entry.first);
    form->addRow(QStringLiteral("Ücret / Taksit Adı"), name_);
    active_ = new QCheckBox(QStringLiteral("Aktif"), this);
    active_->setObjectName(QStringLiteral("aktif"));
    active_->setChecked(entry.second == 1);
    form->addRow(QStringLiteral("Görünme Durumu"), active_);
    addSaveRow(layout, [this] { save(); }, QStringLiteral("Onayla"));
    resize(380, 200);
    name_->setFocus();
}

bool Form_muh_tanim2::save()
{
    const auto& rs = platform::cursor(QStringLiteral("curdemir"));
    const int c = rs.columnIndex(u"rec_no");
    // The key is read again at save time; without a current row or a rec_no column it is 0.
    const qint64 key = rs.hasCurrent() && c >= 0 ? rs.number(rs.current(), c).wholePart() : 0;
    if (!accounting::saveFeeGroup(key, group_, name_->text(), active_->isChecked())) {
        // A failed write leaves the form open with the typed values, and accept() closes it only
        // after success.
        platform::ui::notice(this, QStringLiteral("Ücret Türü bilgisi SQL dosyaya yazdırılamadı"), 3);
        return false;
    }
    accept();
    return true;
}
