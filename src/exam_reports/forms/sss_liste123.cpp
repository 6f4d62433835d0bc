/*
 * Shows the filtered and sorted exam results in a grid and sends the same rows to print previews,
 * spreadsheets, a text file or one student's result card. The cursor "sinav1" is the shared state:
 * rebuild() fills it from the four choice boxes, and preview, exports and openCard() then read it
 * without building it again. Code that moves its current row or filters it therefore has to put it
 * back before the grid is used again. The constructor fills the boxes first, connects them next
 * and ends with one explicit rebuild().
 */
#include "exam_reports/forms/sss_liste123.h"

#include "core/globals.h"
#include "exam_reports/forms/result_print.h"
#include "exam_reports/result_cards.h"
#include "exam_reports/result_lists.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace exam_reports::forms {

namespace {

const QString kCaption = QStringLiteral("SINAV RAPORLARI");

// Runs during static initialisation and ties the name to a factory, so that openForm can create
// the dialog from the string alone; the variable itself is never read.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_liste123"), [](QWidget* parent) { return new Form_sss_liste123(parent); });

// Takes the list by value, because an empty one gets "Tümü" added and the caller's global must not
// change. The box thus has at least one entry, and currentText() has something to return. A start
// value that is not in the list gives indexOf -1 and selects entry 0: with A and B and start C, A
// is chosen.
QComboBox* chooser(QWidget* parent, const QString& name, QStringList items, const QString& start)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    if (items.isEmpty()) items << QStringLiteral("Tümü");
    c->addItems(items);
    const int at = int(items.indexOf(start));
    c->setCurrentIndex(at >= 0 ? at : 0);
    return c;
}

// A colour global ("rgb(r,g,b)" or a colour name) as a colour.
QColor colourOf(const QString& text)
{
    // Static, so the pattern is compiled once although painting calls this for each cell of the
    // sort column. "rgb(255, 253, 20)" yields the captures 255, 253 and 20; spaces around the
    // numbers are accepted.
    static const QRegularExpression rgb(QStringLiteral("rgb\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"));
    const auto m = rgb.match(text);
    if (m.hasMatch()) return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Text without the rgb form is handed to QColor as a name; a name it does not know gives an
    // invalid colour, not an error.
    return QColor(text);
}

// The sort column's cells drawn on the colour of renksari.
class SortColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call has to come first, since it fills the option from the model, background
        // included, and would overwrite a brush set earlier. The colour is read from the global at
        // each paint, so a new value shows with the next repaint.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = colourOf(g().renksari);
    }
};

}  // namespace

Form_sss_liste123::Form_sss_liste123(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_liste123"));
    setWindowTitle(kCaption);
    const auto& G = g();
    // While this is true rebuild() returns at once, so nothing can bind the grid before it exists.
    // It must be cleared before the explicit rebuild() at the end, or the list would stay empty.
    building_ = true;
    // Has to run before sort_ is filled, because the loop over G.siracombo below takes the
    // captions from there. G is a reference, so it sees changes made by this call.
    buildSiracombo();
    // Matches the radio button 0 checked below. Checking a button in code does not emit idClicked,
    // so the starting kind has to be set here by hand; change both together.
    setNumberKind(0);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(examTypeLine(), this));
    top->addWidget(new QLabel(examLine(), this));

    auto* choices = new QGridLayout;
    okul_ = chooser(this, QStringLiteral("okul"), G.l_okul, G.hangiokul);
    bolum_ = chooser(this, QStringLiteral("bolum"), G.l_bolum, G.hangibolum);
    sinif_ = chooser(this, QStringLiteral("sinif"), G.l_sinif, G.hangisinif);
    choices->addWidget(new QLabel(QStringLiteral("Okul"), this), 0, 0);
    choices->addWidget(okul_, 0, 1);
    choices->addWidget(new QLabel(G.ifadeb, this), 0, 2);
    choices->addWidget(bolum_, 0, 3);
    choices->addWidget(new QLabel(G.ifades, this), 0, 4);
    choices->addWidget(sinif_, 0, 5);
    sort_ = new QComboBox(this);
    sort_->setObjectName(QStringLiteral("siracombo"));
    for (const auto& s : G.siracombo) sort_->addItem(s.caption);
    choices->addWidget(new QLabel(QStringLiteral("Sıralama"), this), 1, 0);
    choices->addWidget(sort_, 1, 1, 1, 3);
    top->addLayout(choices);

    auto* kinds = new QGroupBox(this);
    auto* kl = new QHBoxLayout(kinds);
    number_ = new QButtonGroup(this);
    const QStringList numbers{QStringLiteral("Öğrenci no"), QStringLiteral("Kimlik No"), QStringLiteral("Telefon no"),
                              QStringLiteral("Okul Kodu")};
    for (int i = 0; i < numbers.size(); ++i) {
        auto* r = new QRadioButton(numbers[i], kinds);
        r->setObjectName(QStringLiteral("numara%1").arg(i));
        number_->addButton(r, i);
        kl->addWidget(r);
    }
    number_->button(0)->setChecked(true);
    connect(number_, &QButtonGroup::idClicked, this, [](int id) { setNumberKind(id); });
    tyt_ = new QComboBox(kinds);
    tyt_->setObjectName(QStringLiteral("tyt"));
    tyt_->addItems({QStringLiteral("TYT - GENEL"), QStringLiteral("TYT - SAYISAL"), QStringLiteral("TYT - EA"),
                    QStringLiteral("TYT - Altders")});
    ayt_ = new QComboBox(kinds);
    ayt_->setObjectName(QStringLiteral("ayt"));
    ayt_->addItems({QStringLiteral("Altders"), QStringLiteral("AYT - SAY"), QStringLiteral("AYT - EA"),
                    QStringLiteral("AYT - SÖZ"), QStringLiteral("AYT GENEL")});
    // Index 4 is "AYT GENEL", the last entry. Box positions are passed on as the layout variant in
    // preview(), so reordering the entries changes which layout is printed.
    ayt_->setCurrentIndex(4);
    // Exam type 2 shows the TYT box, type 3 the AYT box, and other types neither. This is decided
    // once, when the form is built.
    tyt_->setVisible(G.ak_sinav.toInt() == 2);
    ayt_->setVisible(G.ak_sinav.toInt() == 3);
    kl->addWidget(tyt_);
    kl->addWidget(ayt_);
    kl->addStretch(1);
    top->addWidget(kinds);

    model_ = new platform::ui::ResultSetModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sinav1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 5 is the sort field, the sixth entry of the column list in rebuild(); the two
    // positions must stay in step. A view does not take ownership of its delegate, so grid_ is
    // given as parent to free it.
    grid_->setItemDelegateForColumn(5, new SortColumnDelegate(grid_));
    connect(grid_, &QTableView::doubleClicked, this, [this] { openCard(); });
    top->addWidget(grid_, 1);

    auto* buttons = new QGridLayout;
    const QStringList sheets{QStringLiteral("Excel e Gönder (Net ve Puanlar)"), QStringLiteral("Excel e Gönder (tüm bilgiler)"),
                             QStringLiteral("Excel e Gönder  TYT"), QStringLiteral("Excel e Gönder LGS")};
    auto* view = new QPushButton(QStringLiteral("Önizleme ve yazıcı"), this);
    view->setObjectName(QStringLiteral("onizleme"));
    connect(view, &QPushButton::clicked, this, [this] { preview(); });
    auto* printer = new QPushButton(QStringLiteral("Aktif Yazıcı"), this);
    printer->setObjectName(QStringLiteral("yazici"));
    connect(printer, &QPushButton::clicked, this, [this] { platform::ui::choosePrinter(this); });
    buttons->addWidget(view, 0, 0);
    buttons->addWidget(printer, 0, 1);
    for (int i = 0; i < sheets.size(); ++i) {
        auto* b = new QPushButton(sheets[i], this);
        b->setObjectName(QStringLiteral("excel%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, i] { exportSheet(i); });
        // Fills two columns from row 1 down, below the preview and printer buttons: i = 3 lands in
        // row 2, column 1, is named excel4 and calls exportSheet(3).
        buttons->addWidget(b, 1 + i / 2, i % 2);
    }
    auto* txt = new QPushButton(QStringLiteral("TXT oluştur"), this);
    txt->setObjectName(QStringLiteral("txt"));
    connect(txt, &QPushButton::clicked, this, [this] { exportTxt(); });
    buttons->addWidget(txt, 3, 0);
    buttons->addWidget(makeCloseButton(), 3, 1);
    top->addLayout(buttons);

    // Connected after the boxes are filled and preselected, so that setting the start values does
    // not trigger a rebuild per box.
    for (QComboBox* c : {okul_, bolum_, sinif_, sort_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { rebuild(); });
    building_ = false;
    rebuild();
    resize(900, 640);
    okul_->setFocus();
}

// Rebuilds "sinav1" from the current choices, binds it to the grid again and selects the first
// row, so an earlier selection is not kept.
void Form_sss_liste123::rebuild()
{
    if (building_) return;
    // An empty sort box reports index -1; the max turns that into 0, so buildList never gets a
    // negative order.
    ListChoice c{okul_->currentText(), bolum_->currentText(), sinif_->currentText(), std::max(0, sort_->currentIndex())};
    buildList(c);
    platform::ResultSet& list = platform::cursor(QStringLiteral("sinav1"));
    const auto& G = g();
    // Read after buildList, when the cursor has its new columns. If the field named by nesira is
    // not among them, the last column shows isim, still under the heading hangiliste.
    const QString sortField = list.hasColumn(G.nesira) ? G.nesira : QStringLiteral("isim");
    model_->setResultSet(&list, {{QStringLiteral("ogno"), QStringLiteral("No"), 80},
                                 {QStringLiteral("isim"), QStringLiteral("Adı Soyadı"), 190},
                                 {QStringLiteral("okul"), G.ifadeo, 70},
                                 {QStringLiteral("bolum"), G.ifadeb, 70},
                                 {QStringLiteral("sinif"), G.ifades, 80},
                                 {sortField, G.hangiliste, 190, Qt::AlignRight | Qt::AlignVCenter}});
    platform::ui::setupGrid(grid_, model_);
    // Repeated here because setupGrid runs on each rebuild; setting it afterwards keeps the grid
    // read-only whatever that call leaves behind.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.goFirst();
    platform::ui::syncCurrent(grid_, model_);
}

// The variant comes from the box that belongs to the exam type: type 2 with "TYT - EA" gives 2,
// and a type other than 2 or 3 gives 0. An empty layout name ends the call before the cursor is
// touched.
void Form_sss_liste123::preview()
{
    const int type = g().ak_sinav.toInt();
    const int variant = type == 2 ? tyt_->currentIndex() : type == 3 ? ayt_->currentIndex() : 0;
    const QString layout = listLayout(type, variant);
    if (layout.isEmpty()) return;
    platform::ResultSet& list = platform::cursor(QStringLiteral("sinav1"));
    // The filter is meant for the printed rows alone. It sits on the cursor shared with the grid
    // and the exports, so it is lifted right after the preview, and the model is refreshed to show
    // the full list again.
    if (auto filter = listPreviewFilter(type, variant)) list.setFilter(filter);
    previewLayout(this, cardLayoutPath(layout), QStringLiteral("sinav1"), kCaption);
    list.clearFilter();
    list.goFirst();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

// Writes the whole cursor in the column set chosen by kind; any value other than 0, 1 or 2 ends in
// the LGS sheet. An empty path means the save dialog was left without a name, and nothing is
// written. Success is silent, failure shows the writer's error text.
void Form_sss_liste123::exportSheet(int kind)
{
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("Excel Dosya Adı"), QStringLiteral("xls"));
    if (path.isEmpty()) return;
    const platform::ResultSet& list = platform::cursor(QStringLiteral("sinav1"));
    const platform::sheet::SheetSource source = kind == 0   ? netPointsSheet(list)
                                                : kind == 1 ? allColumnsSheet(list)
                                                : kind == 2 ? tytSheet(list)
                                                            : lgsSheet(list);
    QString error;
    if (!platform::sheet::writeSheet(source, platform::sheet::Format::Excel5, path, &error))
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
}

void Form_sss_liste123::exportTxt()
{
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("TXT Dosya Adı"), QStringLiteral("txt"));
    if (path.isEmpty()) return;
    QString error;
    if (!writeTxt(platform::cursor(QStringLiteral("sinav1")), path, &error))
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
}

// The grid row is translated to a cursor row first, and a negative result means there is no row to
// open. The card form works on the current row of "sinav1", so that row must be set before
// openForm.
void Form_sss_liste123::openCard()
{
    platform::ResultSet& list = platform::cursor(QStringLiteral("sinav1"));
    const int row = model_->rowOf(grid_->currentIndex().row());
    if (row < 0) return;
    list.setCurrent(row);
    openForm(QStringLiteral("sss_puansira"));
    // Set again because the opened form works on the same cursor and may leave it on another row;
    // the grid then follows the cursor.
    list.setCurrent(row);
    platform::ui::syncCurrent(grid_, model_);
}

void Form_sss_liste123::keyPressEvent(QKeyEvent* e)
{
    // Enter opens a card only while the grid has the focus; elsewhere the key goes to the base
    // form. Returning here keeps one key press from being handled twice.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && grid_->hasFocus()) {
        openCard();
        return;
    }
    Form::keyPressEvent(e);
}

}  // namespace exam_reports::forms
