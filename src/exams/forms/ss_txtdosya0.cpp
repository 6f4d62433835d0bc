/*
 * Shows a reader's text file as a grid of fields cut by the chosen layout, and passes the result
 * on. The layout is row form_yeri of cur_txt: slot edits go into that row at once, and onizleme
 * turns it into fields_, stores the slots and reads the file again into the cursor txtzuv, from
 * which the grid is rebuilt. TXT_CEVAP_AL picks one of two modes at opening: with 0 the lines can
 * be ticked and transferred, otherwise the current line's answers can be copied into the exam's
 * key for booklet A to D.
 */
#include "exams/forms/ss_txtdosya0.h"

#include "core/globals.h"
#include "exams/forms/results_common.h"
#include "platform/table/resultset.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"ss_txtdosya0"_s, [](QWidget* parent) { return new Form_ss_txtdosya0(parent); });

// The layouts, and below them the lines read from the file. onizleme assigns new lines into the
// same object, so the address given to the grid's model stays good.
ResultSet& txt() { return platform::cursor(u"cur_txt"_s); }
ResultSet& lines() { return platform::cursor(u"txtzuv"_s); }

// The five shades of consecutive field columns.
const QColor kShades[5] = {QColor(255, 255, 255), QColor(230, 240, 255), QColor(255, 245, 220), QColor(230, 255, 230),
                           QColor(250, 230, 250)};

const QString kActiveStyle = u"background-color: rgb(255,255,0);"_s;

}  // namespace

Form_ss_txtdosya0::Form_ss_txtdosya0(QWidget* parent) : Form(parent)
{
    auto& G = g();
    setObjectName(u"ss_txtdosya0"_s);
    setWindowTitle(u"Optik Okuyucu TXT Dosyası"_s);
    // Read once. takeBooklet changes the global later, but the widgets built below depend on the
    // mode the form was opened in.
    answerMode_ = G.TXT_CEVAP_AL != 0;

    // Opening: the layout in use, or a new default one.
    int row = sinav::layoutInUse();
    // A negative row means no layout is in use. yenioptikform takes the name from baslik4 and
    // reports through hata; on success the new layout is the cursor's current row. On failure
    // `row` stays negative.
    if (row < 0) {
        G.baslik4 = u"Velmora"_s;
        sinav::yenioptikform(G.ak_sinav.toInt());
        if (G.hata != u"0") {
            ui::notice(this, u"Yeni Optik Form Kaydı Oluşturulamadı"_s, 3);
            failed_ = true;
        } else {
            row = txt().current();
        }
    }
    // Must be set before onizleme runs below. It may be -1 after a failure, which is why the
    // methods that use it check the range first.
    G.form_yeri = row;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(
        this, G.ak_sinav_tar.toString() + u"  "_s + G.ak_sinav_ad.toString().trimmed(), u"baslik"_s));
    layoutName_ = new QLabel(this);
    layoutName_->setObjectName(u"formadi"_s);
    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName(u"dosya"_s);
    layout->addWidget(layoutName_);
    layout->addWidget(pathLabel_);

    auto* top = new QHBoxLayout;
    QPushButton* file = ui::plainButton(this, u"TXT,DAT dosya"_s, u"dosyasec"_s);
    connect(file, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, u"TXT dosya adı"_s, ui::fileDialogFolder());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(u"*.txt *.dat"_s);
        dialog.setLabelText(QFileDialog::FileName, u"TXT dosya adı"_s);
        dialog.setLabelText(QFileDialog::Accept, u"Aç"_s);
        dialog.setLabelText(QFileDialog::Reject, u"Vazgeç"_s);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        ui::rememberFileFolder(dialog.selectedFiles().constFirst());
        choosePath(dialog.selectedFiles().constFirst());
    });
    top->addWidget(file);
    QPushButton* optik = ui::plainButton(this, u"Optik Form"_s, u"optikform"_s);
    connect(optik, &QPushButton::clicked, this, &Form_ss_txtdosya0::optikForm);
    top->addWidget(optik);
    edit_ = new QCheckBox(u"TXT dosya ayarlarını değiştir"_s, this);
    edit_->setObjectName(u"ayarlar"_s);
    top->addWidget(edit_);
    top->addStretch(1);
    layout->addLayout(top);

    // The slot editor.
    slotBox_ = new QGroupBox(this);
    slotBox_->setObjectName(u"slotlar"_s);
    auto* sl = new QGridLayout(slotBox_);
    // Slots count from 1, while the two widget lists count from 0, hence the s - 1 elsewhere. The
    // handlers capture s by value, so each control keeps its own number.
    for (int s = 1; s <= sinav::kSlots; ++s) {
        auto* caption = new QPushButton(slotBox_);
        caption->setObjectName(u"slot"_s + QString::number(s));
        caption->setFlat(true);
        caption->setAutoDefault(false);
        caption->setFocusPolicy(Qt::NoFocus);
        connect(caption, &QPushButton::clicked, this, [this, s] { setActiveSlot(s); });
        auto* width = new QSpinBox(slotBox_);
        width->setObjectName(u"genislik"_s + QString::number(s));
        width->setRange(0, 999);
        // showLayout also changes these boxes; filling_ keeps that from being written back as if
        // the user had typed it.
        connect(width, &QSpinBox::valueChanged, this, [this, s](int v) {
            if (!filling_) setSlotWidth(s, v);
        });
        // Eleven slots to a band, each band taking two grid rows. Slot 12 gives r = 1, c = 0:
        // caption in grid row 2, width in row 3. The arrows occupy row 4, so there is room for two
        // bands, 22 slots.
        const int r = (s - 1) / 11, c = ((s - 1) % 11);
        sl->addWidget(caption, r * 2, c);
        sl->addWidget(width, r * 2 + 1, c);
        slotCaptions_ << caption;
        slotWidths_ << width;
    }
    auto* arrows = new QHBoxLayout;
    QPushButton* leftB = ui::plainButton(slotBox_, u"<"_s, u"sola"_s);
    QPushButton* rightB = ui::plainButton(slotBox_, u">"_s, u"saga"_s);
    QPushButton* preview = ui::plainButton(slotBox_, u"ÖNİZLEME"_s, u"onizleme"_s);
    connect(leftB, &QPushButton::clicked, this, [this] { moveActive(-1); });
    connect(rightB, &QPushButton::clicked, this, [this] { moveActive(1); });
    connect(preview, &QPushButton::clicked, this, &Form_ss_txtdosya0::onizleme);
    arrows->addWidget(leftB);
    arrows->addWidget(rightB);
    arrows->addStretch(1);
    arrows->addWidget(preview);
    sl->addLayout(arrows, 4, 0, 1, 11);
    slotBox_->setVisible(false);
    // Opening the editor restarts at slot 1, and setActiveSlot also fills the boxes through
    // showLayout. The tab order is redone because the visible controls have changed.
    connect(edit_, &QCheckBox::toggled, this, [this](bool on) {
        slotBox_->setVisible(on);
        if (on) setActiveSlot(1);
        ui::orderTabsByReading(this);
    });
    layout->addWidget(slotBox_);

    // The preview grid.
    model_ = new ui::ResultSetModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    // A fixed-width font keeps characters at the same position lined up from row to row.
    grid_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(grid_, 1);

    if (!answerMode_) {
        auto* row2 = new QHBoxLayout;
        QPushButton* all = ui::plainButton(this, u"Tümü İşaretli"_s, u"tumu"_s);
        QPushButton* none = ui::plainButton(this, u"Tümü İşaretsiz"_s, u"hicbiri"_s);
        QPushButton* transfer = ui::plainButton(this, u"Seçili Kayıtları aktar"_s, u"aktar"_s);
        connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
        connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
        connect(transfer, &QPushButton::clicked, this, &Form_ss_txtdosya0::aktar);
        row2->addWidget(all);
        row2->addWidget(none);
        row2->addStretch(1);
        row2->addWidget(transfer);
        layout->addLayout(row2);
    } else {
        auto* keys = new QGridLayout;
        // Keeps t within 1 to 12 for r_dersler: a maxtest of 15 gives 12 boxes, a negative one
        // gives none.
        const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
        for (int t = 1; t <= tests; ++t) {
            auto* name = new QLabel(G.r_dersler[size_t(t)][6].trimmed(), this);
            auto* box = ui::displayField(this, u"cevap"_s + QString::number(t));
            box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            keys->addWidget(name, t - 1, 0);
            keys->addWidget(box, t - 1, 1);
            answerNames_ << name;
            answers_ << box;
        }
        layout->addLayout(keys);
        auto* row2 = new QHBoxLayout;
        // Counts 0 to 3 beside the letters A to D, the number takeBooklet expects. It is captured
        // by value before the increment.
        int k = 0;
        for (const char16_t* letter : {u"A", u"B", u"C", u"D"}) {
            QPushButton* b = ui::plainButton(this, QString::fromUtf16(letter) + u" kitapçığı"_s,
                                             u"kitapcik"_s + QString::fromUtf16(letter));
            connect(b, &QPushButton::clicked, this, [this, k] { takeBooklet(k); });
            row2->addWidget(b);
            booklets_ << b;
            ++k;
        }
        row2->addStretch(1);
        layout->addLayout(row2);
    }
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(makeCloseButton());
    layout->addLayout(closeRow);

    if (!failed_) {
        // Opening reads nothing yet: the fields, the slots written, an empty line set.
        onizleme();
    } else {
        // onizleme would return early without a layout row, so the grid is set up directly.
        rebuildGrid();
    }
    edit_->setFocus();
    resize(1000, 640);
}

// After a failed opening the form closes itself. The zero timer puts the reject off until the
// event loop runs, as a dialog cannot usefully be rejected from its own constructor, before it is
// shown.
void Form_ss_txtdosya0::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (failed_) QTimer::singleShot(0, this, &QDialog::reject);
}

// Tests count from 1. A number out of range gives an empty string, as does any number in transfer
// mode, where no boxes exist.
QString Form_ss_txtdosya0::answerBox(int test) const
{
    return test >= 1 && test <= answers_.size() ? answers_[test - 1]->text() : QString();
}

// Fills the editor from the cursor row and highlights the active slot; it stores nothing.
void Form_ss_txtdosya0::showLayout()
{
    const auto& G = g();
    ResultSet& t = txt();
    const int row = G.form_yeri;
    if (row < 0 || row >= t.rowCount()) return;
    layoutName_->setText(t.text(row, t.columnIndex(u"formadi")).trimmed());
    const sinav::ReaderLayout l = sinav::layoutOf(t, row);
    // Held for the whole loop, because setValue fires valueChanged. The box also clamps to 0..999,
    // so a stored 1200 would show as 999 and, without the flag, be overwritten with it.
    filling_ = true;
    for (int s = 1; s <= sinav::kSlots; ++s) {
        const sinav::Slot& slot = l[size_t(s - 1)];
        slotCaptions_[s - 1]->setText(slot.caption.isEmpty() ? u"-"_s : slot.caption);
        slotWidths_[s - 1]->setValue(slot.width);
        const bool active = s == active_;
        slotCaptions_[s - 1]->setStyleSheet(active ? kActiveStyle : QString());
        slotWidths_[s - 1]->setStyleSheet(active ? kActiveStyle : QString());
    }
    filling_ = false;
}

void Form_ss_txtdosya0::setActiveSlot(int slot)
{
    active_ = std::clamp(slot, 1, sinav::kSlots);
    showLayout();
}

// swapSlot returns false when it made no swap, and then the highlight stays. Otherwise the
// highlight follows the moved slot: slot 3 moved right becomes slot 4, so another click carries
// the same slot further.
void Form_ss_txtdosya0::moveActive(int direction)
{
    const int row = g().form_yeri;
    if (row < 0 || !sinav::swapSlot(txt(), row, active_, direction)) return;
    active_ += direction;
    showLayout();
}

// Changes the cursor row only. The stored layout and the grid follow when onizleme runs.
void Form_ss_txtdosya0::setSlotWidth(int slot, int width)
{
    ResultSet& t = txt();
    const int row = g().form_yeri;
    if (row < 0 || row >= t.rowCount()) return;
    t.setValue(row, t.columnIndex(sinav::slotColumn('w', slot)), std::max(width, 0));
}

// The fields are taken from the cursor row, so the preview shows unsaved widths too. If storing
// the slots fails, a notice appears and the preview still goes on.
void Form_ss_txtdosya0::onizleme()
{
    const int row = g().form_yeri;
    if (row < 0 || row >= txt().rowCount()) return;
    fields_ = sinav::readFields(sinav::layoutOf(txt(), row));
    if (!sinav::writeSlots(row)) ui::notice(this, u"Ayarlar SQL dosyaya yazdırılamadı"_s, 3);
    showLayout();
    if (path_.isEmpty()) {
        // With no file chosen, the line set just gets the columns these fields need, so the grid
        // can show its headings.
        lines().setColumns(sinav::lineColumns(fields_));
    } else {
        // A large file is read under a progress dialog; cancelling it keeps the lines read
        // before, as a file that cannot be read does.
        QProgressDialog progress(u"TXT dosya okunuyor..."_s, u"Vazgeç"_s, 0, 1000, this);
        progress.setObjectName(u"okuma"_s);
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        // The dialog appears only when the read is expected to last longer than half a second.
        // With auto reset and auto close off, reaching 1000 does not dismiss it; the reset after
        // the read does.
        progress.setMinimumDuration(500);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        // Read into a separate set, so that a failed or cancelled read cannot leave txtzuv half
        // filled.
        ResultSet fresh;
        QString error;
        // Progress is in thousandths: 250000 of 1000000 bytes gives 250. The product is computed
        // in 64 bits and narrowed after the division; a total of 0 shows 0. Returning false asks
        // readLines to stop.
        const bool read = sinav::readLines(path_, fields_, fresh, &error, [&](qint64 done, qint64 total) {
            progress.setValue(total > 0 ? int(done * 1000 / total) : 0);
            // Lets the click on "Vazgeç" arrive while the read keeps this thread busy.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
        progress.reset();
        if (!read) {
            // The lines read before stay.
            if (!error.isEmpty()) ui::warn(this, u"TXT dosya"_s, error);
            return;
        }
        lines() = std::move(fresh);
    }
    rebuildGrid();
}

// The path is stored first because onizleme reads path_. It is kept even if the read fails, so
// "ÖNİZLEME" tries the same file again.
void Form_ss_txtdosya0::choosePath(const QString& path)
{
    path_ = path;
    pathLabel_->setText(path);
    onizleme();
    grid_->setFocus();
}

void Form_ss_txtdosya0::rebuildGrid()
{
    ResultSet& rs = lines();
    QList<ui::GridColumn> cols;
    // The tick column is put first in the grid wherever it stands in the set, and is then skipped
    // in the loop.
    const int tick = rs.columnIndex(u"secim");
    if (tick >= 0) cols << ui::GridColumn{u"secim"_s, u"seç"_s, 40, Qt::AlignCenter, !answerMode_};
    for (int c = 0; c < rs.columnCount(); ++c) {
        if (c == tick) continue;
        const platform::ColumnDef& d = rs.column(c);
        QString headingText = d.name;
        // Relies on the field columns standing first in the line set, in the order of fields_.
        // Columns after them show their own name, except isim.
        if (c < int(fields_.fields.size())) headingText = fields_.fields[size_t(c)].heading;
        else if (d.name == u"isim") headingText = u"Adı Soyadı"_s;
        // Pixels from the column width: a width of 10 gives 73.
        cols << ui::GridColumn{d.name, headingText, d.width * 7 + 3, Qt::AlignLeft | Qt::AlignVCenter, !answerMode_};
    }
    model_->setResultSet(&rs, cols);
    // Grid column 0 has no shade. Columns 1 to 5 take the five shades in turn, and column 6 starts
    // again with the first.
    model_->setColumnColour([](int gridColumn) { return gridColumn == 0 ? QColor() : kShades[(gridColumn - 1) % 5]; });
    // Done on the first build only. The selection model exists once the grid has a model, and
    // connecting on every rebuild would run lineChanged several times for one move.
    if (!grid_->model()) {
        ui::setupGrid(grid_, model_);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { lineChanged(); });
    }
    model_->refresh();
    // The computed widths are set first, then widened where the values need more room.
    for (int i = 0; i < cols.size(); ++i) grid_->setColumnWidth(i, cols[i].width);
    ui::widenColumnsToValues(grid_);  // the reader's numbers and answers whole
    grid_->setEditTriggers(answerMode_ ? QAbstractItemView::NoEditTriggers
                                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed);
    // The cursor goes to the first line before the grid is aligned with it. lineChanged is called
    // directly because the selection signal does not fire when the current row stays the same or
    // there are no lines.
    rs.goFirst();
    ui::syncCurrent(grid_, model_);
    lineChanged();
}

// Reads the line from the cursor, not from the signal. A missing testcev column, or no current
// line, empties the box.
void Form_ss_txtdosya0::lineChanged()
{
    if (!answerMode_) return;
    const ResultSet& rs = lines();
    const bool line = rs.hasCurrent();
    for (int t = 1; t <= answers_.size(); ++t) {
        const int c = rs.columnIndex(u"testcev"_s + QString::number(t));
        answers_[t - 1]->setText(line && c >= 0 ? rs.text(rs.current(), c) : QString());
    }
    // A booklet is taken from a line: with none there is nothing to take.
    for (QPushButton* b : booklets_) b->setEnabled(line);
}

void Form_ss_txtdosya0::tickAll(bool on)
{
    ResultSet& rs = lines();
    const int tick = rs.columnIndex(u"secim");
    if (tick < 0) return;
    // Every row index, so three lines give 0, 1, 2, and setNumbers sets them in a single call.
    std::vector<int> rows(size_t(rs.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    rs.setNumbers(tick, rows, on ? 1 : 0);
    model_->refresh();
}

// Hands over the whole line set with its fields; ticked lines are not picked out here. The form
// then closes.
void Form_ss_txtdosya0::aktar()
{
    if (answerMode_) return;
    sinav::transferLines(lines(), fields_, platform::cursor(u"cur_sele1"_s));
    accept();
}

// Copies what the answer boxes show, that is the current line, into the current exam row.
// `booklet` runs from 0 to 3, so 2 gives the letter C. The form stays open, so another booklet can
// be taken from another line.
void Form_ss_txtdosya0::takeBooklet(int booklet)
{
    auto& G = g();
    if (!answerMode_ || booklet < 0 || booklet > 3 || !lines().hasCurrent()) return;
    const QString letter = QString(QChar(u'A' + booklet));
    if (ui::ask(this, letter + u" kitapçığı"_s, u"Cevap anahtarı değişecek, Emin misiniz ?"_s, ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    G.TXT_CEVAP_AL = 2;
    ResultSet& exam = platform::cursor(u"cur_sinav"_s);
    if (!exam.hasCurrent()) return;
    for (int t = 1; t <= answers_.size(); ++t) {
        // Test 3 with booklet B looks for the column test3b; a test without such a column is
        // skipped.
        const int c = exam.columnIndex(u"test"_s + QString::number(t) + letter.toLower());
        if (c < 0) continue;
        // Answers are cut to the column: 25 characters into a width of 20 keep the first 20. A
        // width of 0 or less means no cut.
        const int w = exam.column(c).width;
        const QString v = answers_[t - 1]->text();
        exam.setValue(exam.current(), c, w > 0 ? v.left(w) : v);
    }
}

// A different form_yeri after the list closes means another layout row is in use: the highlight
// returns to slot 1 and the file is read again with the new fields. This relies on openForm
// returning after the list has closed.
void Form_ss_txtdosya0::optikForm()
{
    const int before = g().form_yeri;
    openForm(u"ss_txtdosya"_s);
    if (g().form_yeri != before) {
        active_ = 1;
        onizleme();
    }
}
