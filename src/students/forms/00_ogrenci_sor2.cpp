/*
 * Edits the data of a student's father, mother and guardian in three blocks side by side. state_
 * holds the values and the widgets show them: typing goes to state_, which may name another block
 * that has to show the same text, while the copy buttons and the guardian choice change state_
 * first and then redraw. Dates are handed on when their box loses focus, through eventFilter. The
 * constructor loads state_ before building the widgets, because the check boxes take their first
 * value from it. save checks the dates and passes state_ to saveParents.
 */
#include "students/forms/00_ogrenci_sor2.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"
#include "students/student_entry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

// Registers the factory during static initialisation; the constant itself is not read.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogrenci_sor2"), [](QWidget* parent) { return new Form_00_ogrenci_sor2(parent); });

constexpr std::array<Block, 3> kAll{Block::Baba, Block::Anne, Block::Veli};

// Only Kin::Anne is tested, so other values get the father's caption. For Kin::Diger that text is
// not seen, as showKin hides the button.
QString copyCaption(Kin k)
{
    return k == Kin::Anne ? QStringLiteral("Anne bilgisini güncelle") : QStringLiteral("Baba bilgisini güncelle");
}

// Equal text returns early, so the cursor stays where the user has it; new text moves it to the
// start. setText emits no textEdited, so text mirrored into another block does not come back
// through that block's edit handler.
void setTextKeepingCursor(QLineEdit* e, const QString& v)
{
    if (e->text() == v) return;
    e->setText(v);
    e->setCursorPosition(0);
}

}  // namespace

Form_00_ogrenci_sor2::Form_00_ogrenci_sor2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogrenci_sor2"));
    platform::ResultSet& list = platform::cursor(students::kStudents);
    const qint64 key = g().ogr_sql_yer.toLongLong();
    if (students::currentRecNo(list) != key) students::goToRecNo(list, key);
    // A row of -1 stands for no current student; the first title then stays empty.
    const int row = list.hasCurrent() ? list.current() : -1;
    state_ = ParentsState::fromRow(list, row);
    buildUi();
    const int noCol = list.columnIndex(u"no");
    const int nameCol = list.columnIndex(u"adisoyadi");
    if (row >= 0)
        title1_->setText((noCol >= 0 ? list.text(row, noCol).trimmed() : QString()) + u' ' +
                         (nameCol >= 0 ? list.text(row, nameCol).trimmed() : QString()));
    title2_->setText(QStringLiteral("VELİ BİLGİLERİ"));
    setWindowTitle(title2_->text());
    // After buildUi only the check boxes hold their values; the text fields, dates and guardian
    // choice are filled here.
    showAll();
}

// Makes the fields common to the three blocks, then the check boxes of a parent, or the address,
// relationship and copy buttons of the guardian. The enum values serve as indexes into edits_ and
// dates_, so they have to stay within the sizes of those arrays.
QWidget* Form_00_ogrenci_sor2::buildBlock(Block b, const QString& heading)
{
    auto* box = new QGroupBox(heading, this);
    auto* f = new QFormLayout(box);
    auto edit = [this, b](PField field) {
        auto* e = new QLineEdit(this);
        e->setObjectName(parentColumn(b, field));
        const int width = studentColumnWidth(parentColumn(b, field));
        if (width > 0) platform::ui::limitTyping(e, width);
        edits_[size_t(b)][size_t(field)] = e;
        connect(e, &QLineEdit::textEdited, this, [this, b, field, e](const QString& text) {
            // editText gets the new text and may return a second block, whose same field then
            // shows that text too. The mark is set afterwards, so that it reflects the state
            // including this edit.
            if (const auto target = state_.editText(b, field, text))
                setTextKeepingCursor(edits_[size_t(*target)][size_t(field)], text);
            mark(e, state_.marked(b, field));
        });
        return e;
    };
    auto* date = new DateBox(this);
    date->setObjectName(parentColumn(b, PField::DogumTarihi));
    dates_[size_t(b)] = date;
    // Keeps state_ current during typing but leaves the other blocks alone; handing the date on
    // waits until the box loses focus.
    connect(date, &QLineEdit::textEdited, this, [this, b, date] { state_.date[size_t(b)] = date->date(); });
    // Leaving the field hands the date on (see eventFilter): the masked box reports no
    // finished edit for an emptied date, which must be handed on as well.
    date->installEventFilter(this);

    f->addRow(QStringLiteral("Adı soyadı"), edit(PField::Adi));
    f->addRow(QStringLiteral("TC Kimlik"), edit(PField::Tc));
    auto* phones = new QHBoxLayout;
    phones->addWidget(edit(PField::Cep));
    phones->addWidget(edit(PField::Is));
    f->addRow(QStringLiteral("Telefon Cep / İş"), phones);
    f->addRow(QStringLiteral("Meslek"), edit(PField::Meslek));
    f->addRow(QStringLiteral("Eğitim Seviyesi"), edit(PField::Egitim));
    f->addRow(QStringLiteral("Doğum Yeri"), edit(PField::DogumYeri));
    f->addRow(QStringLiteral("Doğum Tarihi"), date);
    f->addRow(QStringLiteral("Mail adresi"), edit(PField::Mail));

    // The slot keeps a reference to flag for the life of the form, so flag has to be a member of
    // state_, as in the calls below; a local variable would be gone by the first click. The value
    // is set before connecting, so loading it does not run the slot.
    auto check = [this, f](const QString& caption, const QString& name, bool& flag) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        c->setChecked(flag);
        connect(c, &QCheckBox::toggled, this, [&flag](bool on) { flag = on; });
        f->addRow(QString(), c);
        return c;
    };
    if (b == Block::Baba) {
        babaoz_ = check(QStringLiteral("Baba Üvey"), QStringLiteral("babaoz"), state_.babaoz);
        babasag_ = check(QStringLiteral("Baba Vefat"), QStringLiteral("babasag"), state_.babasag);
    } else if (b == Block::Anne) {
        anneoz_ = check(QStringLiteral("Anne Üvey"), QStringLiteral("anneoz"), state_.anneoz);
        annesag_ = check(QStringLiteral("Anne Vefat"), QStringLiteral("annesag"), state_.annesag);
        evliler_ = check(QStringLiteral("Anne - Baba ayrı"), QStringLiteral("evliler"), state_.evliler);
        // Slots run in the order of their connection, so the one made in check has already stored
        // the new value when evlilerMarked is asked.
        connect(evliler_, &QCheckBox::toggled, this, [this] { mark(evliler_, state_.evlilerMarked()); });
    } else {
        adres_ = new QLineEdit(this);
        adres_->setObjectName(QStringLiteral("akraadres"));
        // The smaller of 90 and the column width applies: a width of 120 gives 90, a width of 60
        // gives 60.
        platform::ui::limitTyping(adres_, std::min(90, std::max(1, studentColumnWidth(QStringLiteral("akraadres")))));
        connect(adres_, &QLineEdit::textEdited, this, [this](const QString& text) {
            state_.adres = text;
            mark(adres_, state_.addressMarked());
        });
        f->addRow(QStringLiteral("Veli Adres - 1"), adres_);

        kin_ = new QComboBox(this);
        kin_->setObjectName(QStringLiteral("velisi"));
        kin_->addItems(kinNames());
        connect(kin_, &QComboBox::activated, this, &Form_00_ogrenci_sor2::chooseKin);
        f->addRow(QStringLiteral("Velisi :"), kin_);

        yakinlik_ = new QLineEdit(this);
        yakinlik_->setObjectName(QStringLiteral("akrayakin"));
        platform::ui::limitTyping(yakinlik_, std::min(15, std::max(1, studentColumnWidth(QStringLiteral("akrayakin")))));
        connect(yakinlik_, &QLineEdit::textEdited, this, [this](const QString& text) { state_.yakinlik = text; });
        yakinlikLabel_ = new QLabel(QStringLiteral("Yakınlık Derecesi"), this);
        f->addRow(yakinlikLabel_, yakinlik_);

        // Made without a caption, because the text depends on the chosen guardian and showKin sets
        // it.
        copyToParent_ = new QPushButton(this);
        copyToParent_->setObjectName(QStringLiteral("veliyiKopyala"));
        copyToGuardian_ = new QPushButton(QStringLiteral("Veli bilgisini güncelle"), this);
        copyToGuardian_->setObjectName(QStringLiteral("veliGuncelle"));
        takeAddress_ = new QPushButton(QStringLiteral("Öğrenci adres bilgisini al"), this);
        takeAddress_->setObjectName(QStringLiteral("adresAl"));
        for (QPushButton* p : {copyToParent_, copyToGuardian_, takeAddress_}) {
            // Enter in a text field must not set off one of these buttons, which replace data
            // already entered.
            p->setAutoDefault(false);
            f->addRow(QString(), p);
        }
        connect(copyToParent_, &QPushButton::clicked, this, [this] {
            state_.copyGuardianToParent();
            // guardianParent can return no block, and then there is nothing to redraw.
            if (const auto parent = guardianParent(state_.kin)) showBlock(*parent);
        });
        connect(copyToGuardian_, &QPushButton::clicked, this, [this] {
            state_.copyParentToGuardian();
            showBlock(Block::Veli);
        });
        connect(takeAddress_, &QPushButton::clicked, this, [this] {
            state_.takeStudentAddress();
            setTextKeepingCursor(adres_, state_.adres);
            mark(adres_, true);
        });
    }
    return box;
}

void Form_00_ogrenci_sor2::buildUi()
{
    auto* root = new QVBoxLayout(this);
    title1_ = new QLabel(this);
    title1_->setObjectName(QStringLiteral("baslik1"));
    title2_ = new QLabel(this);
    title2_->setObjectName(QStringLiteral("baslik2"));
    QFont bold = title1_->font();
    bold.setBold(true);
    title1_->setFont(bold);
    title2_->setFont(bold);
    root->addWidget(title1_);
    root->addWidget(title2_);
    auto* blocks = new QHBoxLayout;
    blocks->addWidget(buildBlock(Block::Baba, QStringLiteral("B A B A")));
    blocks->addWidget(buildBlock(Block::Anne, QStringLiteral("A N N E")));
    blocks->addWidget(buildBlock(Block::Veli, QStringLiteral("V  E  L  İ")));
    root->addLayout(blocks);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Değişiklikleri Kaydet"), this);
    save->setObjectName(QStringLiteral("kaydet"));
    // Not an auto-default button, so Enter in a text field does not press it.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &Form_00_ogrenci_sor2::save);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(makeCloseButton());
    root->addLayout(buttons);
}

// Copies from state_ to the widgets, so state_ has to be up to date before the call. The null test
// passes over a field for which buildBlock made no text box; the birth date has its own box in
// dates_.
void Form_00_ogrenci_sor2::showBlock(Block b)
{
    for (int f = 0; f < kParentFields; ++f)
        if (QLineEdit* e = edits_[size_t(b)][size_t(f)]) setTextKeepingCursor(e, state_.text[size_t(b)][size_t(f)]);
    dates_[size_t(b)]->setDate(state_.date[size_t(b)]);
}

// The combo index is the numeric value of Kin, so kinNames has to list the names in enum order;
// chooseKin relies on the same when it casts back. Kin::Diger shows the free relationship text and
// hides the button that copies to a parent; the other values do the reverse.
void Form_00_ogrenci_sor2::showKin()
{
    kin_->setCurrentIndex(int(state_.kin));
    const bool other = state_.kin == Kin::Diger;
    copyToParent_->setText(copyCaption(state_.kin));
    copyToParent_->setVisible(!other);
    yakinlikLabel_->setVisible(other);
    yakinlik_->setVisible(other);
    setTextKeepingCursor(yakinlik_, state_.yakinlik);
}

void Form_00_ogrenci_sor2::showAll()
{
    for (Block b : kAll) showBlock(b);
    setTextKeepingCursor(adres_, state_.adres);
    showKin();
}

void Form_00_ogrenci_sor2::chooseKin(int index)
{
    // Choosing the entry already in force changes nothing (with "Diğer" it would throw away
    // what was typed into the guardian block).
    if (index < 0 || Kin(index) == state_.kin) return;
    // setKin comes first, because both calls after it take what they show from state_.
    state_.setKin(Kin(index));
    showBlock(Block::Veli);
    showKin();
}

// Serves the date boxes on which buildBlock installed the form as filter. state_ gets the date
// before leaveDate is asked, and if that returns another block, its box is set from state_ too.
// The event always goes on to the base class, so the box still does its own focus handling.
bool Form_00_ogrenci_sor2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (Block b : kAll) {
            DateBox* date = dates_[size_t(b)];
            if (watched != date) continue;
            state_.date[size_t(b)] = date->date();
            if (const auto target = state_.leaveDate(b)) dates_[size_t(*target)]->setDate(state_.date[size_t(*target)]);
        }
    }
    return Form::eventFilter(watched, event);
}

// Turns the text red or back and records the flag in the degisti property. The normal colour comes
// from the application's palette for this widget class, since the widget's own palette may already
// hold the red. A line edit draws its text with Text and a check box its caption with WindowText,
// so both roles are set.
void Form_00_ogrenci_sor2::mark(QWidget* w, bool changed)
{
    w->setProperty("degisti", changed);
    QPalette p = w->palette();
    const QPalette base = QApplication::palette(w);
    p.setColor(QPalette::Text, changed ? QColor(Qt::red) : base.color(QPalette::Text));
    p.setColor(QPalette::WindowText, changed ? QColor(Qt::red) : base.color(QPalette::WindowText));
    w->setPalette(p);
}

// The first unacceptable date ends the save with a message before saveParents is called.
// Acceptable dates are copied from their boxes into state_, so what is stored matches what is
// shown. An answer of "0" closes the form; another answer is shown as the message and the form
// stays open.
void Form_00_ogrenci_sor2::save()
{
    auto& G = g();
    for (Block b : kAll) {
        if (!dates_[size_t(b)]->isAcceptable()) {
            G.hata = QStringLiteral("Geçersiz tarih: Doğum Tarihi");
            platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), G.hata);
            return;
        }
        state_.date[size_t(b)] = dates_[size_t(b)]->date();
    }
    const QString result = saveParents(state_, QDate::currentDate());
    if (result == u"0") {
        accept();
        return;
    }
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
}

}  // namespace students::forms
