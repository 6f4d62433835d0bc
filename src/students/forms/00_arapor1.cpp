/*
 * Shows two grids over shared cursors, students on the left and their classes on the right, and
 * lets the user tick students for a later operation. The ticks live in the cursors, not in the
 * widgets: `secim` marks a student and `mesajli` counts the ticked ones of a class, so each change
 * is followed by a refresh of the models. Choosing a class filters the student cursor, and the
 * action button turns the ticks into the kPicked list and opens the next form on it. openPicker()
 * must run before the cursors are bound.
 */
#include "students/forms/00_arapor1.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "students/batch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

// Initialised at program start for its side effect: it enters the factory under the form's name.
// The variable itself is not read.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_arapor1"), [](QWidget* parent) { return new Form_00_arapor1(parent); });

const QColor kTicked(128, 255, 255);
const QColor kWhite(255, 255, 255);

// The lowest byte is red and the third is blue, the reverse of the usual RGB order: 0x00C0FF gives
// red 255, green 192, blue 0.
QColor fromBgr(int v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }

}  // namespace

Form_00_arapor1::Form_00_arapor1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_arapor1"));
    const QString title = g().baslik.toString();
    setWindowTitle(title);
    loaded_ = openPicker();
    // The message is copied at once because g().hata is shared and a later call may overwrite it.
    // The window is still built in full, so the grid and model pointers are set even after a
    // failed read; exec() reports the error.
    if (!loaded_) error_ = g().hata;
    ResultSet& students = platform::cursor(kPickerStudents);
    ResultSet& classes = platform::cursor(kPickerClasses);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("baslik"));
    top->addWidget(heading, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    students_ = new QTableView(this);
    students_->setObjectName(QStringLiteral("ogrenciler"));
    students_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    studentModel_ = new platform::ui::ResultSetModel(this);
    const QFontMetrics fm = fontMetrics();
    // Widths follow the font. The name column takes two thirds of 24 letters W, since W is wider
    // than an average letter: at 12 pixels a letter that is 192 pixels.
    studentModel_->setResultSet(&students, {{QStringLiteral("secim"), QStringLiteral("Seçim"), fm.horizontalAdvance(QStringLiteral("Seçim")) + 16},
                                            {QStringLiteral("no"), QStringLiteral("No"), fm.horizontalAdvance(QStringLiteral("0000000000"))},
                                            {QStringLiteral("adisoyadi"), QStringLiteral("Öğrenci Adı Soyadı"), fm.horizontalAdvance(QString(24, u'W')) * 2 / 3},
                                            {QStringLiteral("grup"), QStringLiteral("Şube ve Sınıfı"), fm.horizontalAdvance(QStringLiteral("Şube ve Sınıfı")) + 16}});
    studentModel_->setRowColour([](const ResultSet& rs, int row) {
        return rs.number(row, rs.columnIndex(u"secim")).wholePart() == 1 ? kTicked : kWhite;
    });
    platform::ui::setupGrid(students_, studentModel_);
    // The tick keeps its class's count of chosen students.
    platform::ui::makeTickColumn(students_, studentModel_, 0, [this](int row, bool on) {
        setTick(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), row, on);
        classModel_->refresh();
    });
    body->addWidget(students_, 3);

    auto* side = new QVBoxLayout;
    classes_ = new QTableView(this);
    classes_->setObjectName(QStringLiteral("siniflar"));
    classes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    classModel_ = new platform::ui::ResultSetModel(this);
    classModel_->setResultSet(&classes, {{QStringLiteral("grup"), QStringLiteral("Sınıflar"), fm.horizontalAdvance(QString(12, u'W')) * 2 / 3},
                                         {QStringLiteral("odevli"), QStringLiteral("Toplam"), fm.horizontalAdvance(QStringLiteral("Toplam")) + 16},
                                         {QStringLiteral("mesajli"), QStringLiteral("Seçilen"), fm.horizontalAdvance(QStringLiteral("Seçilen")) + 16}});
    // A class with at least one ticked student gets the program's green, so the user sees where
    // ticks stand while another class is filtered.
    classModel_->setRowColour([](const ResultSet& rs, int row) {
        return rs.number(row, rs.columnIndex(u"mesajli")).wholePart() > 0 ? fromBgr(g().renkyesil) : kWhite;
    });
    platform::ui::setupGrid(classes_, classModel_);
    side->addWidget(classes_, 1);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("Sınıf "), this));
    classBox_ = platform::ui::displayField(this, QStringLiteral("sinif"));
    classRow->addWidget(classBox_);
    side->addLayout(classRow);
    auto* whole = platform::ui::plainButton(this, QStringLiteral("Tüm Liste"), QStringLiteral("tumListe"));
    auto* all = platform::ui::plainButton(this, QStringLiteral("Tümü işaretli"), QStringLiteral("tumuIsaretli"));
    auto* none = platform::ui::plainButton(this, QStringLiteral("Tümü işaretsiz"), QStringLiteral("tumuIsaretsiz"));
    action_ = platform::ui::plainButton(this, pickerCaption(g().rapor.toString()), QStringLiteral("islem"));
    for (QPushButton* b : {whole, all, none, action_}) side->addWidget(b);
    body->addLayout(side, 2);
    root->addLayout(body, 1);

    // Setting a model gives a view a new selection model, so this connection has to come after
    // setupGrid().
    connect(classes_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { showClass(i.row()); });
    connect(whole, &QPushButton::clicked, this, &Form_00_arapor1::wholeList);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(action_, &QPushButton::clicked, this, &Form_00_arapor1::act);

    // Sums the column widths of both grids plus a margin: columns of 500 pixels together give a
    // window of 80 + 500 + 60 = 640.
    int width = 80;
    for (int c = 0; c < studentModel_->columnCount(); ++c) width += students_->columnWidth(c);
    for (int c = 0; c < classModel_->columnCount(); ++c) width += classes_->columnWidth(c);
    resize(width + 60, 520);
    setTabOrder(students_, classes_);
    setTabOrder(classes_, whole);
    setTabOrder(whole, all);
    setTabOrder(all, none);
    setTabOrder(none, action_);
    students_->setFocus();
}

// After a failed read the window is not shown: the caller gets the message and Rejected, the same
// result as a cancelled dialog.
int Form_00_arapor1::exec()
{
    if (!loaded_) {
        platform::ui::notice(parentWidget(), error_);
        return QDialog::Rejected;
    }
    return Form::exec();
}

void Form_00_arapor1::redraw()
{
    studentModel_->refresh();
    classModel_->refresh();
}

void Form_00_arapor1::showClass(int gridRow)
{
    ResultSet& classes = platform::cursor(kPickerClasses);
    // The grid's row is a position in the view; rowOf() turns it into the cursor's row number.
    // With no such row the filter in force stays.
    const int row = classModel_->rowOf(gridRow);
    if (row < 0) return;
    const QString name = classes.text(row, classes.columnIndex(u"grup")).trimmed();
    classBox_->setText(name);
    // The filter outlives this call, so it holds its own copy of the name. Both sides are trimmed,
    // so trailing blanks in one cursor do not hide a class's students.
    platform::cursor(kPickerStudents).setFilter([name](const ResultSet& rs, int r) {
        return rs.text(r, rs.columnIndex(u"grup")).trimmed() == name;
    });
    studentModel_->refresh();
}

// Undoes showClass(): the filter goes and the box shows a fixed caption instead of a class name.
void Form_00_arapor1::wholeList()
{
    classBox_->setText(QStringLiteral("TÜM ÖĞRENCİLER"));
    platform::cursor(kPickerStudents).clearFilter();
    studentModel_->refresh();
    // No class stands chosen now, so choosing again the one chosen before narrows the list again.
    classes_->selectionModel()->clear();
}

void Form_00_arapor1::tickAll(bool on)
{
    setTickAll(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), on);
    // A mass tick changes rows of both cursors, so both grids are refreshed.
    redraw();
}

void Form_00_arapor1::toggle(const QModelIndex& index)
{
    if (index.column() != 0) return;
    ResultSet& students = platform::cursor(kPickerStudents);
    const int row = studentModel_->rowOf(index.row());
    if (row < 0) return;
    const bool on = students.number(row, students.columnIndex(u"secim")).wholePart() != 1;
    setTick(students, platform::cursor(kPickerClasses), row, on);
    redraw();
}

void Form_00_arapor1::act()
{
    // The list must be ready before the form opens, as 00_arapor2 binds its grid to kPicked in its
    // constructor.
    buildPicked(platform::cursor(kPickerStudents), platform::cursor(kPicked));
    openForm(batchMode(g().rapor) == u"FATURA" ? QStringLiteral("00_fatura") : QStringLiteral("00_arapor2"));
    // Read after the opened form has returned. When classes changed, the lists here are out of
    // date and the picker closes; otherwise it stays open with its ticks for another operation.
    if (g().sinifdegisti.toBool()) {
        accept();
        return;
    }
    redraw();
}

}  // namespace students::forms
