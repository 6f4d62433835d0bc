/*
 * Provides three linked forms: the lesson list, a lesson's topics, and an editor for a single
 * topic. They pass their context through globals: the list sets ak_ders_kod and ak_ders_ad before
 * opening the topics, and the topic form sets sql_yer, which the editor reads as edit when
 * non-zero and as new when 0. Lessons are shown from the cursor cur_ders and topics from cur_konu,
 * so the topic form refreshes its grid and counter after changes. Topics can also be reloaded as a
 * whole from the list or added to one lesson from an Excel workbook.
 */
#include "exams/forms/sss_dersler.h"

#include "core/globals.h"
#include "exams/forms/topic_forms_common.h"
#include "exams/topic_bank.h"
#include "platform/sheet/excel_reader.h"
#include "platform/table/resultset.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace sinav::forms {

namespace {

// The three registrations are chained with &&, so one that returns false would keep the ones after
// it from running.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sss_dersler"), [](QWidget* p) { return new Form_sss_dersler(p); }) &&
    platform::ui::registerForm(QStringLiteral("sss_derskonu"), [](QWidget* p) { return new Form_sss_derskonu(p); }) &&
    platform::ui::registerForm(QStringLiteral("sss_derskonuyeni"), [](QWidget* p) { return new Form_sss_derskonuyeni(p); });

// A size of 0 keeps the default point size and changes only the weight.
QLabel* heading(QWidget* parent, const QString& text, int size = 0)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    if (size) f.setPointSize(size);
    l->setFont(f);
    return l;
}

QString lessonHeading()
{
    return QString::number(g().ak_ders_kod.toInt()) + QStringLiteral("  ") + g().ak_ders_ad.toString().trimmed();
}

}  // namespace

// ---- lesson list ----

Form_sss_dersler::Form_sss_dersler(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_dersler"));
    setWindowTitle(QStringLiteral("Ders ve Konular"));
    setEscCloses(true);
    auto& G = g();
    // Clears the exam context left by other forms. The topic form shows ak_soru as its second
    // heading, so that heading is empty when it is opened from here.
    G.ak_sinav_tar = QString();
    G.ak_sinav_ac = QString();
    G.ak_sinav_ad = QString();
    G.ak_soru = QString();
    // Both lists are prepared before the model below is attached to cur_ders. The result for the
    // topics is kept in topicsRead_, which decides whether topics can be opened at all.
    dersListesiYap();
    topicsRead_ = konuListesiYap();

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading(this, QStringLiteral("Ders ve Konular"), 12));
    fault_ = new QLabel(QStringLiteral("Konu dosya hatası"), this);
    fault_->setStyleSheet(QStringLiteral("color: rgb(200,0,0)"));
    fault_->setVisible(!topicsRead_);
    top->addWidget(fault_);

    model_ = new ButtonColumnsModel(this);
    model_->setResultSet(&platform::cursor(QStringLiteral("cur_ders")),
                         {{QStringLiteral("ders_kod"), QStringLiteral("No"), 45},
                          {QStringLiteral("ders_ad"), QStringLiteral("Ders Adı"), 180},
                          {QStringLiteral("ders_kisa"), QStringLiteral("Kısa Ad"), 120},
                          {QStringLiteral("-konular"), QStringLiteral("Konular"), 80}});
    // Without a topic list the column shows a dash; the click handler, the button below and
    // openTopics() check the same flag.
    model_->setButton(3, topicsRead_ ? QStringLiteral("Konular") : QStringLiteral("-"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("dersler"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Column 3 is the button column. The index gives a position in the grid, which is what
        // openTopics() expects.
        if (i.column() == 3 && topicsRead_) openTopics(i.row());
    });
    top->addWidget(grid_, 1);

    auto* row = new QHBoxLayout;
    auto* konular = platform::ui::plainButton(this, QStringLiteral("Konular"), QStringLiteral("konular"));
    konular->setEnabled(topicsRead_);
    connect(konular, &QPushButton::clicked, this, [this] {
        // With no cell selected the first lesson is opened; on an empty list openTopics() turns
        // position 0 away.
        const int p = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
        openTopics(p);
    });
    auto* reloadButton = platform::ui::plainButton(this, konuDosyaAdi(), QStringLiteral("yukle"));
    connect(reloadButton, &QPushButton::clicked, this, [this] { reload(); });
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("sayac"));
    row->addWidget(konular);
    row->addWidget(reloadButton);
    row->addWidget(counter_, 1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    resize(520, 600);
    grid_->setFocus();
}

// Takes a grid position, not a cursor row, and ignores one outside the list.
void Form_sss_dersler::openTopics(int position)
{
    if (!topicsRead_) return;
    const ResultSet& d = platform::cursor(QStringLiteral("cur_ders"));
    if (position < 0 || position >= d.count()) return;
    // Translates the position in the current order into the cursor row that holds the data.
    const int r = d.rowAt(position);
    auto& G = g();
    // Columns are read by index here, with the code in 0 and the name in 1, so this depends on the
    // column order of cur_ders. The globals must be set before openForm(), because the topic form
    // reads them in its constructor.
    G.ak_ders_kod = int(d.number(r, 0).wholePart());
    G.ak_ders_ad = d.text(r, 1).trimmed();
    // Cleared so that the topic form does not start from a topic chosen earlier for another
    // lesson.
    G.ak_konu_kod = QString();
    G.ak_konu_ad = QString();
    openForm(QStringLiteral("sss_derskonu"));
}

// Replaces the topics of all lessons, hence the question first. konuYukle() returns the text 0 on
// success; other texts are shown to the user as they are.
void Form_sss_dersler::reload()
{
    if (platform::ui::ask(this, windowTitle(), QStringLiteral("Tüm Konular Sıfırlanacak, Emin misiniz"),
                          platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    const QString outcome = konuYukle([this](int i) {
        // Updates the counter at 1, 50, 100 and so on: the first step shows at once that work has
        // begun, and the spacing keeps repainting cheap. User input stays blocked, so a second
        // reload cannot start meanwhile.
        if (i % 50 == 0 || i == 1) {
            counter_->setText(QString::number(i));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    platform::ui::notice(this, outcome == u"0" ? QStringLiteral("Aktarma işlemi tamamlandı") : outcome, 3);
}

// ---- topic picker ----

Form_sss_derskonu::Form_sss_derskonu(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_derskonu"));
    setWindowTitle(QStringLiteral("Konu / Kazanım"));
    setEscCloses(true);
    auto& G = g();
    ResultSet& k = platform::cursor(QStringLiteral("cur_konu"));
    // A cursor without columns has not been loaded yet, which happens when this form is opened
    // without the lesson list before it.
    if (k.columnCount() == 0) konuListesiYap();
    // Limits the topics to the current lesson, ordered by code, and passes the current topic code
    // along. The order given here has to agree with the combo box, which starts at index 1.
    konuSuz(G.ak_ders_kod.toInt(), true, G.ak_konu_kod.toString());

    auto* top = new QVBoxLayout(this);
    top->addWidget(heading(this, lessonHeading(), 12));
    top->addWidget(heading(this, G.ak_soru.toString()));
    auto* orders = new QHBoxLayout;
    auto* order = new QComboBox(this);
    order->setObjectName(QStringLiteral("siralama"));
    order->addItems({QStringLiteral("AD sıralı"), QStringLiteral("KOD sıralı")});
    // Set before the connect, so the initial choice does not run setByCode() while model_ and
    // grid_ are not yet created.
    order->setCurrentIndex(1);
    connect(order, &QComboBox::currentIndexChanged, this, [this](int i) { setByCode(i == 1); });
    orders->addWidget(order);
    orders->addStretch(1);

    model_ = new ButtonColumnsModel(this);
    model_->setResultSet(&k, {{QStringLiteral("-sec"), QStringLiteral("Seç"), 50},
                              {QStringLiteral("konu_kod"), QStringLiteral("Kod"), 60},
                              {QStringLiteral("konu_ad"), QStringLiteral("Konu / Kazanım"), 480},
                              {QStringLiteral("-sil"), QStringLiteral("Sil"), 50},
                              {QStringLiteral("-duzenle"), QStringLiteral("Düzenle"), 70}});
    model_->setButton(0, QStringLiteral("Seç"));
    model_->setButton(3, QStringLiteral("Sil"));
    model_->setButton(4, QStringLiteral("Düzenle"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("konular"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(false);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // The grid gives a position in the current order, while choose(), remove() and edit() work
        // on cursor rows, so it is translated once here.
        const int row = model_->rowOf(i.row());
        if (i.column() == 0) choose(row);
        else if (i.column() == 3) remove(row);
        else if (i.column() == 4) edit(row);
    });
    top->addWidget(grid_, 1);
    top->addLayout(orders);

    auto* row = new QHBoxLayout;
    auto* add = platform::ui::plainButton(this, QStringLiteral("Yeni Konu Ekle"), QStringLiteral("yeni"));
    auto* excel = platform::ui::plainButton(this, QStringLiteral("Excel Dosyasından Konu Al"), QStringLiteral("excel"));
    connect(add, &QPushButton::clicked, this, [this] { addNew(); });
    connect(excel, &QPushButton::clicked, this, [this] { importSheet(); });
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("sayac"));
    row->addWidget(add);
    row->addWidget(excel);
    row->addWidget(counter_, 1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    refresh();
    resize(820, 600);
    grid_->setFocus();
}

// To be called after a change to cur_konu or its order: the model is renewed first, then the
// grid's current row is matched to the cursor, then the count is shown.
void Form_sss_derskonu::refresh()
{
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    counter_->setText(counterText());
}

QString Form_sss_derskonu::counterText() const
{
    return QString::number(platform::cursor(QStringLiteral("cur_konu")).count());
}

void Form_sss_derskonu::setByCode(bool byCode)
{
    byCode_ = byCode;
    ResultSet& k = platform::cursor(QStringLiteral("cur_konu"));
    // The current topic is remembered as a cursor row, which stays the same when the order
    // changes, so the user remains on the same topic. A negative value means there was none. By
    // name uses the empty order name.
    const int keep = k.current();
    k.setOrder(byCode ? QStringLiteral("cur_konux1") : QString());
    if (keep >= 0) k.setCurrent(keep);
    refresh();
}

// konuSec() records the choice before accept() closes the form; a negative row is ignored.
void Form_sss_derskonu::choose(int row)
{
    if (row < 0) return;
    konuSec(row);
    accept();
}

// Asks with the topic's name before deleting. The grid is refreshed after a failure as well, so it
// shows what the cursor really holds.
void Form_sss_derskonu::remove(int row)
{
    const ResultSet& k = platform::cursor(QStringLiteral("cur_konu"));
    if (row < 0 || row >= k.rowCount()) return;
    const QString name = k.text(row, k.columnIndex(u"konu_ad")).trimmed();
    if (platform::ui::ask(this, windowTitle(), name + QStringLiteral(" Silinecek Emin misiniz ?"),
                          platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    if (!konuSil(row)) platform::ui::notice(this, QStringLiteral("Kaydetme hatası"), 3);
    refresh();
}

// Hands the topic to the editor through globals, so they must be filled before openForm(). The row
// is checked first because it is used directly to read the cursor.
void Form_sss_derskonu::edit(int row)
{
    ResultSet& k = platform::cursor(QStringLiteral("cur_konu"));
    if (row < 0 || row >= k.rowCount()) return;
    k.setCurrent(row);
    auto& G = g();
    // The record number doubles as the mode switch: non-zero makes the editor fill its boxes from
    // the two globals below.
    G.sql_yer = qint64(k.number(row, k.columnIndex(u"rec_no")).wholePart());
    // As stored: the editor shows them whole and saves them so unless they are edited.
    G.ak_konu_ad = k.text(row, k.columnIndex(u"konu_ad"));
    G.ak_konu_kod = k.text(row, k.columnIndex(u"konu_kod"));
    openForm(QStringLiteral("sss_derskonuyeni"));
    // Back to 0, so that an editor opened later does not take itself for an edit of this topic.
    G.sql_yer = 0;
    refresh();
}

void Form_sss_derskonu::addNew()
{
    // Selects the editor's new mode. Its boxes then stay empty even if the topic globals still
    // hold values from an earlier edit.
    g().sql_yer = 0;
    openForm(QStringLiteral("sss_derskonuyeni"));
    refresh();
}

// Adds topics from a workbook to the current lesson in three steps: the user confirms the column
// layout, picks the file, and the first sheet is imported. Cancelling either of the first two
// leaves the topics untouched.
void Form_sss_derskonu::importSheet()
{
    const QString lesson = g().ak_ders_ad.toString().trimmed();
    const QString text = QStringLiteral("Bu işlem öncesinde Excel dosyasını, A sütünunda ") + lesson +
                         QStringLiteral(" KONU KODLARI ve B sütununda KONU ADLARI olacak şekilde düzenleyiniz ve") + u'\n' +
                         QStringLiteral("kaydederken kayıt türünü  <Microsoft Excel 5.0/95 Çalışma kitabı> olarak seçiniz. "
                                        "Excel dosyanız bu şekilde hazır mı?");
    if (platform::ui::ask(this, QStringLiteral("Excel Dosyası"), text, platform::ui::Buttons::YesNoCancel) !=
        platform::ui::Answer::Yes)
        return;
    const QString path = pickWorkbook(
        this, QStringLiteral("Aktaracağınız veriler Programda mevcut ") + lesson + QStringLiteral(" konularına eklenecek."));
    if (path.isEmpty()) return;
    QString error;
    const auto book = platform::sheet::Workbook::open(path, &error);
    // A workbook that opens but has no sheets may leave the error text empty, so a general message
    // stands in for it.
    if (!book || book->sheetCount() == 0) {
        platform::ui::warn(this, QStringLiteral("Excel Dosyası"), error.isEmpty() ? QStringLiteral("Excel dosyası okunamadı.") : error);
        return;
    }
    // Only the first sheet is read, under the code of the current lesson. The counter is updated
    // on multiples of 50, with user input held back so that no button can interrupt the import.
    const ImportCount n = konuAktar(book->sheet(0), g().ak_ders_kod.toInt(), [this](int i) {
        if (i % 50 == 0) {
            counter_->setText(QString::number(i));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    // The lesson's rows are selected again so that the new topics appear, in the order the user
    // last chose. Unlike in the constructor, no topic code is passed.
    konuSuz(g().ak_ders_kod.toInt(), byCode_, {});
    refresh();
    // Both counts are reported, because rows can fail one by one while the rest are taken.
    platform::ui::notice(this,
                         QStringLiteral("Başarılı : ") + QString::number(n.ok) + QStringLiteral("    Başarısız : ") +
                             QString::number(n.failed),
                         3);
}

// ---- topic editor ----

Form_sss_derskonuyeni::Form_sss_derskonuyeni(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_derskonuyeni"));
    const auto& G = g();
    // The mode is read once here and decides the title and whether the boxes are filled, so
    // sql_yer must be set before the form is created.
    const bool edit = G.sql_yer.toLongLong() != 0;
    setWindowTitle(edit ? G.ak_konu_ad.toString().trimmed() + QStringLiteral(" Değişiklik ")
                        : QStringLiteral("Yeni Konu / Kazanım Kaydı"));
    setEscCloses(true);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading(this, lessonHeading(), 12));
    top->addWidget(heading(this, windowTitle()));
    auto* f = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("konukodu"));
    // Typing is limited to 6 characters for the code and 120 for the name below.
    platform::ui::limitTyping(code_, 6);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("konuadi"));
    platform::ui::limitTyping(name_, 120);
    name_->setMinimumWidth(520);
    if (edit) {
        // Filled without trimming, unlike the title, so that stored spaces are not lost merely by
        // opening the editor.
        code_->setText(G.ak_konu_kod.toString());
        name_->setText(G.ak_konu_ad.toString());
    }
    f->addRow(QStringLiteral("Konu Kodu"), code_);
    f->addRow(QStringLiteral("Konu Adı"), name_);
    top->addLayout(f);
    addSaveRow(top, [this] { save(); }, QStringLiteral("  Kaydet"));
    code_->setFocus();
}

// konuKaydet() reports through the global hata, where the text 0 means success, so it has to be
// checked right after the call. On failure the form stays open with the entries intact; on success
// it closes, and the topic form refreshes its list.
bool Form_sss_derskonuyeni::save()
{
    konuKaydet(platform::ui::entered(code_), platform::ui::entered(name_));
    if (g().hata != u"0") {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        return false;
    }
    accept();
    return true;
}

}  // namespace sinav::forms
