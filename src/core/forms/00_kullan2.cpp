/*
 * Edits one account or enters a new one, depending on the record number found in the shared state.
 * The constructor takes its input from degisken1, degisken2, degisken4 and degisken5, which the
 * caller must set beforehand. save() gathers the fields into an AccountInput, leaves checking and
 * writing to core::saveAccount(), and closes the form or keeps it open according to the result.
 */
#include "core/forms/00_kullan2.h"

#include "core/globals.h"
#include "core/permissions.h"
#include "platform/table/decimal.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What stands for a stored password on screen: it is never shown, not even its length.
const QString kMask = QStringLiteral("**********");

// Limits what can be typed to maxLength characters and, when masked, shows dots in place of the
// text.
QLineEdit* field(const QString& name, int maxLength, bool masked, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    platform::ui::limitTyping(e, maxLength);
    if (masked) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

Form_00_kullan2::Form_00_kullan2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_kullan2"));
    setWindowTitle(QStringLiteral("KULLANICI İŞLEMLERİ"));
    const auto& G = core::g();
    // Copied into members now, because the shared fields may hold other values by the time save()
    // runs. A record number of 0 means a new account, which gets no "before" panel.
    recNo_ = platform::Decimal::fromVariant(G.degisken4).wholePart();
    mirror_ = platform::Decimal::fromVariant(G.degisken5).wholePart() == 1;
    const bool existing = recNo_ > 0;

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KULLANICI İŞLEMLERİ"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    auto* panels = new QHBoxLayout;
    if (existing) {
        auto* before = new QGroupBox(QStringLiteral("Değişiklik Öncesi"), this);
        before->setObjectName(QStringLiteral("oncesi"));
        auto* fl = new QFormLayout(before);
        auto* oldName = new QLineEdit(G.degisken1.toString(), before);
        auto* oldUser = new QLineEdit(G.degisken2.toString(), before);
        // Holds the fixed mask, not the stored password, so the panel looks the same for every
        // account.
        auto* oldPass = new QLineEdit(kMask, before);
        oldPass->setEchoMode(QLineEdit::Password);
        for (QLineEdit* e : {oldName, oldUser, oldPass}) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        fl->addRow(QStringLiteral("Adı Soyadı"), oldName);
        fl->addRow(QStringLiteral("Kullanıcı Adı"), oldUser);
        fl->addRow(QStringLiteral("Şifre"), oldPass);
        panels->addWidget(before);
    }
    auto* after = new QGroupBox(existing ? QStringLiteral("Değişiklik Sonrası") : QStringLiteral("Yeni Kayıt"), this);
    after->setObjectName(QStringLiteral("sonrasi"));
    auto* fl = new QFormLayout(after);
    name_ = field(QStringLiteral("adsoyad"), 25, false, after);
    user_ = field(QStringLiteral("kullaniciadi"), 10, false, after);
    password_ = field(QStringLiteral("sifre"), 10, true, after);
    repeat_ = field(QStringLiteral("sifretekrar"), 10, true, after);
    if (existing) {
        name_->setText(G.degisken1.toString());
        user_->setText(G.degisken2.toString());
        // The password fields of an existing account start empty and only carry a hint; save()
        // takes two empty fields as "no change".
        password_->setPlaceholderText(QStringLiteral("değişmeyecekse boş bırakınız"));
        repeat_->setPlaceholderText(QStringLiteral("değişmeyecekse boş bırakınız"));
    }
    fl->addRow(QStringLiteral("Adı Soyadı"), name_);
    fl->addRow(QStringLiteral("Kullanıcı Adı"), user_);
    fl->addRow(QStringLiteral("Şifre"), password_);
    fl->addRow(QStringLiteral("Şifre (Tekrar)"), repeat_);
    panels->addWidget(after);
    layout->addLayout(panels);

    addSaveRow(layout, [this] { save(); });
    name_->setFocus();
}

// A refused input shows the reason and leaves the form open with everything typed still there. A
// failed write shows the shared error text and ends with reject(); only a written record reaches
// accept().
void Form_00_kullan2::save()
{
    core::AccountInput in;
    in.name = name_->text();
    in.user = user_->text();
    in.password = password_->text();
    in.repeat = repeat_->text();
    in.recNo = recNo_;
    // For record 7 with both fields empty the old password stays. If just one is filled, or the
    // account is new, this is false and the fields go to saveAccount() as a password entry.
    in.keepPassword = recNo_ > 0 && in.password.isEmpty() && in.repeat.isEmpty();
    in.mirror = mirror_;
    QString message;
    switch (core::saveAccount(in, &message)) {
    case core::AccountSave::Refused:
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), message);
        return;
    case core::AccountSave::WriteFailed:
        platform::ui::notice(this, core::g().hata, 3);
        reject();
        return;
    case core::AccountSave::Written: break;
    }
    accept();
}

namespace {
// Runs at program start and makes the form available under the name that 00_kullan1 opens.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_kullan2"), [](QWidget* parent) { return new Form_00_kullan2(parent); });
}
