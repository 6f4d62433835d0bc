/*
 * Shows the exams of one type and grade in a grid over the shared cursor cur_sinav and starts work
 * on the current one. zuvOpen() runs first and decides whether the form may stay open;
 * chooseGrade() then loads a grade, and rowChanged() brings the globals and the online button in
 * line with the row. The actions on a row repeat rowChanged() before they act. openForm() takes
 * only a form name, so the chosen exam reaches the next form through g().
 */
#include "exams/forms/sss_zuv.h"

#include "core/globals.h"
#include "core/menu.h"
#include "exams/exam_setup.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

// Pale red marks the buttons a view-only user cannot use. They stay enabled, and their slots turn
// the click away.
const QString kTint = QStringLiteral("background-color: rgb(255, 204, 204);");

// Runs during static initialisation, so the form can be opened by name without anyone including
// this class. The bool exists only to force the call.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sss_zuv"), [](QWidget* parent) { return new Form_sss_zuv(parent); });

}  // namespace

Form_sss_zuv::Form_sss_zuv(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_zuv"));
    setWindowTitle(QStringLiteral("DENEME SINAVLARI"));
    // The answer "0" means success; any other text is itself the message shown to the user below.
    const QString opened = zuvOpen();
    failed_ = opened != u"0";

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("DENEME SINAVLARI"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    top->addWidget(title);
    // Types count from 1 and the names from 0, so type 3 reads entry 2. A text that is no number
    // becomes type 0, and value() then gives an empty name.
    const int type = g().ak_sinav.toInt();
    auto* typeRow = new QHBoxLayout;
    auto* typeName = new QLabel(g().r_sinavlar.value(type - 1), this);
    typeName->setObjectName(QStringLiteral("sinavtur"));
    typeRow->addWidget(typeName);
    auto* typeNo = new QLabel(QString::number(type), this);
    typeNo->setObjectName(QStringLiteral("sinavno"));
    typeRow->addWidget(typeNo);
    typeRow->addStretch(1);
    grade_ = new QComboBox(this);
    grade_->setObjectName(QStringLiteral("sinif"));
    grade_->addItems(gradeChoices());
    typeRow->addWidget(grade_);
    top->addLayout(typeRow);

    model_ = new platform::ui::ResultSetModel(this);
    platform::ResultSet& rs = platform::cursor(QStringLiteral("cur_sinav"));
    model_->setResultSet(&rs, {{QStringLiteral("tarih"), QStringLiteral("Tarih"), 90},
                               {QStringLiteral("sinavadi"), QStringLiteral("Sınav adı"), 200},
                               {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 260}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* rowButtons = new QHBoxLayout;
    // Returns the button so that the caller can keep it, as online_ does to change its caption
    // later.
    auto add = [&](const QString& text, const QString& name, void (Form_sss_zuv::*slot)(), bool tint) {
        QPushButton* b = platform::ui::plainButton(this, text, name);
        connect(b, &QPushButton::clicked, this, slot);
        if (tint && zuvRights().viewOnly) b->setStyleSheet(kTint);
        rowButtons->addWidget(b);
        return b;
    };
    add(QStringLiteral("  Git"), QStringLiteral("git"), &Form_sss_zuv::go, false);
    add(QStringLiteral("Düzenle"), QStringLiteral("duzenle"), &Form_sss_zuv::editExam, false);
    add(QStringLiteral("Sil"), QStringLiteral("sil"), &Form_sss_zuv::deleteExam, true);
    add(QStringLiteral("Cevap Anahtarı"), QStringLiteral("cevap"), &Form_sss_zuv::keys, true);
    add(QStringLiteral("Kazanım ve Soru Sayıları"), QStringLiteral("sorusayi"), &Form_sss_zuv::subLessons, true);
    online_ = add(QStringLiteral("Kapalı"), QStringLiteral("online"), &Form_sss_zuv::onlineExam, true);
    rowButtons->addStretch(1);
    top->addLayout(rowButtons);

    auto* bottom = new QHBoxLayout;
    QPushButton* fresh = platform::ui::plainButton(this, QStringLiteral("Yeni Sınav Tanımla"), QStringLiteral("yeni"));
    connect(fresh, &QPushButton::clicked, this, &Form_sss_zuv::newExam);
    bottom->addWidget(fresh);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);

    // Connected after setupGrid() because a view gets a new selection model whenever its model is
    // set.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    connect(grid_, &QTableView::activated, this, [this] { rowChanged(); });
    // Connected after the grades were added; otherwise filling the box would already call
    // chooseGrade().
    connect(grade_, &QComboBox::currentIndexChanged, this, [this](int i) { chooseGrade(i); });
    resize(900, 520);
    grade_->setFocus();

    if (failed_) {
        const QString message = opened;
        // The dialog is not running yet, so reject() has to wait for the event loop. The message
        // is captured by value because the constructor's locals are gone by then.
        QTimer::singleShot(0, this, [this, message] {
            platform::ui::notice(this, message, 3);
            reject();
        });
        return;
    }
    grade_->setCurrentIndex(0);
    // Filling the box already selected entry 0, so the line above emits no signal and the first
    // load needs this direct call.
    chooseGrade(0);
}

bool Form_sss_zuv::changesAllowed() const { return !zuvRights().viewOnly; }

// Reached from the box's signal and from code. Code asking for grade 2 while the box shows 0 only
// moves the box; its signal calls again with 2, so the grade loads once.
void Form_sss_zuv::chooseGrade(int grade)
{
    if (grade_->currentIndex() != grade) {
        grade_->setCurrentIndex(grade);  // comes back here
        return;
    }
    zuvGrade(grade);
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    rowChanged();
}

// Only renk 1 reads as "Açık". No current row, a null or another number reads as "Kapalı".
void Form_sss_zuv::rowChanged()
{
    zuvRowGlobals();
    const platform::ResultSet& rs = platform::cursor(QStringLiteral("cur_sinav"));
    const QVariant renk = rs.hasCurrent() ? rs.field(u"renk") : QVariant();
    online_->setText(renk.isValid() && !renk.isNull() && renk.toInt() == 1 ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
}

// Also restores the globals of the current row after newExam() has set them to zero.
void Form_sss_zuv::activate()
{
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    rowChanged();
}

void Form_sss_zuv::newExam()
{
    if (!zuvRights().canCreate) {
        platform::ui::notice(this, QString::fromLatin1(core::menu::kRefusal), core::menu::kRefusalSeconds);
        return;
    }
    // editExam() passes "x" too, so these zeros are what tells a new exam from a change.
    g().sql_yer = 0;
    g().ak_sinav_id = 0;
    g().gelen = QStringLiteral("x");
    openForm(QStringLiteral("sss_yenisnv"));
}

void Form_sss_zuv::editExam()
{
    // Refreshes the globals first, since they may still hold the zeros of newExam(). A sql_yer of
    // 0 or less means there is no exam to open.
    rowChanged();
    if (g().sql_yer.toLongLong() <= 0) return;
    g().gelen = QStringLiteral("x");
    openForm(QStringLiteral("sss_yenisnv"));
}

void Form_sss_zuv::onlineExam()
{
    if (!changesAllowed()) return;
    rowChanged();
    if (g().sql_yer.toLongLong() <= 0) return;
    // Same form as for editing; "o" asks it for the online settings.
    g().gelen = QStringLiteral("o");
    openForm(QStringLiteral("sss_yenisnv"));
}

void Form_sss_zuv::keys()
{
    if (!changesAllowed()) return;
    rowChanged();
    if (g().sql_yer.toLongLong() <= 0) return;
    openForm(QStringLiteral("sss_anahtar"));
}

void Form_sss_zuv::subLessons()
{
    if (!changesAllowed()) return;
    rowChanged();
    if (g().sql_yer.toLongLong() <= 0) return;
    openForm(QStringLiteral("sss_sorusayi"));
}

void Form_sss_zuv::deleteExam()
{
    if (!changesAllowed()) return;
    rowChanged();
    // zuvDeleteQuestion() also decides whether deletion goes ahead: an empty question ends the
    // action silently.
    const QString question = zuvDeleteQuestion();
    if (question.isEmpty()) return;
    if (platform::ui::ask(this, windowTitle(), question, platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok) return;
    QString done;
    // On failure the reason is in g().hata and the grid is left as it was; on success `done` holds
    // the text to show once the list is refreshed.
    if (!zuvDelete(&done)) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        return;
    }
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    rowChanged();
    platform::ui::notice(this, done, 3);
}

void Form_sss_zuv::go()
{
    rowChanged();
    if (g().sql_yer.toLongLong() <= 0) return;
    // A refusal leaves its reason in g().hata, and sss_optik is opened only after zuvGo()
    // succeeds.
    if (!zuvGo()) {
        platform::ui::notice(this, g().hata, 3);
        return;
    }
    openForm(QStringLiteral("sss_optik"));
}

}  // namespace sinav::forms
