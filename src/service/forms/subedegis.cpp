/*
 * Shows the students and branches held in two shared cursors and moves the chosen student to
 * another branch. Selecting a student fills the name and ID boxes, and selecting a branch fills
 * the new-branch box, which can also be typed. move() reads its input from these boxes, has the
 * service check it, asks for confirmation, and on success takes the student's row out of the local
 * cursor without loading it again. The service calls answer with a text, where "0" means success
 * and anything else is the message to show.
 */
#include "service/forms/subedegis.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "service/branch_move.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace service::forms {

namespace {

// Returns a reference to the shared cursor of that name, so the grids and the handlers below see
// the same current row and the same removals.
ResultSet& cur(const char* name) { return platform::cursor(QString::fromLatin1(name)); }

}  // namespace

Form_subedegis::Form_subedegis(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("subedegis"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QString caption = QStringLiteral("Öğrenci Şube Değişikliği");
    setWindowTitle(caption);
    // Loading comes first because the three models below are bound to cursors. A failure is
    // reported, and the form still opens.
    if (!service::loadBranchMove()) platform::ui::notice(this, g().hata, 2);

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("sayfalar"));
    top->addWidget(tabs, 1);
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Şube Değişikliği"));
    auto* grid = new QGridLayout(page);

    const int w = fontMetrics().horizontalAdvance(u'M');
    students_ = new QTableView(page);
    students_->setObjectName(QStringLiteral("ogrenciler"));
    studentModel_ = new platform::ui::ResultSetModel(this);
    // Widths are multiples of the width of the letter M, so the grid follows the font in use.
    studentModel_->setResultSet(&cur(service::kCurOgrenci),
                                {{QStringLiteral("no"), QStringLiteral("No"), 6 * w},
                                 {QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 18 * w},
                                 {QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 8 * w},
                                 {QStringLiteral("rec_no"), QString(), 5 * w, Qt::AlignRight | Qt::AlignVCenter},
                                 {QStringLiteral("kes_sil_ad"), QString(), 3 * w, Qt::AlignRight | Qt::AlignVCenter},
                                 {QStringLiteral("darum_a"), QString(), 4 * w, Qt::AlignRight | Qt::AlignVCenter}});
    students_->setModel(studentModel_);
    platform::ui::setupGrid(students_, studentModel_);
    students_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    students_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->addWidget(students_, 0, 0, 2, 1);

    branches_ = new QTableView(page);
    branches_->setObjectName(QStringLiteral("subeler"));
    branchModel_ = new platform::ui::ResultSetModel(this);
    branchModel_->setResultSet(&cur(service::kCurSube),
                               {{QStringLiteral("darum_a"), QStringLiteral("No"), 6 * w, Qt::AlignRight | Qt::AlignVCenter}});
    branches_->setModel(branchModel_);
    platform::ui::setupGrid(branches_, branchModel_);
    branches_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    branches_->setSelectionBehavior(QAbstractItemView::SelectRows);
    branches_->setMaximumWidth(12 * w);
    grid->addWidget(branches_, 0, 1);

    auto* boxes = new QFormLayout;
    grid->addLayout(boxes, 1, 1);
    name_ = platform::ui::displayField(page, QStringLiteral("ogrenciadi"));
    id_ = platform::ui::displayField(page, QStringLiteral("ogrenciid"));
    current_ = platform::ui::displayField(page, QStringLiteral("mevcutsube"));
    // The present branch comes from the global settings and not from the selected row, so it is
    // set once and studentChanged() leaves it alone.
    current_->setText(g().ak_kurum_a.toString().trimmed());
    newBranch_ = new QLineEdit(QStringLiteral("0"), page);
    newBranch_->setObjectName(QStringLiteral("yenisube"));
    newBranch_->setValidator(new QIntValidator(0, 99999, newBranch_));
    code_ = new QLineEdit(QStringLiteral("0"), page);
    code_->setObjectName(QStringLiteral("sifre"));
    code_->setValidator(new QIntValidator(0, 999999, code_));
    platform::ui::limitTyping(code_, 6);
    code_->setEchoMode(QLineEdit::Password);
    boxes->addRow(QStringLiteral("Öğrenci Adı Soyadı"), name_);
    boxes->addRow(QStringLiteral("Öğrenci ID"), id_);
    boxes->addRow(QStringLiteral("Mevcut Şube"), current_);
    boxes->addRow(QStringLiteral("Yeni Şube"), newBranch_);
    boxes->addRow(QStringLiteral("Yetkili Şifresi"), code_);
    auto* go = platform::ui::plainButton(page, QStringLiteral("Şube Değiştir"), QStringLiteral("subedegistir"));
    boxes->addRow(go);
    connect(go, &QPushButton::clicked, this, &Form_subedegis::move);

    auto* all = new QTableView(tabs);
    all->setObjectName(QStringLiteral("tumogrenciler"));
    auto* allModel = new platform::ui::ResultSetModel(this);
    // No column list is given here, unlike the two grids on the first tab.
    allModel->setResultSet(&cur(service::kCurOgrenci0));
    all->setModel(allModel);
    platform::ui::setupGrid(all, allModel);
    all->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabs->addTab(all, QStringLiteral("Tüm Öğrenci Kayıtları"));

    top->addWidget(makeCloseButton(), 0, Qt::AlignRight);

    // A view gets its selection model from setModel(), so these connections must come after the
    // models are set.
    connect(students_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { studentChanged(); });
    connect(branches_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { branchChanged(); });
    // Clicking the row that is already current emits no currentRowChanged. The double click lets
    // the user take that branch again after typing another number over it.
    connect(branches_, &QTableView::doubleClicked, this, [this] { branchChanged(); });
    platform::ui::syncCurrent(students_, studentModel_);
    // Called directly because the signal is not emitted when the current row does not change, and
    // the boxes would then stay empty at opening.
    studentChanged();
    students_->setFocus();
    // The window is as wide as the student columns together plus 30 letter widths for the branch
    // list and the boxes.
    int width = 0;
    for (int c = 0; c < studentModel_->columnCount(); ++c) width += students_->columnWidth(c);
    resize(width + 30 * w, 560);
}

// Copies the current student into the display boxes. Without a current row the name is cleared and
// the ID becomes "0", which move() then passes on to the check.
void Form_subedegis::studentChanged()
{
    const ResultSet& rs = cur(service::kCurOgrenci);
    if (rs.hasCurrent()) {
        name_->setText(rs.text(rs.current(), rs.columnIndex(u"adisoyadi")).trimmed());
        id_->setText(QString::number(rs.number(rs.current(), rs.columnIndex(u"rec_no")).wholePart()));
    } else {
        name_->clear();
        id_->setText(QStringLiteral("0"));
    }
}

// Column 0 is the branch number, the one column read from this cursor. Without a current row the
// typed number is kept.
void Form_subedegis::branchChanged()
{
    const ResultSet& rs = cur(service::kCurSube);
    if (rs.hasCurrent()) newBranch_->setText(QString::number(rs.number(rs.current(), 0).wholePart()));
}

// Order matters here: the check runs before the question, and the question before the move, so
// nothing is moved on a refused check or on any answer other than OK.
void Form_subedegis::move()
{
    // The ID is read back from the display box, so it is the student the user sees. Text that is
    // not a number, such as an emptied branch box, converts to 0.
    const qint64 id = id_->text().toLongLong();
    const qint64 branch = newBranch_->text().toLongLong();
    const QString status = service::branchMoveCheck(code_->text(), id, branch);
    if (status != u"0") {
        platform::ui::notice(this, status, 2);
        return;
    }
    if (platform::ui::ask(this, windowTitle(), service::branchMoveQuestion(name_->text(), current_->text(), branch),
                          platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    const QString result = service::moveStudent(id, branch);
    if (result == u"0") {
        // The following row is found while the moved student is still in the set. If goNext()
        // leaves the current row where it was, there is no successor and -1 is set. For example,
        // moving from the third of five students makes the fourth current, while moving the last
        // one gives -1.
        ResultSet& rs = cur(service::kCurOgrenci);
        const int row = rs.current();
        rs.goNext();
        const int next = rs.current() != row ? rs.current() : -1;
        rs.removeRow(row);
        rs.setCurrent(next);
        // The cursor was changed behind the model's back, so the model is refreshed before the
        // grid and then the boxes follow the new current row.
        studentModel_->refresh();
        platform::ui::syncCurrent(students_, studentModel_);
        studentChanged();
    }
    platform::ui::notice(this, result == u"0" ? QStringLiteral("İşlem Başarılı") : result, 2);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("subedegis"), [](QWidget* p) { return new Form_subedegis(p); });
}

}  // namespace service::forms
