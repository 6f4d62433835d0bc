#include "students/forms/00_ogrenci_ana.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "students/forms/register_buttons.h"
#include "students/forms/register_widgets.h"
#include "students/photos.h"
#include "students/forms/00_ogrenci_sor3.h"
#include "students/interviews.h"
#include "students/register.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogrenci_ana"), [](QWidget* parent) { return new Form_00_ogrenci_ana(parent); });

const QStringList kPageCaptions{
    QStringLiteral("Veli"),       QStringLiteral("Öğrenci Bilgileri"), QStringLiteral("Filtreler"),
    QStringLiteral("Sınavlar"),   QStringLiteral("Devamsızlık"),       QStringLiteral("Birebir Etüt"),
    QStringLiteral("SMS"),        QStringLiteral("Sil / Taşı"),        QStringLiteral("Kontrol")};

constexpr int kFirstYear = 2018;
constexpr int kYears = 8;

// Season marker: the active season on green; text black when the student belongs to that
// season, light grey when not; 2018 has no flag and keeps its colour.
QString markerStyle(bool active, int flag)
{
    QString s;
    if (active) s += QStringLiteral("background-color: rgb(10,255,10);");
    if (flag == 1) s += QStringLiteral("color: rgb(0,0,0);");
    else if (flag == 0) s += QStringLiteral("color: rgb(215,215,215);");
    return s;
}

struct PanelRow {
    QString caption;
    QStringList columns;
};

const QList<PanelRow>& panelRows()
{
    static const QList<PanelRow> rows{
        {QStringLiteral("Öğrenci No"), {QStringLiteral("no")}},
        {QStringLiteral("Öğrenci Adı"), {QStringLiteral("ograd")}},
        {QStringLiteral("Soyadı"), {QStringLiteral("ogrsoy")}},
        {QStringLiteral("Sınıf / Seviye"), {QStringLiteral("sinif"), QStringLiteral("seviye")}},
        {QStringLiteral("Okul/ Bölüm"), {QStringLiteral("okul"), QStringLiteral("bolum")}},
        {QStringLiteral("Cep - Ev Tel"), {QStringLiteral("ogrtel2"), QStringLiteral("ogrtel1")}},
        {QStringLiteral("Adres "), {QStringLiteral("ogradr1")}},
        {QStringLiteral("İlçe / İl"), {QStringLiteral("ogradr2"), QStringLiteral("ogradr3")}},
        {QStringLiteral("E-mail"), {QStringLiteral("ogrmail")}},
        {QStringLiteral("Kayıt tarihi"), {QStringLiteral("kayittar")}},
        {QStringLiteral("Kayıt türü"), {QStringLiteral("kayittur")}},
        {QStringLiteral("T.C. Kimlik No"), {QStringLiteral("ogkimno")}},
        {QStringLiteral("Cinsiyeti"), {QStringLiteral("cins")}},
        {QStringLiteral("Doğum Yeri "), {QStringLiteral("dogyer")}},
        {QStringLiteral("Doğum Tar"), {QStringLiteral("dogtar")}},
        {QStringLiteral("Geldiği Okul"), {QStringLiteral("gelokul2")}},
        {QStringLiteral("Uyruk"), {QStringLiteral("ulke")}},
        {QStringLiteral("Açıklama"), {QStringLiteral("aciklama")}},
    };
    return rows;
}

class PlaceholderPage : public RegisterPage {
public:
    PlaceholderPage(const QString& caption, QWidget* parent) : RegisterPage(parent)
    {
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("\"%1\" sayfası bu sürümde henüz kullanıma açılmadı.").arg(caption), this);
        label->setAlignment(Qt::AlignCenter);
        l->addWidget(label);
    }
};

}  // namespace

Form_00_ogrenci_ana::Form_00_ogrenci_ana(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogrenci_ana"));
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("the list has the focus so that typing looks students up"));
    setEscCloses(true);
    loaded_ = students::loadRegister() == u"*";
    buildUi();
    if (!loaded_) return;

    // Display after loading.
    showTitle();
    count_ = list().count();
    countBox_->setText(QString::number(count_));
    pages_->setCurrentIndex(0);
    list().goFirst();
    redraw();
    // The list has the focus from the start, so that typing looks students up at once.
    grid_->setFocus();
    refreshRow();
}

platform::ResultSet& Form_00_ogrenci_ana::list() const { return platform::cursor(students::kStudents); }

int Form_00_ogrenci_ana::exec()
{
    if (!loaded_) {
        platform::ui::notice(parentWidget(), g().hata, 0);
        return QDialog::Rejected;
    }
    return Form::exec();
}

void Form_00_ogrenci_ana::buildUi()
{
    setWindowTitle(g().a_kessilada);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    title_ = platform::ui::displayField(this, QStringLiteral("baslik"));
    QFont tf = title_->font();
    tf.setBold(true);
    title_->setFont(tf);
    top->addWidget(title_, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    // The list with its controls.
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);

    auto* orderRow = new QHBoxLayout;
    byName_ = new QRadioButton(QStringLiteral("İsim sıralı"), this);
    byName_->setObjectName(QStringLiteral("isimSirali"));
    byNumber_ = new QRadioButton(QStringLiteral("No sıralı"), this);
    byNumber_->setObjectName(QStringLiteral("noSirali"));
    byName_->setChecked(true);
    typeAhead_ = platform::ui::displayField(this, QStringLiteral("ara"));
    orderRow->addWidget(byName_);
    orderRow->addWidget(byNumber_);
    orderRow->addWidget(typeAhead_, 1);
    left->addLayout(orderRow);

    auto* searchRow = new QHBoxLayout;
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName(QStringLiteral("aramaMetni"));
    searchBox_->setToolTip(QStringLiteral(
        "Bulmak istediğiniz değeri en az 3 harf yazarak \"Sonrakini bul\" butonuna tıklayınız."));
    searchField_ = new QComboBox(this);
    searchField_->setObjectName(QStringLiteral("aramaAlani"));
    searchField_->addItems(students::searchFieldNames());
    searchField_->setCurrentIndex(0);
    searchButton_ = platform::ui::plainButton(this, QStringLiteral(" Ara"), QStringLiteral("araButon"));
    searchButton_->setToolTip(QStringLiteral("Sonrakini bul"));
    searchRow->addWidget(searchBox_, 1);
    searchRow->addWidget(searchField_);
    searchRow->addWidget(searchButton_);
    left->addLayout(searchRow);

    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("Sınıf"), this));
    classes_ = new QComboBox(this);
    classes_->setObjectName(QStringLiteral("sinifListesi"));
    auto* classModel = new QStandardItemModel(0, 2, classes_);
    auto* classView = new QTableView(classes_);
    classView->horizontalHeader()->hide();
    classView->verticalHeader()->hide();
    classView->setSelectionBehavior(QAbstractItemView::SelectRows);
    classes_->setModel(classModel);
    classes_->setView(classView);
    classes_->setModelColumn(0);
    classes_->setMaxVisibleItems(13);
    const platform::ResultSet& counts = platform::cursor(students::kClassCounts);
    for (int i = 0; i < counts.count(); ++i) {
        const int r = counts.rowAt(i);
        classModel->appendRow({new QStandardItem(counts.text(r, 0)), new QStandardItem(counts.text(r, 1))});
    }
    classView->resizeColumnsToContents();
    classes_->setCurrentIndex(-1);
    wholeList_ = platform::ui::plainButton(this, QStringLiteral("  Tüm Liste"), QStringLiteral("tumListe"));
    classRow->addWidget(classes_, 1);
    classRow->addWidget(wholeList_);
    left->addLayout(classRow);

    auto* filterRow = new QHBoxLayout;
    filterHeading_ = new QLabel(this);
    filterHeading_->setObjectName(QStringLiteral("suzBaslik"));
    filterValue_ = new QLabel(this);
    filterValue_->setObjectName(QStringLiteral("suzDeger"));
    filterHeading_->hide();
    filterValue_->hide();
    filterRow->addWidget(filterHeading_);
    filterRow->addWidget(filterValue_, 1);
    left->addLayout(filterRow);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    grid_->setToolTip(QStringLiteral("Düzenleme ve Muhasebe için Çift tıklayınız"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new RegisterGridModel(this);
    model_->setResultSet(&list(), {{QStringLiteral("no"), QStringLiteral("NO"), 80},
                                   {QStringLiteral("adisoyadi"), QStringLiteral("ADI SOYADI"), 220},
                                   {QStringLiteral("sinif"), QStringLiteral("SINIFI"), 100},
                                   {QStringLiteral("seviye"), QStringLiteral("Seviye"), 60},
                                   {QStringLiteral("okul"), QStringLiteral("Okul"), 60}});
    model_->setKeyColumn(1);
    platform::ui::setupGrid(grid_, model_);
    grid_->installEventFilter(this);
    left->addWidget(grid_, 1);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Toplam Öğrenci Sayısı :"), this));
    countBox_ = platform::ui::displayField(this, QStringLiteral("toplam"));
    countRow->addWidget(countBox_);
    recordBox_ = platform::ui::displayField(this, QStringLiteral("kayitNo"));
    countRow->addWidget(recordBox_);
    left->addLayout(countRow);

    // Detail panel of the current student.
    auto* panelBox = new QGroupBox(this);
    auto* panel = new QVBoxLayout(panelBox);
    nameButton_ = platform::ui::plainButton(panelBox, QString(), QStringLiteral("adButon"));
    panel->addWidget(nameButton_);
    auto* form = new QFormLayout;
    for (const PanelRow& r : panelRows()) {
        auto* row = new QHBoxLayout;
        for (const QString& col : r.columns) {
            QLineEdit* box = platform::ui::displayField(panelBox, QStringLiteral("panel_") + col);
            panel_.insert(col, box);
            row->addWidget(box);
        }
        form->addRow(r.caption, row);
    }
    panel->addLayout(form);
    photo_ = new QLabel(panelBox);
    photo_->setObjectName(QStringLiteral("foto"));
    photo_->setFixedSize(130, 110);
    photo_->setScaledContents(true);
    photo_->setToolTip(QStringLiteral(
        "Buraya çift tıklayarak Fotoğraf ekleyebilirsiniz.İdeal Fotoğraf boyutu 130 x 110 piksel şeklindedir."));
    photo_->hide();
    photo_->installEventFilter(this);
    panel->addWidget(photo_, 0, Qt::AlignHCenter);
    auto* yearRow = new QHBoxLayout;
    for (int i = 0; i < kYears; ++i) {
        auto* y = new QLabel(QString::number(kFirstYear + i), panelBox);
        y->setObjectName(QStringLiteral("yil%1").arg(kFirstYear + i));
        y->setAlignment(Qt::AlignCenter);
        y->setFrameShape(QFrame::Box);
        years_ << y;
        yearRow->addWidget(y);
    }
    panel->addLayout(yearRow);
    auto* buttons = new QGridLayout;
    auto* yeni = platform::ui::plainButton(panelBox, QStringLiteral("Yeni Öğrenci Kaydı"), QStringLiteral("yeniOgrenci"));
    auto* degis = platform::ui::plainButton(panelBox, QStringLiteral("Öğrenci Bilgi Değişikliği"), QStringLiteral("ogrenciDegis"));
    auto* veli = platform::ui::plainButton(panelBox, QStringLiteral("Veli Bilgi Değişikliği"), QStringLiteral("veliDegis"));
    buttons->addWidget(yeni, 0, 0);
    buttons->addWidget(degis, 0, 1);
    buttons->addWidget(veli, 1, 0);
    auto* gorusme = platform::ui::plainButton(panelBox, QStringLiteral("Veli Görüşmeleri"), QStringLiteral("veliGorusmeleri"));
    auto* notlar = platform::ui::plainButton(panelBox, QStringLiteral("Açıklamalar"), QStringLiteral("aciklamalar"));
    buttons->addWidget(gorusme, 1, 1);
    buttons->addWidget(notlar, 2, 0);
    panel->addLayout(buttons);
    panel->addWidget(makeRegisterButtons(this, panelBox));
    panel->addStretch(1);
    // The list, the panel and the pages stand on a laptop's screen: the panel and each page
    // scroll when they are taller than their share.
    body->addWidget(platform::ui::scrollingPage(panelBox, this), 2);

    // Page frame.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("sayfalar"));
    for (int i = 0; i < kPageCaptions.size(); ++i) {
        RegisterPage* page = nullptr;
        if (auto factory = registerPageFactory(i + 1)) page = factory(this);
        if (!page) page = new PlaceholderPage(kPageCaptions[i], pages_);
        pageWidgets_ << page;
        pages_->addTab(platform::ui::scrollingPage(page), kPageCaptions[i]);
    }
    root->addWidget(pages_, 1);

    // Wiring.
    connect(byName_, &QRadioButton::clicked, this, [this] { setOrder(false); });
    connect(byNumber_, &QRadioButton::clicked, this, [this] { setOrder(true); });
    connect(searchButton_, &QPushButton::clicked, this, &Form_00_ogrenci_ana::search);
    connect(searchBox_, &QLineEdit::returnPressed, this, &Form_00_ogrenci_ana::search);
    connect(classes_, &QComboBox::activated, this, &Form_00_ogrenci_ana::chooseClass);
    connect(wholeList_, &QPushButton::clicked, this, &Form_00_ogrenci_ana::wholeList);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!syncing_) refreshRow();
    });
    connect(grid_, &QTableView::doubleClicked, this, &Form_00_ogrenci_ana::openCard);
    connect(nameButton_, &QPushButton::clicked, this, &Form_00_ogrenci_ana::openCard);
    connect(yeni, &QPushButton::clicked, this, &Form_00_ogrenci_ana::newStudent);
    connect(degis, &QPushButton::clicked, this, &Form_00_ogrenci_ana::editStudent);
    connect(veli, &QPushButton::clicked, this, &Form_00_ogrenci_ana::editParents);
    connect(gorusme, &QPushButton::clicked, this, [this] { openInterviews(students::InterviewKind::Interview); });
    connect(notlar, &QPushButton::clicked, this, [this] { openInterviews(students::InterviewKind::Note); });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // The pages of the current student's data hand the keyboard back to the list.
        if (index == 0 || index == 1) grid_->setFocus();
        refreshRow();
    });
}

void Form_00_ogrenci_ana::showTitle()
{
    title_->setText(students::registerTitle(g().ak_sezon, g().a_kessilada));
}

void Form_00_ogrenci_ana::syncGrid()
{
    syncing_ = true;
    const int pos = model_->gridRowOf(list().current());
    if (pos >= 0) {
        const QModelIndex idx = model_->index(pos, 1);
        grid_->selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(idx);
    } else {
        grid_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void Form_00_ogrenci_ana::redraw()
{
    model_->setListColour(list().hasFilter() ? kListPink : kListWhite);
    model_->refresh();
    syncGrid();
}

void Form_00_ogrenci_ana::activate()
{
    showFilterCaptions();
    redraw();
    grid_->setFocus();
    refreshRow();
}

void Form_00_ogrenci_ana::showFilterCaptions()
{
    const students::RegisterFilter& f = students::registerFilter();
    const bool on = list().hasFilter();
    filterHeading_->setText(on ? f.heading : QString());
    filterValue_->setText(on ? f.value : QString());
    filterHeading_->setVisible(on);
    filterValue_->setVisible(on);
}

void Form_00_ogrenci_ana::refreshRow()
{
    const platform::ResultSet& rs = list();
    const qint64 rec = students::currentRecNo(rs);
    const int row = rec > 0 ? rs.current() : -1;

    for (int i = 0; i < pageWidgets_.size(); ++i) pageWidgets_[i]->refreshRow(pages_->currentIndex() == i);

    recordBox_->setText(row >= 0 ? QString::number(rec) : QString());
    for (auto it = panel_.begin(); it != panel_.end(); ++it) {
        const int col = rs.columnIndex(it.key());
        it.value()->setText(row >= 0 && col >= 0 ? rs.text(row, col) : QString());
        it.value()->setCursorPosition(0);
    }
    const int nameCol = rs.columnIndex(u"adisoyadi");
    nameButton_->setText(row >= 0 && nameCol >= 0 ? rs.text(row, nameCol).trimmed() : QString());

    // Photo: fotograflar/<rec_no>.jpg beside the program.
    QPixmap picture;
    if (row >= 0) {
        const QString file = core::workPath(QStringLiteral("fotograflar/") + QString::number(rec) + QStringLiteral(".jpg"));
        if (QFileInfo::exists(file)) picture.load(file);
    }
    photo_->setPixmap(picture);
    photo_->setVisible(!picture.isNull());

    for (int i = 0; i < years_.size(); ++i) {
        const int year = kFirstYear + i;
        int flag = -1;
        if (year >= 2019) {
            const int col = rs.columnIndex(QStringLiteral("sezon%1").arg(year % 100));
            flag = row >= 0 && col >= 0 && rs.number(row, col).wholePart() == 1 ? 1 : 0;
        }
        years_[i]->setStyleSheet(markerStyle(year == g().ak_sezon, flag));
    }
}

void Form_00_ogrenci_ana::rowRemoved()
{
    count_ = std::max(0, count_ - 1);
    countBox_->setText(QString::number(count_));
}

bool Form_00_ogrenci_ana::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == photo_ && event->type() == QEvent::MouseButtonDblClick) {
        // Replaces the shown photo with a chosen picture file, stored under the ".jpg" name.
        const qint64 rec = students::currentRecNo(list());
        const QString chosen = Form_00_ogrenci_sor3::pickPhoto(this).trimmed();
        if (rec > 0 && chosen.size() > 3) {
            photo_->setPixmap(QPixmap());
            if (!students::storeStudentPhoto(chosen, rec)) platform::ui::notice(this, students::kPhotoSaveFailed, 3);
            refreshRow();
        }
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const students::TypeKey key = students::classifyKey(k->key(), k->text());
        if (key == students::TypeKey::Escape) {
            reject();
            return true;
        }
        if (key == students::TypeKey::Char || key == students::TypeKey::Backspace) {
            QString ara = g().ara.toString();
            students::typeAheadStep(list(), ara, key, key == students::TypeKey::Char ? k->text().at(0) : QChar());
            g().ara = ara;
            typeAhead_->setText(ara);
            syncGrid();
            refreshRow();
            return true;
        }
        // Digits and other punctuation take no part; navigation keys go to the grid.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) return true;
    }
    return Form::eventFilter(watched, event);
}

void Form_00_ogrenci_ana::setOrder(bool byNumber)
{
    students::setNumberOrder(list(), byNumber);
    model_->setKeyColumn(byNumber ? 0 : 1);
    redraw();
    grid_->setFocus();
    refreshRow();
}

void Form_00_ogrenci_ana::search()
{
    const auto field = students::SearchField(std::max(0, searchField_->currentIndex()));
    const auto result = students::searchNext(list(), field, searchBox_->text());
    if (result == students::SearchResult::TooShort) {
        platform::ui::notice(this, students::kSearchTooShort, students::kSearchNoticeSeconds);
        return;
    }
    syncGrid();
    grid_->setFocus();
    refreshRow();
}

void Form_00_ogrenci_ana::chooseClass(int index)
{
    if (index < 0) return;
    const QString name = classes_->itemText(index).trimmed();
    g().a_sinif_a = name;
    students::setClassFilter(list(), name);
    showFilterCaptions();
    redraw();
    grid_->setFocus();
    refreshRow();
}

void Form_00_ogrenci_ana::wholeList()
{
    auto& G = g();
    students::clearRegisterFilter(list());
    G.a_sinif_a = QString();
    G.suz_alan.clear();
    G.suz_baslik.clear();
    G.suz_deger.clear();
    G.kosul1 = QStringLiteral(".t.");
    classes_->setCurrentIndex(-1);
    showFilterCaptions();
    redraw();
    grid_->setFocus();
    refreshRow();
}

bool Form_00_ogrenci_ana::mayEdit() const { return g().matfen.value(3).toInt() == 1; }

void Form_00_ogrenci_ana::openCard()
{
    const qint64 rec = students::currentRecNo(list());
    if (rec <= 0 || !mayEdit()) return;
    g().sql_yer = rec;
    g().ogr_sql_yer = rec;
    openForm(QStringLiteral("00_ogrenci_sor3"));
}

void Form_00_ogrenci_ana::newStudent()
{
    g().sql_yer = 0;
    g().ogr_sql_yer = 0;
    openForm(QStringLiteral("00_ogrenci_sor1"));
}

void Form_00_ogrenci_ana::editStudent()
{
    const qint64 rec = students::currentRecNo(list());
    if (rec <= 0 || !mayEdit()) return;
    g().sql_yer = rec;
    g().ogr_sql_yer = rec;
    openForm(QStringLiteral("00_ogrenci_sor1"));
}

void Form_00_ogrenci_ana::openInterviews(students::InterviewKind kind)
{
    if (!students::handOverInterviews(list(), list().current(), kind)) return;
    openForm(QStringLiteral("00_gorusme"));
}

void Form_00_ogrenci_ana::editParents()
{
    const qint64 rec = students::currentRecNo(list());
    if (rec <= 0) return;
    g().sql_yer = rec;
    g().ogr_sql_yer = rec;
    g().aktifform = QStringLiteral("veli");
    openForm(QStringLiteral("00_ogrenci_sor2"));
}

}  // namespace students::forms
