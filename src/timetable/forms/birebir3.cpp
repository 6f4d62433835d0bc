/*
 * Shows two WeekGrid widgets over one TemplateModel. A combo choice, a cell click or a menu action
 * calls the model first; repaintGrids then copies cells, the current mark and grid visibility
 * back, so the timetable state stays in the model. The constructor reads the lists before it
 * builds the model, and what could not be read decides which controls are disabled. kaydet has the
 * model save its changes, and yazdir turns the model's texts for one grid into a report preview.
 */
#include "timetable/forms/birebir3.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/document.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"
#include "timetable/forms/week_grid.h"
#include "timetable/timetable.h"
#include "timetable/week_print.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace timetable::forms {

namespace {
// The function-local static is created on first use and shared by all instances of the form, so a
// hook stays in force until it is replaced.
Form_birebir3::MenuHook& menuHook()
{
    static Form_birebir3::MenuHook h;
    return h;
}

// The colours are texts held in the globals. Any value other than Red or Cyan uses renkbeyaz, and
// light gray is the fallback handed to the parser.
QColor colourOf(Colour c)
{
    const auto& G = g();
    const QString& text = c == Colour::Red ? G.renkkirmizi : c == Colour::Cyan ? G.renkacmavi : G.renkbeyaz;
    return platform::report::parseColor(text, Qt::lightGray);
}
}  // namespace

void Form_birebir3::setMenuHook(MenuHook hook) { menuHook() = std::move(hook); }

// Only the value 1 selects mode 1; 0, 2 or an unset variant all give mode 2. The mode is copied
// here because degisken5 is a shared global that other forms overwrite.
Form_birebir3::Form_birebir3(QWidget* parent) : Form(parent), mode_(g().degisken5.toInt() == 1 ? 1 : 2)
{
    setObjectName(QStringLiteral("birebir3"));
    QString title = g().baslik.toString();
    if (title.trimmed().isEmpty())
        title = mode_ == 1 ? QStringLiteral("Sınıf - Öğretmen Boş Saat Kapatma") : QStringLiteral("Sınıf - Öğretmen Ders Programı");
    setWindowTitle(title);
    QDir(core::workdir()).mkpath(QStringLiteral("dersyedek"));

    const TemplateLists lists = readTemplateLists();
    // The model is created even when the rows could not be read, so later calls through model_
    // never meet a null pointer; only bind depends on the rows.
    model_ = std::make_unique<TemplateModel>(platform::cursor(kCurBirebirS), mode_);
    if (lists.rows) model_->bind();

    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    heading->setFont(hf);
    top->addWidget(heading);

    auto* choices = new QHBoxLayout;
    top->addLayout(choices);
    auto addCombo = [&](const QString& caption, const QString& name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        choices->addWidget(label);
        choices->addWidget(box, 1);
        return box;
    };
    teachers_ = addCombo(QStringLiteral("Öğretmen"), QStringLiteral("ogretmen"));
    lessons_ = addCombo(QStringLiteral("Ders"), QStringLiteral("ders"));
    classes_ = addCombo(QStringLiteral("Sınıf"), QStringLiteral("sinif"));

    auto* hint = new QLabel(QStringLiteral("İlk olarak öğretmen ve sınıf seçiniz. Daha sonra kutucukların üzerinde "
                                           "farenin sağ tuşu ile işlem yapabilirsiniz."),
                            this);
    hint->setObjectName(QStringLiteral("aciklama"));
    hint->setWordWrap(true);
    top->addWidget(hint);

    auto* grids = new QHBoxLayout;
    top->addLayout(grids, 1);
    auto makeGrid = [&](int which, const QString& name) {
        auto* g = new WeekGrid(this);
        g->setObjectName(name);
        // The local g hides the imported core::g inside this lambda, so the call to the globals
        // needs its full name.
        g->setVisibleSlots(core::g().maxsaat);
        g->setCellCursor(mode_ == 1 ? Qt::CrossCursor : Qt::PointingHandCursor);
        // The grids stay hidden until repaintGrids asks the model whether each should be shown.
        g->setVisible(false);
        // which is captured by value because the connection outlives makeGrid. It is how the
        // shared handlers tell the two grids apart.
        connect(g, &WeekGrid::cellClicked, this, [this, which](int n, Qt::MouseButton b, const QPoint& at) {
            if (b == Qt::RightButton) sagtusbas(which, n, at);
            else if (b == Qt::LeftButton) secildi(which, n);
        });
        grids->addWidget(g, 1);
        return g;
    };
    teacherGrid_ = makeGrid(kTeacherGrid, QStringLiteral("ogt_kutu"));
    classGrid_ = makeGrid(kClassGrid, QStringLiteral("sinif_kutu"));

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    save_ = new QPushButton(QStringLiteral("Kaydet"), this);
    save_->setObjectName(QStringLiteral("kaydet"));
    save_->setAutoDefault(false);
    printTeacher_ = platform::ui::plainButton(this, QStringLiteral("Öğretmen Programı Yazdır"), QStringLiteral("yazdir1"));
    printClass_ = platform::ui::plainButton(this, QStringLiteral("Sınıf Programı Yazdır"), QStringLiteral("yazdir2"));
    buttons->addWidget(save_);
    buttons->addWidget(printTeacher_);
    buttons->addWidget(printClass_);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    connect(save_, &QPushButton::clicked, this, [this] { kaydet(); });
    connect(printTeacher_, &QPushButton::clicked, this, [this] { yazdir(kTeacherGrid); });
    connect(printClass_, &QPushButton::clicked, this, [this] { yazdir(kClassGrid); });

    // The lists: nothing is chosen at opening.
    const platform::ResultSet& t = platform::cursor(kCurTeachers);
    if (lists.teachers) {
        for (int pos = 0; pos < t.count(); ++pos) {
            const int row = t.rowAt(pos);
            // The cursor row, not the list position, is stored as item data, so chooseTeacher and
            // yazdir can read the record directly.
            teachers_->addItem(textAt(t, row, QStringLiteral("adisoyadi")).trimmed() + QStringLiteral("  -  ") +
                                   textAt(t, row, QStringLiteral("brans")).trimmed(),
                               row);
        }
    }
    const platform::ResultSet& c = platform::cursor(kCurSinif1);
    if (lists.classes) {
        for (int pos = 0; pos < c.count(); ++pos) {
            const int row = c.rowAt(pos);
            classes_->addItem(textAt(c, row, QStringLiteral("sinifadi")).trimmed(), row);
        }
    }
    // QComboBox selects the first item added to an empty box by itself, so the selection has to be
    // cleared after filling.
    teachers_->setCurrentIndex(-1);
    classes_->setCurrentIndex(-1);
    // Choices that need a list that could not be read, and writing without the working
    // copy, stay disabled.
    teachers_->setEnabled(lists.rows && lists.teachers);
    lessons_->setEnabled(lists.rows && lists.teachers);
    classes_->setEnabled(lists.rows && lists.classes);
    save_->setEnabled(lists.rows);
    printClass_->setEnabled(lists.students);
    // activated fires only on a user's choice. The setCurrentIndex calls in this form therefore do
    // not run the choose methods, and refilling the lessons causes no second repaint.
    connect(teachers_, &QComboBox::activated, this, [this](int i) { chooseTeacher(i); });
    connect(lessons_, &QComboBox::activated, this, [this](int i) { chooseLesson(i); });
    connect(classes_, &QComboBox::activated, this, [this](int i) { chooseClass(i); });

    // Cell 1 supplies the day type for the labels until a cell is clicked.
    showStartTimes(1);
    teachers_->setFocus();
    resize(1300, 700);

    // Shown last, when the form is complete and the affected controls are already disabled.
    if (!lists.failure.isEmpty()) platform::ui::notice(this, lists.failure);
}

Form_birebir3::~Form_birebir3() = default;

// Any value other than kTeacherGrid yields the class grid.
WeekGrid* Form_birebir3::grid(int which) const { return which == kTeacherGrid ? teacherGrid_ : classGrid_; }

void Form_birebir3::chooseTeacher(int index)
{
    const platform::ResultSet& t = platform::cursor(kCurTeachers);
    const int row = teachers_->itemData(index).toInt();
    // An index of -1 has no item data and toInt then gives 0, which looks like a valid row; the
    // index test is what rejects it.
    if (index < 0 || row < 0 || row >= t.rowCount()) return;
    // The model must take the new teacher before the lesson box is refilled, because the box is
    // filled from model_->lessons().
    model_->chooseTeacher(numberAt(t, row, QStringLiteral("rec_no")), textAt(t, row, QStringLiteral("adisoyadi")),
                          teacherLessons(t, row));
    lessons_->clear();
    for (const Lesson& l : model_->lessons()) lessons_->addItem(l.name);
    lessons_->setCurrentIndex(0);
    repaintGrids();
}

void Form_birebir3::chooseLesson(int index)
{
    model_->chooseLesson(index);
    repaintGrids();
}

void Form_birebir3::chooseClass(int index)
{
    const platform::ResultSet& c = platform::cursor(kCurSinif1);
    const int row = classes_->itemData(index).toInt();
    if (index < 0 || row < 0 || row >= c.rowCount()) return;
    model_->chooseClass(numberAt(c, row, QStringLiteral("rec_no")), textAt(c, row, QStringLiteral("sinifadi")));
    repaintGrids();
}

// Copies all cells of both grids each time, hidden ones included, so callers need not know which
// cells an operation changed.
void Form_birebir3::repaintGrids()
{
    for (int which : {kTeacherGrid, kClassGrid}) {
        WeekGrid* w = grid(which);
        for (int n = 1; n <= kCells; ++n) {
            const GridCell& c = model_->cell(which, n);
            w->setCell(n, c.caption, c.tooltip, colourOf(c.colour));
        }
        w->setCurrent(model_->current());
    }
    teacherGrid_->setVisible(model_->teacherGridShown());
    classGrid_->setVisible(model_->classGridShown());
}

// Relabels both grids with the times for the day type of cell n. Slots count from 1 but the table
// from 0: slot 3 reads _derssaat[2][type], and a time of 10:20 gives "3" with "10:20" below it. A
// blank time leaves just "3".
void Form_birebir3::showStartTimes(int n)
{
    const int type = dayType(n);
    for (int s = 1; s <= kSlots; ++s) {
        const QString time = g()._derssaat[size_t(s - 1)][size_t(type)].trimmed();
        const QString label = time.isEmpty() ? QString::number(s) : QString::number(s) + QStringLiteral("\n") + time;
        teacherGrid_->setSlotLabel(s, label);
        classGrid_->setSlotLabel(s, label);
    }
}

void Form_birebir3::secildi(int which, int n)
{
    model_->click(which, n);
    showStartTimes(n);
    repaintGrids();
}

void Form_birebir3::sagtusbas(int which, int n, const QPoint& globalPos)
{
    // A false result means the model offers no menu for this cell, so nothing is relabelled or
    // repainted.
    if (!model_->rightClick(which, n)) return;
    showStartTimes(n);
    // Repainted before the menu opens, so the grids already show the model's current cell while
    // the user chooses.
    repaintGrids();

    const CellMenu& m = model_->menu();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu_musait"));
    QAction* bar1 = menu.addAction(m.kaydedilen);
    bar1->setObjectName(QStringLiteral("kaydet"));
    bar1->setEnabled(m.secmenu);
    QAction* bar2 = menu.addAction(QStringLiteral("sil"));
    bar2->setObjectName(QStringLiteral("sil"));
    bar2->setEnabled(m.silmenu);
    QAction* bar3 = menu.addAction(m.ackapa);
    bar3->setObjectName(QStringLiteral("kapat"));
    bar3->setEnabled(m.acmenu);
    // exec blocks until the menu closes and returns null when it is dismissed. Null matches none
    // of the three actions, so nothing runs.
    QAction* chosen = menuHook() ? menuHook()(&menu) : menu.exec(globalPos);
    // The enabled tests matter for the hook, which can return a disabled action; exec itself does
    // not.
    if (chosen == bar1 && bar1->isEnabled()) islemler(QStringLiteral("kaydet"));
    else if (chosen == bar2 && bar2->isEnabled()) islemler(QStringLiteral("sil"));
    else if (chosen == bar3 && bar3->isEnabled()) islemler(QStringLiteral("kapat"));
}

// Runs one operation named by the menu actions' object names. An unknown name changes nothing and
// only repaints.
void Form_birebir3::islemler(const QString& op)
{
    if (op == u"kaydet") {
        // An empty string means the lesson was assigned; other text is the reason for the refusal
        // and is shown to the user.
        const QString refusal = model_->assign();
        if (!refusal.isEmpty()) platform::ui::inform(this, windowTitle(), refusal);
    } else if (op == u"kapat") {
        model_->kapat();
    } else if (op == u"sil") {
        model_->sil();
    }
    repaintGrids();
}

void Form_birebir3::kaydet()
{
    if (!model_->loaded()) return;
    const SaveResult r = model_->save();
    // Repainted before any message, so the grids show the state after the save while the dialog is
    // open. Failed records take precedence: a failed reread is reported only when failed is 0.
    repaintGrids();
    if (r.failed > 0) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"),
                           r.message + QStringLiteral("\nKaydedilemeyen kayıt sayısı: ") + QString::number(r.failed));
    } else if (r.rereadFailed) {
        platform::ui::notice(this, QStringLiteral("Sql Bağlantı Hatası - Ders Prog"));
    }
}

// Prints one grid, and does nothing until its teacher or class is chosen. The teacher's page uses
// emptySill, while the class page gets its records from classSill.
void Form_birebir3::yazdir(int which)
{
    platform::ResultSet sill;
    QString xx;
    if (which == kTeacherGrid) {
        if (!model_->teacherChosen()) return;
        sill = emptySill();
        const platform::ResultSet& t = platform::cursor(kCurTeachers);
        const int row = teachers_->currentData().toInt();
        // Read from the cursor because the combo text also carries the branch, as in "name  -
        // branch". The class combo holds the bare class name, so its text can be used directly.
        xx = textAt(t, row, QStringLiteral("adisoyadi")).trimmed();
    } else {
        if (!model_->classChosen()) return;
        xx = classes_->currentText();
        sill = classSill(platform::cursor(kCurOgrenci), xx);
    }
    QString error;
    // sill is moved into the print job and must not be used afterwards. A null result means
    // preparation failed, with the reason in error.
    auto print = WeekPrint::prepare(model_->printTexts(which), std::move(sill), xx, &error);
    if (!print) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, print->renderer(), xx);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("birebir3"), [](QWidget* p) { return new Form_birebir3(p); });
}

}  // namespace timetable::forms
