/*
 * Collects the name of a new branch and its supervisor's details, then creates the embedded
 * database with them. The request comes from core::pendingBranch(), which the caller fills before
 * opening this form: code, database file and institution number. Success is reported by setting
 * done in the same object, which the caller tests instead of the dialog result. Every failure
 * leaves the form open with its entries.
 */
#include "core/forms/subekur.h"

#include "core/globals.h"
#include "core/login.h"
#include "core/provision.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("subekur"), [](QWidget* parent) { return new Form_subekur(parent); });

// Builds one input with its object name and length limit. The name is read as Latin-1, so it
// should stay plain ASCII.
QLineEdit* field(QWidget* parent, const char* name, int maxLength, bool masked = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    platform::ui::limitTyping(e, maxLength);
    if (masked) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

Form_subekur::Form_subekur(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("subekur"));
    setWindowTitle(QStringLiteral("Yeni Şube Kurulumu"));
    setEscCloses(true);
    const auto& pending = core::pendingBranch();

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("YENİ ŞUBE KURULUMU  -  ") + pending.code, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    auto* hint = new QLabel(
        QStringLiteral("Şubenin veritabanı bu bilgisayarda oluşturulacak. Supervisor kullanıcı adı ve şifresi "
                       "yalnızca A-Z ve 0-9 karakterlerinden oluşabilir."),
        this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* form = new QFormLayout;
    sube_ = field(this, "subeAdi", 40);
    // The code serves as the suggested branch name, and onayla() falls back to it if the field is
    // emptied.
    sube_->setText(pending.code);
    adSoyad_ = field(this, "adSoyad", 25);
    // Name and password are limited to 10 characters here, within the 20 that the login fields
    // accept.
    kullanici_ = field(this, "kullanici", 10);
    sifre_ = field(this, "sifre", 10, true);
    tekrar_ = field(this, "sifreTekrar", 10, true);
    form->addRow(QStringLiteral("Şube Adı"), sube_);
    form->addRow(QStringLiteral("Supervisor Ad Soyad"), adSoyad_);
    form->addRow(QStringLiteral("Supervisor Kullanıcı"), kullanici_);
    form->addRow(QStringLiteral("Supervisor Şifre"), sifre_);
    form->addRow(QStringLiteral("Şifre Tekrar"), tekrar_);
    layout->addLayout(form);

    addSaveRow(layout, [this] { onayla(); }, QStringLiteral("Onayla"));
}

void Form_subekur::onayla()
{
    // A reference, not a copy, since done must reach the caller.
    auto& pending = core::pendingBranch();
    const QString user = kullanici_->text().trimmed();
    const QString password = sifre_->text().trimmed();
    // The checks form a chain in which each one runs only while the message is still empty, so the
    // user sees the first problem alone.
    QString message = core::credentialCheckMessage(user, password, pending.code);
    // The login takes a user name beginning with "YENİ" for a new branch: such a
    // supervisor could never log in.
    if (message.isEmpty() && core::opensNewBranch(user))
        message = QStringLiteral("Supervisor kullanıcı adı \"YENİ\" ile başlayamaz !");
    if (message.isEmpty() && adSoyad_->text().trimmed().isEmpty())
        message = QStringLiteral("Supervisor Ad Soyad boş bırakılamaz !");
    // Both entries are compared trimmed, as the trimmed password is the one handed on: "ABC1 " and
    // "ABC1" count as equal.
    if (message.isEmpty() && tekrar_->text().trimmed() != password)
        message = QStringLiteral("Şifre ile şifre tekrarı aynı değil !");
    if (!message.isEmpty()) {
        platform::ui::notice(this, message);
        return;
    }
    QString branchName = sube_->text().trimmed();
    if (branchName.isEmpty()) branchName = pending.code;
    QString error;
    if (!core::provisionEmbeddedBranch(pending.databaseFile, pending.institution,
                                       {branchName, adSoyad_->text().trimmed(), user, password}, g().ak_sezon,
                                       &error)) {
        // Here done is still false, so closing the form after this failure keeps the branch out of
        // the list.
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
        return;
    }
    // Set only after the database has been created. The caller goes on to write the branch list on
    // the strength of it.
    pending.done = true;
    accept();
}
