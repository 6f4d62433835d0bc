/*
 * Shows the result rows of the open exam and starts the work done on them: editing, import,
 * scoring, saving, merging and reports. Grid, row panel and filters look at the shared cursor
 * cur_sele1; the slots pass their input to other forms through globals and cursors such as sinav1
 * and sill, then open the form by name. After a change afterChange brings grid and panel into
 * step, while reinitialise also renumbers the rows and reads test names and filter lists again.
 * The editing slots set the global ikayit to false, and reject then asks before it closes the form
 * and the cursor.
 */
#include "exams/forms/sss_optik.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "exams/forms/results_common.h"
#include "exams/question_index.h"
#include "exams/results_save.h"
#include "exams/scoring.h"
#include "exams/workbench.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/column_fit.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_optik"_s, [](QWidget* parent) { return new Form_sss_optik(parent); });

ResultSet& sele1() { return platform::cursor(u"cur_sele1"_s); }
ResultSet& ogrenci2() { return platform::cursor(u"ogrenci2"_s); }

const QColor kUnmatched(253, 196, 179);
const char* const kReadOnlyStyle = "background-color: rgb(255,204,204);";

// A missing column, a negative row and a null value give an empty text, so the panel can ask for
// columns that this exam does not have.
QString numberText(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c).trimmed();
}

}  // namespace

Form_sss_optik::Form_sss_optik(QWidget* parent) : Form(parent)
{
    auto& G = g();
    setObjectName(u"sss_optik"_s);
    setEscCloses(true);
    const QString title = sinav::forms::typeTitle().trimmed();
    setWindowTitle(title.isEmpty() ? u"Sınav Sonuçları"_s : title);

    // Opening: the question index, the workbench's globals, name order and numbering; the
    // register's keys of an earlier opening go, the first scoring run builds them.
    sinav::forgetRegisterKeys();
    sinav::sorusayilari();
    // The rows count as saved on opening; the editing slots set this to false and reject tests it.
    G.ikayit = true;
    G.havuz = 1;
    G.hkosul1 = G.hkosul2 = G.hkosul3 = u".t."_s;
    G.hkosul1s = G.hkosul2s = G.hkosul3s = u"darum"_s;
    ResultSet& rs = sele1();
    if (ogrenci2().hasColumn(u"adisoyadi")) {
        ogrenci2().defineOrder(u"adisoyadi"_s, {u"adisoyadi"_s});
        ogrenci2().setOrder(u"adisoyadi"_s);
    }
    if (rs.hasColumn(u"isim")) sinav::orderByName(rs);
    sinav::numberRows(rs);
    // Both values are needed for read-only use, and they are read once: a later change to matfen
    // has no effect on an open form.
    readOnly_ = G.matfen.value(9).toInt() == 1 && G.matfen.value(8).toInt() == 2;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, sinav::forms::typeTitle(), u"baslik1"_s));
    layout->addWidget(sinav::forms::heading(this, sinav::forms::examLine(), u"baslik2"_s, 1.0));

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    model_ = new ui::ResultSetModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    bindGrid();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    grid_->setMinimumWidth(480);
    grid_->setProperty(ui::kWideGrid, u"a result row's answer strings run far to the right"_s);
    left->addWidget(grid_, 1);
    connect(grid_, &QTableView::doubleClicked, this, [this] { netVePuanlar(); });
    connect(grid_, &QTableView::customContextMenuRequested, this, &Form_sss_optik::shortcutMenu);
    search_ = ui::displayField(this, u"arama"_s);
    left->addWidget(search_);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    // Row panel.
    auto* panel = new QGroupBox(this);
    panel->setObjectName(u"satirPaneli"_s);
    auto* pl = new QGridLayout(panel);
    name_ = new QLabel(panel);
    name_->setObjectName(u"isim"_s);
    pl->addWidget(name_, 0, 0, 1, 4);
    auto field = [&](const QString& caption, const QString& objName, int r, int c) {
        pl->addWidget(new QLabel(caption, panel), r, c);
        QLineEdit* e = ui::displayField(panel, objName);
        pl->addWidget(e, r, c + 1);
        return e;
    };
    ogno_ = field(u"Öğrenci No"_s, u"ogno"_s, 1, 0);
    sinif_ = field(u"Sınıfı"_s, u"sinif"_s, 1, 2);
    kimlik_ = field(u"Kimlik No"_s, u"kimlikno"_s, 2, 0);
    ca_ = field(u"Kİtapçık"_s, u"ca"_s, 2, 2);
    auto* tests = new QGridLayout;
    const QStringList heads{u"Test Adı"_s, u"Soru"_s, u"Dog"_s, u"Yan"_s, u"Net"_s};
    for (int i = 0; i < heads.size(); ++i) tests->addWidget(new QLabel(u"<b>"_s + heads[i] + u"</b>"_s, panel), 0, i);
    // Label rows for the upper limit of twelve tests are made once; reinitialise only shows or
    // hides them, so a change in the number of tests needs no new widgets.
    for (int t = 1; t <= 12; ++t) {
        for (auto* list : {&testNames_, &testCounts_, &testD_, &testY_, &testNet_}) {
            auto* l = new QLabel(panel);
            tests->addWidget(l, t, int(list == &testNames_ ? 0 : list == &testCounts_ ? 1 : list == &testD_ ? 2 : list == &testY_ ? 3 : 4));
            *list << l;
        }
    }
    pl->addLayout(tests, 3, 0, 1, 4);
    auto* points = new QGridLayout;
    points->addWidget(new QLabel(u"<b>Puan Türü</b>"_s, panel), 0, 0);
    points->addWidget(new QLabel(u"<b>Puanı</b>"_s, panel), 0, 1);
    for (int p = 1; p <= 6; ++p) {
        auto* n = new QLabel(panel);
        auto* v = new QLabel(panel);
        points->addWidget(n, p, 0);
        points->addWidget(v, p, 1);
        puanNames_ << n;
        puanValues_ << v;
    }
    pl->addLayout(points, 4, 0, 1, 4);
    right->addWidget(panel);

    // Filters and the matching criterion.
    auto* filters = new QGridLayout;
    auto combo = [&](const QString& caption, const QString& objName, int r) {
        filters->addWidget(new QLabel(caption, this), r, 0);
        auto* c = new QComboBox(this);
        c->setObjectName(objName);
        filters->addWidget(c, r, 1);
        return c;
    };
    okul_ = combo(u"Okul/Şube"_s, u"okul"_s, 0);
    bolum_ = combo(u"Alan/Bölüm"_s, u"bolum"_s, 1);
    sinifList_ = combo(u"Sınıfı"_s, u"sinifListe"_s, 2);
    havuz_ = combo(u"Ana listeden eşleştirme kriteri"_s, u"havuz"_s, 3);
    havuz_->addItems({u"Öğrenci adı soyadı"_s, u"Öğrenci  TC Kimlik No"_s, u"Öğrenci Kurum No"_s});
    // havuz counts from 1: the first entry, index 0, stores 1, which is the value set at opening.
    // The slot is connected after addItems, so filling the list does not write the global.
    connect(havuz_, &QComboBox::currentIndexChanged, this, [](int i) { g().havuz = i + 1; });
    int list = 1;
    for (QComboBox* c : {okul_, bolum_, sinifList_}) {
        // list is captured by value, so the three boxes keep 1, 2 and 3 for school, department and
        // class. activated comes only from a choice by the user, also when the same entry is
        // picked again.
        connect(c, &QComboBox::activated, this, [this, c, list] { chooseFilter(list, c->currentText()); });
        ++list;
    }
    right->addLayout(filters);

    // Buttons: the row group, the operations, the reports.
    auto* buttons = new QGridLayout;
    int n = 0;
    // The place in the grid comes from the order of the calls, three to a row: the fifth button
    // has n = 4 and lands in row 1, column 1. Adding one in the middle shifts those after it.
    auto button = [&](const QString& caption, const QString& objName, auto slot) {
        QPushButton* b = ui::plainButton(this, caption, objName);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, n / 3, n % 3);
        ++n;
        return b;
    };
    rowGroup_ << button(u"Havuzdan değiştir"_s, u"havuzdan"_s, &Form_sss_optik::havuzdanDegistir)
              << button(u"Manual değiştir"_s, u"manual"_s, &Form_sss_optik::manualDegistir)
              << button(u"Net ve puanlar"_s, u"netpuan"_s, &Form_sss_optik::netVePuanlar)
              << button(u"Öğrenci sil"_s, u"ogrencisil"_s, &Form_sss_optik::ogrenciSil);
    const int type = G.ak_sinav.toInt();
    const QString mergeCaption = type == 1   ? u"LGS Sınavı Birleştir"_s
                                 : type == 3 ? u"TYT Sınavı Birleştir"_s
                                             : u"Diğer Sınav Birleştir"_s;
    operations_ << button(u"Cevap Anahtarı"_s, u"anahtar"_s, [this] { openForm(u"sss_anahtar"_s); })
                << button(u"Soru sayısı Düzenle"_s, u"sorusayi"_s, [this] { openForm(u"sss_sorusayi"_s); })
                << button(u"Optik okuyucudan TXT  DAT dosya al"_s, u"txtal"_s, &Form_sss_optik::txtAl)
                << button(u"Hesapla Değerlendir"_s, u"hesapla"_s, &Form_sss_optik::hesapla)
                << button(u"İntenet Dosya Kaydı"_s, u"kaydet"_s, &Form_sss_optik::kaydet)
                << button(mergeCaption, u"birlestir"_s, &Form_sss_optik::birlestir)
                << button(u"Konu ve Kazanımlar"_s, u"konular"_s, [this] { openForm(u"sss_zuvkonu"_s); });
    yeni_ = button(u"Yeni kayıt ekle"_s, u"yenikayit"_s, &Form_sss_optik::yeniKayit);
    button(u"  Raporlar, Listeler"_s, u"raporlar"_s, [this] {
        if (sele1().count() > 0) openForm(u"sss_liste123"_s);
    });
    button(u"Sonuç Karneleri"_s, u"karneler"_s, [this] { openReport(u"sss_karne"_s); });
    button(u"Madde Analizleri"_s, u"analiz"_s, [this] { openReport(u"sss_analizoz"_s); });
    button(u"Sınıf - Şube Karşılaştır"_s, u"karsilastir"_s, [this] {
        if (sele1().count() > 0) openForm(u"sss_analizs"_s);
    });
    button(u"Konu başarı çizelgesi"_s, u"konubasari"_s, [] {});
    button(u"Girmeyen öğrenciler"_s, u"girmeyen"_s, &Form_sss_optik::girmeyenler);
    button(u"SMS   İşlemleri"_s, u"sms"_s, [this] {
        g().mesajkim = u"sinav"_s;
        openForm(u"sms2"_s);
        sele1().goFirst();
        ui::syncCurrent(grid_, model_);
    });
    button(u"Sınıf Başarı Grafikleri"_s, u"grafik"_s, &Form_sss_optik::sinifGrafik);
    tumSil_ = button(u"Tüm kayıtları sil"_s, u"tumsil"_s, &Form_sss_optik::tumunuSil);
    right->addLayout(buttons);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(makeCloseButton());
    right->addLayout(closeRow);
    right->addStretch(1);

    if (readOnly_) {
        // Read-only use closes the row group, the operations, the row panel, the new record and
        // the delete-all; the filters and the report buttons stay usable.
        for (QPushButton* b : rowGroup_ + operations_) {
            b->setEnabled(false);
            b->setStyleSheet(QString::fromLatin1(kReadOnlyStyle));
        }
        panel->setEnabled(false);
        panel->setStyleSheet(QString::fromLatin1(kReadOnlyStyle));
        yeni_->setEnabled(false);
        tumSil_->setEnabled(false);
    }

    // This comes after the widgets are built because it writes to the labels, boxes and model made
    // above.
    reinitialise();
    grid_->setFocus();
    resize(1240, 700);
}

void Form_sss_optik::bindGrid()
{
    ResultSet& rs = sele1();
    QList<ui::GridColumn> cols;
    // The columns are taken from the cursor at each call, so a bind after a change of columns
    // shows the new ones.
    for (const platform::ColumnDef& c : rs.columns())
        cols << ui::GridColumn{c.name, c.name, c.name == u"sira" ? 40 : 0};
    model_->setResultSet(&rs, cols);
    // A row with ogr_id 0 or below has no matched student and is tinted; the empty QColor stands
    // for no tint, and a cursor without that column gets none at all.
    model_->setRowColour([](const ResultSet& r, int row) {
        const int c = r.columnIndex(u"ogr_id");
        return c >= 0 && r.number(row, c).toDouble() <= 0 ? kUnmatched : QColor();
    });
    // Only the first bind sets up the grid and connects the selection; activate comes back here,
    // and connecting again would run refreshPanel several times for one move.
    if (!grid_->model()) {
        ui::setupGrid(grid_, model_);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshPanel(); });
    }
    model_->refresh();
    ui::widenColumnsToValues(grid_, {u"isim"_s, u"adisoyadi"_s});
}

void Form_sss_optik::reinitialise()
{
    const auto& G = g();
    sinav::numberRows(sele1());
    // The clamps keep the counts within the labels made in the constructor. With maxtest 4 the
    // rows 1 to 4 show and 5 to 12 are hidden, though their texts are still set.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12), puan = std::clamp(G.maxpuan.toInt(), 0, 6);
    for (int t = 1; t <= 12; ++t) {
        const bool shown = t <= tests;
        for (auto* list : {&testNames_, &testCounts_, &testD_, &testY_, &testNet_}) (*list)[t - 1]->setVisible(shown);
        testNames_[t - 1]->setText(G.r_dersler[size_t(t)][6].trimmed());
        testCounts_[t - 1]->setText(QString::number(G.r_ssgercek[size_t(t)][6]));
    }
    for (int p = 1; p <= 6; ++p) {
        puanNames_[p - 1]->setVisible(p <= puan);
        puanValues_[p - 1]->setVisible(p <= puan);
        puanNames_[p - 1]->setText(G.r_puanlar.value(p).toString().trimmed());
    }
    refreshFilters();
    model_->refresh();
    ui::syncCurrent(grid_, model_);
    refreshPanel();
}

void Form_sss_optik::refreshFilters()
{
    // okulsinifadet runs before the three global lists are copied into the boxes. While filling_
    // is true chooseFilter returns at once, so clearing and filling a box cannot filter the rows.
    sinav::okulsinifadet(sele1());
    filling_ = true;
    const auto& G = g();
    okul_->clear();
    okul_->addItems(G.l_okul);
    bolum_->clear();
    bolum_->addItems(G.l_bolum);
    sinifList_->clear();
    sinifList_->addItems(G.l_sinif);
    filling_ = false;
}

void Form_sss_optik::activate()
{
    g().siravar = 0;
    typed_.clear();
    search_->clear();
    bindGrid();
    ui::syncCurrent(grid_, model_);
    grid_->setFocus();
    refreshPanel();
}

void Form_sss_optik::refreshPanel()
{
    const ResultSet& rs = sele1();
    // Without a current row each field gets an empty string, so the panel goes blank instead of
    // keeping the last student.
    const int row = rs.hasCurrent() ? rs.current() : -1;
    auto text = [&](const QString& column) { return row >= 0 ? numberText(rs, row, column) : QString(); };
    name_->setText(text(u"isim"_s));
    ogno_->setText(text(u"ogno"_s));
    sinif_->setText(text(u"sinif"_s));
    kimlik_->setText(text(u"kimlikno"_s));
    ca_->setText(text(u"ca"_s));
    for (int t = 1; t <= 12; ++t) {
        const QString n = QString::number(t);
        // Column names are put together from the number: test 3 reads testd30, testy30 and
        // testnet3, and point type 2 reads puan20. Only the net has no closing 0.
        testD_[t - 1]->setText(text(u"testd"_s + n + u'0'));
        testY_[t - 1]->setText(text(u"testy"_s + n + u'0'));
        testNet_[t - 1]->setText(text(u"testnet"_s + n));
    }
    for (int p = 1; p <= 6; ++p) puanValues_[p - 1]->setText(text(u"puan"_s + QString::number(p) + u'0'));
}

void Form_sss_optik::afterChange()
{
    // The model is refreshed before the current row is synced, since the grid can select only a
    // row that the model knows.
    model_->refresh();
    ui::syncCurrent(grid_, model_);
    grid_->setFocus();
    refreshPanel();
}

void Form_sss_optik::chooseFilter(int list, const QString& value)
{
    if (filling_) return;
    // The choice is stored first, and the cursor is then filtered from the stored choices; the
    // call below gets no value of its own.
    sinav::chooseFilter(list, value);
    sinav::applyChoices(sele1());
    afterChange();
}

QString Form_sss_optik::typeAheadText() const { return typed_; }

bool Form_sss_optik::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        QChar key;
        // Backspace becomes 127 so that it takes the same path as a letter; typeAhead gets it
        // together with the text typed so far.
        if (k->key() == Qt::Key_Backspace) key = QChar(127);
        else if (!k->text().isEmpty()) key = k->text().at(0);
        // Navigation keys keep their work; a counted key searches.
        if (!key.isNull() && (key == QChar(127) || key == u' ' || key.unicode() > 64)) {
            sinav::typeAhead(sele1(), typed_, key);
            search_->setText(typed_);
            ui::syncCurrent(grid_, model_);
            refreshPanel();
            return true;
        }
        if (!key.isNull() && key.isPrint()) return true;  // digits and the like do nothing
    }
    return Form::eventFilter(watched, event);
}

void Form_sss_optik::shortcutMenu(const QPoint& at)
{
    ResultSet& rs = sele1();
    QMenu menu(this);
    menu.setObjectName(u"optsag"_s);
    QAction* take = menu.addAction(u"Öğrenci havuzundan al"_s, this, &Form_sss_optik::havuzdanDegistir);
    take->setStatusTip(u"ana listeden değiştiriniz"_s);
    const int iii = rs.columnIndex(u"iii");
    if (rs.hasCurrent() && iii >= 0 && rs.number(rs.current(), iii).toDouble() == 1) take->setEnabled(false);
    QAction* manual = menu.addAction(u"manual değiştir"_s, this, &Form_sss_optik::manualDegistir);
    menu.addAction(u"Netler ve Puanlar"_s, this, &Form_sss_optik::netVePuanlar);
    QAction* del = menu.addAction(u"sil"_s, this, &Form_sss_optik::ogrenciSil);
    menu.addAction(u"boş satır ekle"_s);
    if (readOnly_) {
        take->setEnabled(false);
        manual->setEnabled(false);
        del->setEnabled(false);
    }
    // exec returns only after the menu closes, so the menu can live on the stack. The position
    // comes in viewport coordinates and must be mapped from there, not from the grid with its
    // headers.
    menu.exec(grid_->viewport()->mapToGlobal(at));
}

void Form_sss_optik::havuzdanDegistir()
{
    auto& G = g();
    G.ikayit = false;
    ResultSet& rs = sele1();
    if (!rs.hasCurrent()) return;
    const int row = rs.current();
    // Only a row without a matched student, ogr_id 0, can take one from the pool; another row
    // returns without a message.
    if (rs.number(row, rs.columnIndex(u"ogr_id")).toDouble() != 0) return;
    const QString oldName = rs.text(row, rs.columnIndex(u"isim"));
    G.degisen = oldName;
    G.degisenno = rs.text(row, rs.columnIndex(u"ogno"));
    // A marker that the picker overwrites with the chosen name: if it is still "zuvl" afterwards,
    // the picker was closed without a choice.
    G.degisken1 = u"zuvl"_s;
    openForm(u"ss_ogrencisec"_s);
    // The row number was kept before the picker opened, so the same row is changed even if the
    // cursor was moved meanwhile.
    rs.setCurrent(row);
    const QString picked = G.degisken1.toString();
    if (picked == u"zuvl") {
        afterChange();
        return;
    }
    if (ui::ask(this, u"Kayıt Değişikliği yapılsın mı?"_s,
                u"Varolan Değer : "_s + oldName + u"\n\nYeni Değer      : "_s + picked, ui::Buttons::OkCancel) !=
        ui::Answer::Ok) {
        afterChange();
        return;
    }
    // The second question comes only when nameShown finds the new name among the results, since &&
    // skips ask otherwise.
    if (sinav::nameShown(rs, picked, -1) &&
        ui::ask(this, u"Kayıt Değişikliği yapılsın mı?"_s, picked + u" zaten var,\n\n Yine de değişiklik yapılsın mı ?"_s,
                ui::Buttons::YesNo) != ui::Answer::Yes) {
        afterChange();
        return;
    }
    // The picker left name, no and ogkimno in degisken1 to degisken3. The row is made current
    // again by its number afterwards, because the new name may give it another place in the name
    // order.
    sinav::takeStudent(rs, row, picked, G.degisken2.toString(), G.degisken3.toString());
    rs.setCurrent(row);
    afterChange();
}

void Form_sss_optik::manualDegistir()
{
    auto& G = g();
    G.ikayit = false;
    // Editing needs only a current row.
    if (!sele1().hasCurrent()) return;
    // "D" makes sss_manuald2 open on the current row; yeniKayit sends "Y", and the form then
    // starts with empty boxes.
    G.gelyer = u"D"_s;
    openForm(u"sss_manuald2"_s);
}

void Form_sss_optik::yeniKayit()
{
    auto& G = g();
    G.gelyer = u"Y"_s;
    G.ikayit = false;
    openForm(u"sss_manuald2"_s);
}

void Form_sss_optik::netVePuanlar()
{
    ResultSet& rs = sele1();
    if (!rs.hasCurrent()) return;
    const int row = rs.current();
    // A row needs a positive rec_no to open the points form, which finds a copy of it in sinav1.
    if (rs.number(row, rs.columnIndex(u"rec_no")).toDouble() <= 0) return;
    sinav::forms::copyRows(rs, {row}, platform::cursor(u"sinav1"_s));
    openForm(u"sss_puansira"_s);
    rs.setCurrent(row);
    ui::syncCurrent(grid_, model_);
}

void Form_sss_optik::openReport(const QString& name)
{
    ResultSet& rs = sele1();
    if (rs.count() == 0) return;
    const int row = rs.current();
    if (name == u"sss_karne") {
        // The rows of the three choices, in name order, whatever the grid shows.
        auto filter = sinav::choiceFilter();
        std::vector<int> rows;
        for (int r : rs.view())
            if (!filter || filter(rs, r)) rows.push_back(r);
        sinav::forms::copyRows(rs, rows, platform::cursor(u"sinav1"_s));
    } else {
        // Other reports take the whole table by physical row, without the removed rows, so the
        // filter choices and the name order have no effect here.
        std::vector<int> rows;
        for (int r = 0; r < rs.rowCount(); ++r)
            if (!rs.isRemoved(r)) rows.push_back(r);
        sinav::forms::copyRows(rs, rows, platform::cursor(u"sinav1"_s));
    }
    openForm(name);
    if (row >= 0) rs.setCurrent(row);
    ui::syncCurrent(grid_, model_);
}

void Form_sss_optik::ogrenciSil()
{
    auto& G = g();
    G.ikayit = false;
    ResultSet& rs = sele1();
    if (!rs.hasCurrent()) return;
    const int row = rs.current();
    if (ui::ask(this, u"kayıt silme işlemi"_s, rs.text(row, rs.columnIndex(u"isim")) + u"kayıt silinsin mi?"_s,
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // On failure the text in hata is shown; the refresh runs in both cases, so the grid shows what
    // the cursor now holds.
    if (!sinav::deleteResultRow(rs, row)) ui::notice(this, G.hata, 3);
    afterChange();
}

void Form_sss_optik::tumunuSil()
{
    if (ui::ask(this, u"kayıt silme işlemi"_s, u"Tüm kayıtlar silinecek, Emin misiniz?"_s, ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    if (!sinav::deleteAllResults(sele1())) {
        ui::notice(this, u"Sonuç kayıtları silinemedi."_s, 3);
        return;
    }
    afterChange();
}

void Form_sss_optik::txtAl()
{
    auto& G = g();
    G.TXT_CEVAP_AL = 0;
    G.ikayit = false;
    openForm(u"ss_txtdosya0"_s);
}

void Form_sss_optik::hesapla()
{
    if (sele1().count() == 0) return;
    g().ikayit = false;
    openForm(u"sss_hesap"_s);
    // afterChange would not be enough here: row numbers, test names and counts, and the filter
    // lists are read again after the run as well.
    reinitialise();
}

void Form_sss_optik::kaydet()
{
    g().ikayit = true;
    openForm(u"sss_sqlkaydet"_s);
}

void Form_sss_optik::birlestir()
{
    const int type = g().ak_sinav.toInt();
    if (type != 1 && type != 3 && type != 4) return;
    g().ikayit = false;
    openForm(u"sss_birlestir"_s);
}

void Form_sss_optik::girmeyenler()
{
    auto& G = g();
    ResultSet& rs = sele1();
    // sill is shared with sinifGrafik, so each of the two slots fills it for itself before it is
    // used.
    sinav::absentees(ogrenci2(), rs, platform::cursor(u"sill"_s));
    rs.goFirst();
    G.mesajkim = u"girmedi"_s;
    openForm(u"sss_girmedi"_s);
}

void Form_sss_optik::sinifGrafik()
{
    auto& G = g();
    G.degisken1 = sinav::forms::examLine();
    // The renderer finds sill by name, so the cursor must be filled before the preview starts.
    sinav::classGraph(sele1(), platform::cursor(u"sill"_s));
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), u"webyazici1s\\dersgrafik"_s, &error);
    // Without a layout there is nothing to render: the text in error goes to the user, and the
    // renderer, which takes the layout over by move, is not built.
    if (!layout) {
        ui::warn(this, u"Sınıf Başarı Grafikleri"_s, error);
        return;
    }
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(u"sill"_s);
    ui::previewReport(this, r, u"Sınıf Başarı Grafikleri"_s);
}

void Form_sss_optik::reject()
{
    // Cancel leaves the form open with its rows; with ikayit true the question is skipped, because
    // && stops before ask.
    if (!g().ikayit &&
        ui::ask(this, u"Dosya Kaydı"_s,
                u"Yaptığınız değişiklikleri İnternet Dosya Kaydı yapmadınız, Çıkış Yapılsın mı?"_s,
                ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The model lets go of the cursor before the cursor is closed; in the other order it would
    // still point to a closed result set.
    model_->setResultSet(nullptr);
    platform::CursorRegistry::instance().close(u"cur_sele1"_s);
    sinav::forgetRegisterKeys();
    Form::reject();
}
