/*
 * Runs the scoring engine for the open exam and shows how far it has got. The first show queues
 * run, which hands progress to sinav::hesapla as its callback; each report repaints one of the
 * step lines built in the constructor and then lets the window redraw. When the engine returns,
 * run starts the closing timer, and tick counts the global kalansure down until the form accepts
 * itself. The captions must stand in the order of the engine's step numbers, because a step is
 * found as lines_[step - 1].
 */
#include "exams/forms/sss_hesap.h"

#include "core/globals.h"
#include "exams/question_index.h"
#include "exams/scoring.h"
#include "exams/forms/results_common.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_hesap"_s, [](QWidget* parent) { return new Form_sss_hesap(parent); });

int& tickInterval()
{
    // The interval lives outside the form so that setTickInterval can change it before a form
    // exists. run reads it once, when it starts the timer, so a later change does not touch a
    // countdown under way.
    static int ms = 1000;
    return ms;
}

void paint(QLabel* l, const QString& rgb)
{
    // setStyleSheet replaces the label's whole sheet, so the last colour wins and nothing builds
    // up over the run.
    l->setStyleSheet(u"background-color: "_s + rgb + u';');
}

}  // namespace

void Form_sss_hesap::setTickInterval(int ms) { tickInterval() = ms; }

Form_sss_hesap::Form_sss_hesap(QWidget* parent) : Form(parent)
{
    auto& G = g();
    setObjectName(u"sss_hesap"_s);
    setWindowTitle(u"Hesaplama İşlemleri"_s);
    sinav::sorusayilari();
    G.kalansure = 10;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, u"Hesaplama İşlemleri"_s, u"baslik"_s));
    auto* grid = new QGridLayout;
    const QStringList captions{u"Ana listeden kontrol"_s, u"Netler ve puanlar"_s, u"Genel Ortalamalar"_s,
                               u"Okul ortalamaları"_s,     G.ifadeb + u" ortalamaları"_s, u"sınıf ortalamaları"_s,
                               u"Sıralamalar"_s,           u"Son düzenlemeler"_s};
    for (int i = 0; i < captions.size(); ++i) {
        Line l{new QLabel(captions[i], this), new QLabel(this), new QLabel(this), new QLabel(this), false};
        l.status->setObjectName(u"durum"_s + QString::number(i + 1));
        l.current->setObjectName(u"sayi"_s + QString::number(i + 1));
        l.total->setObjectName(u"toplam"_s + QString::number(i + 1));
        int c = 0;
        for (QLabel* box : {l.caption, l.current, l.total, l.status}) {
            box->setMinimumWidth(c == 0 ? 200 : c == 3 ? 120 : 70);
            paint(box, G.renkgri);
            grid->addWidget(box, i, c++);
        }
        lines_ << l;
    }
    layout->addLayout(grid);
    status_ = new QLabel(G._dogyan < 1 ? u"Yanlış Doğruyu götürmez"_s
                                       : QString::number(G._dogyan) + u" Yanlış 1 doğruyu götürür"_s,
                         this);
    status_->setObjectName(u"durumSatiri"_s);
    layout->addWidget(status_);
    // The closing text stays empty until the end, its room kept so the form does not move.
    end_ = new QLabel(this);
    end_->setObjectName(u"bitti"_s);
    end_->setMinimumHeight(end_->fontMetrics().height());
    layout->addWidget(end_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    layout->addLayout(row);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &Form_sss_hesap::tick);
    setProperty(ui::kOwnFirstFocus, u"the form takes no input: it runs and closes itself"_s);
}

void Form_sss_hesap::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (!started_) {
        started_ = true;
        // A zero timer lets the show event finish and control return to the event loop before the
        // long run starts; a direct call would hold up the first painting. started_ keeps a second
        // show from queueing another run.
        QTimer::singleShot(0, this, &Form_sss_hesap::run);
    }
}

QString Form_sss_hesap::statusLine() const { return status_->text(); }
QString Form_sss_hesap::stepStatus(int step) const
{
    return step >= 1 && step <= lines_.size() ? lines_[step - 1].status->text() : QString();
}

void Form_sss_hesap::progress(int step, int current, int total, bool done)
{
    // Steps count from 1; a number outside the lines is ignored rather than used as an index.
    if (step < 1 || step > lines_.size()) return;
    const auto& G = g();
    Line& l = lines_[step - 1];
    // The counts of the step, its last report included: matching by identity or number that
    // finds nobody reports only at its end, and its total still shows.
    if (total > 0 || current > 0) {
        l.current->setText(QString::number(current));
        l.total->setText(QString::number(total));
    }
    if (step == sinav::StepMatch && total > 0)
        // The total of the nets is the number of rows as well.
        lines_[sinav::StepNets - 1].total->setText(QString::number(total));
    if (done) {
        for (QLabel* box : {l.caption, l.current, l.total, l.status}) paint(box, G.renkbeyaz);
        l.status->setText(u"tamamlandı ..."_s);
        l.running = false;
    } else {
        // Red while the step runs, whatever its first report says (a step with a known total
        // begins with it); painted once, not at every tick.
        if (!l.running)
            for (QLabel* box : {l.caption, l.current, l.total, l.status}) paint(box, G.renkkirmizi);
        l.running = true;
        // Steps from StepSchools to StepRanks also put their count in the status line, over the
        // wrong-answer rule shown there since opening; 3 of 12 reads "3 / 12".
        if (step >= sinav::StepSchools && step <= sinav::StepRanks && (current > 0 || total > 0))
            status_->setText(QString::number(current) + u" / "_s + QString::number(total));
    }
    // Repaint only: the run takes no input while it works.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form_sss_hesap::run()
{
    // A finished run is not repeated: a further call would score again and restart the countdown.
    if (finished_) return;
    sinav::hesapla([this](int step, int current, int total, bool done) { progress(step, current, total, done); });
    status_->clear();
    end_->setText(u"Hesaplama işlemi sona erdi"_s);
    finished_ = true;
    timer_->start(tickInterval());
}

void Form_sss_hesap::tick()
{
    auto& G = g();
    // The count starts at 10 and is lowered before the test: the tenth tick leaves 0, which keeps
    // the form open, and the next gives -1 and closes it.
    --G.kalansure;
    if (G.kalansure < 0) {
        timer_->stop();
        accept();
    }
}
