/*
 * Lets a student answer an online exam beside its PDF booklet. The answers sit in the cursor
 * cur_online, filtered to one test for the grid, and changes go through sheet_, which also does
 * the timing and the saving. Showing the form activates the sheet once and starts a timer;
 * activation and each later tick end in afterTick, which updates the counters and may close the
 * form. A normal close goes through done, which saves first, while a close demanded by the sheet
 * skips that save.
 */
#include "exam_reports/forms/oo_online.h"

#include "core/globals.h"
#include "exam_reports/pdf_pool.h"
#include "exam_reports/student_exams.h"
#include "platform/http/get.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using core::g;

namespace {

const QString kAnswers = QStringLiteral("cur_online");
const QString kSaveFailed =
    QStringLiteral("Kayıt Esnasında bir sorun oluştu, lütfen tekrar giriş yaparak kayıt işlemini yenileyiniz.");
// Shared by the forms of this class and read when the timer is started, so a change has no effect
// on a timer already running.
int tickInterval = 60000;

// Grid columns 1..5 are the options A..E, 6 is "x".
class AnswerModel : public platform::ui::ResultSetModel {
public:
    using ResultSetModel::ResultSetModel;
    // Set when the exam has no option E; grid column 5 then stays blank and white, but it keeps
    // its place so that the x column remains 6.
    bool fourOptions = false;
    // Replaced by the name of the chosen test, so the heading of the question column tells which
    // test is shown.
    QString firstHeader = QStringLiteral("Soru");
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (section == 0 && o == Qt::Horizontal && role == Qt::DisplayRole) return firstHeader;
        return ResultSetModel::headerData(section, o, role);
    }
    // The option cells do not show stored text: letter and colours are worked out from the row's
    // DOGRU. With DOGRU 3, column 3 shows C in white on near black and the others are black on
    // grey. With 0 no option is highlighted.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int col = index.column();
        if (col >= 1 && col <= 6 && resultSet()) {
            // The grid row is a position in the filtered view and must be turned into a cursor row
            // before reading; a negative result is treated as unanswered.
            const int row = rowOf(index.row());
            const platform::ResultSet& rs = *resultSet();
            const int marked = row < 0 ? 0 : int(rs.number(row, rs.columnIndex(u"DOGRU")).wholePart());
            const bool none = fourOptions && col == 5;
            if (role == Qt::DisplayRole) {
                if (none) return QString();
                return col == 6 ? QStringLiteral("x") : QString(QChar(u'A' + col - 1));
            }
            if (role == Qt::BackgroundRole) {
                if (none) return QColor(Qt::white);
                return col <= 5 && marked == col ? QColor(10, 10, 10) : QColor(240, 240, 240);
            }
            if (role == Qt::ForegroundRole) return col <= 5 && marked == col ? QColor(Qt::white) : QColor(Qt::black);
            if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
            if (role == Qt::EditRole) return {};
        }
        return ResultSetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Answers change by clicking through markAnswer, so no cell may open an editor.
        return ResultSetModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

QLineEdit* shown(QWidget* parent, const QString& name, const QString& text = QString())
{
    QLineEdit* e = platform::ui::displayField(parent, name);
    e->setText(text);
    return e;
}

}  // namespace

// Zero or a negative value brings back the default of one minute.
void Form_oo_online::setTickInterval(int ms) { tickInterval = ms > 0 ? ms : 60000; }

// Builds the widgets in full even when the sheet could not be opened, because the destructor and
// done use them; exec then refuses to run the dialog.
Form_oo_online::Form_oo_online(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("oo_online"));
    auto& G = g();
    setWindowTitle(G.ak_ono.toString().trimmed() + QStringLiteral("  ") + G.ak_oad.toString().trimmed() +
                   QStringLiteral("   Sınıfı : ") + G.ak_osin.toString().trimmed() + QStringLiteral("     ") + G.ak_kurum);
    // Has to come before the booklet buttons, which are preset from the sheet. A key of 0
    // afterwards means there is no answer row to work on.
    sheet_.open();
    const bool haveRow = sheet_.key() != 0;

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* info = new QFormLayout;
    info->addRow(QStringLiteral("Sınav Adı"),
                 shown(this, QStringLiteral("sinavadi"),
                       G.ak_sinav_ad.toString().trimmed() + QStringLiteral("  ") + G.ak_sinav_ac.toString().trimmed()));
    const QString stampFormat = QStringLiteral("dd/MM/yyyy HH:mm");
    info->addRow(QStringLiteral("Başlama Tarih/Saat"),
                 shown(this, QStringLiteral("baslama"), G.ak_sinav_tar1.toDateTime().toString(stampFormat)));
    info->addRow(QStringLiteral("Bitiş Tarih/Saat"),
                 shown(this, QStringLiteral("bitis"), G.ak_sinav_tar2.toDateTime().toString(stampFormat)));
    toEnd_ = shown(this, QStringLiteral("kalan"));
    used_ = shown(this, QStringLiteral("kullanilan"));
    left_ = shown(this, QStringLiteral("ogrencikalan"));
    saves_ = shown(this, QStringLiteral("kayitsayisi"), QStringLiteral("0"));
    source_ = shown(this, QStringLiteral("kaynak"));
    info->addRow(QStringLiteral("Sınav Bitimine Kalan Süre"), toEnd_);
    info->addRow(QStringLiteral("Öğrencinin Kullandığı Süre"), used_);
    info->addRow(QStringLiteral("Öğrenci Kalan Süresi"), left_);
    info->addRow(QStringLiteral("Kayıt Sayısı"), saves_);
    info->addRow(QStringLiteral("PDF Kaynağı"), source_);
    left->addLayout(info);
    auto* note1 = new QLabel(QStringLiteral("Yapmış olduğunuz kodlamalar otomatik olarak sisteme kaydedilmektedir."), this);
    auto* note2 = new QLabel(QStringLiteral("Herhangi bir hata mesajı aldığınızda programı tekrar çalıştırarak kaldığınız "
                                            "yerden devam edebilirsiniz."),
                             this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);
    left->addWidget(note1);
    left->addWidget(note2);

    auto* bookletRow = new QHBoxLayout;
    booklets_ = new QButtonGroup(this);
    const QStringList bookletCaptions{QStringLiteral(" A kitapçığı"), QStringLiteral(" B kitapçığı"), QString()};
    // The button ids are the booklet numbers 1 to 3 handed to the sheet. The third has no caption
    // of its own.
    for (int b = 1; b <= 3; ++b) {
        auto* r = new QRadioButton(bookletCaptions[b - 1], this);
        r->setObjectName(QStringLiteral("kitapcik%1").arg(b));
        booklets_->addButton(r, b);
        bookletRow->addWidget(r);
    }
    bookletRow->addStretch(1);
    left->addLayout(bookletRow);
    // button returns null for an id it does not know, so a sheet without a chosen booklet leaves
    // them unchecked. setChecked does not emit idClicked, so presetting the button writes nothing.
    if (auto* b = booklets_->button(sheet_.booklet())) b->setChecked(true);
    connect(booklets_, &QButtonGroup::idClicked, this, &Form_oo_online::chooseBooklet);

    auto* testRow = new QHBoxLayout;
    tests_ = new QButtonGroup(this);
    // Test names are read from places 1 to 12, so the clamp bounds the index; the button id is the
    // test number.
    const int maxtest = std::clamp(G.maxtest.toInt(), 0, 12);
    for (int t = 1; t <= maxtest; ++t) {
        auto* r = new QRadioButton(G.r_dersler[size_t(t)][6].trimmed(), this);
        r->setObjectName(QStringLiteral("test%1").arg(t));
        tests_->addButton(r, t);
        testRow->addWidget(r);
    }
    testRow->addStretch(1);
    left->addLayout(testRow);
    connect(tests_, &QButtonGroup::idClicked, this, &Form_oo_online::chooseTest);

    auto* model = new AnswerModel(this);
    model->fourOptions = G.ak_sinav.toInt() == 1;
    model_ = model;
    // The order matters: AnswerModel and the click handler take column 1 to 5 as options A to E
    // and column 6 as x.
    model_->setResultSet(&platform::cursor(kAnswers), {{QStringLiteral("SORU"), QStringLiteral("Soru"), 110},
                                                      {QStringLiteral("TUSA"), QStringLiteral("A"), 34},
                                                      {QStringLiteral("TUSB"), QStringLiteral("B"), 34},
                                                      {QStringLiteral("TUSC"), QStringLiteral("C"), 34},
                                                      {QStringLiteral("TUSD"), QStringLiteral("D"), 34},
                                                      {QStringLiteral("TUSE"), QStringLiteral("E"), 34},
                                                      {QStringLiteral("tusx"), QStringLiteral("x"), 34}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("cevaplar"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 6 clears the answer by passing option 0; a click on the question column does nothing.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() >= 1 && i.column() <= 6) markAnswer(i.row(), i.column() == 6 ? 0 : i.column());
    });
    // The answer columns stay whole beside the booklet, which takes the rest of the width.
    grid_->setMinimumWidth(grid_->horizontalHeader()->length() + grid_->verticalHeader()->sizeHint().width() +
                           grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth() + 4);
    left->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* fresh = platform::ui::plainButton(this, QStringLiteral("Yenile"), QStringLiteral("yenile"));
    connect(fresh, &QPushButton::clicked, this, &Form_oo_online::refreshPdf);
    bottom->addWidget(fresh);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    left->addLayout(bottom);
    top->addLayout(left, 0);

    doc_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName(QStringLiteral("pdf"));
    view_->setDocument(doc_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    top->addWidget(view_, 1);

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &Form_oo_online::tick);
    resize(1100, 700);
    if (auto* b = booklets_->button(sheet_.booklet())) b->setFocus();

    // Stops before any PDF or test is loaded. noSave_ also keeps showEvent from activating and
    // done from saving.
    if (!haveRow) {
        noSave_ = true;  // exec() says so and runs nothing
        return;
    }
    // Reports through globals: a hata other than * is shown to the student, and loadPdf reads
    // son_pdf and son_pdfyer. It must therefore run before loadPdf.
    sinav::PDFDOSYABAK();
    if (g().hata != u"*") platform::ui::notice(this, g().hata, 3);
    loadPdf();
    if (maxtest >= 1) {
        // Opens the first test by hand, since checking the button in code does not emit idClicked.
        tests_->button(1)->setChecked(true);
        chooseTest(1);
    }
}

// doc_ is a child object, deleted after the members of this class. It may still be reading from
// bytes_, so it is closed while that buffer exists.
Form_oo_online::~Form_oo_online() { doc_->close(); }

int Form_oo_online::exec()
{
    // Checked here because a constructor cannot refuse to open a dialog. The notice goes to the
    // parent, as this window is never shown.
    if (sheet_.key() == 0) {
        platform::ui::notice(parentWidget(), QStringLiteral("Sql dosya açılamadı tekrar deneyiniz"), 3);
        return QDialog::Rejected;
    }
    return Form::exec();
}

// Handles two kinds of address: a local file is opened by path, and a web address is fetched whole
// into memory. Anything else leaves the view empty.
void Form_oo_online::loadPdf()
{
    source_->setText(g().son_pdfyer.toString());
    const QString address = g().son_pdf.toString();
    // With no address to load, the method returns before closing, so a booklet already on screen
    // stays.
    if (address == u"*" || address.isEmpty()) return;
    // Closed before the buffer changes below, because the document may still be reading from it.
    // If the download then fails, the view stays empty and Yenile can be used to try again.
    doc_->close();
    if (address.startsWith(QStringLiteral("file://"))) {
        doc_->load(address.mid(7));
    } else if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
               address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        const auto r = platform::http::get(QUrl(address), sinav::kLinkTimeoutSeconds, sinav::kLinkMaxBytes);
        if (!r.ok()) {
            platform::ui::notice(this, address + QStringLiteral(" okunamadı: ") + r.error, 3);
            return;
        }
        // A QBuffer does not accept new data while open, hence close, set, open. The bytes live in
        // a member because the document reads from the device after this method has returned.
        bytes_.close();
        bytes_.setData(r.body);
        bytes_.open(QIODevice::ReadOnly);
        doc_->load(&bytes_);
    }
}

// Looks the address up again instead of reloading the old one, so a booklet that became available
// later is found.
void Form_oo_online::refreshPdf()
{
    sinav::PDFDOSYABAK();
    if (g().hata != u"*") platform::ui::notice(this, g().hata, 3);
    loadPdf();
}

void Form_oo_online::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // A window can be shown several times, for example after being minimized, but the sheet must
    // be activated once. The zero timer lets this event finish first, so the window is up before a
    // notice or a close can follow.
    if (!activated_ && !noSave_) {
        activated_ = true;
        QTimer::singleShot(0, this, [this] { runActivation(); });
    }
}

void Form_oo_online::activate() { runActivation(); }

void Form_oo_online::runActivation()
{
    // Also reached through activate without the window being shown, so the checks of showEvent are
    // not enough.
    if (noSave_ || sheet_.key() == 0) return;
    activated_ = true;
    // Taken before the sheet does its work, so afterTick can tell whether this step changed the
    // number of saves.
    const int before = sheet_.saves();
    const auto outcome = sheet_.activate(sinav::studentNow());
    if (sheet_.locked()) grid_->setSelectionMode(QAbstractItemView::NoSelection);
    // Must come before afterTick, which may close the form and stop the timer; started afterwards,
    // it would go on running on a closed form.
    timer_->start(tickInterval);
    afterTick(outcome, before);
}

// The timer's periodic step; the sheet is given the current time and decides for itself whether to
// save, lock or close.
void Form_oo_online::tick()
{
    if (sheet_.key() == 0) return;
    const int before = sheet_.saves();
    afterTick(sheet_.tick(sinav::studentNow()), before);
}

void Form_oo_online::afterTick(sinav::OnlineSheet::Outcome outcome, int savesBefore)
{
    showCounters();
    // The sheet may lock during a tick, so this is looked at each time and not just on activation.
    if (sheet_.locked()) grid_->setSelectionMode(QAbstractItemView::NoSelection);
    if (outcome == sinav::OnlineSheet::Outcome::Close) {
        closeWithoutSave();
        return;
    }
    // Asks for both a changed count and a failure, so an old failure is not announced again on
    // every tick that saved nothing.
    if (sheet_.saves() != savesBefore && sheet_.saveFailed()) platform::ui::notice(this, kSaveFailed, 3);
}

void Form_oo_online::showCounters()
{
    toEnd_->setText(QString::number(sheet_.minutesToEnd()) + QStringLiteral(" Dakika"));
    used_->setText(QString::number(sheet_.minutesUsed()) + QStringLiteral(" Dakika"));
    left_->setText(QString::number(sheet_.minutesLeft()) + QStringLiteral(" Dakika"));
    saves_->setText(QString::number(sheet_.saves()));
}

// Shows one test by filtering the shared cursor, so code that walks cur_online by position sees
// only this test until another is chosen. The rows of the other tests keep their answers.
void Form_oo_online::chooseTest(int test)
{
    shownTest_ = test;
    platform::ResultSet& rs = platform::cursor(kAnswers);
    rs.setFilter([test](const platform::ResultSet& set, int row) {
        return set.number(row, set.columnIndex(u"TEST")).wholePart() == test;
    });
    rs.goFirst();
    model_->refresh();
    if (test >= 1 && test <= 12) {
        // The cast holds because the constructor creates model_ as an AnswerModel. The signal is
        // needed for the header to be redrawn, as setting the field alone tells the view nothing.
        static_cast<AnswerModel*>(model_)->firstHeader = g().r_dersler[size_t(test)][6].trimmed();
        Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, 0);
    }
    grid_->scrollToTop();
    if (auto* b = tests_->button(test)) b->setChecked(true);
}

void Form_oo_online::markAnswer(int gridRow, int option)
{
    // Under the filter, row 0 of the grid may be far down in the cursor, so rowOf translates it.
    // The grid is redrawn only if the sheet took the mark.
    if (sheet_.mark(model_->rowOf(gridRow), option)) model_->refresh();
}

void Form_oo_online::chooseBooklet(int booklet)
{
    sheet_.setBooklet(booklet);  // the outcome of this write is not shown
    if (auto* b = booklets_->button(booklet)) b->setChecked(true);
}

// Used when the sheet asks for the close. noSave_ is set first and Form::done is called directly,
// so the saving in done of this class is passed over.
void Form_oo_online::closeWithoutSave()
{
    noSave_ = true;
    timer_->stop();
    Form::done(QDialog::Accepted);
}

// QDialog's accept and reject both end here, so the last save covers Kapat-style buttons and
// Escape alike.
void Form_oo_online::done(int r)
{
    if (!noSave_ && sheet_.key() != 0) {
        // On the first failed save the dialog stays open and the timer keeps ticking. The next
        // close tries to save once more and then goes through whatever the outcome, so a lasting
        // failure cannot trap the student.
        if (!sheet_.save() && !closeFailedOnce_) {
            // Stay open once with every answer; the next close goes.
            closeFailedOnce_ = true;
            showCounters();
            platform::ui::notice(this, kSaveFailed, 3);
            return;
        }
    }
    timer_->stop();
    Form::done(r);
}

namespace {
// Makes the form available by name from program start; the caller owns the new form through the
// parent it passes.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("oo_online"), [](QWidget* parent) { return new Form_oo_online(parent); });
}
