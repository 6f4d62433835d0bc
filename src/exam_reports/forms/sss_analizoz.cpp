/*
 * Shows an exam question by question: how often each option was marked, the right, wrong and blank
 * counts, and the topic. The booklet and the three conditions are only stored in the globals when
 * chosen; show_() then runs maddeanalizYap() over them and ends in setTest(). That filters the
 * shared maddeanaliz cursor to one test, refreshes the grid and has rowChanged() fill the detail
 * boxes. The student list, the print and the export start from the current row, test and content
 * choice, and each prepares its data before its output.
 */
#include "exam_reports/forms/sss_analizoz.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "exam_reports/item_analysis.h"
#include "exams/forms/topic_forms_common.h"
#include "exams/topic_cursors.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace sinav::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_analizoz"), [](QWidget* p) { return new Form_sss_analizoz(p); });

const QString kAnaliz = QStringLiteral("maddeanaliz");

// The renderer gets the data by the name of a result set, so the caller has to fill that set
// first. False comes back when the layout cannot be opened, after its message, or when the preview
// itself reports failure.
bool preview(QWidget* parent, const QString& layoutName, const QString& source, const QString& title)
{
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), layoutName, &error);
    if (!layout) {
        platform::ui::warn(parent, title, error);
        return false;
    }
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(source);
    r.setBasePath(core::workdir());
    return platform::ui::previewReport(parent, r, title);
}

}  // namespace

Form_sss_analizoz::Form_sss_analizoz(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_analizoz"));
    setWindowTitle(QStringLiteral("MADDE ANALİZLERİ"));
    setEscCloses(true);
    auto& G = g();
    // The globals are set to match the controls as they first appear: booklet A, the first test
    // and no condition. Nothing else would do it, since the combo boxes send no signal to this
    // form while they are filled.
    G._kitap = 1;
    G._test = 1;
    G._soruno = 1;
    G.kosul_kit = QStringLiteral("A");
    // ".t." stands for "no condition"; setCondition() stores the same text for the first entry of
    // a list.
    G.kosul1 = G.kosul2 = G.kosul3 = QStringLiteral(".t.");
    konudosyayap();
    ResultSet& m = platform::cursor(kAnaliz);
    // Columns left by an earlier use of the cursor are dropped before it is built again.
    m.setColumns({});
    maddeanalizYap();
    m.clear();  // empty until "göster"

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("MADDE ANALİZLERİ"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(12);
    title->setFont(tf);
    top->addWidget(title);
    top->addWidget(new QLabel(sinavBaslik1(), this));
    top->addWidget(new QLabel(sinavBaslik2(), this));

    auto* choices = new QHBoxLayout;
    auto* cf = new QFormLayout;
    booklet_ = new QComboBox(this);
    booklet_->setObjectName(QStringLiteral("kitapcik"));
    booklet_->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // Connected after addItems(), which moves the index from -1 to 0 and would otherwise call
    // setBooklet() during construction. The index counts from 0 and booklets from 1.
    connect(booklet_, &QComboBox::currentIndexChanged, this, [this](int i) { setBooklet(i + 1); });
    cf->addRow(QStringLiteral("Kitapçık"), booklet_);
    const QStringList lists{QStringLiteral("l_okul"), QStringLiteral("l_bolum"), QStringLiteral("l_sinif")};
    const QStringList columns{QStringLiteral("okul"), QStringLiteral("bolum"), QStringLiteral("sinif")};
    const QStringList captions{QStringLiteral("Okul kodu"), G.ifadeb, G.ifades};
    for (int i = 0; i < 3; ++i) {
        conds_[i] = new QComboBox(this);
        conds_[i]->setObjectName(columns[i]);
        conds_[i]->addItems(chooserEntries(lists[i], columns[i]));
        // i is captured by value, so each list keeps its own number: the school list calls with 1,
        // the class list with 3.
        connect(conds_[i], &QComboBox::currentIndexChanged, this, [this, i](int e) { setCondition(i + 1, e); });
        cf->addRow(captions[i], conds_[i]);
    }
    choices->addLayout(cf);
    auto* goster = platform::ui::plainButton(this, QStringLiteral("göster"), QStringLiteral("goster"));
    connect(goster, &QPushButton::clicked, this, [this] { show_(); });
    choices->addWidget(goster, 0, Qt::AlignBottom);

    auto* testBox = new QGroupBox(this);
    auto* tl = new QGridLayout(testBox);
    auto* testGroup = new QButtonGroup(this);
    // The count is held within 0 to 12 before it indexes the test names. With 0 the group stays
    // empty, which the check after the loop allows for.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    for (int t = 1; t <= tests; ++t) {
        auto* r = new QRadioButton(G.r_dersler[size_t(t)][6].trimmed(), testBox);
        r->setObjectName(QStringLiteral("test%1").arg(t));
        testGroup->addButton(r, t);
        // Four buttons go on a row: test 6 gives row 5 / 4 = 1 and column 5 % 4 = 1.
        tl->addWidget(r, (t - 1) / 4, (t - 1) % 4);
        tests_ << r;
    }
    if (!tests_.isEmpty()) tests_.first()->setChecked(true);
    // idClicked comes from a user's click only, so the setChecked() inside setTest() does not call
    // it again.
    connect(testGroup, &QButtonGroup::idClicked, this, [this](int t) { setTest(t); });
    choices->addWidget(testBox, 1);
    top->addLayout(choices);

    auto* middle = new QHBoxLayout;
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&m, {{QStringLiteral("Z_soru"), QStringLiteral("soru"), 45},
                              {QStringLiteral("Z_ca"), QStringLiteral("kit"), 35},
                              {QStringLiteral("Z_ders"), QStringLiteral("Test"), 95},
                              {QStringLiteral("Z_A"), QStringLiteral("A"), 40},
                              {QStringLiteral("Z_B"), QStringLiteral("B"), 40},
                              {QStringLiteral("Z_C"), QStringLiteral("C"), 40},
                              {QStringLiteral("Z_D"), QStringLiteral("D"), 40},
                              {QStringLiteral("Z_E"), QStringLiteral("E"), 40},
                              {QStringLiteral("Z_BOS"), QStringLiteral("boş"), 40},
                              {QStringLiteral("Z_Dog"), QStringLiteral("Doğru"), 50},
                              {QStringLiteral("Z_Yan"), QStringLiteral("Yanlış"), 50},
                              {QStringLiteral("Z_BaSaRi"), QStringLiteral("Başarı"), 60},
                              {QStringLiteral("Z_konu"), QStringLiteral("Konu"), 260},
                              {QStringLiteral("Z_Test"), QStringLiteral("No"), 35}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("analiz"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    caption_ = new QLabel(this);
    side->addWidget(caption_);
    auto* df = new QFormLayout;
    // The order has to match vals in rowChanged(), which fills the boxes by position.
    const QStringList boxNames{QStringLiteral("Toplam"), QStringLiteral("Doğru"), QStringLiteral("Yanlış"), QStringLiteral("Boş"),
                               QStringLiteral("A"),      QStringLiteral("B"),     QStringLiteral("C"),      QStringLiteral("D"),
                               QStringLiteral("E")};
    for (int i = 0; i < 9; ++i) {
        boxes_[i] = platform::ui::displayField(this, QStringLiteral("kutu%1").arg(i + 1));
        df->addRow(boxNames[i], boxes_[i]);
    }
    side->addLayout(df);
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("liste"));
    // Kinds run from 1 to 9 and the list index from 0 to 8; students() adds the 1 back.
    for (int k = 1; k <= 9; ++k) kind_->addItem(listeTuru(k));
    side->addWidget(kind_);
    auto* ogr = platform::ui::plainButton(this, QStringLiteral("öğrenciler"), QStringLiteral("ogrenciler"));
    connect(ogr, &QPushButton::clicked, this, [this] { students(); });
    side->addWidget(ogr);
    auto* contentBox = new QGroupBox(this);
    auto* content = new QVBoxLayout(contentBox);
    marks_ = new QRadioButton(QStringLiteral("A B C D E  "), contentBox);
    topics_ = new QRadioButton(QStringLiteral("Konular"), contentBox);
    marks_->setChecked(true);
    content->addWidget(marks_);
    content->addWidget(topics_);
    side->addWidget(contentBox);
    auto* printButton = platform::ui::plainButton(this, QString(), QStringLiteral("yazdir"));
    printButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    printButton->setToolTip(QStringLiteral("Yazdır"));
    printButton->setAccessibleName(QStringLiteral("Yazdır"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    auto* excel = platform::ui::plainButton(this, QStringLiteral("eXCEL"), QStringLiteral("excel"));
    connect(excel, &QPushButton::clicked, this, [this] { exportSheet(); });
    side->addWidget(printButton);
    side->addWidget(excel);
    side->addStretch(1);
    side->addWidget(makeCloseButton());
    middle->addLayout(side);
    top->addLayout(middle, 1);

    // This follows setupGrid(), because the grid has no selection model before it has a model.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { rowChanged(); });
    resize(1180, 680);
    booklet_->setFocus();
}

void Form_sss_analizoz::setBooklet(int kitap)
{
    auto& G = g();
    // Values outside 1 to 4 are pulled to the nearest booklet. The letter is derived from the
    // number: 3 gives 'A' + 2, which is "C".
    G._kitap = std::clamp(kitap, 1, 4);
    G.kosul_kit = QString(QChar(u'A' + G._kitap - 1));
    // The new index calls this method again through the signal. That second call finds the index
    // equal and stops there, so the two do not call each other endlessly.
    if (booklet_->currentIndex() != G._kitap - 1) booklet_->setCurrentIndex(G._kitap - 1);
}

void Form_sss_analizoz::setCondition(int which, int entry)
{
    if (which < 1 || which > 3) return;
    QComboBox* c = conds_[which - 1];
    // Setting the index re-enters this method through the signal, where the comparison ends the
    // loop; both passes store the same value.
    if (c->currentIndex() != entry) c->setCurrentIndex(entry);
    // Entry 0, or -1 for no selection, lifts the condition. Otherwise the trimmed text of the
    // entry is the condition.
    const QString v = entry <= 0 ? QStringLiteral(".t.") : c->itemText(entry).trimmed();
    auto& G = g();
    (which == 1 ? G.kosul1 : which == 2 ? G.kosul2 : G.kosul3) = v;
}

void Form_sss_analizoz::show_()
{
    maddeanalizYap();
    // Has to follow the new analysis, so that the filter, the current row and the boxes are set on
    // the new rows. The test chosen before stays chosen.
    setTest(g()._test);
}

void Form_sss_analizoz::setTest(int t)
{
    auto& G = g();
    G._test = t;
    // Test numbers start at 1 and the list at 0. A number without a button still sets the filter,
    // but no button is checked for it.
    if (t >= 1 && t <= tests_.size()) tests_[t - 1]->setChecked(true);
    ResultSet& m = platform::cursor(kAnaliz);
    const int tc = m.columnIndex(u"Z_Test");
    // The column is looked up once and captured with t by value, because the cursor keeps the
    // filter after this method returns. A missing column or a null "Z_Test" hides the row.
    m.setFilter([tc, t](const ResultSet& rs, int row) { return tc >= 0 && !rs.isNull(row, tc) && rs.number(row, tc).wholePart() == t; });
    // The current row may be one the new filter hides, so it moves to the first row before the
    // grid is refreshed and aligned with it.
    m.goFirst();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
    // Called directly, since the grid may report no row change although the row's content is
    // another.
    rowChanged();
}

void Form_sss_analizoz::rowChanged()
{
    const ResultSet& m = platform::cursor(kAnaliz);
    // With no row the caption and boxes are emptied, so they do not keep the numbers of a row no
    // longer shown. _soruno keeps its last value.
    if (!m.hasCurrent()) {
        caption_->clear();
        for (QLineEdit* b : boxes_) b->clear();
        return;
    }
    const auto n = [&m](const char16_t* c) { return m.field(QStringView(c)).toLongLong(); };
    g()._soruno = int(n(u"Z_soru"));
    caption_->setText(m.field(u"Z_ders").toString().trimmed() + QStringLiteral("  ") + QString::number(n(u"Z_soru")) +
                      QStringLiteral(". soru"));
    // The total is right plus wrong plus blank, not the sum of the option columns: 20, 7 and 3
    // give 30.
    const qint64 vals[9] = {n(u"Z_Dog") + n(u"Z_Yan") + n(u"Z_BOS"), n(u"Z_Dog"), n(u"Z_Yan"), n(u"Z_BOS"), n(u"Z_A"),
                            n(u"Z_B"), n(u"Z_C"), n(u"Z_D"), n(u"Z_E")};
    for (int i = 0; i < 9; ++i) boxes_[i]->setText(QString::number(vals[i]));
}

// Joins the caption and the nine boxes into ten parts with "|" between them. With no current row
// all parts are empty and nine bars remain.
QString Form_sss_analizoz::detailText() const
{
    QStringList out{caption_->text()};
    for (QLineEdit* b : boxes_) out << b->text();
    return out.join(u'|');
}

// The kind is limited to 1 to 9 before it becomes an index: 12 gives index 8 and 0 gives index 0.
void Form_sss_analizoz::setListKind(int kind) { kind_->setCurrentIndex(std::clamp(kind, 1, 9) - 1); }

// The two buttons share a parent, so checking one unchecks the other.
void Form_sss_analizoz::setTopicsPrinted(bool on) { (on ? topics_ : marks_)->setChecked(true); }

bool Form_sss_analizoz::students()
{
    const ResultSet& m = platform::cursor(kAnaliz);
    if (!m.hasCurrent()) return false;
    const QString key = m.field(u"Z_ca").toString().trimmed();
    // The row needs a single letter from A to E. The length is tested first, which keeps key[0]
    // from reading an empty string, and a refusal comes before any global is changed.
    if (key.size() != 1 || key[0] < u'A' || key[0] > u'E') return false;
    auto& G = g();
    const int kind = kind_->currentIndex() + 1;
    // The globals and the ogrenciadi set are filled before the preview, which is given only the
    // name of the set.
    G.eylem = listeTuru(kind) + QStringLiteral(" Öğrenciler");
    G._saysoz = m.field(u"Z_ders").toString().trimmed();
    G._ca = key;
    G.baksoru = m.field(u"Z_soru").toLongLong();
    ogrenciadiYap(kind, int(m.field(u"Z_Test").toLongLong()), int(m.field(u"Z_soru").toLongLong()), key);
    preview(this, QStringLiteral("webyazici1s\\analizog"), QStringLiteral("ogrenciadi"), windowTitle());
    return true;
}

bool Form_sss_analizoz::print()
{
    // xsil is built again at each print, so it follows the content choice of that moment. The
    // returned value is that of the preview.
    xsilYap(topics_->isChecked());
    return preview(this, QStringLiteral("webyazici1s\\analizkonu"), QStringLiteral("xsil"), windowTitle());
}

void Form_sss_analizoz::exportSheet()
{
    xsilYap(topics_->isChecked());
    const QString path = platform::ui::askSaveFileName(this, QStringLiteral("Excel Dosya Adı"), QStringLiteral("xls"));
    // A cancelled dialog gives an empty path, which ends the export without a message.
    if (path.isEmpty()) return;
    QString error;
    // The export covers the test in _test, the one setTest() chose last. error is shown only when
    // the call returns false.
    if (!analizExcel(g()._test, path, &error)) platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), error);
}

}  // namespace sinav::forms
