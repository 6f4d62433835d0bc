/*
 * Builds the form for one student's general data, fills it from a blank entry or from a row of the
 * student list, and hands the edited values to saveStudent. The global ogr_sql_yer decides which:
 * 0 means a new student, other values are the record number to edit. The constructor builds the
 * widgets, then loads them through showEntry and sets the name limits last, as each step uses what
 * the one before made. Text boxes are found by column name in texts_, so showEntry and entry have
 * to use the same names. The class is held twice, as combo text and as a key in classKey_.
 */
#include "students/forms/00_ogrenci_sor1.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

// The initialiser does the work: it enters a factory under the form's name during static
// initialisation. The constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogrenci_sor1"), [](QWidget* parent) { return new Form_00_ogrenci_sor1(parent); });

const QString kSaveError = QStringLiteral("Kaydetme hatası");

// Puts several widgets side by side in one form row. The layout is made without a parent;
// QFormLayout::addRow takes it over.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* l = new QHBoxLayout;
    for (QWidget* w : widgets) l->addWidget(w);
    return l;
}

}  // namespace

Form_00_ogrenci_sor1::Form_00_ogrenci_sor1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogrenci_sor1"));
    buildUi();
    auto& G = g();
    platform::ResultSet& list = platform::cursor(students::kStudents);
    // Text that is empty or not a number converts to 0 and so also means a new student.
    const qint64 key = G.ogr_sql_yer.toLongLong();
    isNew_ = key == 0;
    if (isNew_) {
        showEntry(newStudentEntry(QDate::currentDate()));
        // With siradakino at 0 or above the number is given and the box is locked: 0 becomes 1
        // here, 57 stays 57. A negative value leaves the number to be typed. This has to follow
        // showEntry, which writes the same box.
        if (G.siradakino >= 0) {
            if (G.siradakino == 0) G.siradakino = 1;
            texts_[QStringLiteral("no")]->setText(QString::number(G.siradakino));
            texts_[QStringLiteral("no")]->setEnabled(false);
        }
        title1_->clear();
        title2_->setText(QStringLiteral("YENİ ÖĞRENCİ KAYDI"));
        setWindowTitle(title2_->text());
    } else {
        // The cursor is shared through platform::cursor, so it is moved only when it stands on
        // another record.
        if (students::currentRecNo(list) != key) students::goToRecNo(list, key);
        const StudentEntry e = studentEntryFromRow(list, list.current());
        showEntry(e);
        const int full = list.columnIndex(u"adisoyadi");
        const QString name = full >= 0 && list.hasCurrent() ? list.text(list.current(), full) : QString();
        title1_->setText(QStringLiteral("ÖĞRENCİ BİLGİ DEĞİŞİKLİĞİ"));
        setWindowTitle(title1_->text());
        title2_->setText(e.no.trimmed() + u' ' + name.trimmed());
    }
    // showEntry fills the boxes with setText, which emits no textEdited, so the first limits have
    // to be computed by this call.
    limitNames();
}

// Makes a text box and enters it in texts_ under its column name; a second box for the same column
// would replace the first in the map. The tighter limit applies, and 0 means none: with uiLimit
// 20, a column width of 15 gives 15, a width of 30 gives 20 and a width of 0 gives 20. If both are
// 0, typing is not limited here.
QLineEdit* Form_00_ogrenci_sor1::text(const QString& column, int uiLimit)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(column);
    int width = studentColumnWidth(column);
    if (uiLimit > 0 && (width == 0 || uiLimit < width)) width = uiLimit;
    if (width > 0) platform::ui::limitTyping(e, width);
    texts_.insert(column, e);
    return e;
}

QComboBox* Form_00_ogrenci_sor1::pick(const QString& name, const QStringList& items)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one. Setting -1 undoes that, so nothing
    // counts as chosen until a value is loaded or picked.
    c->setCurrentIndex(-1);
    return c;
}

void Form_00_ogrenci_sor1::buildUi()
{
    auto* root = new QVBoxLayout(this);
    title1_ = new QLabel(this);
    title1_->setObjectName(QStringLiteral("baslik1"));
    title2_ = new QLabel(this);
    title2_->setObjectName(QStringLiteral("baslik2"));
    QFont bold = title2_->font();
    bold.setBold(true);
    title1_->setFont(bold);
    title2_->setFont(bold);
    root->addWidget(title1_);
    root->addWidget(title2_);

    QLineEdit* no = text(QStringLiteral("no"), 10);
    // The pattern also accepts an empty box. A validator checks typing only; the setText calls in
    // the constructor, showEntry and save go past it.
    no->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), no));
    QLineEdit* ad = text(QStringLiteral("ograd"), 20);
    QLineEdit* soyad = text(QStringLiteral("ogrsoy"), 20);
    // textEdited comes from typing and not from setText, so limitNames does not run while
    // showEntry has loaded only one of the two names.
    connect(ad, &QLineEdit::textEdited, this, &Form_00_ogrenci_sor1::limitNames);
    connect(soyad, &QLineEdit::textEdited, this, &Form_00_ogrenci_sor1::limitNames);

    sinif_ = new QComboBox(this);
    sinif_->setObjectName(QStringLiteral("sinif"));
    sinif_->setMaxVisibleItems(13);
    const platform::ResultSet& classes = platform::cursor(students::kClasses);
    const int nameCol = classes.columnIndex(u"sinifadi");
    const int keyCol = classes.columnIndex(u"rec_no");
    // Without a sinifadi column the list stays empty. Each entry carries its rec_no as item data,
    // by which chooseClass finds the row again.
    if (nameCol >= 0)
        for (int i = 0; i < classes.count(); ++i) {
            const int r = classes.rowAt(i);
            sinif_->addItem(classes.text(r, nameCol), qlonglong(keyCol >= 0 ? classes.number(r, keyCol).wholePart() : 0));
        }
    sinif_->setCurrentIndex(-1);
    // activated fires when the user chooses, not on setCurrentIndex. With currentIndexChanged,
    // loading a student would replace the stored level and department with those of the class.
    connect(sinif_, &QComboBox::activated, this, &Form_00_ogrenci_sor1::chooseClass);

    seviye_ = new QSpinBox(this);
    seviye_->setObjectName(QStringLiteral("seviye"));
    // setValue clamps to this range, so a class level of 120 would be shown, and read back, as 99.
    seviye_->setRange(0, 99);
    QLineEdit* bolum = text(QStringLiteral("bolum"));
    auto* clearBolum = new QPushButton(QStringLiteral("X"), this);
    clearBolum->setObjectName(QStringLiteral("bolumSil"));
    // Keeps Enter in a text field from pressing this button and emptying the department.
    clearBolum->setAutoDefault(false);
    connect(clearBolum, &QPushButton::clicked, bolum, &QLineEdit::clear);
    QLineEdit* okul = text(QStringLiteral("okul"), 8);
    kayittar_ = new DateBox(this);
    kayittar_->setObjectName(QStringLiteral("kayittar"));
    kayittur_ = pick(QStringLiteral("kayittur"), registrationKinds());
    cins_ = pick(QStringLiteral("cins"), sexes());
    ogrkan_ = pick(QStringLiteral("ogrkan"), bloodGroups());
    dogtar_ = new DateBox(this);
    dogtar_->setObjectName(QStringLiteral("dogtar"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Öğrenci No"), no);
    f->addRow(QStringLiteral("Öğrenci Adı"), ad);
    f->addRow(QStringLiteral("Öğrenci Soyadı"), soyad);
    f->addRow(QStringLiteral("Sınıfı"), sinif_);
    f->addRow(QStringLiteral("Sınıf Seviyesi"), seviye_);
    f->addRow(QStringLiteral("Alan / Bölüm"), row({bolum, clearBolum}));
    f->addRow(QStringLiteral("Okul Kodu"), okul);
    f->addRow(QStringLiteral("Kayıt tarihi"), kayittar_);
    f->addRow(QStringLiteral("Kayıt türü"), kayittur_);
    f->addRow(QStringLiteral("Ev Tel"), text(QStringLiteral("ogrtel1")));
    f->addRow(QStringLiteral("Cep Tel "), text(QStringLiteral("ogrtel2")));
    f->addRow(QStringLiteral("Adres "), text(QStringLiteral("ogradr1"), 90));
    f->addRow(QStringLiteral("İlçe / İl"), row({text(QStringLiteral("ogradr2")), text(QStringLiteral("ogradr3"))}));
    f->addRow(QStringLiteral("E-mail"), text(QStringLiteral("ogrmail")));
    f->addRow(QStringLiteral("Cinsiyeti"), cins_);
    f->addRow(QStringLiteral("Kan Grubu"), ogrkan_);
    f->addRow(QStringLiteral("T.C. Kimlik No"), text(QStringLiteral("ogkimno")));
    f->addRow(QStringLiteral("Doğum Yeri / Tarihi"), row({text(QStringLiteral("dogyer")), dogtar_}));
    f->addRow(QStringLiteral("İli / İlçesi"), row({text(QStringLiteral("nufil")), text(QStringLiteral("nufilce"))}));
    f->addRow(QStringLiteral("Mahalle/Köy"), text(QStringLiteral("nufmah")));
    f->addRow(QStringLiteral("Cilt / Sayfa / Sıra No"),
              row({text(QStringLiteral("nufcilt")), text(QStringLiteral("nufsayfa")), text(QStringLiteral("nufsira"))}));
    f->addRow(QStringLiteral("Verildiği Yer / Tarih"),
              row({text(QStringLiteral("veryer")), text(QStringLiteral("vertar"))}));
    f->addRow(QStringLiteral("Uyruğu"), text(QStringLiteral("ulke")));
    f->addRow(QStringLiteral("Açıklama"), text(QStringLiteral("aciklama"), 100));
    root->addLayout(f);

    save_ = addSaveRow(root, [this] { save(); });  // Enter saves, as in the other record dialogs
}

void Form_00_ogrenci_sor1::showEntry(const StudentEntry& e)
{
    // A column without a box is skipped silently. Cursor position 0 makes a text longer than its
    // box show from the start.
    auto set = [this](const char* column, const QString& v) {
        QLineEdit* ed = texts_.value(QString::fromLatin1(column));
        if (!ed) return;
        ed->setText(v);
        ed->setCursorPosition(0);
    };
    set("no", e.no.trimmed());
    set("ograd", e.ograd);
    set("ogrsoy", e.ogrsoy);
    set("bolum", e.bolum);
    set("okul", e.okul);
    set("ogrtel1", e.ogrtel1);
    set("ogrtel2", e.ogrtel2);
    set("ogradr1", e.ogradr1);
    set("ogradr2", e.ogradr2);
    set("ogradr3", e.ogradr3);
    set("ogrmail", e.ogrmail);
    set("ogkimno", e.ogkimno);
    set("dogyer", e.dogyer);
    set("nufil", e.nufil);
    set("nufilce", e.nufilce);
    set("nufmah", e.nufmah);
    set("nufcilt", e.nufcilt);
    set("nufsayfa", e.nufsayfa);
    set("nufsira", e.nufsira);
    set("veryer", e.veryer);
    set("vertar", e.vertar);
    set("ulke", e.ulke);
    set("aciklama", e.aciklama);
    seviye_->setValue(e.seviye);
    kayittar_->setDate(e.kayittar);
    dogtar_->setDate(e.dogtar);
    // A stored value the list no longer holds is shown and saved as stored.
    platform::ui::selectStoredText(kayittur_, e.kayittur);
    platform::ui::selectStoredText(cins_, e.cins);
    platform::ui::selectStoredText(ogrkan_, e.ogrkan);
    // Taken over even when the class text is empty or not in the list, so entry returns the same
    // key as long as no class is chosen.
    classKey_ = e.sinifid;
    if (e.sinif.trimmed().isEmpty()) {
        sinif_->setCurrentIndex(-1);
    } else {
        // findText compares the whole text, case included. A stored "9-A" with trailing blanks
        // misses the list entry "9-A" at first and is found by the trimmed second try.
        int i = sinif_->findText(e.sinif);
        if (i < 0) i = sinif_->findText(e.sinif.trimmed());
        if (i < 0) {
            // A class that is not among the season's classes: kept as stored.
            sinif_->insertItem(0, e.sinif, qlonglong(e.sinifid));
            i = 0;
        }
        // The index is set after a possible insertion, because an item added at 0 moves the others
        // down by one.
        sinif_->setCurrentIndex(i);
    }
    platform::ui::markStored(sinif_, e.sinif);
}

// Takes the level and department of the chosen class into their boxes, over whatever stood there,
// and its key into classKey_. The row is looked up by key and not by list position, since
// showEntry may have inserted a stored class at the top.
void Form_00_ogrenci_sor1::chooseClass(int index)
{
    if (index < 0) return;
    const qint64 key = sinif_->itemData(index).toLongLong();
    const platform::ResultSet& classes = platform::cursor(students::kClasses);
    const int keyCol = classes.columnIndex(u"rec_no");
    if (keyCol < 0) return;
    for (int r = 0; r < classes.rowCount(); ++r) {
        // The loop runs over raw row numbers, so it has to pass over removed rows itself.
        if (classes.isRemoved(r) || classes.number(r, keyCol).wholePart() != key) continue;
        classKey_ = key;
        const int lev = classes.columnIndex(u"seviye");
        const int bol = classes.columnIndex(u"bolum");
        // If the class table lacks one of these columns, the box gets 0 or an empty text, not the
        // value it had before.
        seviye_->setValue(lev >= 0 ? int(classes.number(r, lev).wholePart()) : 0);
        texts_[QStringLiteral("bolum")]->setText(bol >= 0 ? classes.text(r, bol) : QString());
        return;
    }
}

// First name and surname together stay within the full-name column.
void Form_00_ogrenci_sor1::limitNames()
{
    QLineEdit* ad = texts_[QStringLiteral("ograd")];
    QLineEdit* soyad = texts_[QStringLiteral("ogrsoy")];
    int full = studentColumnWidth(QStringLiteral("adisoyadi"));
    if (full <= 0) full = 30;
    const int a = int(ad->text().trimmed().size());
    const int b = int(soyad->text().trimmed().size());
    // Each name is limited by what the other leaves. With a full width of 30, a first name of 12
    // characters leaves 30 - 1 - 12 = 17 for the surname, the 1 being room for a separator. An
    // empty first name would leave 29, so there the cap of 20 applies. Lengths are taken trimmed,
    // so blanks at the ends use up no room.
    platform::ui::limitTyping(ad, std::min(20, full - 1 - b));
    platform::ui::limitTyping(soyad, std::min(20, full - 1 - a));
}

// Reads the widgets without checking them; save tests the dates beforehand. The class name comes
// from the combo box, but its key from classKey_, which showEntry and chooseClass set.
StudentEntry Form_00_ogrenci_sor1::entry() const
{
    StudentEntry e;
    auto t = [this](const char* column) {
        QLineEdit* ed = texts_.value(QString::fromLatin1(column));
        return ed ? ed->text() : QString();
    };
    e.no = t("no");
    e.ograd = t("ograd");
    e.ogrsoy = t("ogrsoy");
    e.sinif = platform::ui::chosenText(sinif_);
    e.sinifid = classKey_;
    e.seviye = seviye_->value();
    e.bolum = t("bolum");
    e.okul = t("okul");
    e.kayittar = kayittar_->date();
    e.kayittur = platform::ui::chosenText(kayittur_);
    e.ogrtel1 = t("ogrtel1");
    e.ogrtel2 = t("ogrtel2");
    e.ogradr1 = t("ogradr1");
    e.ogradr2 = t("ogradr2");
    e.ogradr3 = t("ogradr3");
    e.ogrmail = t("ogrmail");
    e.cins = platform::ui::chosenText(cins_);
    e.ogrkan = platform::ui::chosenText(ogrkan_);
    e.ogkimno = t("ogkimno");
    e.dogyer = t("dogyer");
    e.dogtar = dogtar_->date();
    e.nufil = t("nufil");
    e.nufilce = t("nufilce");
    e.nufmah = t("nufmah");
    e.nufcilt = t("nufcilt");
    e.nufsayfa = t("nufsayfa");
    e.nufsira = t("nufsira");
    e.veryer = t("veryer");
    e.vertar = t("vertar");
    e.ulke = t("ulke");
    e.aciklama = t("aciklama");
    return e;
}

// Nothing is stored while a date is unacceptable. saveStudent answers "0" on success, which closes
// the form; another answer is shown as the message, and the form stays open with its input for a
// new attempt.
void Form_00_ogrenci_sor1::save()
{
    auto& G = g();
    if (!kayittar_->isAcceptable() || !dogtar_->isAcceptable()) {
        // With both dates unacceptable, the registration date alone is named.
        G.hata = QStringLiteral("Geçersiz tarih: %1")
                     .arg(!kayittar_->isAcceptable() ? QStringLiteral("Kayıt tarihi") : QStringLiteral("Doğum Tarihi"));
        platform::ui::warn(this, kSaveError, G.hata);
        return;
    }
    StudentEntry e = entry();
    QLineEdit* no = texts_[QStringLiteral("no")];
    const QString result = saveStudent(e, QDate::currentDate());
    // Read again because the save can change ogr_sql_yer. Once it is not 0 the form counts as
    // editing an existing student, even when the result is an error.
    isNew_ = G.ogr_sql_yer.toLongLong() == 0;
    // e.no was read from this box, so a difference means that saveStudent changed it. The box then
    // shows that number, and a further attempt starts from it.
    if (!no->isEnabled() || e.no != no->text()) no->setText(e.no);
    if (G.siradakino < 0) no->setEnabled(true);  // numbers typed by hand from here on
    if (result == u"0") {
        accept();
        return;
    }
    platform::ui::warn(this, kSaveError, result);
}

}  // namespace students::forms
