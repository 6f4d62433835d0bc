/*
 * Shows a student's name and login unchanged and lets the password be replaced. The constructor
 * reads the record number and the old values from the globals degisken1 to degisken4, so the
 * caller must set them before creating the form. save passes the fields to studentPasswordCheck
 * and, if it has no objection, writes the new password to the row with that record number.
 */
#include "exam_reports/forms/00_kullan4.h"

#include "core/globals.h"
#include "exam_reports/student_password.h"
#include "platform/table/decimal.h"
#include "platform/ui/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using core::g;

namespace {

// The width limits typing; the name and login shown stand whole.
QLineEdit* box(QWidget* parent, const QString& name, const QString& text, int width)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    platform::ui::limitTyping(e, width);
    return e;
}

}  // namespace

Form_00_kullan4::Form_00_kullan4(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_kullan4"));
    const QString title = QStringLiteral("Kullanıcı İşlemleri");
    setWindowTitle(title);
    const auto& G = g();
    // Kept in the form, so save still writes to this student if the globals are used for something
    // else while the dialog is open.
    recNo_ = platform::Decimal::fromVariant(G.degisken4).wholePart();
    const QString name = G.degisken1.toString();
    const QString login = G.degisken2.toString();
    const QString pass = G.degisken3.toString();

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    auto* head = new QHBoxLayout;
    head->addWidget(heading);
    head->addStretch(1);
    head->addWidget(new QLabel(G.versiyon, this));
    layout->addLayout(head);

    // What was there before: shown only, nothing typed here is used.
    auto* before = new QGroupBox(QStringLiteral("Değişiklik Öncesi"), this);
    auto* beforeForm = new QFormLayout(before);
    auto* oldName = box(before, QStringLiteral("eskiad"), name, 25);
    auto* oldLogin = box(before, QStringLiteral("eskikullanici"), login, 10);
    auto* oldPass = box(before, QStringLiteral("eskisifre"), pass, 10);
    oldPass->setEchoMode(QLineEdit::Password);
    // Read-only blocks typing, and NoFocus takes these boxes out of the tab order and out of reach
    // of the mouse.
    for (QLineEdit* e : {oldName, oldLogin, oldPass}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    beforeForm->addRow(QStringLiteral("Adı Soyadı"), oldName);
    beforeForm->addRow(QStringLiteral("Kullanıcı Adı"), oldLogin);
    beforeForm->addRow(QStringLiteral("Şifre"), oldPass);
    layout->addWidget(before);

    auto* after = new QGroupBox(QStringLiteral("Değişiklik Sonrası"), this);
    auto* afterForm = new QFormLayout(after);
    newName_ = box(after, QStringLiteral("ad"), name, 25);
    newLogin_ = box(after, QStringLiteral("kullanici"), login, 8);
    // Disabled fields still return their text, so save can pass the name and login on to the
    // check.
    newName_->setEnabled(false);
    newLogin_->setEnabled(false);
    // Both boxes start from the same degisken3; they begin blank when the caller leaves it empty.
    pass_ = box(after, QStringLiteral("sifre"), pass, 10);
    repeat_ = box(after, QStringLiteral("sifretekrar"), pass, 10);
    pass_->setEchoMode(QLineEdit::Password);
    repeat_->setEchoMode(QLineEdit::Password);
    afterForm->addRow(QStringLiteral("Adı Soyadı"), newName_);
    afterForm->addRow(QStringLiteral("Kullanıcı Adı"), newLogin_);
    afterForm->addRow(QStringLiteral("Şifre"), pass_);
    afterForm->addRow(QStringLiteral("Şifre (Tekrar)"), repeat_);
    layout->addWidget(after);

    addSaveRow(layout, [this] { save(); });
    // The two boxes above this one cannot take the focus, so typing starts at the new password.
    pass_->setFocus();
}

void Form_00_kullan4::save()
{
    // An empty message means the entries are accepted. Otherwise the dialog stays open with
    // everything typed, ready for another try.
    const QString message = sinav::studentPasswordCheck(newName_->text(), newLogin_->text(), pass_->text(),
                                                        repeat_->text());
    if (!message.isEmpty()) {
        platform::ui::notice(this, message, 3);
        return;
    }
    if (!sinav::studentPasswordSave(recNo_, pass_->text())) platform::ui::notice(this, g().hata, 3);
    accept();
}

namespace {
// Registers the form under its name while the program starts, so it can be created by that name
// without including this class.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_kullan4"), [](QWidget* parent) { return new Form_00_kullan4(parent); });
}
