/*
 * Lists the partner exams that can be merged into the open exam and merges the chosen one's
 * results. The constructor loads the candidates into the shared cursor cur_sinav2, which feeds
 * both the grid and the three display fields. birlestir() then loads the chosen partner's results
 * and hands cur_sele1 and cur_sele1x to mergeResults(). If the candidates cannot be loaded, the
 * form is still built, but with an empty grid, and it closes itself once shown.
 */
#include "exams/forms/sss_birlestir.h"

#include "core/globals.h"
#include "exams/forms/results_common.h"
#include "exams/workbench.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_birlestir"_s, [](QWidget* parent) { return new Form_sss_birlestir(parent); });

// Returns a reference to the shared cursor, so the current row used here is the one other users of
// cur_sinav2 see.
ResultSet& candidates() { return platform::cursor(u"cur_sinav2"_s); }

}  // namespace

Form_sss_birlestir::Form_sss_birlestir(QWidget* parent) : Form(parent)
{
    const auto& G = g();
    setObjectName(u"sss_birlestir"_s);
    setWindowTitle(u"Sınav Birleştir"_s);
    const int type = G.ak_sinav.toInt();
    failed_ = sinav::loadPartnerExams() < 1;
    if (failed_) {
        // Drops the columns so that the lookups in showCandidate() find none and leave the fields
        // empty.
        candidates().setColumns({});
        ui::notice(this, u"Sinav dosyası SQL hatası"_s, 3);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, sinav::forms::typeTitle(), u"baslik1"_s));
    // Only types 1 and 3 have a prompt; another type gets an empty label.
    layout->addWidget(new QLabel(type == 1   ? u"Birleştiriecek 2. Oturum Sınavını (Matematik-Fen) seçiniz"_s
                                 : type == 3 ? u"Birleştiriecek TYT Sınavını seçiniz"_s
                                             : QString(),
                                 this));
    layout->addWidget(new QLabel(sinav::forms::examLine(), this));
    model_ = new ui::ResultSetModel(this);
    model_->setResultSet(&candidates(), failed_ ? QList<ui::GridColumn>{}
                                                : QList<ui::GridColumn>{{u"tarih"_s, u"Tarih"_s, 90},
                                                                        {u"sinavadi"_s, u"Sınav Adı"_s, 220},
                                                                        {u"aciklama"_s, u"Açıklama"_s, 220}});
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    // The signal's index is ignored: showCandidate() reads the cursor's own current row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCandidate(); });
    auto* boxes = new QFormLayout;
    tarih_ = ui::displayField(this, u"tarih"_s);
    ad_ = ui::displayField(this, u"sinavadi"_s);
    aciklama_ = ui::displayField(this, u"aciklama"_s);
    boxes->addRow(u"Tarih"_s, tarih_);
    boxes->addRow(u"Sınav Adı"_s, ad_);
    boxes->addRow(u"Açıklama"_s, aciklama_);
    layout->addLayout(boxes);
    auto* row = new QHBoxLayout;
    QPushButton* merge = ui::plainButton(this, u"Sınav Birleştir"_s, u"birlestir"_s);
    connect(merge, &QPushButton::clicked, this, &Form_sss_birlestir::birlestir);
    row->addWidget(merge);
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    layout->addLayout(row);
    // The cursor is placed on its first row before the grid and the fields are brought in line
    // with it.
    candidates().goFirst();
    ui::syncCurrent(grid_, model_);
    showCandidate();
    grid_->setFocus();
    resize(640, 460);
}

void Form_sss_birlestir::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // Closing is put off to the event loop with a zero timer, so the show event is finished before
    // reject() runs.
    if (failed_) QTimer::singleShot(0, this, &QDialog::reject);
}

void Form_sss_birlestir::showCandidate()
{
    const ResultSet& c = candidates();
    // Gives an empty text when there is no current row or the column is missing, which covers both
    // an empty list and a failed load.
    auto text = [&](const char16_t* col) {
        const int i = c.columnIndex(QStringView(col));
        return c.hasCurrent() && i >= 0 ? c.text(c.current(), i).trimmed() : QString();
    };
    tarih_->setText(text(u"tarih"));
    ad_->setText(text(u"sinavadi"));
    aciklama_->setText(text(u"aciklama"));
}

// Does nothing and returns 0 without a current candidate. If the partner's results cannot be
// loaded, merged stays 0 and the closing notice reports 0 rows after the error notice.
int Form_sss_birlestir::birlestir()
{
    const ResultSet& c = candidates();
    if (!c.hasCurrent()) return 0;
    // The record number passes through a double, which is exact for whole numbers up to 2 to the
    // power 53.
    const qint64 partner = qint64(c.number(c.current(), c.columnIndex(u"rec_no")).toDouble());
    int merged = 0;
    if (sinav::loadPartnerResults(partner) < 1) {
        ui::notice(this, u"Sonuçlar dosyası SQL hatası"_s, 3);
    } else {
        merged = sinav::mergeResults(platform::cursor(u"cur_sele1"_s), platform::cursor(u"cur_sele1x"_s),
                                     g().ak_sinav.toInt(), [this](const QString& name) {
                                         // The date field doubles as a progress display during the
                                         // merge. Events are processed so that it repaints, but
                                         // user input is held back, so the merge button cannot
                                         // start a second run inside this one.
                                         tarih_->setText(name);
                                         QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                     });
    }
    // Puts the open exam's rows back on the first one after the merge, and also after a failed
    // load.
    platform::cursor(u"cur_sele1"_s).goFirst();
    ui::notice(this, QString::number(merged) + u" adet kayıt birleştirildi"_s, 3);
    // Restores the date field, which the progress callback has overwritten with names.
    showCandidate();
    return merged;
}
