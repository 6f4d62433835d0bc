/*
 * Edits one interview or note and hands it to saveInterview(). The global sql_yer decides whether
 * the fields start blank or from the current row of kInterviewList, and kind_ decides whether the
 * contact fields are shown. Choosing a parent fills those fields from the student list; entry()
 * gathers the widgets into one value, and save() closes the form only when the result is "0".
 */
#include "students/forms/00_gorusmeyeni.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_gorusmeyeni"), [](QWidget* parent) { return new Form_00_gorusmeyeni(parent); });

QLineEdit* limited(QWidget* parent, const QString& name, int limit)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    platform::ui::limitTyping(e, limit);
    return e;
}

}  // namespace

// kind_ is read once, before the widgets are built, so the visible fields, the tab order and the
// save all go by the same kind even if the globals change while the form is open.
Form_00_gorusmeyeni::Form_00_gorusmeyeni(QWidget* parent) : Form(parent), kind_(interviewKind())
{
    setObjectName(QStringLiteral("00_gorusmeyeni"));
    setWindowTitle(kInterviewTitle);
    const platform::ResultSet& list = platform::cursor(kInterviewList);
    // A value that is no number converts to 0 as well and gives a new entry. For a change the
    // caller must have left the list on the wanted row, because current() is used here without a
    // check.
    const bool isNew = g().sql_yer.toLongLong() == 0;
    const InterviewEntry e = isNew ? newInterviewEntry(QDate::currentDate()) : interviewEntryFromRow(list, list.current());

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* header = platform::ui::displayField(this, QStringLiteral("baslik"));
    header->setText(interviewHeader());
    top->addWidget(header, 1);
    root->addLayout(top);

    auto* form = new QFormLayout;
    auto* user = platform::ui::displayField(this, QStringLiteral("kullanici"));
    user->setText(g().mf_adsoy.toString());
    form->addRow(QStringLiteral("Kullanıcı"), user);
    date_ = new DateBox(this);
    date_->setObjectName(QStringLiteral("tarih"));
    date_->setDate(e.date);
    form->addRow(QStringLiteral("Tarih"), date_);
    root->addLayout(form);

    contact_ = new QGroupBox(this);
    auto* cl = new QVBoxLayout(contact_);
    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The ids follow the caption order, 0 for "Diğer", 1 for "Anne" and 2 for "Baba", and
    // chooseContact() relies on them. Reordering the captions means changing it too.
    int id = 0;
    for (const char* caption : {"Diğer", "Anne", "Baba"}) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), contact_);
        r->setObjectName(QStringLiteral("secenek%1").arg(id));
        group->addButton(r, id++);
        options->addWidget(r);
    }
    // Checking a button from code does not emit idClicked, so chooseContact() stays out of it and
    // the values loaded below survive. A stored entry therefore opens on "Diğer" whatever its
    // relation says.
    group->button(0)->setChecked(true);
    options->addStretch(1);
    cl->addLayout(options);
    auto* cf = new QFormLayout;
    person_ = limited(contact_, QStringLiteral("gorusulen"), kInterviewPersonLimit);
    relation_ = limited(contact_, QStringLiteral("yakin"), kInterviewRelationLimit);
    phone_ = limited(contact_, QStringLiteral("telefon"), kInterviewPhoneLimit);
    for (auto [box, value] : {std::pair{person_, e.gorusulen}, {relation_, e.yakin}, {phone_, e.telefon}})
        box->setText(value);
    cf->addRow(QStringLiteral("Görüşülen Kişi"), person_);
    cf->addRow(QStringLiteral("Veli Yakınlık"), relation_);
    cf->addRow(QStringLiteral("Telefon"), phone_);
    cl->addLayout(cf);
    connect(group, &QButtonGroup::idClicked, this, &Form_00_gorusmeyeni::chooseContact);
    // For a note the box is hidden, not left out, so entry() can read its fields in both kinds.
    contact_->setVisible(kind_ == InterviewKind::Interview);
    root->addWidget(contact_);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("aciklama"));
    text_->setTabChangesFocus(true);
    text_->setPlainText(e.text.left(kInterviewTextLimit));
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = text_->toPlainText();
        if (t.size() <= kInterviewTextLimit) return;
        QTextCursor c = text_->textCursor();
        // Text is cut at the end, not at the cursor. Were the limit 10, pasting 4 characters at
        // position 2 of an 8 character text gives 12 with the cursor at 6; the last two go and the
        // cursor stays at 6. Pasting at the very end would leave it at 12, so it is brought back
        // to 10.
        const int pos = std::min(int(c.position()), kInterviewTextLimit);
        // setPlainText() would emit textChanged and enter this handler again. It also puts the
        // cursor at the start and drops the undo history, so the position is set anew afterwards.
        QSignalBlocker block(text_);
        text_->setPlainText(t.left(kInterviewTextLimit));
        c = text_->textCursor();
        c.setPosition(pos);
        text_->setTextCursor(c);
    });
    auto* tf = new QFormLayout;
    tf->addRow(QStringLiteral("Açıklama"), text_);
    root->addLayout(tf, 1);

    addSaveRow(root, [this] { save(); }, QStringLiteral("kaydet"));
    setTabOrder(date_, group->button(0));
    setTabOrder(group->button(0), person_);
    setTabOrder(person_, relation_);
    setTabOrder(relation_, phone_);
    setTabOrder(phone_, text_);
    // Must come after the chain above, as it overrides the link from the date and leads straight
    // to the text, past the hidden contact fields.
    if (kind_ == InterviewKind::Note) setTabOrder(date_, text_);
    date_->setFocus();
    resize(560, 520);
}

// Values are passed as they stand in the widgets, untrimmed, so the single space that
// chooseContact() puts in the relation goes along unless it is overwritten.
InterviewEntry Form_00_gorusmeyeni::entry() const
{
    InterviewEntry e;
    e.date = date_->date();
    e.text = text_->toPlainText();
    e.gorusulen = person_->text();
    e.yakin = relation_->text();
    e.telefon = phone_->text();
    return e;
}

// Runs on each click, also on the option already chosen, so clicking "Diğer" again discards a
// typed name and phone. Option 2 makes mother false: the relation becomes "BABA" and is locked,
// and name and phone come from the current row of kStudents, with -1 passed when there is none.
void Form_00_gorusmeyeni::chooseContact(int option)
{
    if (option == 0) {
        relation_->setText(QStringLiteral(" "));
        relation_->setReadOnly(false);
        person_->clear();
        phone_->clear();
        return;
    }
    const bool mother = option == 1;
    relation_->setText(mother ? QStringLiteral("ANNE") : QStringLiteral("BABA"));
    relation_->setReadOnly(true);
    const platform::ResultSet& list = platform::cursor(kStudents);
    const InterviewContact c = parentContact(list, list.hasCurrent() ? list.current() : -1, mother);
    person_->setText(c.name);
    phone_->setText(c.phone);
}

// The result is text: "0" means saved, anything else is shown as the reason. The time of saving is
// passed apart from the date in the entry, which the user may set to another day.
void Form_00_gorusmeyeni::save()
{
    const InterviewEntry e = entry();
    const QString result = saveInterview(e, kind_, QDateTime::currentDateTime());
    if (result == u"0") {
        accept();
        return;
    }
    // The form stays open with what was typed.
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
}

}  // namespace students::forms
