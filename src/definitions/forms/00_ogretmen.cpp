/*
 * Shows the teacher list with the details of the current teacher beside it. The constructor loads
 * cur_ogretmen, builds the grid and then one read-only field for each entry of shownFields.
 * refreshFields walks the same list again to fill those fields, so the order of shownFields ties
 * captions, columns and fields_ together. Adding and changing go through the form 00_ogretmen2,
 * while deletion and the printed list start from here.
 */
#include "definitions/forms/00_ogretmen.h"

#include "core/globals.h"
#include "definitions/forms/teacher_print.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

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

// One detail row: the caption on screen and the column of cur_ogretmen it shows.
struct Shown {
    QString caption;
    QString column;
};

// The single place to add or reorder a detail row, since both the constructor and refreshFields go
// by it. The list is built on the first call and shared afterwards. Password, fees and levels are
// not among the details shown.
const QList<Shown>& shownFields()
{
    static const QList<Shown> f{
        {QStringLiteral("Adı Soyadı"), QStringLiteral("adisoyadi")},
        {QStringLiteral("T.C. Kimlik No"), QStringLiteral("ogkimno")},
        {QStringLiteral("Branş"), QStringLiteral("brans")},
        {QStringLiteral("Branş 2"), QStringLiteral("brans2")},
        {QStringLiteral("Branş 3"), QStringLiteral("brans3")},
        {QStringLiteral("Branş 4"), QStringLiteral("brans4")},
        {QStringLiteral("Cinsiyeti"), QStringLiteral("cins")},
        {QStringLiteral("Cep Tel "), QStringLiteral("ogrtel1")},
        {QStringLiteral("Adres "), QStringLiteral("ogradr1")},
        {QStringLiteral("Adres "), QStringLiteral("ogradr2")},
        {QStringLiteral("şehir"), QStringLiteral("ogradr3")},
        {QStringLiteral("E-Mail"), QStringLiteral("ogrmail")},
        {QStringLiteral("Geldiği Okul"), QStringLiteral("gelokul")},
    };
    return f;
}

}  // namespace

Form_00_ogretmen::Form_00_ogretmen(QWidget* parent) : DefinitionList(parent, kCurOgretmen)
{
    setObjectName(QStringLiteral("00_ogretmen"));
    platform::CursorRegistry::instance().closeAll();
    // Clears the record number another form may have left in this shared global.
    g().sql_yer = 0;
    reportLoad(loadTeachers());

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeTitle(QStringLiteral("ÖĞRETMEN TANIMLARI")));
    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    body->addWidget(makeGrid({
                        {QStringLiteral("adisoyadi"), QStringLiteral("Öğretmen Adı"), chars(24)},
                        {QStringLiteral("brans"), QStringLiteral("Branş"), chars(18)},
                    }),
                    3);
    auto* form = new QFormLayout;
    body->addLayout(form, 2);
    for (const Shown& s : shownFields()) {
        auto* e = new QLineEdit(this);
        // Named after the column and not the caption, because two rows share the caption "Adres ":
        // they become goster_ogradr1 and goster_ogradr2.
        e->setObjectName(QStringLiteral("goster_") + s.column);
        e->setReadOnly(true);
        // Keeps the tab key and mouse clicks from giving these display fields the focus.
        e->setFocusPolicy(Qt::NoFocus);
        form->addRow(s.caption, e);
        // Appended in the order of shownFields, so fields_[i] belongs to entry i; with the list
        // above, fields_[2] shows brans.
        fields_ << e;
    }

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* yeni = platform::ui::plainButton(this, QStringLiteral("Yeni Öğretmen Ekle"), QStringLiteral("yeni"));
    auto* degistir = platform::ui::plainButton(this, QStringLiteral("Öğretmen Bilgi Değişikliği"), QStringLiteral("degistir"));
    auto* sil = platform::ui::plainButton(this, QStringLiteral("Öğretmen Sil"), QStringLiteral("sil"));
    auto* liste = platform::ui::plainButton(this, QStringLiteral("Öğretmen Listesi"), QStringLiteral("liste"));
    for (QPushButton* b : {yeni, degistir, sil, liste}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());

    connect(yeni, &QPushButton::clicked, this, [this] { openNew(QStringLiteral("00_ogretmen2")); });
    connect(degistir, &QPushButton::clicked, this, [this] { openChange(QStringLiteral("00_ogretmen2")); });
    connect(sil, &QPushButton::clicked, this, [this] { deleteTeacher(); });
    connect(liste, &QPushButton::clicked, this, [this] { printList(); });

    resize(900, 560);
    reshow();
}

// Bounded by both lists, so a call made before the fields exist writes nothing.
void Form_00_ogretmen::refreshFields()
{
    const QList<Shown>& shown = shownFields();
    for (int i = 0; i < shown.size() && i < fields_.size(); ++i) fields_[i]->setText(currentText(shown[i].column));
}

// Passes the row writer's table setting, the title and the question to deleteCurrent. The name is
// trimmed so that stored blanks at its ends do not open gaps in the question.
void Form_00_ogretmen::deleteTeacher()
{
    deleteCurrent(g().sql_ogretmen, QStringLiteral("Öğretmen Kaydı Silme İşlemi"),
                  currentText(QStringLiteral("adisoyadi")).trimmed() +
                      QStringLiteral(" Öğretmen kaydını tamamen silmek istiyor musunuz?"));
}

void Form_00_ogretmen::printList()
{
    // The preview gets this form as its parent, and the list is shown afresh once the call
    // returns.
    previewTeacherList(this);
    reshow();
}

namespace {
// The name given here must match the one callers use to open the form; the lambda makes a new
// instance under the parent it is given.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_ogretmen"), [](QWidget* p) { return new Form_00_ogretmen(p); });
}

}  // namespace definitions::forms
