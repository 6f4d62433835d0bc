/*
 * Edits the topic code and booklet-B number of each exam question. The questions live in the
 * shared cursor sorsay, which the grid, the side fields and the number chooser all read. The
 * constructor loads the topic bank before it fills sorsay. Changes go through konuKoduYaz() and
 * bAta(), after which refresh() redraws the grid and rowChanged() updates the side fields. save()
 * stores the changes, and buildKeys() turns back while some are unsaved. Row numbers passed to the
 * helpers are physical rows of sorsay, not grid rows.
 */
#include "exams/forms/sss_zuvkonu.h"

#include "core/globals.h"
#include "exams/forms/topic_forms_common.h"
#include "exams/question_topics.h"
#include "exams/topic_bank.h"
#include "exams/topic_cursors.h"
#include "exam_reports/item_analysis.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace sinav::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_zuvkonu"), [](QWidget* p) { return new Form_sss_zuvkonu(p); });

// Looks the cursor up at each call, so the callbacks need no stored reference.
ResultSet& sorsay() { return platform::cursor(QStringLiteral("sorsay")); }

// Grid column numbers, in the order of the list given to setResultSet() in the constructor. A
// column added or moved there must be added or moved here too, or clicks and edits reach the wrong
// cell.
enum Col { A_KIT, B_KIT, A_CEV, TEST, DERS, PICK, KOD, KONU, CHANGED };

// Gives 0 for a missing column, a row out of range and a null, so callers need no checks of their
// own. For b_kit, 0 therefore means "not assigned".
qint64 number(const ResultSet& s, int row, QStringView col)
{
    const int c = s.columnIndex(col);
    return c < 0 || row < 0 || row >= s.rowCount() || s.isNull(row, c) ? 0 : s.number(row, c).wholePart();
}

}  // namespace

Form_sss_zuvkonu::Form_sss_zuvkonu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_zuvkonu"));
    setWindowTitle(QStringLiteral("KONU VE KAZANIMLAR"));
    setEscCloses(true);
    // A failure is only noted here. The constructor goes on over a sorsay without columns, and
    // showEvent() reports the error and closes the form.
    topicsRead_ = konuListesiYap();
    // Without the bank a typed code would clear every topic: the form does not open.
    if (topicsRead_) konudosyayap();
    else sorsay().setColumns({});

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KONU VE KAZANIMLAR"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(12);
    title->setFont(tf);
    top->addWidget(title);
    top->addWidget(new QLabel(sinavBaslik1(), this));
    top->addWidget(new QLabel(sinavBaslik2(), this));

    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    model_ = new ButtonColumnsModel(this);
    ResultSet& s = sorsay();
    // "-liste" names no column of sorsay; its cells get their caption from setButton(). Only
    // konu_kod carries the trailing true, and the edited handler accepts no other column.
    model_->setResultSet(&s, {{QStringLiteral("a_kit"), QStringLiteral("Soru No (A kit)"), 95},
                              {QStringLiteral("b_kit"), QStringLiteral("Soru No (B kit)"), 95},
                              {QStringLiteral("a_cev"), QStringLiteral("Cevap Anh"), 70},
                              {QStringLiteral("test_ad"), QStringLiteral("Test Adı"), 100},
                              {QStringLiteral("ders_ad"), QStringLiteral("Alt Ders"), 100},
                              {QStringLiteral("-liste"), QStringLiteral("Listeden Seç"), 85},
                              {QStringLiteral("konu_kod"), QStringLiteral("Konu No"), 65, Qt::AlignLeft | Qt::AlignVCenter, true},
                              {QStringLiteral("konu_ana"), QStringLiteral("Konu / Kazanım"), 330},
                              {QStringLiteral("kaydet"), QStringLiteral("Değişen"), 60}});
    model_->setButton(PICK, QStringLiteral("Seç"));
    // A null string leaves the cell to the model, while an empty one blanks it. That is why the
    // CHANGED column returns a literal "" and not {}: with {} the raw kaydet value would show.
    model_->cellText = [](int row, int col) -> QString {
        const ResultSet& set = sorsay();
        if (col == B_KIT) {
            // A b_kit of 12 reads "12"; 0 reads "Seç" and invites the click handled below.
            const qint64 b = number(set, row, u"b_kit");
            return b > 0 ? QString::number(b) : QStringLiteral("Seç");
        }
        if (col == CHANGED) return number(set, row, u"kaydet") == 1 ? QStringLiteral("✓") : QStringLiteral("");
        return {};
    };
    // Compares trimmed texts, so leaving the editor without a real change does not call
    // konuKoduYaz(). Retyping "5" as " 5 " counts as no change.
    model_->edited = [this](int row, int col, const QVariant& v) {
        if (col != KOD || row < 0) return;
        const ResultSet& set = sorsay();
        const QString before = set.text(row, set.columnIndex(u"konu_kod")).trimmed();
        if (v.toString().trimmed() != before) konuKoduYaz(row, v.toString());
    };
    const int tc = s.columnIndex(u"testno");
    // Tints rows by test so that neighbouring tests stand apart: testno 1 is light blue, 2 light
    // pink, 3 light blue again. A missing number counts as 0 and is pink.
    model_->setRowColour([tc](const ResultSet& set, int row) {
        const qint64 t = tc < 0 || set.isNull(row, tc) ? 0 : set.number(row, tc).wholePart();
        return t % 2 == 0 ? QColor(254, 228, 224) : QColor(224, 255, 255);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sorular"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The chooser opens only while the B number is 0; an assigned one must first be removed with
    // "Sil". The current row changes on the press and clicked comes on the release, so
    // rowChanged() hides the old chooser before this opens the new one.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == B_KIT && number(sorsay(), model_->rowOf(i.row()), u"b_kit") == 0) openChooser();
        else if (i.column() == PICK) pickTopic();
    });
    middle->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    middle->addLayout(side);
    auto* numbersForm = new QFormLayout;
    aNo_ = platform::ui::displayField(this, QStringLiteral("akit"));
    bNo_ = platform::ui::displayField(this, QStringLiteral("bkit"));
    numbersForm->addRow(QStringLiteral("A Kitapçık Soru No"), aNo_);
    numbersForm->addRow(QStringLiteral("B Kitapçık Soru No"), bNo_);
    side->addLayout(numbersForm);
    auto* sil = platform::ui::plainButton(this, QStringLiteral("Sil"), QStringLiteral("sil"));
    connect(sil, &QPushButton::clicked, this, [this] { clearB(); });
    side->addWidget(sil);

    chooser_ = new QGroupBox(this);
    auto* cl = new QVBoxLayout(chooser_);
    chooserText_ = new QLabel(chooser_);
    cl->addWidget(chooserText_);
    cl->addWidget(new QLabel(QStringLiteral("B Kitapçık karşılığını seçiniz"), chooser_));
    auto* grid = new QGridLayout;
    // Button n sits at index n - 1 of numbers_, ten to a row: 37 is at index 36, in row 3, column
    // 6 counted from 0. All start disabled until openChooser() enables those on offer.
    for (int n = 1; n <= 100; ++n) {
        auto* b = platform::ui::plainButton(chooser_, QString::number(n), QStringLiteral("b%1").arg(n));
        b->setFixedWidth(34);
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, n] { chooseNumber(n); });
        grid->addWidget(b, (n - 1) / 10, (n - 1) % 10);
        numbers_ << b;
    }
    cl->addLayout(grid);
    chooser_->hide();
    side->addWidget(chooser_);
    side->addStretch(1);

    auto* buttons = new QHBoxLayout;
    save_ = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    auto* keys = platform::ui::plainButton(this, QStringLiteral("Cevap Anahtarı Oluştur"), QStringLiteral("anahtar"));
    auto* tmpl = platform::ui::plainButton(this, QStringLiteral("Yeni Excel Şablon Dosyası Oluştur"), QStringLiteral("sablon"));
    readButton_ = platform::ui::plainButton(this, QStringLiteral("Excel Dosyasından Konuları Al"), QStringLiteral("excel"));
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(keys, &QPushButton::clicked, this, [this] { buildKeys(); });
    connect(tmpl, &QPushButton::clicked, this, [this] { writeTemplate(); });
    connect(readButton_, &QPushButton::clicked, this, [this] { readTemplate(); });
    for (QPushButton* b : {save_, keys, tmpl, readButton_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);

    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    s.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    // Called directly because no signal comes when the current row does not change, for example in
    // an empty list.
    rowChanged();
    resize(1280, 680);
    grid_->setFocus();
}

// The failure is reported here and not in the constructor so that the notice has a visible parent.
// The zero timer lets the show event finish before the dialog closes.
void Form_sss_zuvkonu::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    if (!topicsRead_) {
        platform::ui::notice(this, QStringLiteral("Konu dosya hatası"), 3);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// The current row is set again after the model has re-read sorsay, so the grid and the cursor stay
// on the same question.
void Form_sss_zuvkonu::refresh()
{
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

// Hides the chooser because its enabled numbers were worked out for the row it was opened on.
// Without a current row the side fields are empty; an unassigned B number shows as 0.
void Form_sss_zuvkonu::rowChanged()
{
    chooser_->hide();
    const ResultSet& s = sorsay();
    const int r = s.hasCurrent() ? s.current() : -1;
    aNo_->setText(r < 0 ? QString() : QString::number(number(s, r, u"a_kit")));
    bNo_->setText(r < 0 ? QString() : QString::number(number(s, r, u"b_kit")));
}

// Calls rowChanged() itself as the grid may already be on that row and send no signal. A second
// run only sets the same texts.
void Form_sss_zuvkonu::setCurrentQuestion(int row)
{
    sorsay().setCurrent(row);
    platform::ui::syncCurrent(grid_, model_);
    rowChanged();
}

void Form_sss_zuvkonu::openChooser()
{
    const ResultSet& s = sorsay();
    if (!s.hasCurrent()) return;
    const int r = s.current();
    chooserText_->setText(QStringLiteral("A Kitapçık Soru No ") + QString::number(number(s, r, u"a_kit")) + u' ' +
                          s.text(r, s.columnIndex(u"test_ad")).trimmed() + u' ' + s.text(r, s.columnIndex(u"ders_ad")).trimmed());
    // Switches all off first so that no number offered for an earlier question stays enabled.
    // bSecenekleri() has to answer within 1 to 100, the range numbers_ covers.
    for (QPushButton* b : numbers_) b->setEnabled(false);
    for (int n : bSecenekleri(r)) numbers_[n - 1]->setEnabled(true);
    chooser_->show();
}

// Asks isHidden() and not isVisible(), which would be false as long as the form itself is not on
// screen.
bool Form_sss_zuvkonu::chooserVisible() const { return !chooser_->isHidden(); }

// Hiding the chooser does not touch the buttons, so afterwards this still lists the last offer.
QList<int> Form_sss_zuvkonu::enabledNumbers() const
{
    QList<int> out;
    for (int n = 1; n <= 100; ++n)
        if (numbers_[n - 1]->isEnabled()) out << n;
    return out;
}

// rowChanged() closes the chooser along with updating the fields, and the focus returns to the
// grid for the next question.
void Form_sss_zuvkonu::chooseNumber(int b)
{
    const ResultSet& s = sorsay();
    if (!s.hasCurrent()) return;
    bAta(s.current(), b);
    refresh();
    rowChanged();
    grid_->setFocus();
}

// Assigning 0 removes the number, so the cell reads "Seç" and can open the chooser again.
void Form_sss_zuvkonu::clearB()
{
    const ResultSet& s = sorsay();
    if (!s.hasCurrent()) return;
    bAta(s.current(), 0);
    refresh();
    rowChanged();
}

// Does for the current question what the grid's editor does, with the same trimmed comparison. The
// side fields show no topic, so rowChanged() is not needed.
void Form_sss_zuvkonu::typeCode(const QString& text)
{
    const ResultSet& s = sorsay();
    if (!s.hasCurrent()) return;
    const QString before = s.text(s.current(), s.columnIndex(u"konu_kod")).trimmed();
    if (text.trimmed() != before) konuKoduYaz(s.current(), text);
    refresh();
}

// Hands the question to sss_derskonu through the globals: lesson code and name, present topic
// code, and a caption such as "7 .SORU".
void Form_sss_zuvkonu::pickTopic()
{
    const ResultSet& s = sorsay();
    if (!s.hasCurrent()) return;
    const int r = s.current();
    auto& G = g();
    G.ak_ders_kod = soruDersi(r);
    G.ak_ders_ad = soruDersAdi(r);
    G.ak_konu_kod = s.text(r, s.columnIndex(u"konu_kod")).trimmed();
    G.ak_soru = QString::number(number(s, r, u"a_kit")) + QStringLiteral(" .SORU");
    openForm(QStringLiteral("sss_derskonu"));
    // Returns to the remembered row in case sorsay was moved meanwhile; refresh() then shows its
    // topic.
    sorsay().setCurrent(r);
    refresh();
}

// Returns the number of questions that could not be saved, 0 when all went well.
int Form_sss_zuvkonu::save()
{
    // At every 20th step the button shows the count and the window repaints. User input is held
    // back meanwhile, so a second click cannot start another save inside this one.
    const int failed = zuvKonuKaydet([this](int i) {
        if (i % 20 == 0) {
            save_->setText(QString::number(i));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    save_->setText(QStringLiteral("Kaydet"));
    sorsay().goFirst();
    refresh();
    rowChanged();
    if (failed > 0)
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"),
                           QStringLiteral("%1 soru kaydedilemedi; değişen işaretleri duruyor.").arg(failed));
    return failed;
}

void Form_sss_zuvkonu::buildKeys()
{
    if (platform::ui::ask(this, QStringLiteral("Cevap Anahtarı Oluştur"),
                          QStringLiteral("Cevap Anahtarı tabloya göre tekrar düzenlenecek, Emin misiniz?"),
                          platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    // Unsaved changes and a failed write both leave the form open, so the user can save or try
    // again; only a finished key closes it.
    switch (anahtarYap()) {
    case KeyBuild::Unsaved:
        platform::ui::notice(this,
                             QStringLiteral("Cevap Anahtarının oluşturulması için ilk olarak <kaydet> butonu ile "
                                            "değişikliklerin kaydedilmesi gerekmektedir."),
                             3);
        return;
    case KeyBuild::Failed: platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata); return;
    case KeyBuild::Done: accept(); return;
    }
}

void Form_sss_zuvkonu::writeTemplate()
{
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("Excel Dosya Adı"), QStringLiteral("xls"));
    if (path.isEmpty()) return;
    QString error;
    if (!sablonYaz(path, &error)) {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
        return;
    }
    // Reached only after the file was written; a cancelled dialog or an error returns earlier.
    openForUser(path);
}

void Form_sss_zuvkonu::readTemplate()
{
    const QString path = pickWorkbook(this, QStringLiteral("Excel Dosyasından Konuları Al"));
    if (path.isEmpty()) return;
    QString error;
    // A negative result means failure with the reason in `error`. 0 is a valid answer and is
    // reported as zero topics taken over.
    const int n = sablonOku(path, &error, [this](int i) {
        if (i % 20 == 0) {
            readButton_->setText(QString::number(i));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    // Put back before the result is checked, so the caption does not stay a number after a
    // failure.
    readButton_->setText(QStringLiteral("Excel Dosyasından Konuları Al"));
    if (n < 0) {
        platform::ui::warn(this, QStringLiteral("Excel Dosyası"), error);
        return;
    }
    refresh();
    rowChanged();
    platform::ui::notice(this, QString::number(n) + QStringLiteral(" Adet Konu/Kazanım aktarımı yapıldı"), 3);
}

}  // namespace sinav::forms
