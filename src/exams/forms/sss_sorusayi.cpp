/*
 * Lets the user assign a sub-lesson to each question of the current exam and see the question
 * counts change as they do so. The grid and the side panel both read the cursor named by kSorsay:
 * moving to another row refills the panel, and clicking a choice goes through choose(), which
 * hands the current record to subLessonAssign and then redraws grid, counts and panel. The counts
 * themselves come from the global r_ssgercek table. Assignments stay provisional until save()
 * succeeds; closing the form in another way drops them.
 */
#include "exams/forms/sss_sorusayi.h"

#include "core/globals.h"
#include "exams/exam_setup.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

const QString kSorsay = QStringLiteral("sorsay");

// Runs during static initialisation and makes the form available under its string name. The
// constant itself is not read afterwards, hence maybe_unused.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_sorusayi"), [](QWidget* parent) { return new Form_sss_sorusayi(parent); });

}  // namespace

Form_sss_sorusayi::Form_sss_sorusayi(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_sorusayi"));
    setWindowTitle(QStringLiteral("SORU SAYILARI"));
    subLessonsOpen();
    auto& G = g();
    // The label arrays are [13][5] with tests at 1..12 and sub-lessons at 1..4, so the limits are
    // clamped to what the arrays can hold. A maxtest of 15 builds 12 panels, a negative one builds
    // none.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    const int maxders = std::clamp(G.maxders.toInt(), 0, 4);

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("SORU SAYILARI"), this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    top->addWidget(title);
    top->addWidget(new QLabel(G.ak_sinav_tar.toString() + QStringLiteral("  ") + G.ak_sinav_ad.toString().trimmed() +
                                  QStringLiteral("  ") + G.ak_sinav_ac.toString().trimmed(),
                              this));

    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    model_ = new platform::ui::ResultSetModel(this);
    platform::ResultSet& rs = platform::cursor(kSorsay);
    model_->setResultSet(&rs, {{QStringLiteral("soruno"), QStringLiteral("SoruNo"), 55},
                               {QStringLiteral("acev"), QStringLiteral("A cev"), 45},
                               {QStringLiteral("testadi"), QStringLiteral("Test Adı"), 95},
                               {QStringLiteral("dersadi"), QStringLiteral("Alt Ders"), 95},
                               {QStringLiteral("testno"), QStringLiteral("test"), 40},
                               {QStringLiteral("dersno"), QStringLiteral("drs"), 35},
                               {QStringLiteral("ders1"), QStringLiteral("d1"), 70},
                               {QStringLiteral("ders2"), QStringLiteral("d2"), 70},
                               {QStringLiteral("ders3"), QStringLiteral("d3"), 70},
                               {QStringLiteral("ders4"), QStringLiteral("d4"), 70},
                               {QStringLiteral("ders5"), QStringLiteral("d5"), 40}});
    // Looked up once and captured by value, so that painting a row needs no search by column name.
    const int testCol = rs.columnIndex(u"testno");
    // Colours alternate with the parity of the test number, so questions of tests 1 and 2 stand
    // apart: 1 gives the blue tone, 2 the pink one. A null test number counts as 0 and is coloured
    // like an even one.
    model_->setRowColour([testCol](const platform::ResultSet& set, int row) {
        const qint64 t = set.isNull(row, testCol) ? 0 : set.number(row, testCol).wholePart();
        return t % 2 == 0 ? QColor(254, 228, 224) : QColor(128, 255, 255);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sorular"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(grid_, 3);

    auto* side = new QVBoxLayout;
    middle->addLayout(side, 2);
    auto* current = new QFormLayout;
    test_ = platform::ui::displayField(this, QStringLiteral("testadi"));
    lesson_ = platform::ui::displayField(this, QStringLiteral("dersadi"));
    number_ = platform::ui::displayField(this, QStringLiteral("soruno"));
    current->addRow(QStringLiteral("Test Adı"), test_);
    current->addRow(QStringLiteral("Alt Ders"), lesson_);
    current->addRow(QStringLiteral("Soru No"), number_);
    side->addLayout(current);
    auto* choiceBox = new QGroupBox(QStringLiteral("Alt Ders Seçimi"), this);
    auto* choiceLayout = new QVBoxLayout(choiceBox);
    auto* group = new QButtonGroup(this);
    // Button ids run from 1 to 5 while choice_ is indexed from 0, so id x is choice_[x - 1].
    // Buttons 1 to 4 get their captions in rowChanged(), because the sub-lesson names depend on
    // the question.
    for (int x = 1; x <= 5; ++x) {
        auto* r = new QRadioButton(x == 5 ? QStringLiteral("(alt ders yok)") : QString(), choiceBox);
        r->setObjectName(QStringLiteral("secim%1").arg(x));
        group->addButton(r, x);
        choiceLayout->addWidget(r);
        choice_ << r;
    }
    // idClicked reports clicks and not setChecked(), so rowChanged() can tick a button without
    // setting off a new assignment.
    connect(group, &QButtonGroup::idClicked, this, [this](int x) { choose(x); });
    side->addWidget(choiceBox);

    auto* panels = new QGridLayout;
    // Label slot 0 stands for the test itself and takes its name from index 6 of r_dersler; slots
    // 1 to maxders use the same index on both sides. Slots that are not built stay null, which
    // refreshCounts() and countText() rely on.
    for (int t = 1; t <= tests; ++t) {
        auto* panel = new QGroupBox(this);
        auto* pl = new QGridLayout(panel);
        names_[t][0] = new QLabel(G.r_dersler[size_t(t)][6].trimmed(), panel);
        counts_[t][0] = new QLabel(panel);
        pl->addWidget(names_[t][0], 0, 0);
        pl->addWidget(counts_[t][0], 0, 1);
        for (int d = 1; d <= maxders; ++d) {
            names_[t][d] = new QLabel(G.r_dersler[size_t(t)][size_t(d)].trimmed(), panel);
            counts_[t][d] = new QLabel(panel);
            pl->addWidget(names_[t][d], d, 0);
            pl->addWidget(counts_[t][d], d, 1);
        }
        // Three panels to a row: test 5 lands in row 1, column 1, counted from 0.
        panels->addWidget(panel, (t - 1) / 3, (t - 1) % 3);
    }
    side->addLayout(panels);
    side->addStretch(1);

    addSaveRow(top, [this] { save(); });

    // A view gets a new selection model when its model is set, so this connection has to come
    // after setupGrid().
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    refreshCounts();
    rs.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    // Called directly so that the panel is set up even when syncing the grid emits no row change.
    rowChanged();
    resize(1200, 640);
    grid_->setFocus();
}

// Returns an empty text for indexes out of range and for labels that were not built. With maxtest
// at 3, countText(4, 0) is empty.
QString Form_sss_sorusayi::countText(int t, int d) const
{
    const QLabel* l = t >= 1 && t <= 12 && d >= 0 && d <= 4 ? counts_[t][d] : nullptr;
    return l ? l->text() : QString();
}

// Walks the whole label array and skips the null slots, so it needs no knowledge of how many tests
// were built. Label slot 0 reads index 6 of r_ssgercek, as the names do in r_dersler.
void Form_sss_sorusayi::refreshCounts()
{
    const auto& G = g();
    for (int t = 1; t <= 12; ++t)
        for (int d = 0; d <= 4; ++d)
            if (counts_[t][d]) counts_[t][d]->setText(QString::number(G.r_ssgercek[size_t(t)][d == 0 ? 6 : size_t(d)]));
}

// Fills the panel from the cursor's current record, not from the grid, so the cursor must already
// be on the right row. Without a current record it disables the choices and stops before reading
// any field.
void Form_sss_sorusayi::rowChanged()
{
    const platform::ResultSet& rs = platform::cursor(kSorsay);
    if (!rs.hasCurrent()) {
        for (QRadioButton* r : choice_) r->setEnabled(false);
        return;
    }
    for (int x = 1; x <= 4; ++x) {
        const QString name = rs.field(QStringLiteral("ders%1").arg(x)).toString().trimmed();
        // An unnamed sub-lesson keeps its button and shows a dash, so the button positions still
        // match the numbers 1 to 4.
        choice_[x - 1]->setText(name.isEmpty() ? QStringLiteral("-") : name);
    }
    const int d = rs.field(u"dersno").toInt();
    // A dersno of 3 ticks index 2; a value outside 1 to 4, such as 0, ticks index 4, the choice
    // for no sub-lesson.
    choice_[d >= 1 && d <= 4 ? d - 1 : 4]->setChecked(true);
    test_->setText(rs.field(u"testadi").toString().trimmed());
    lesson_->setText(rs.field(u"dersadi").toString().trimmed());
    number_->setText(rs.field(u"soruno").toString());
}

void Form_sss_sorusayi::choose(int x)
{
    const platform::ResultSet& rs = platform::cursor(kSorsay);
    if (!rs.hasCurrent()) return;
    subLessonAssign(rs.current(), x);
    // The record was changed directly and not through the model, so the model has to be refreshed
    // and the grid put back on the cursor's row before the counts and the panel are read again.
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    refreshCounts();
    rowChanged();
    grid_->setFocus();
}

// subLessonsSave() reports success as the text "0". On another result the message in the global
// hata is shown and the form stays open with the assignments still in place.
bool Form_sss_sorusayi::save()
{
    if (subLessonsSave() != u"0") {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        return false;
    }
    // Must be set before accept(), which ends in done(): with the flag still false, done() would
    // drop the assignments just saved.
    saved_ = true;
    accept();
    return true;
}

void Form_sss_sorusayi::done(int r)
{
    // Scoring never uses an assignment that was not stored.
    if (!saved_) subLessonsDrop();
    Form::done(r);
}

}  // namespace sinav::forms
