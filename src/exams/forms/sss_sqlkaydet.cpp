/*
 * Shows the progress of saving the exam results and then what came of it. The first show event
 * queues run(), which passes cur_sele1 to writeResults and receives running counts through a
 * callback that repaints the labels. After the write, showAfterSave brings the list up to date,
 * the collected messages go into the text box, and the close button appears as the last step.
 */
#include "exams/forms/sss_sqlkaydet.h"

#include "core/globals.h"
#include "exams/forms/results_common.h"
#include "exams/results_save.h"
#include "exams/workbench.h"
#include "platform/table/resultset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_sqlkaydet"_s, [](QWidget* parent) { return new Form_sss_sqlkaydet(parent); });

}  // namespace

Form_sss_sqlkaydet::Form_sss_sqlkaydet(QWidget* parent) : Form(parent)
{
    setObjectName(u"sss_sqlkaydet"_s);
    setWindowTitle(u"İnternet Dosya Kaydı"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, sinav::forms::typeTitle(), u"baslik1"_s));
    layout->addWidget(new QLabel(sinav::forms::examLine(), this));
    line_ = new QLabel(u"Sınav Bilgileri SQL dosyaya yazdırılıyor..."_s, this);
    line_->setObjectName(u"durum"_s);
    layout->addWidget(line_);
    auto* form = new QFormLayout;
    // The order of the captions fixes the index of each counter: 0 inserts, 1 updates, 2
    // attempted, 3 succeeded, 4 failed. run() and counter() use the same indexes.
    for (const QString& caption : {u"Yeni Eklenen Kayıt Sayısı"_s, u"Güncellenen Kayıt Sayısı"_s,
                                   u"Toplam Kaydedilen Sayısı"_s, u"Başarılı Kayıt"_s, u"Başarısız Kayıt"_s}) {
        auto* value = new QLabel(u"0"_s, this);
        value->setMinimumWidth(80);
        form->addRow(caption, value);
        counters_ << value;
    }
    layout->addLayout(form);
    refused_ = new QPlainTextEdit(this);
    refused_->setObjectName(u"basarisizlar"_s);
    refused_->setReadOnly(true);
    refused_->setFocusPolicy(Qt::NoFocus);
    refused_->setVisible(false);
    layout->addWidget(refused_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    close_ = makeCloseButton();
    // Stays hidden until run() has finished, so no button offers to close the form during the
    // save.
    close_->setVisible(false);
    row->addWidget(close_);
    layout->addLayout(row);
    setProperty(ui::kOwnFirstFocus, u"the form takes no input: it saves and waits to be closed"_s);
    resize(520, 380);
}

// A form can be shown more than once, so started_ keeps the save from being queued again. The zero
// timer puts run() off until control returns to the event loop, instead of blocking inside the
// show event.
void Form_sss_sqlkaydet::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, &Form_sss_sqlkaydet::run);
    }
}

QString Form_sss_sqlkaydet::counter(int i) const { return i >= 0 && i < counters_.size() ? counters_[i]->text() : QString(); }
QString Form_sss_sqlkaydet::lineText() const { return line_->text(); }
QString Form_sss_sqlkaydet::refusedText() const { return refused_->toPlainText(); }

void Form_sss_sqlkaydet::run()
{
    // Makes a later call harmless: if run() was called directly before the form was shown, the
    // queued call returns here and saves nothing twice.
    if (finished_) return;
    auto& G = g();
    platform::ResultSet& rs = platform::cursor(u"cur_sele1"_s);
    auto show = [this](const sinav::SaveCounts& c) {
        counters_[0]->setText(QString::number(c.inserts));
        counters_[1]->setText(QString::number(c.updates));
        counters_[2]->setText(QString::number(c.attempted));
        counters_[3]->setText(QString::number(c.succeeded));
        counters_[4]->setText(QString::number(c.failed));
    };
    QElapsedTimer shown;
    shown.start();
    const sinav::SaveOutcome out = sinav::writeResults(rs, [&](const sinav::SaveCounts& c) {
        // Repainted at most every 100 ms.
        if (shown.elapsed() < 100) return;
        // The clock restarts only on a repaint: callbacks at 40, 90 and 130 ms lead to one
        // repaint, at 130 ms.
        shown.restart();
        show(c);
        // The save holds the event loop, so the labels are repainted from here. User input is left
        // out, so clicks and keys cannot act in the middle of the save.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The last callback may have fallen within the 100 ms pause, so the final counts are written
    // once more.
    show(out.counts);
    G.ikayit = out.allWritten();
    // Starts with the messages of the save and gains a line if the reload fails, so the box can
    // appear even when every row was written.
    QStringList notes = out.messages;
    if (!sinav::showAfterSave(rs, out, sinav::choiceFilter()))
        notes << u"Kayıtlar yeniden okunamadı ("_s + G.hata + u"); liste kaydedildiği haliyle duruyor."_s;
    if (!notes.isEmpty()) {
        refused_->setPlainText(notes.join(u'\n'));
        refused_->setVisible(true);
    }
    line_->setText(u"SQL Dosya Kaydı Sona Erdi"_s);
    close_->setVisible(true);
    close_->setFocus();
    finished_ = true;
}
