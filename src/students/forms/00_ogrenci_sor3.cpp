/*
 * Builds the card of one student from the row of the kStudents cursor that ogr_sql_yer points to,
 * and fills it area by area. The build methods create the widgets and box() notes the column boxes
 * in boxes_ by area and column name; readArea later walks that map and copies the values in. The
 * card and its popups talk through globals: openPopup sets aktifform and the record number, and
 * activate looks at aktifform to choose what to read again. The photo has its own path, where
 * choosePhoto stores a file under rec_ and readPhoto shows it.
 */
#include "students/forms/00_ogrenci_sor3.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/field_groups.h"
#include "students/photos.h"
#include "students/register.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

// The variable itself is not read; its initialisation at program start enters the form under this
// name, the key by which a form can be opened.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogrenci_sor3"), [](QWidget* parent) { return new Form_00_ogrenci_sor3(parent); });

// One picker shared by the whole program. While it holds no function it tests as false, and
// pickPhoto then falls back to the file dialog. Being a static inside a function, it is built on
// first use and does not depend on the start order of other globals.
std::function<QString(QWidget*)>& photoPicker()
{
    static std::function<QString(QWidget*)> p;
    return p;
}

// The position in this list ties three things together: entry n stands beside label n of
// userLabels_, whose text is fieldCaption(n). Reordering it would put captions beside the wrong
// values, and buildStudent counts on five entries.
const QStringList kUserColumns{QStringLiteral("hax1"), QStringLiteral("hax2"), QStringLiteral("hax3"),
                               QStringLiteral("hax4"), QStringLiteral("gelokul")};

}  // namespace

void Form_00_ogrenci_sor3::setPhotoPicker(std::function<QString(QWidget*)> picker) { photoPicker() = std::move(picker); }

// Fixes the student for the lifetime of the card: the cursor is moved to ogr_sql_yer if it stands
// elsewhere, then rec_ and row_ are taken from where it really is. With no current record row_
// becomes -1 and the boxes stay empty.
Form_00_ogrenci_sor3::Form_00_ogrenci_sor3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogrenci_sor3"));
    ResultSet& list = platform::cursor(kStudents);
    const qint64 key = g().ogr_sql_yer.toLongLong();
    if (currentRecNo(list) != key) goToRecNo(list, key);
    rec_ = currentRecNo(list);
    row_ = rec_ > 0 ? list.current() : -1;
    // The value "*" makes the activate call below fill the four areas and the photo, instead of
    // the single area a popup would ask for.
    g().aktifform = QStringLiteral("*");

    // Yields an empty string when the list lacks the column or there is no row, so the title can
    // still be put together from its fixed parts.
    auto text = [&](const char* c) {
        const int i = list.columnIndex(QString::fromLatin1(c));
        return i >= 0 && row_ >= 0 ? list.text(row_, i).trimmed() : QString();
    };
    const QString title = text("adisoyadi") + QStringLiteral("   No : ") + text("no") + QStringLiteral("   Sınıf : ") + text("sinif");
    setWindowTitle(title);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* titleBox = platform::ui::displayField(this, QStringLiteral("baslik"));
    titleBox->setText(title);
    QFont bold = titleBox->font();
    bold.setBold(true);
    titleBox->setFont(bold);
    auto* recBox = platform::ui::displayField(this, QStringLiteral("rec_no"));
    recBox->setText(rec_ > 0 ? QString::number(rec_) : QString());
    recBox->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    top->addWidget(titleBox, 1);
    top->addWidget(recBox);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    // The three columns scroll as one page when they are taller than the screen.
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("kart"));
    auto* body = new QHBoxLayout(page);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(buildStudent(), 1);
    body->addWidget(buildParents(), 1);
    body->addWidget(buildOther(), 1);
    root->addWidget(platform::ui::scrollingPage(page, this), 1);

    // Has to come after the three build calls, since it writes to photo_, password_, userLabels_
    // and the boxes they create.
    activate();
    if (auto* first = findChild<QPushButton*>(QStringLiteral("genelBilgi"))) first->setFocus();
}

// Creates the box for one column and notes it in boxes_, which is how readArea finds it. The map
// is keyed by column name, so a column used twice within one area would leave the first box
// unfilled. The minimum width is ten digits wide.
QLineEdit* Form_00_ogrenci_sor3::box(Area area, const QString& column)
{
    QLineEdit* e = platform::ui::displayField(this, QStringLiteral("kart_") + column);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    boxes_[area].insert(column, e);
    return e;
}

// Lays several columns side by side behind one caption; "sinif" and "seviye", for instance, share
// the row "Sınıfı / Seviyesi". The boxes of one row belong to the same area and are therefore read
// again together.
QWidget* Form_00_ogrenci_sor3::row(Area area, const QStringList& columns)
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (const QString& c : columns) l->addWidget(box(area, c));
    return w;
}

// Builds two areas in one column: the Student rows, and below them the five User rows in a group
// of their own, which can be read again separately. Their labels are created blank because
// readArea(User) supplies the text.
QWidget* Form_00_ogrenci_sor3::buildStudent()
{
    auto* g1 = new QGroupBox(this);
    auto* v = new QVBoxLayout(g1);
    auto* edit = platform::ui::plainButton(g1, QStringLiteral("Genel Öğrenci Bilgileri"), QStringLiteral("genelBilgi"));
    // The two flags of openPopup mean here that this popup opens when the fourth matfen entry is
    // 1, and that sql_yer is set along with ogr_sql_yer.
    connect(edit, &QPushButton::clicked, this,
            [this] { openPopup(QStringLiteral("00_ogrenci_sor1"), QStringLiteral("ogrenci"), true, true); });
    v->addWidget(edit);
    auto* photoRow = new QHBoxLayout;
    photo_ = new QLabel(g1);
    photo_->setObjectName(QStringLiteral("foto"));
    photo_->setFixedSize(140, 160);
    // Stretches the picture to the fixed 140 x 160 frame without keeping its proportions, so an
    // image of another shape appears distorted.
    photo_->setScaledContents(true);
    photo_->setFrameShape(QFrame::StyledPanel);
    photo_->setToolTip(QStringLiteral(
        "Buraya çift tıklayarak Fotoğraf ekleyebilirsiniz.İdeal Fotoğraf boyutu 130 x 110 piksel şeklindedir."));
    // A QLabel has no double click signal, so the event is caught in eventFilter instead.
    photo_->installEventFilter(this);
    auto* photoButton =
        platform::ui::plainButton(g1, QStringLiteral("Öğrenci Fotoğrafı (140x160 ideal boyut)"), QStringLiteral("fotoSec"));
    connect(photoButton, &QPushButton::clicked, this, &Form_00_ogrenci_sor3::choosePhoto);
    photoRow->addWidget(photo_);
    photoRow->addWidget(photoButton, 0, Qt::AlignBottom);
    v->addLayout(photoRow);
    auto* f = new QFormLayout;
    const QList<QPair<QString, QStringList>> rows{
        {QStringLiteral("Öğrenci No"), {QStringLiteral("no")}},
        {QStringLiteral("Öğrenci Adı"), {QStringLiteral("ograd")}},
        {QStringLiteral("Öğrenci Soyadı"), {QStringLiteral("ogrsoy")}},
        {QStringLiteral("Sınıfı / Seviyesi"), {QStringLiteral("sinif"), QStringLiteral("seviye")}},
        {QStringLiteral("Okul Kodu / Bölüm"), {QStringLiteral("okul"), QStringLiteral("bolum")}},
        {QStringLiteral("T.C. Kimlik / Cinsiyet"), {QStringLiteral("ogkimno"), QStringLiteral("cins")}},
        {QStringLiteral("Cep Tel / Ev Tel"), {QStringLiteral("ogrtel2"), QStringLiteral("ogrtel1")}},
        {QStringLiteral("Adres "), {QStringLiteral("ogradr1")}},
        {QStringLiteral("İlçe / İl"), {QStringLiteral("ogradr2"), QStringLiteral("ogradr3")}},
        {QStringLiteral("E-mail"), {QStringLiteral("ogrmail")}},
        {QStringLiteral("Kayıt tarihi - Türü"), {QStringLiteral("kayittar"), QStringLiteral("kayittur")}},
        {QStringLiteral("Doğum Yeri / Tarihi"), {QStringLiteral("dogyer"), QStringLiteral("dogtar")}},
        {QStringLiteral("İli / İlçesi"), {QStringLiteral("nufil"), QStringLiteral("nufilce")}},
        {QStringLiteral("Mahalle/Köy"), {QStringLiteral("nufmah")}},
        {QStringLiteral("Cilt / Sayfa / Sıra No"), {QStringLiteral("nufcilt"), QStringLiteral("nufsayfa"), QStringLiteral("nufsira")}},
        {QStringLiteral("Verildiği Yer / Tarih"), {QStringLiteral("veryer"), QStringLiteral("vertar")}},
        {QStringLiteral("Uyruğu / Kan Gurubu"), {QStringLiteral("ulke"), QStringLiteral("ogrkan")}},
        {QStringLiteral("Açıklama"), {QStringLiteral("aciklama")}},
    };
    for (const auto& [caption, cols] : rows) f->addRow(caption, row(Student, cols));
    v->addLayout(f);
    auto* user = new QGroupBox(g1);
    auto* uf = new QFormLayout(user);
    for (int n = 0; n < 5; ++n) {
        auto* label = new QLabel(user);
        label->setObjectName(QStringLiteral("soru%1").arg(n + 1));
        userLabels_ << label;
        uf->addRow(label, row(User, {kUserColumns[n]}));
    }
    auto* pencil = platform::ui::plainButton(user, QStringLiteral("✎"), QStringLiteral("kalem_bilgi"));
    pencil->setToolTip(QStringLiteral("Düzenle"));
    pencil->setFixedWidth(pencil->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
    connect(pencil, &QPushButton::clicked, this,
            [this] { openPopup(QStringLiteral("00_ogrenci_sifre"), QStringLiteral("bilgi"), false, false); });
    uf->addRow(QString(), pencil);
    v->addWidget(user);
    v->addStretch(1);
    return g1;
}

// Builds the three person blocks with one loop. The column names are a prefix plus a common
// ending, so "baba" with "tel2" gives "babatel2" and "anne" with "tel2" gives "annetel2". The
// "akra" block has two rows more, "akrayakin" and "akraadres".
QWidget* Form_00_ogrenci_sor3::buildParents()
{
    auto* g2 = new QGroupBox(this);
    auto* v = new QVBoxLayout(g2);
    auto* edit = platform::ui::plainButton(g2, QStringLiteral("Öğrenci Veli Bilgileri"), QStringLiteral("veliBilgi"));
    connect(edit, &QPushButton::clicked, this,
            [this] { openPopup(QStringLiteral("00_ogrenci_sor2"), QStringLiteral("veli"), false, true); });
    v->addWidget(edit);
    for (const auto& [heading, p] : {std::pair{"VELİ", "akra"}, {"BABA", "baba"}, {"ANNE", "anne"}}) {
        auto* box = new QGroupBox(QString::fromUtf8(heading), g2);
        auto* f = new QFormLayout(box);
        const QString pre = QString::fromLatin1(p);
        if (pre == u"akra") f->addRow(QStringLiteral("Yakınlık"), row(Parents, {QStringLiteral("akrayakin")}));
        f->addRow(QStringLiteral("Ad soyad"), row(Parents, {pre + QStringLiteral("adi")}));
        f->addRow(QStringLiteral("TC Kimlik"), row(Parents, {pre + QStringLiteral("tc")}));
        f->addRow(QStringLiteral("Cep/İş Tel"), row(Parents, {pre + QStringLiteral("tel2"), pre + QStringLiteral("tel1")}));
        f->addRow(QStringLiteral("Meslek"), row(Parents, {pre + QStringLiteral("mes")}));
        f->addRow(QStringLiteral("Eğitim Seviye"), row(Parents, {pre + QStringLiteral("egt")}));
        f->addRow(QStringLiteral("Doğ.Yeri/Tarih"), row(Parents, {pre + QStringLiteral("dy"), pre + QStringLiteral("dt")}));
        f->addRow(QStringLiteral("Mail adresi"), row(Parents, {pre + QStringLiteral("mail")}));
        if (pre == u"akra") f->addRow(QStringLiteral("Veli Adresi"), row(Parents, {QStringLiteral("akraadres")}));
        v->addWidget(box);
    }
    v->addStretch(1);
    return g2;
}

// Fills a grid of caption, field and optional pencil. The lambda add moves the shared counter r on
// by one for each row, so rows appear in the order of the calls and a new one can be inserted
// without renumbering.
QWidget* Form_00_ogrenci_sor3::buildOther()
{
    auto* g3 = new QGroupBox(this);
    auto* grid = new QGridLayout(g3);
    int r = 0;
    // The mode goes into aktifform when the pencil is clicked, so it is captured by value; a
    // reference would be dangling by then. It also names the button, as in "kalem_burs".
    auto pencil = [this, g3](const QString& mode) {
        auto* b = platform::ui::plainButton(g3, QStringLiteral("✎"), QStringLiteral("kalem_") + mode);
        b->setToolTip(QStringLiteral("Düzenle"));
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        connect(b, &QPushButton::clicked, this,
                [this, mode] { openPopup(QStringLiteral("00_ogrenci_sifre"), mode, false, false); });
        return b;
    };
    auto add = [&](const QString& caption, QWidget* field, const QString& mode) {
        grid->addWidget(new QLabel(caption, g3), r, 0);
        grid->addWidget(field, r, 1);
        if (!mode.isEmpty()) grid->addWidget(pencil(mode), r, 2);
        ++r;
    };
    add(QStringLiteral("İnternet Kullanıcı"), row(Other, {QStringLiteral("hihs")}), QStringLiteral("sifre"));
    // Made directly rather than through box(), which keeps it out of boxes_. The loop in readArea
    // would otherwise put the stored text on the screen; this way the box gets its mask from the
    // separate branch there.
    password_ = platform::ui::displayField(this, QStringLiteral("kart_sbh_aks"));
    add(QStringLiteral("İnternet Şifre"), password_, {});
    add(QStringLiteral("Danışman Öğretmeni"), row(Other, {QStringLiteral("danisman")}), QStringLiteral("danisman"));
    add(QStringLiteral("Geldiği Okul "), row(Other, {QStringLiteral("gelokul2")}), QStringLiteral("okul"));
    add(QStringLiteral("Geldiği Okul No/Sınıf"), row(Other, {QStringLiteral("gelokulno"), QStringLiteral("gelokulsin")}), {});
    add(QStringLiteral("Burs Oranı"), row(Other, {QStringLiteral("bursoran")}), QStringLiteral("burs"));
    add(QStringLiteral("Servis Plaka"), row(Other, {QStringLiteral("servisplk")}), QStringLiteral("servis"));
    add(QStringLiteral("Servis Güzergah"), row(Other, {QStringLiteral("servis")}), {});
    add(QStringLiteral("Yurt Blok/Kat/Oda"),
        row(Other, {QStringLiteral("yurtblok"), QStringLiteral("yurtkat"), QStringLiteral("yurtoda")}), QStringLiteral("yurt"));
    add(QStringLiteral("Ayrılış Tarihi"), row(Other, {QStringLiteral("aytar")}), QStringLiteral("aytar"));
    add(QStringLiteral("Ders - 1"), row(Other, {QStringLiteral("sinif1")}), QStringLiteral("pelu"));
    add(QStringLiteral("Sınıfı  - 2"), row(Other, {QStringLiteral("sinif2")}), {});
    add(QStringLiteral("Sınıfı  - 3"), row(Other, {QStringLiteral("sinif3")}), {});
    add(QStringLiteral("Ders - 2"), row(Other, {QStringLiteral("sinif5")}), {});
    add(QStringLiteral("Ders - 3"), row(Other, {QStringLiteral("sinif4")}), {});
    // After 15 rows r is 15, the index of an empty row below the last one. It takes the spare
    // height and keeps the others together at the top.
    grid->setRowStretch(r, 1);
    return g3;
}

// Copies the columns of one area from the list into their boxes. When the cursor still stands on
// rec_ its current row is used, otherwise the row remembered at construction. The first branch
// matters after a reload, when the same record may sit at another row number.
void Form_00_ogrenci_sor3::readArea(Area area)
{
    const ResultSet& list = platform::cursor(kStudents);
    // The card stays on its student even if the list moved.
    const int row = rec_ > 0 && currentRecNo(list) == rec_ ? list.current() : row_;
    for (auto it = boxes_[area].begin(); it != boxes_[area].end(); ++it) {
        const int c = list.columnIndex(it.key());
        QString v;
        // A missing column, a null or a row past the end leaves v empty, so the box is cleared
        // rather than keeping its old value. Numeric columns are shown by their whole part.
        if (row >= 0 && c >= 0 && row < list.rowCount() && !list.isNull(row, c))
            v = list.column(c).isNumeric() ? QString::number(list.number(row, c).wholePart()) : list.text(row, c).trimmed();
        it.value()->setText(v);
        // setText leaves the cursor at the end, which would show the tail of a long value;
        // position 0 shows its beginning.
        it.value()->setCursorPosition(0);
    }
    if (area == Other) {
        const int c = list.columnIndex(u"sbh_aks");
        const bool stored = row >= 0 && c >= 0 && !list.isNull(row, c) && !list.text(row, c).trimmed().isEmpty();
        // The mask is five asterisks whatever the length of the value, so it tells whether
        // something is stored but not how long it is. Null and blank count as not stored.
        password_->setText(stored ? QStringLiteral("*****") : QString());
    }
    if (area == User)
        for (int n = 0; n < userLabels_.size(); ++n) userLabels_[n]->setText(fieldCaption(n));
}

// Starts from an empty pixmap, so a missing file and one that cannot be decoded end the same way,
// with the word "Fotoğraf". The text must be set after the pixmap, because a QLabel holds one kind
// of content and each setter drops the other.
void Form_00_ogrenci_sor3::readPhoto()
{
    QPixmap picture;
    const QString file = photoPath(rec_);
    if (!file.isEmpty() && QFileInfo::exists(file)) picture.load(file);
    photo_->setPixmap(picture);
    if (picture.isNull()) photo_->setText(QStringLiteral("Fotoğraf"));
}

// Reads back what the mode in aktifform can have changed. "bilgi" refreshes User as well as Other,
// while modes not named here, such as "burs" or "yurt" from the pencils, fall to the last branch
// and refresh Other. A new area with its own popup needs a branch here.
void Form_00_ogrenci_sor3::activate()
{
    const QString mode = g().aktifform;
    if (mode == u"*") {
        for (int a = 0; a < AreaCount; ++a) readArea(Area(a));
        readPhoto();
    } else if (mode == u"ogrenci") {
        readArea(Student);
    } else if (mode == u"veli") {
        readArea(Parents);
    } else if (mode == u"bilgi" || mode == u"xbilgi") {
        readArea(Other);
        readArea(User);
    } else {
        readArea(Other);
    }
}

// Opens a popup for the student of this card, and does nothing if the list cursor has no record or
// has moved to another one. The globals are set before openForm, so they already hold this record
// and mode when the popup is created.
void Form_00_ogrenci_sor3::openPopup(const QString& form, const QString& mode, bool needsFlag, bool setSqlYer)
{
    const qint64 rec = currentRecNo(platform::cursor(kStudents));
    if (rec <= 0 || rec != rec_) return;
    if (needsFlag && g().matfen.value(3).toInt() != 1) return;
    g().aktifform = mode;
    if (setSqlYer) g().sql_yer = rec;
    g().ogr_sql_yer = rec;
    openForm(form);
}

QString Form_00_ogrenci_sor3::pickPhoto(QWidget* parent)
{
    if (photoPicker()) return photoPicker()(parent);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Öğrenci resmi"), QString(),
                                        QStringLiteral("jpg,gif,PNG (*.jpg *.JPG *.jpeg *.gif *.GIF *.png *.PNG)"));
}

// Stores the chosen picture for rec_ and shows it. A cancelled dialog returns an empty string, and
// a path of three characters or fewer, such as a bare "C:\", is ignored too. If storing fails the
// picture already shown stays.
void Form_00_ogrenci_sor3::choosePhoto()
{
    const QString chosen = pickPhoto(this);
    if (chosen.trimmed().size() <= 3 || rec_ <= 0) return;
    if (!storeStudentPhoto(chosen.trimmed(), rec_)) {
        platform::ui::notice(this, kPhotoSaveFailed, 3);
        return;
    }
    readPhoto();
}

// Returning true ends the handling of the double click on the photo; other events go on to the
// base class, which may have filters of its own.
bool Form_00_ogrenci_sor3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == photo_ && event->type() == QEvent::MouseButtonDblClick) {
        choosePhoto();
        return true;
    }
    return Form::eventFilter(watched, event);
}

}  // namespace students::forms
