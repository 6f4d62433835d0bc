/*
 * Builds the edit dialog of one class or study group, fills it from a ClassInput and turns the
 * entries back into one for saving. The constructor creates the widgets before it calls fill(),
 * which writes into them, and takes the teacher and lesson choices from result sets that have to
 * be loaded by then. A non-zero g().sql_yer together with a current row in the class result set
 * gives a change; otherwise a blank ClassInput goes through the same fill(). On saving, save()
 * checks the dates, collects input() and passes it through classFields() to saveRow(), and the
 * dialog closes only when that succeeds.
 */
#include "definitions/forms/00_sinif2.h"

#include "core/globals.h"
#include "definitions/forms/date_field.h"
#include "definitions/forms/definition_list.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

namespace {

// A drop-down list with its "X" button that empties it.
QWidget* withClear(QWidget* parent, QComboBox* box, const QString& name)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box, 1);
    auto* x = new QPushButton(QStringLiteral("X"), w);
    x->setObjectName(name);
    // In a dialog, Enter can press an auto-default button; with that left on, Enter in a text
    // field could empty this list.
    x->setAutoDefault(false);
    x->setMaximumWidth(x->fontMetrics().horizontalAdvance(QStringLiteral("XX")) + 16);
    // The box is also the context object, so the connection ends with it and the lambda cannot run
    // on a deleted list. Index -1 is the "nothing chosen" state that input() tests for the
    // teacher.
    QObject::connect(x, &QPushButton::clicked, box, [box] { box->setCurrentIndex(-1); });
    l->addWidget(x);
    return w;
}

QString fieldOf(const platform::ResultSet& rs, int row, const QString& column)
{
    // The test for a negative index comes first so that isNull() and text() are not called with a
    // column that does not exist. A missing column and a null value both come back as an empty
    // string.
    const int c = rs.columnIndex(column);
    return c < 0 || rs.isNull(row, c) ? QString() : rs.text(row, c);
}

}  // namespace

// The mode is read from the globals once, here; the captions, the heading and the table used by
// save() all depend on this member.
Form_00_sinif2::Form_00_sinif2(QWidget* parent) : Form(parent), mode_(classModeFromGlobals())
{
    setObjectName(QStringLiteral("00_sinif2"));
    auto* top = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("baslik"));
    QFont f = heading_->font();
    f.setBold(true);
    heading_->setFont(f);
    top->addWidget(heading_);

    auto* form = new QFormLayout;
    top->addLayout(form);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("sinifadi"));
    platform::ui::limitTyping(name_, limits::kClassName);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("(Max %1 karakter)").arg(limits::kClassName), this));
    form->addRow(mode_.group ? QStringLiteral("Grup Adı") : QStringLiteral("Sınıf Adı"), nameRow);

    level_ = new QSpinBox(this);
    level_->setObjectName(QStringLiteral("seviye"));
    // QSpinBox holds values to its range, so a stored level outside 0 to kLevelMax appears in
    // fill() as the nearest bound, and input() then returns that bound.
    level_->setRange(0, limits::kLevelMax);
    form->addRow(mode_.group ? QStringLiteral("Grup Seviyesi") : QStringLiteral("Sınıf Seviyesi"), level_);

    fieldCode_ = new QComboBox(this);
    fieldCode_->setObjectName(QStringLiteral("bolum"));
    fieldCode_->addItems(fieldCodes());
    form->addRow(QStringLiteral("Alan / Bölüm"), fieldCode_);

    timeOfDay_ = new QComboBox(this);
    timeOfDay_->setObjectName(QStringLiteral("sbh_aks"));
    timeOfDay_->addItems(timesOfDay());
    form->addRow(QStringLiteral("Sabah / Akşam"), timeOfDay_);

    teacher_ = new QComboBox(this);
    teacher_->setObjectName(QStringLiteral("ogretmen"));
    {
        const platform::ResultSet& t = platform::cursor(kCurOgretmen);
        const int key = t.columnIndex(u"rec_no");
        // pos counts places in the result set's order, and rowAt() turns each into the row number
        // that the reading calls expect.
        for (int pos = 0; pos < t.count(); ++pos) {
            const int row = t.rowAt(pos);
            // A teacher without a usable key gets id 0. fill() treats only ids above 0 as known,
            // so such an entry can be matched by name alone.
            const qlonglong id = key >= 0 && !t.isNull(row, key) ? t.number(row, key).wholePart() : 0;
            teacher_->addItem(fieldOf(t, row, QStringLiteral("adisoyadi")).trimmed(), id);
        }
    }
    // QComboBox selects the first entry by itself when items are added to an empty list; without
    // this reset a teacher would be preselected.
    teacher_->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Öğretmen "), withClear(this, teacher_, QStringLiteral("ogretmen_x")));

    room_ = new QLineEdit(this);
    room_->setObjectName(QStringLiteral("derslik"));
    platform::ui::limitTyping(room_, limits::kRoom);
    form->addRow(QStringLiteral("Derslik"), room_);

    start_ = new DateField(this);
    start_->setObjectName(QStringLiteral("bastar"));
    form->addRow(QStringLiteral("Başlama tarihi"), start_);
    end_ = new DateField(this);
    end_->setObjectName(QStringLiteral("bittar"));
    form->addRow(QStringLiteral("Bitiş tarihi"), end_);
    exam_ = new DateField(this);
    exam_->setObjectName(QStringLiteral("sintar"));
    form->addRow(QStringLiteral("Sınav tarihi"), exam_);

    hours_ = new QSpinBox(this);
    hours_->setObjectName(QStringLiteral("saat"));
    hours_->setRange(0, limits::kClassHours);
    form->addRow(QStringLiteral("Toplam ders saati"), hours_);

    auto* daysRow = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto* cb = new QCheckBox(dayCaptions()[i], this);
        // Object names count from 1 while the list counts from 0: gun1 is days_[0] and belongs to
        // c.days[0], gun7 is days_[6].
        cb->setObjectName(QStringLiteral("gun%1").arg(i + 1));
        daysRow->addWidget(cb);
        days_ << cb;
    }
    form->addRow(QStringLiteral("Ders Günleri"), daysRow);

    QStringList lessonNames;
    {
        const platform::ResultSet& d = platform::cursor(kCurDers);
        // Lessons go into the lists by name only, without an id, because ClassInput carries them
        // as texts.
        for (int pos = 0; pos < d.count(); ++pos) lessonNames << fieldOf(d, d.rowAt(pos), QStringLiteral("dersadi"));
    }
    for (int i = 0; i < 3; ++i) {
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("rez%1").arg(i + 1));
        box->addItems(lessonNames);
        box->setCurrentIndex(-1);
        lessons_ << box;
        form->addRow(QStringLiteral("Ders-%1").arg(i + 1), withClear(this, box, QStringLiteral("rez%1_x").arg(i + 1)));
    }

    addSaveRow(top, [this] { save(); });

    const bool change = g().sql_yer.toLongLong() != 0;
    const platform::ResultSet& rs = platform::cursor(kCurSinif);
    if (change && rs.hasCurrent()) {
        const ClassInput c = classFromRow(rs, rs.current());
        fill(c);
        heading_->setText(mode_.word() + QStringLiteral(" BİLGİ DEĞİŞİKLİĞİ  [ ") + c.name.trimmed() +
                          QStringLiteral(" ]"));
    } else {
        // The blank input has to take the same path as a stored one, so that each widget is set
        // explicitly instead of keeping what its construction left.
        fill(ClassInput{});
        heading_->setText(QStringLiteral("YENİ ") + mode_.word() + QStringLiteral(" OLUŞTURMA"));
    }
    setWindowTitle(heading_->text());
}

void Form_00_sinif2::fill(const ClassInput& c)
{
    name_->setText(c.name);
    level_->setValue(c.level);
    platform::ui::selectStoredText(fieldCode_, c.fieldCode);
    platform::ui::selectStoredText(timeOfDay_, c.timeOfDay);
    // Both parts must be missing for "no teacher". An id of 7 with an empty name goes to the other
    // branch, which finds or adds an entry with an empty caption and data 7, so the id is still
    // there when input() reads it.
    if (c.teacherName.isEmpty() && c.teacherId == 0) {
        teacher_->setCurrentIndex(-1);
    } else {
        // The class keeps its own copy of the teacher's name: shown and saved as stored, even
        // when the teacher has been renamed since.
        const QString copy = c.teacherName.trimmed();
        // Without a positive id the variant stays invalid, and the search below then compares
        // names only; input() afterwards returns the id of the entry that was matched.
        const QVariant id = c.teacherId > 0 ? QVariant(qlonglong(c.teacherId)) : QVariant();
        int i = -1;
        // Name and id must both agree when an id is known. If the class stores "A" with id 7 and
        // the list now has "B" for 7, nothing matches and a second entry "A" with 7 is added. The
        // test i < 0 in the loop condition stops at the first match.
        for (int k = 0; k < teacher_->count() && i < 0; ++k)
            if (teacher_->itemText(k) == copy && (!id.isValid() || teacher_->itemData(k) == id)) i = k;
        if (i < 0) {
            teacher_->addItem(copy, id);
            i = teacher_->count() - 1;
        }
        teacher_->setCurrentIndex(i);
        platform::ui::markStored(teacher_, c.teacherName);
    }
    room_->setText(c.room);
    start_->setDate(c.start);
    end_->setDate(c.end);
    exam_->setDate(c.exam);
    hours_->setValue(c.hours);
    for (int i = 0; i < 7; ++i) days_[i]->setChecked(c.days[size_t(i)]);
    for (int i = 0; i < 3; ++i) platform::ui::selectStoredText(lessons_[i], c.lessons[size_t(i)]);
}

// Reads the widgets in the same shape that fill() writes them, so a field added to one needs its
// counterpart in the other.
ClassInput Form_00_sinif2::input() const
{
    ClassInput c;
    c.name = name_->text();
    c.level = level_->value();
    c.fieldCode = platform::ui::chosenText(fieldCode_);
    c.timeOfDay = platform::ui::chosenText(timeOfDay_);
    // With nothing chosen, the teacher name and id keep the defaults of a fresh ClassInput.
    if (teacher_->currentIndex() >= 0) {
        c.teacherName = platform::ui::chosenText(teacher_);
        // An entry that fill() added without an id holds an invalid variant, which converts to 0.
        c.teacherId = teacher_->currentData().toLongLong();
    }
    c.room = room_->text();
    c.start = start_->date();
    c.end = end_->date();
    c.exam = exam_->date();
    c.hours = hours_->value();
    for (int i = 0; i < 7; ++i) c.days[size_t(i)] = days_[i]->isChecked();
    for (int i = 0; i < 3; ++i) c.lessons[size_t(i)] = platform::ui::chosenText(lessons_[i]);
    return c;
}

void Form_00_sinif2::save()
{
    // The check has to precede input(), because date() is invalid both for an empty field and for
    // an unreadable one: a half-typed date would otherwise be passed on just like an empty one.
    // Empty fields are accepted, and the first bad one stops the save and receives the focus.
    for (DateField* d : {start_, end_, exam_})
        if (!d->isAcceptable()) {
            platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), QStringLiteral("Hatalı tarih girişi"));
            d->setFocus();
            return;
        }
    // On failure saveRow() has already shown the message, and the dialog stays open with the
    // entries intact.
    if (saveRow(this, mode_.table(), kCurSinif, classFields(input()))) accept();
}

namespace {
// The initialiser runs when the program loads and ties the form name to its factory; the constant
// exists only to trigger that call.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_sinif2"), [](QWidget* p) { return new Form_00_sinif2(p); });
}

}  // namespace definitions::forms
