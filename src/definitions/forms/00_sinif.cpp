/*
 * Lists the classes or groups in a grid, shows the details of the current one beside it, and
 * offers adding, changing and deleting. The mode read from the globals at construction selects the
 * table and the captions, and decides whether the timetable and the update of all students are
 * offered. The constructor loads lessons, teachers and classes before building the widgets, and
 * refreshFields() later copies the current row into the read-only fields. Other forms are opened
 * by name and get their class through globals.
 */
#include "definitions/forms/00_sinif.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

namespace {

// Display fields in screen order: caption, column.
struct Shown {
    QString caption;
    // Used twice: to read the value from the current row and, after goster_, as the object name of
    // the field.
    QString column;
};

// The constructor makes one field per entry and refreshFields() pairs the two lists by position,
// so both have to see the same order. A new entry here is enough to show another column.
QList<Shown> shownFields(const ClassMode& m)
{
    return {
        {m.group ? QStringLiteral("Grup Adı") : QStringLiteral("Sınıf Adı"), QStringLiteral("sinifadi")},
        {m.group ? QStringLiteral("Grup Seviyesi") : QStringLiteral("Sınıf Seviyesi"), QStringLiteral("seviye")},
        {QStringLiteral("Sabah / Öğle"), QStringLiteral("sbh_aks")},
        {QStringLiteral("Alan / Bölüm"), QStringLiteral("bolum")},
        {QStringLiteral("Öğretmen "), QStringLiteral("ogretmen")},
        {QStringLiteral("Ders-1"), QStringLiteral("rez1")},
        {QStringLiteral("Ders-2"), QStringLiteral("rez2")},
        {QStringLiteral("Ders-3"), QStringLiteral("rez3")},
        {QStringLiteral("Derslik"), QStringLiteral("derslik")},
        {QStringLiteral("Başlama tarihi"), QStringLiteral("bastar")},
        {QStringLiteral("Bitiş tarihi"), QStringLiteral("bittar")},
        {QStringLiteral("Sınav Tarihi"), QStringLiteral("sintar")},
        {QStringLiteral("Toplam ders saati"), QStringLiteral("saat")},
    };
}

}  // namespace

// The mode is taken from the globals once, so a later change to them does not turn an open class
// list into a group list.
Form_00_sinif::Form_00_sinif(QWidget* parent) : DefinitionList(parent, kCurSinif), mode_(classModeFromGlobals())
{
    setObjectName(QStringLiteral("00_sinif"));
    // Closing has to come before the three loads, or it would close the cursors they have just
    // opened.
    platform::CursorRegistry::instance().closeAll();
    reportLoad(loadLessons());
    reportLoad(loadTeachers());
    reportLoad(loadClasses(mode_));
    // Starts without a record chosen for change; 0 is the value that stands for a new one.
    g().sql_yer = 0;

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeTitle(mode_.word() + QStringLiteral(" TANIMLARI")));

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    QTableView* grid = makeGrid({
        {QStringLiteral("rec_no"), QStringLiteral("ID"), chars(6)},
        {QStringLiteral("sinifadi"), mode_.word() + QStringLiteral(" ADI"), chars(16)},
        {QStringLiteral("seviye"), QStringLiteral("SEVİYE"), chars(7)},
        {QStringLiteral("bolum"), QStringLiteral("BÖLÜM"), chars(7)},
    });
    body->addWidget(grid, 3);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    auto* form = new QFormLayout;
    right->addLayout(form);
    for (const Shown& s : shownFields(mode_)) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("goster_") + s.column);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        form->addRow(s.caption, e);
        fields_ << e;
    }
    auto* daysRow = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto* cb = new QCheckBox(dayCaptions()[i], this);
        cb->setObjectName(QStringLiteral("gun%1").arg(i + 1));
        // The day boxes only display the stored days and cannot be ticked here.
        cb->setEnabled(false);
        daysRow->addWidget(cb);
        days_ << cb;
    }
    right->addLayout(daysRow);
    right->addStretch(1);

    auto* buttons = new QGridLayout;
    top->addLayout(buttons);
    auto* yeni = platform::ui::plainButton(this, mode_.group ? QStringLiteral("Yeni Grup Ekle") : QStringLiteral("Yeni Sınıf Ekle"),
                        QStringLiteral("yeni"));
    auto* degistir = platform::ui::plainButton(this,
                            mode_.group ? QStringLiteral("Grup Bilgi Değişikliği")
                                        : QStringLiteral("Sınıf Bilgi Değiştir"),
                            QStringLiteral("degistir"));
    auto* sil = platform::ui::plainButton(this, mode_.group ? QStringLiteral("Grup Sil") : QStringLiteral("Sınıf Sil"),
                       QStringLiteral("sil"));
    auto* program = platform::ui::plainButton(this, QStringLiteral("Ders Programı"), QStringLiteral("dersprogrami"));
    auto* push = platform::ui::plainButton(this, QStringLiteral("Tüm Öğrencilerin Sınıf bilgilerini güncelle"), QStringLiteral("guncelle"));
    buttons->addWidget(yeni, 0, 0);
    buttons->addWidget(degistir, 0, 1);
    buttons->addWidget(sil, 0, 2);
    buttons->addWidget(program, 1, 0);
    buttons->addWidget(push, 1, 1, 1, 2);
    // Groups have neither button. Both stay in the grid but hidden, and their handlers test the
    // mode again.
    program->setVisible(!mode_.group);
    push->setVisible(!mode_.group);
    auto* close = makeCloseButton();
    buttons->addWidget(close, 0, 3, 2, 1);

    // Adding and changing share the dialog 00_sinif2; only the way it is opened differs.
    connect(yeni, &QPushButton::clicked, this, [this] { openNew(QStringLiteral("00_sinif2")); });
    connect(degistir, &QPushButton::clicked, this, [this] { openChange(QStringLiteral("00_sinif2")); });
    connect(sil, &QPushButton::clicked, this, [this] { deleteClass(); });
    connect(program, &QPushButton::clicked, this, [this] { openTimetable(); });
    connect(push, &QPushButton::clicked, this, [this] { pushLevels(); });

    resize(900, 560);
    // Comes last because refreshFields() needs the fields and the day boxes to exist.
    reshow();
}

void Form_00_sinif::refreshFields()
{
    const QList<Shown> shown = shownFields(mode_);
    // Bounded by both lists, so it does nothing while fields_ is still empty.
    for (int i = 0; i < shown.size() && i < fields_.size(); ++i) fields_[i]->setText(currentText(shown[i].column));
    const QString d = currentText(QStringLiteral("dersgun"));
    // dersgun holds one character per day, with 1 for a day that has lessons: "1010000" ticks the
    // first and third box. A text that is too short or empty leaves the remaining boxes unticked.
    for (int i = 0; i < days_.size(); ++i) days_[i]->setChecked(i < d.size() && d[i] == u'1');
}

// The table comes from the mode, so the same method deletes a class or a group. The name is
// trimmed because it opens the question put to the user.
void Form_00_sinif::deleteClass()
{
    deleteCurrent(mode_.table(), QStringLiteral("Sınıf Kaydı Silme İşlemi"),
                  currentText(QStringLiteral("sinifadi")).trimmed() +
                      QStringLiteral(" Sınıf kaydını tamamen silmek istiyor musunuz?"));
}

void Form_00_sinif::openTimetable()
{
    // Covers the empty list as well: without a record there is no number or name to pass on.
    if (mode_.group || !hasRecord()) return;
    // The timetable form is opened by name and takes no arguments, so the number and name of the
    // class must be in the globals before openForm().
    g().a_sinif_n = currentRecNo();
    g().a_sinif_a = currentText(QStringLiteral("sinifadi"));
    openForm(QStringLiteral("dev_ders_prog"));
}

void Form_00_sinif::pushLevels()
{
    if (mode_.group) return;
    // The update concerns all students, so anything but an explicit OK stops it.
    if (platform::ui::ask(this, QStringLiteral("Öğrenci Ders Güncelleme"),
                          QStringLiteral("Tüm Öğrencilerin Almış olduğu dersler güncellenecek, emin misiniz ?"),
                          platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    const PushResult r = pushClassLevels();
    // Only a failure is reported; after a successful update no message appears.
    if (!r.ok) platform::ui::notice(this, pushFailureText(r));
}

namespace {
// Makes the list available under the name 00_sinif at static initialisation.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_sinif"), [](QWidget* p) { return new Form_00_sinif(p); });
}

}  // namespace definitions::forms
