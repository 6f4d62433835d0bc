/*
 * Builds the edit dialog of one teacher and carries its values between the widgets and a
 * TeacherInput. The constructor settles once, from sql_yer and the current row of kCurOgretmen,
 * whether a row is changed or added, and hands that row or newTeacher() to fill(). On saving,
 * input() reads the widgets back, teacherFields() turns the result into the fields to write, and
 * saveRow() gets them together with the table and the cursor. The flag change_ is needed again in
 * input(), where it decides what an empty password box means.
 */
#include "definitions/forms/00_ogretmen2.h"

#include "core/globals.h"
#include "definitions/forms/definition_list.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

namespace {

// The limit given here is the same constant that fill() passes to setStoredText() for that box, so
// change both places together.
QLineEdit* textField(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    platform::ui::limitTyping(e, maxLength);
    return e;
}

// QSpinBox applies the range to setValue() as well: a stored fee of -5 is shown as 0, and input()
// then reads back 0.
QSpinBox* feeField(QWidget* parent, const QString& name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, limits::kFeeMax);
    return s;
}

}  // namespace

Form_00_ogretmen2::Form_00_ogretmen2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogretmen2"));
    // A value that is no number converts to 0 and therefore also means a new teacher.
    change_ = g().sql_yer.toLongLong() != 0;
    const platform::ResultSet& rs = platform::cursor(kCurOgretmen);
    // Without a current row there is nothing to load, so the dialog falls back to a new teacher.
    // The uses of rs.current() below rely on this, as they run only while change_ is true.
    if (change_ && !rs.hasCurrent()) change_ = false;

    auto* top = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("baslik"));
    QFont f = heading_->font();
    f.setBold(true);
    heading_->setFont(f);
    top->addWidget(heading_);

    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    // Tab reads the first column down before the second.
    setProperty(platform::ui::kReadByColumns, QStringLiteral("the person's column, then the contacts' column"));
    // Each column is a real group box, not just a layout, so that it has a name and holds its own
    // fields. The style is tied to that name: the box of class levels inside the right column
    // keeps its frame.
    auto column = [this, columns](const char* name) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QLatin1String(name));
        box->setFlat(true);
        box->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: 0; margin: 0; padding: 0; }").arg(QLatin1String(name)));
        auto* form = new QFormLayout(box);
        form->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(box, 1);
        return form;
    };
    auto* left = column("sol_sutun");
    auto* right = column("sag_sutun");

    name_ = textField(this, QStringLiteral("adisoyadi"), limits::kTeacherName);
    left->addRow(QStringLiteral("Adı Soyadı"), name_);
    identity_ = textField(this, QStringLiteral("ogkimno"), limits::kIdentityNo);
    left->addRow(QStringLiteral("T.C. Kimlik No"), identity_);
    const QStringList captions{QStringLiteral("Branş"), QStringLiteral("Branş 2"), QStringLiteral("Branş 3"),
                               QStringLiteral("Branş 4")};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QComboBox(this);
        // The names run brans, brans2, brans3, brans4: the first has no number, and i = 1 gives
        // brans2.
        box->setObjectName(i == 0 ? QStringLiteral("brans") : QStringLiteral("brans%1").arg(i + 1));
        box->addItems(g().adersler);
        // Adding items to an empty combo box selects the first one, so the selection has to be
        // cleared after addItems(), not before.
        box->setCurrentIndex(-1);
        box->setMaxVisibleItems(20);
        branches_ << box;
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        auto* x = platform::ui::plainButton(this, QStringLiteral("X"), box->objectName() + QStringLiteral("_x"));
        x->setMaximumWidth(x->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 16);
        // Index -1 means no branch, and input() turns it into 0. The box is the context object, so
        // the connection ends with it.
        connect(x, &QPushButton::clicked, box, [box] { box->setCurrentIndex(-1); });
        row->addWidget(x);
        left->addRow(captions[i], row);
    }
    sex_ = new QComboBox(this);
    sex_->setObjectName(QStringLiteral("cins"));
    // The empty first entry lets the sex stay unset.
    sex_->addItems({QString(), QStringLiteral("ERKEK"), QStringLiteral("KIZ")});
    left->addRow(QStringLiteral("Cinsiyeti"), sex_);
    mobile_ = textField(this, QStringLiteral("ogrtel1"), limits::kMobile);
    left->addRow(QStringLiteral("Cep Tel "), mobile_);
    address1_ = textField(this, QStringLiteral("ogradr1"), limits::kAddress1);
    left->addRow(QStringLiteral("Adres "), address1_);
    address2_ = textField(this, QStringLiteral("ogradr2"), limits::kAddress2);
    left->addRow(QStringLiteral("Adres "), address2_);
    city_ = textField(this, QStringLiteral("ogradr3"), limits::kCity);
    left->addRow(QStringLiteral("şehir"), city_);
    mail_ = textField(this, QStringLiteral("ogrmail"), limits::kMail);
    left->addRow(QStringLiteral("E-Mail"), mail_);
    school_ = textField(this, QStringLiteral("gelokul"), limits::kSchool);
    left->addRow(QStringLiteral("Geldiği Okul"), school_);

    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("kullanici"));
    user_->setReadOnly(true);
    user_->setFocusPolicy(Qt::NoFocus);
    right->addRow(QStringLiteral("Kullanıcı"), user_);
    password_ = textField(this, QStringLiteral("darum_s"), limits::kPassword);
    password_->setEchoMode(QLineEdit::Password);
    // The stored password is kept as a hash: it is never put back into the box. An empty
    // box on a change keeps the stored password.
    if (change_) password_->setPlaceholderText(QStringLiteral("(değiştirmek için yeni şifre)"));
    right->addRow(QStringLiteral("Şifre"), password_);
    fee1_ = feeField(this, QStringLiteral("ucret1"));
    right->addRow(QStringLiteral("Bireysel ders saati ücreti"), fee1_);
    fee2_ = feeField(this, QStringLiteral("ucret2"));
    right->addRow(QStringLiteral("Grup ders saati ücreti"), fee2_);
    fee3_ = feeField(this, QStringLiteral("ucret3"));
    right->addRow(QStringLiteral("Sınıf ders saati ücreti"), fee3_);

    auto* levelBox = new QGroupBox(QStringLiteral("Etüt Alabilecek Öğrenci Sınıf Seviye"), this);
    auto* grid = new QGridLayout(levelBox);
    for (int i = 0; i < kLevelCount; ++i) {
        // Indexes 0 to 11 become the levels 1 to 12, and an index from 12 on gets the caption for
        // graduates.
        auto* cb = new QCheckBox(i < 12 ? QStringLiteral(" %1").arg(i + 1) : QStringLiteral("Mezun"), levelBox);
        cb->setObjectName(QStringLiteral("seviye%1").arg(i + 1));
        // Five boxes go in a row: i = 7 lands in row 1, column 2. The two buttons below sit in row
        // 3, so the levels have rows 0 to 2, which is room for 15.
        grid->addWidget(cb, i / 5, i % 5);
        levels_ << cb;
    }
    auto* all = platform::ui::plainButton(levelBox, QStringLiteral("Tümü İşaretli"), QStringLiteral("tumu_isaretli"));
    auto* none = platform::ui::plainButton(levelBox, QStringLiteral("Tümü İşaretsiz"), QStringLiteral("tumu_isaretsiz"));
    // Only the ticks change here; nothing is stored until the dialog is saved.
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : levels_) c->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : levels_) c->setChecked(false);
    });
    grid->addWidget(all, 3, 0, 1, 2);
    grid->addWidget(none, 3, 2, 1, 2);
    right->addRow(levelBox);

    addSaveRow(top, [this] { save(); });

    // Filling waits until here because fill() touches the widgets of both columns and the level
    // boxes.
    if (change_) {
        const TeacherInput t = teacherFromRow(rs, rs.current());
        fill(t);
        const int key = rs.columnIndex(u"rec_no");
        // The box takes the record number of the row. It stays empty for a new teacher, and also
        // when the column is not found or holds null.
        if (key >= 0 && !rs.isNull(rs.current(), key)) user_->setText(rs.text(rs.current(), key));
        heading_->setText(QStringLiteral("ÖĞRETMEN BİLGİ DEĞİŞİKLİĞİ   ") + t.name.text().trimmed());
    } else {
        fill(newTeacher());
        heading_->setText(QStringLiteral("YENİ ÖĞRETMEN KAYDI"));
    }
    setWindowTitle(heading_->text());
}

// Overwrites the whole dialog, and input() is its counterpart: a field added to one belongs in the
// other too, or it is shown without being saved.
void Form_00_ogretmen2::fill(const TeacherInput& t)
{
    setStoredText(name_, t.name.text(), limits::kTeacherName);
    setStoredText(identity_, t.identityNo, limits::kIdentityNo);
    // Branches are numbered from 1 in the order of g().adersler, with 0 for none, while the combo
    // box counts from 0: branch 3 selects index 2, and 0 gives -1, no selection.
    for (int i = 0; i < 4; ++i) branches_[i]->setCurrentIndex(t.branches[size_t(i)] - 1);
    platform::ui::selectStoredText(sex_, t.sex);
    setStoredText(mobile_, t.mobile, limits::kMobile);
    setStoredText(address1_, t.address1, limits::kAddress1);
    setStoredText(address2_, t.address2, limits::kAddress2);
    setStoredText(city_, t.city, limits::kCity);
    setStoredText(mail_, t.mail, limits::kMail);
    setStoredText(school_, t.school, limits::kSchool);
    password_->clear();
    fee1_->setValue(int(t.fee1));
    fee2_->setValue(int(t.fee2));
    fee3_->setValue(int(t.fee3));
    for (int i = 0; i < kLevelCount; ++i) levels_[i]->setChecked(t.levels[size_t(i)]);
}

TeacherInput Form_00_ogretmen2::input() const
{
    TeacherInput t;
    t.name = platform::ui::entered(name_);
    t.identityNo = identity_->text();
    // Reverses the shift made in fill(): index 2 becomes branch 3, and no selection (-1) becomes
    // 0.
    for (int i = 0; i < 4; ++i) t.branches[size_t(i)] = branches_[i]->currentIndex() + 1;
    t.sex = platform::ui::chosenText(sex_);
    t.mobile = mobile_->text();
    t.address1 = address1_->text();
    t.address2 = address2_->text();
    t.city = city_->text();
    t.mail = mail_->text();
    t.school = school_->text();
    // A new teacher gets what was typed (nothing: no password); a change keeps the stored
    // password unless a new one was typed.
    const QString typed = password_->text().trimmed();
    // The text was trimmed above, so a box holding only blanks counts as empty and leaves
    // newPassword unset on a change.
    if (!change_ || !typed.isEmpty()) t.newPassword = typed;
    t.fee1 = fee1_->value();
    t.fee2 = fee2_->value();
    t.fee3 = fee3_->value();
    for (int i = 0; i < kLevelCount; ++i) t.levels[size_t(i)] = levels_[i]->isChecked();
    return t;
}

void Form_00_ogretmen2::save()
{
    // The dialog closes only when saveRow() reports success; otherwise it stays open with the
    // entries as typed.
    if (saveRow(this, g().sql_ogretmen, kCurOgretmen, teacherFields(input()))) accept();
}

namespace {
// The initialiser runs at static initialisation and ties the name to a factory, so callers can
// open the dialog by name without knowing the class. Nothing reads the flag itself, hence the
// attribute.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_ogretmen2"), [](QWidget* p) { return new Form_00_ogretmen2(p); });
}

}  // namespace definitions::forms
