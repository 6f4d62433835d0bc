/*
 * Runs one batch operation on the students already gathered in kPicked. The constructor reads the
 * mode from g().rapor, builds the one page that belongs to it and puts the student grid beside it,
 * so kPicked must be filled before the form is made. Each page wires its own button: it checks the
 * input, calls a function of students/batch.h that does the work or fills a cursor, and then opens
 * a preview or another form, or closes this one. The widgets a page needs later are held by its
 * lambdas, not by members of the form.
 */
#include "students/forms/00_arapor2.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "students/batch.h"
#include "students/forms/register_buttons.h"
#include "students/forms/register_widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_arapor2"), [](QWidget* parent) { return new Form_00_arapor2(parent); });

// The operating system's short date format, on this form's own widgets only.
QString shortDateFormat() { return QLocale::system().dateFormat(QLocale::ShortFormat); }

// A QDateEdit cannot stand empty, so an invalid date is replaced by today.
QDateEdit* dateEdit(QWidget* parent, const QString& name, const QDate& d)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat(shortDateFormat());
    e->setCalendarPopup(true);
    e->setDate(d.isValid() ? d : QDate::currentDate());
    return e;
}

// The shared variables may hold a date with or without a time; the time part is dropped here so
// both kinds compare and show alike.
QDate asDate(const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); }

}  // namespace

Form_00_arapor2::Form_00_arapor2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_arapor2"));
    auto& G = g();
    // batchMode() turns the raw value into the mode name compared below. It is written back to
    // g().rapor, so code that reads the variable later sees the same name as this form.
    mode_ = batchMode(G.rapor);
    G.rapor = mode_;
    const QString title = batchTitle(mode_);
    // An unknown mode has no title: the window then gets a general one, while the heading inside
    // stays empty and the page itself names the mode.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Toplu İşlemler") : title);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(batchTitle(mode_), this);
    heading->setObjectName(QStringLiteral("baslik"));
    top->addWidget(heading, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    // The page is built after the heading, because homeworkPage() looks up the "baslik" label
    // among the children to change its text. With the order reversed the lookup would find nothing
    // and the heading would keep the general title.
    QWidget* page = nullptr;
    if (mode_ == u"SDEGIS") page = classChangePage();
    else if (mode_ == u"ETUT") page = lessonListPage();
    else if (mode_ == u"OPTIKKOD") page = opticalPage();
    else if (mode_ == u"ETIKET") page = labelsPage();
    else if (mode_ == u"YAZILI") page = papersPage();
    else if (mode_ == u"SMS") page = messagePage();
    else if (mode_ == u"SORU" || mode_ == u"ODEV") page = homeworkPage();
    else page = new QLabel(QStringLiteral("Bu işlem tanımlı değil: ") + mode_, this);
    body->addWidget(page, 1);

    students_ = new QTableView(this);
    students_->setObjectName(QStringLiteral("liste"));
    students_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new platform::ui::ResultSetModel(this);
    const QFontMetrics fm = fontMetrics();
    // The grid shows kPicked itself, not a copy, so rows that an operation removes from the cursor
    // are gone from the grid once it is told to read again.
    model->setResultSet(&platform::cursor(kPicked),
                        {{QStringLiteral("sira"), QStringLiteral("Sıra"), fm.horizontalAdvance(QStringLiteral("Sıra0000"))},
                         {QStringLiteral("no"), QStringLiteral("No"), fm.horizontalAdvance(QStringLiteral("0000000000"))},
                         {QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), fm.horizontalAdvance(QString(24, u'W')) * 2 / 3},
                         {QStringLiteral("grup"), QStringLiteral("Sınıfı"), fm.horizontalAdvance(QStringLiteral("Sınıfı0000"))}});
    platform::ui::setupGrid(students_, model);
    // The grid is kept wide enough for its columns and 40 pixels more. With columns of 400 and a
    // page that wants 350, the window becomes 350 + 440 + 80 = 870 pixels wide.
    int width = 40;
    for (int c = 0; c < model->columnCount(); ++c) width += students_->columnWidth(c);
    students_->setMinimumWidth(width);
    body->addWidget(students_);
    root->addLayout(body, 1);
    resize(page->sizeHint().width() + width + 80, 520);
    setTabOrder(page, students_);
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("the picked students, whom the operation works on, take the first focus"));
    students_->setFocus();
}

// ---- class change --------------------------------------------------------------------

QWidget* Form_00_arapor2::classChangePage()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // Fills kBatchClasses, so it has to come before the cursor is bound to the grid and its first
    // row is made current.
    readBatchClasses();
    ResultSet& classes = platform::cursor(kBatchClasses);
    auto* grid = new QTableView(w);
    grid->setObjectName(QStringLiteral("siniflar"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* model = new platform::ui::ResultSetModel(w);
    model->setResultSet(&classes, {{QStringLiteral("sinifadi"), QStringLiteral("Yeni Sınıf Seçiniz"), 150},
                                   {QStringLiteral("seviye"), QStringLiteral("Seviyesi"), 70},
                                   {QStringLiteral("bolum"), QStringLiteral("Bölüm"), 70}});
    platform::ui::setupGrid(grid, model);
    grid->setMinimumWidth(330);
    l->addWidget(grid, 1);
    auto* change = platform::ui::plainButton(w, QStringLiteral("Sınıf Değiştir"), QStringLiteral("sinifDegistir"));
    l->addWidget(change, 0, Qt::AlignLeft);
    // The cursor's current row, not the grid's selection, decides which class is taken on the
    // click. With an empty class list there is no current row, and the button then does nothing.
    if (classes.goFirst()) platform::ui::syncCurrent(grid, model);
    connect(change, &QPushButton::clicked, this, [this] {
        ResultSet& classes = platform::cursor(kBatchClasses);
        if (!classes.hasCurrent()) return;
        const int r = classes.current();
        const QString name = classes.text(r, classes.columnIndex(u"sinifadi")).trimmed();
        // The question comes before any write; an answer other than OK leaves the page as it was,
        // with the same class still chosen.
        if (platform::ui::ask(this, batchTitle(mode_), classChangeQuestion(name), platform::ui::Buttons::OkCancel) !=
            platform::ui::Answer::Ok)
            return;
        const ClassChangeResult res = changeClass(platform::cursor(kPicked), name, classes.value(r, classes.columnIndex(u"seviye")),
                                                  classes.text(r, classes.columnIndex(u"bolum")));
        // Each failed student gets a message of his own. The form closes afterwards even so, since
        // the others have already been moved to the new class.
        for (const QString& failed : res.failed) platform::ui::notice(this, failed);
        accept();
    });
    return w;
}

// ---- one-to-one lesson list ----------------------------------------------------------

QWidget* Form_00_arapor2::lessonListPage()
{
    auto* w = new QGroupBox(QStringLiteral("Tarih aralığı"), this);
    auto* f = new QFormLayout(w);
    // Either date may stay empty: no bound on that side, every lesson of the season.
    auto dateBox = [w](const QString& name, const QDate& d) {
        auto* e = new DateBox(w);
        e->setObjectName(name);
        e->setDate(d);
        return e;
    };
    // The boxes start with the range kept in the shared variables; a variable without a valid date
    // leaves its box empty.
    auto* from = dateBox(QStringLiteral("baslamaTarihi"), asDate(g().ilktar));
    auto* to = dateBox(QStringLiteral("bitisTarihi"), asDate(g().sontar));
    f->addRow(QStringLiteral("Başlama tarihi"), from);
    f->addRow(QStringLiteral("Bitiş tarihi"), to);
    auto* run = platform::ui::plainButton(w, QStringLiteral("Etüt listeleri"), QStringLiteral("etutListeleri"));
    f->addRow(run);
    // Both boxes are tested before anything is read, the start date first. The first one whose
    // text is not acceptable is named in the message and gets the focus, so the user can correct
    // it at once.
    connect(run, &QPushButton::clicked, this, [this, from, to] {
        for (DateBox* box : {from, to})
            if (!box->isAcceptable()) {
                platform::ui::notice(this, QStringLiteral("Tarihi kontrol ediniz: ") + box->text(), 3);
                box->setFocus();
                return;
            }
        // The preview opens only on a list that was built; otherwise the reason left in g().hata
        // is shown and the page stays open with its dates.
        if (!buildLessonList(platform::cursor(kPicked), from->date(), to->date())) {
            platform::ui::notice(this, g().hata);
            return;
        }
        previewLayout(this, QStringLiteral("birebir\\bbRAPOR2b"), QStringLiteral("sill"), {}, g().baslik.toString());
    });
    return w;
}

// ---- optical sheets ------------------------------------------------------------------

QWidget* Form_00_arapor2::opticalPage()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // The array holds plain char pointers with Turkish letters in UTF-8, hence the explicit
    // conversion.
    for (const char* line : {"Optik Form Seçimi ve Kodlama Ayarları için Ana Menüden", "12 - Optik Form Kodlama - Form Ayarları",
                             "Menüsünü kullanabilirsiniz."})
        l->addWidget(new QLabel(QString::fromUtf8(line), w));
    // Read once, when the page is built; a form chosen elsewhere while this window is open would
    // not change the label.
    auto* active = new QLabel(g().aktifform, w);
    active->setObjectName(QStringLiteral("aktifform"));
    l->addWidget(active);
    auto* print = platform::ui::plainButton(w, QStringLiteral("Öğrenci Optik Formlarını Yazdır"), QStringLiteral("optikYazdir"));
    l->addWidget(print, 0, Qt::AlignLeft);
    l->addStretch(1);
    // The sheets need no cursor of their own: the layout runs straight over the picked students.
    connect(print, &QPushButton::clicked, this,
            [this] { previewLayout(this, QStringLiteral("optikform\\aaaoptikkod"), kPicked); });
    return w;
}

// ---- labels --------------------------------------------------------------------------

QWidget* Form_00_arapor2::labelsPage()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* what = new QGroupBox(w);
    auto* wl = new QVBoxLayout(what);
    // Contents and form are two independent choices, so each has its own button group; in a shared
    // one, picking a form would clear the chosen contents.
    auto* contents = new QButtonGroup(w);
    for (int i = 0; i < labelContentChoices().size(); ++i) {
        auto* r = new QRadioButton(labelContentChoices()[i], what);
        r->setObjectName(QStringLiteral("etiketIcerik%1").arg(i + 1));
        // Ids start at 1, because QButtonGroup reports -1 for no choice and hands out negative ids
        // by itself. The same number names the button and is later passed on as checkedId(): the
        // third choice is "etiketIcerik3" with id 3.
        contents->addButton(r, i + 1);
        wl->addWidget(r);
    }
    contents->button(1)->setChecked(true);
    l->addWidget(what);
    auto* form = new QGroupBox(w);
    auto* fl = new QVBoxLayout(form);
    auto* forms = new QButtonGroup(w);
    for (int i = 0; i < labelFormChoices().size(); ++i) {
        auto* r = new QRadioButton(labelFormChoices()[i], form);
        r->setObjectName(QStringLiteral("etiketForm%1").arg(i + 1));
        forms->addButton(r, i + 1);
        fl->addWidget(r);
    }
    // One button is checked from the start in each group, and an exclusive group cannot be
    // unchecked by a click, so checkedId() is a real choice when the print button is pressed. This
    // relies on both choice lists having at least one entry.
    forms->button(1)->setChecked(true);
    l->addWidget(form);
    auto* print = platform::ui::plainButton(w, QStringLiteral("Yazdır"), QStringLiteral("etiketYazdir"));
    l->addWidget(print, 0, Qt::AlignLeft);
    l->addStretch(1);
    connect(print, &QPushButton::clicked, this, [this, contents, forms] {
        // The labels are built anew on each click, so a changed choice of contents takes effect at
        // the next print. kLabels must be filled before the layout opens on it.
        buildLabels(platform::cursor(kPicked), contents->checkedId(), platform::cursor(kLabels));
        previewLayout(this, labelLayout(forms->checkedId()), kLabels);
    });
    return w;
}

// ---- names on exam papers ------------------------------------------------------------

QWidget* Form_00_arapor2::papersPage()
{
    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    // A plain text field that merely starts with today's date. Its content is neither parsed nor
    // checked, so whatever is typed there is printed on the papers as it stands.
    auto* date = new QLineEdit(QDate::currentDate().toString(shortDateFormat()), w);
    date->setObjectName(QStringLiteral("sinavTarihi"));
    f->addRow(QStringLiteral("Sınav Tarihi"), date);
    auto* print = platform::ui::plainButton(w, QStringLiteral("Önizleme ve Yazdır"), QStringLiteral("yaziliYazdir"));
    f->addRow(print);
    connect(print, &QPushButton::clicked, this, [this, date] {
        // The date text goes to the layout as its own variable: degisken3 is not a layout global.
        previewLayout(this, QStringLiteral("webyazici1\\yazili"), kPicked, {{QStringLiteral("degisken3"), date->text()}});
    });
    return w;
}

// ---- SMS text ------------------------------------------------------------------------

QWidget* Form_00_arapor2::messagePage()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Mesajınızı yazarak SMS 3. Adım a geçiniz"), w));
    auto* row = new QHBoxLayout;
    auto* text = new QLineEdit(w);
    text->setObjectName(QStringLiteral("mesaj"));
    text->setMinimumWidth(fontMetrics().horizontalAdvance(QString(50, u'x')));
    auto* count = new QLabel(QStringLiteral("0"), w);
    count->setObjectName(QStringLiteral("karakter"));
    row->addWidget(text, 1);
    row->addWidget(count);
    l->addLayout(row);
    auto* addName = platform::ui::plainButton(w, QStringLiteral("Öğrenci Adı ekle"), QStringLiteral("adEkle"));
    auto* addNo = platform::ui::plainButton(w, QStringLiteral("Öğrenci No ekle"), QStringLiteral("noEkle"));
    auto* next = platform::ui::plainButton(w, QStringLiteral("SMS   3. ADIM"), QStringLiteral("smsAdim3"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addName);
    buttons->addWidget(addNo);
    buttons->addStretch(1);
    buttons->addWidget(next);
    l->addLayout(buttons);
    l->addStretch(1);
    // Counts the text without blanks at its ends, so " Merhaba " shows 7. A placeholder counts
    // with its own characters, not with the length of the name or number of a student.
    connect(text, &QLineEdit::textChanged, count, [count](const QString& t) { count->setText(QString::number(t.trimmed().size())); });
    // insert() writes at the text cursor and replaces a selection. The focus goes back to the
    // field first, so the user can type on after pressing a button.
    auto insert = [text](const QString& p) {
        text->setFocus();
        text->insert(p);
    };
    connect(addName, &QPushButton::clicked, text, [insert] { insert(kNamePlaceholder); });
    connect(addNo, &QPushButton::clicked, text, [insert] { insert(kNumberPlaceholder); });
    connect(next, &QPushButton::clicked, this, [this, text] {
        // On failure the form for the next step is not opened and the typed message stays in the
        // field.
        if (!buildMessageBatch(platform::cursor(kPicked), text->text())) return;
        openForm(QStringLiteral("sms4"));
    });
    return w;
}

// ---- homework and question solving ---------------------------------------------------

QWidget* Form_00_arapor2::homeworkPage()
{
    auto& G = g();
    const bool solving = mode_ == u"SORU";
    // The two modes share this page and are told apart in the save by this number: 1 for question
    // solving, 2 for homework.
    const int kind = solving ? 1 : 2;
    const qint64 updateRec = platform::Decimal::fromVariant(G.odev_sqlyer).wholePart();
    ResultSet& list = platform::cursor(kHomework);
    // -1 means a new entry. A stored one needs both a record number above 0 and a current row in
    // kHomework; the readers below give empty texts and zeros when either is missing, so the
    // widgets can be filled without asking each time.
    const int entry = updateRec > 0 && list.hasCurrent() ? list.current() : -1;
    auto text = [&](const char* c) {
        const int col = list.columnIndex(QString::fromLatin1(c));
        return entry >= 0 && col >= 0 && !list.isNull(entry, col) ? list.text(entry, col).trimmed() : QString();
    };
    // A text as stored, blanks and all: what an untouched field gives the save back.
    auto asStored = [&](const char* c) {
        const int col = list.columnIndex(QString::fromLatin1(c));
        return entry >= 0 && col >= 0 && !list.isNull(entry, col) ? list.text(entry, col) : QString();
    };
    auto number = [&](const char* c) -> qint64 {
        const int col = list.columnIndex(QString::fromLatin1(c));
        return entry >= 0 && col >= 0 && !list.isNull(entry, col) ? list.number(entry, col).wholePart() : 0;
    };

    auto* w = new QWidget(this);
    auto* f = new QFormLayout(w);
    const QDate today = QDate::currentDate();
    QDate start = today;
    if (entry >= 0) {
        const int dc = list.columnIndex(u"ks_tar");
        // A missing date column is handed over as an invalid date, which leaves the choice of the
        // start date to scoredEntryDate().
        start = scoredEntryDate(dc >= 0 ? list.dateTime(entry, dc).date() : QDate(), today);
        const QString title = mode_ + QStringLiteral(" Takibi ") + text("ks_ono") + u' ' + text("ks_oad") + u' ' + text("ks_osinif");
        setWindowTitle(title);
        // The constructor has already set a general title, so both the window and the heading
        // label are changed here to name the student of the entry.
        if (auto* h = findChild<QLabel*>(QStringLiteral("baslik"))) h->setText(title);
    } else {
        setWindowTitle(QStringLiteral("Soru Çözüm Takibi"));
        if (auto* h = findChild<QLabel*>(QStringLiteral("baslik"))) h->setText(windowTitle());
    }

    auto* dateRow = new QHBoxLayout;
    auto* date = dateEdit(w, QStringLiteral("tarih"), start);
    auto* dateUp = platform::ui::plainButton(w, QStringLiteral("+"), QStringLiteral("tarihArti"));
    auto* dateDown = platform::ui::plainButton(w, QStringLiteral("-"), QStringLiteral("tarihEksi"));
    dateRow->addWidget(date);
    dateRow->addWidget(dateUp);
    dateRow->addWidget(dateDown);
    f->addRow(QStringLiteral("Tarihi"), dateRow);

    ResultSet& teachers = platform::cursor(QStringLiteral("cur_hoca"));
    ResultSet& lessons = platform::cursor(QStringLiteral("cur_ders"));
    ResultSet& halls = platform::cursor(QStringLiteral("cur_kart"));
    ResultSet& topics = platform::cursor(QStringLiteral("cur_konu0"));

    auto* teacher = new QComboBox(w);
    teacher->setObjectName(QStringLiteral("ogretmen"));
    teacher->addItem(QString(), 0);
    // Goes over the raw rows and skips removed ones. The item's data carries the record number and
    // 0 stands for no teacher; the save, the lesson list and the clear button all rely on the
    // blank item being first, with 0.
    for (int r = 0; r < teachers.rowCount(); ++r) {
        if (teachers.isRemoved(r)) continue;
        const auto t = [&](QStringView c) { const int i = teachers.columnIndex(c); return i >= 0 ? teachers.text(r, i).trimmed() : QString(); };
        const int rc = teachers.columnIndex(u"rec_no");
        teacher->addItem(t(u"adisoyadi") + QStringLiteral(" - ") + t(u"brans"), rc >= 0 ? teachers.number(r, rc).wholePart() : qint64(0));
    }
    auto* teacherClear = platform::ui::plainButton(w, QStringLiteral("x"), QStringLiteral("ogretmenSil"));
    auto* teacherRow = new QHBoxLayout;
    teacherRow->addWidget(teacher, 1);
    teacherRow->addWidget(teacherClear);
    f->addRow(QStringLiteral("Öğretmen"), teacherRow);

    auto* lesson = new QComboBox(w);
    lesson->setObjectName(QStringLiteral("ders"));
    auto* lessonClear = platform::ui::plainButton(w, QStringLiteral("x"), QStringLiteral("dersSil"));
    auto* lessonRow = new QHBoxLayout;
    lessonRow->addWidget(lesson, 1);
    lessonRow->addWidget(lessonClear);
    f->addRow(QStringLiteral("Ders"), lessonRow);

    auto* topic = new QLineEdit(w);
    topic->setObjectName(QStringLiteral("konu"));
    platform::ui::limitTyping(topic, 200);
    auto* topicList = new QComboBox(w);
    topicList->setObjectName(QStringLiteral("konuListesi"));
    auto* topicClear = platform::ui::plainButton(w, QStringLiteral("x"), QStringLiteral("konuSil"));
    auto* topicRow = new QHBoxLayout;
    topicRow->addWidget(topic, 2);
    topicRow->addWidget(topicList, 1);
    topicRow->addWidget(topicClear);
    f->addRow(QStringLiteral("Konu"), topicRow);

    // The range is set before the value, because setValue() cuts to the range in force and a new
    // spin box ends at 99: a question count of 250 would otherwise come out as 99. With wrapping
    // on, the hour after 23 is 0.
    auto spin = [w](const QString& name, int lo, int hi, int v, bool wrap) {
        auto* s = new QSpinBox(w);
        s->setObjectName(name);
        s->setRange(lo, hi);
        s->setWrapping(wrap);
        s->setValue(v);
        return s;
    };
    // A field the mode does not show stays null. The save therefore asks for `solving` before it
    // touches the times, the hall or the days, and tests `score` by itself.
    QSpinBox* h1 = nullptr; QSpinBox* m1 = nullptr; QSpinBox* h2 = nullptr; QSpinBox* m2 = nullptr;
    QSpinBox* count = nullptr; QSpinBox* days = nullptr; QSpinBox* score = nullptr;
    QComboBox* hall = nullptr;
    QLabel* due = nullptr;
    if (solving) {
        const QString s1 = text("ks_saat1"), s2 = text("ks_saat2");
        // The first two characters are the hour and the last two the minute, so "09:30" gives 9
        // and 30 whatever stands between them. An empty text gives 0 and 0.
        h1 = spin(QStringLiteral("saat1"), 0, 23, s1.left(2).toInt(), true);
        m1 = spin(QStringLiteral("dakika1"), 0, 59, s1.right(2).toInt(), true);
        h2 = spin(QStringLiteral("saat2"), 0, 23, s2.left(2).toInt(), true);
        m2 = spin(QStringLiteral("dakika2"), 0, 59, s2.right(2).toInt(), true);
        auto* r1 = new QHBoxLayout;
        r1->addWidget(h1);
        r1->addWidget(m1);
        r1->addStretch(1);
        f->addRow(QStringLiteral("Başlama Saati"), r1);
        auto* r2 = new QHBoxLayout;
        r2->addWidget(h2);
        r2->addWidget(m2);
        r2->addStretch(1);
        f->addRow(QStringLiteral("Bitiş Saati"), r2);
        hall = new QComboBox(w);
        hall->setObjectName(QStringLiteral("mekan"));
        hall->addItem(QString(), 0);
        for (int r = 0; r < halls.rowCount(); ++r) {
            if (halls.isRemoved(r)) continue;
            const int nc = halls.columnIndex(u"sqlc1"), rc = halls.columnIndex(u"rec_no");
            hall->addItem(nc >= 0 ? halls.text(r, nc).trimmed() : QString(), rc >= 0 ? halls.number(r, rc).wholePart() : qint64(0));
        }
        if (entry >= 0) platform::ui::selectStored(hall, number("ks_mid"), asStored("ks_mekan"));
        auto* hallClear = platform::ui::plainButton(w, QStringLiteral("x"), QStringLiteral("mekanSil"));
        connect(hallClear, &QPushButton::clicked, hall, [hall] { hall->setCurrentIndex(0); });
        auto* hr = new QHBoxLayout;
        hr->addWidget(hall, 1);
        hr->addWidget(hallClear);
        f->addRow(QStringLiteral("Çalışma Mekanı"), hr);
        count = spin(QStringLiteral("soruSayisi"), 0, 9999, int(number("ks_adet")), false);
        f->addRow(QStringLiteral("Çözülecek Soru Sayısı"), count);
    } else {
        // In homework mode the column that holds the start time in the other mode holds the number
        // of days. A stored 120 is cut to 90; a new entry, an empty text or one that is no number
        // gives 7.
        const int stored = text("ks_saat1").toInt();
        days = spin(QStringLiteral("gun"), 1, 90, entry >= 0 && stored > 0 ? std::min(stored, 90) : 7, false);
        f->addRow(QStringLiteral("Bitirme Süresi (gün)"), days);
        due = new QLabel(w);
        due->setObjectName(QStringLiteral("bitisTarihi"));
        f->addRow(QStringLiteral("Bitirileceği Tarih"), due);
        // The due date is the start date plus the days: day 3 of a month with 7 days gives day 10.
        // It follows both widgets, and the direct call below fills the label once, since no change
        // signal comes for the starting values.
        auto update = [date, days, due] { due->setText(date->date().addDays(days->value()).toString(shortDateFormat())); };
        connect(days, &QSpinBox::valueChanged, due, update);
        connect(date, &QDateEdit::dateChanged, due, update);
        update();
    }
    // A score can be given to an entry that already exists; a new one has no such field and is
    // saved with the default of HomeworkEntry.
    if (entry >= 0) {
        score = spin(QStringLiteral("puan"), 0, 9999, int(number("ks_puan")), false);
        f->addRow(QStringLiteral("Başarı Puanı / Yüzdesi"), score);
    }
    auto* save = platform::ui::plainButton(w, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    f->addRow(save);

    // Lessons and topics follow the teacher and the lesson chosen.
    auto* topicId = new qint64(entry >= 0 ? number("ks_kid") : 0);
    // The number is shared by several handlers that outlive this function, so it lives on the heap
    // and goes with the page. It is the record of the topic whose text came from the list, and 0
    // for a topic typed by hand or cleared.
    connect(w, &QObject::destroyed, [topicId] { delete topicId; });
    auto fillTopics = [topics = &topics, topicList, lesson] {
        // Refilling moves the current item, and the blocker keeps those changes from reaching any
        // handler.
        const QSignalBlocker block(topicList);
        topicList->clear();
        topicList->addItem(QString(), 0);
        const qint64 code = lesson->currentData().toLongLong();
        // Without a lesson the list keeps just its blank item, and cur_konu is left as it was.
        if (code <= 0) return;
        ResultSet& konu = platform::cursor(QStringLiteral("cur_konu"));
        // cur_konu takes the same columns as the full topic list, so the loop can copy a row by
        // column number. Only topics whose lesson code equals the chosen one get in, and the box
        // lists exactly these.
        konu.setColumns(topics->columns());
        const int kc = topics->columnIndex(u"ders_kod"), nc = topics->columnIndex(u"konu_ad"), rc = topics->columnIndex(u"rec_no");
        for (int r = 0; r < topics->rowCount(); ++r) {
            if (topics->isRemoved(r) || kc < 0 || topics->number(r, kc).wholePart() != code) continue;
            const int n = konu.appendRow();
            for (int c = 0; c < topics->columnCount(); ++c) konu.setValue(n, c, topics->value(r, c));
            topicList->addItem(nc >= 0 ? topics->text(r, nc).trimmed() : QString(), rc >= 0 ? qint64(topics->number(r, rc).wholePart()) : qint64(0));
        }
    };
    // `name` is the lesson's name when the teacher's list lacks `code`: the entry's stored
    // name (kept as stored, even empty), or the lesson list's name of the teacher's first
    // branch (none when the list has no such lesson).
    auto fillLessonList = [&teachers, &lessons, lesson, fillTopics](qint64 teacherId, qint64 code, const QString& name) {
        // The lesson cursor is refilled for the teacher before the box is, with the name in column
        // 0 and the code in column 1. An id of 0 means no teacher.
        fillLessons(teachers, teacherId, lessons);
        const QSignalBlocker block(lesson);
        lesson->clear();
        lesson->addItem(QString(), 0);
        for (int r = 0; r < lessons.rowCount(); ++r)
            lesson->addItem(lessons.text(r, 0).trimmed(), qint64(lessons.number(r, 1).wholePart()));
        // A null name means that nothing is to be selected, so the blank item stays current. An
        // empty but non-null name still asks for the code to be selected.
        if (!name.isNull()) platform::ui::selectStored(lesson, code, name);
        // Comes last because it reads the lesson now current; the signals were blocked, so no
        // handler would have done it.
        fillTopics();
    };
    auto listName = [](qint64 code) {
        const QStringList& all = g().adersler;
        // Lesson codes count from 1 and the list from 0: code 3 is element 2. A code outside the
        // list gives a null text, which fillLessonList() takes as no selection.
        return code >= 1 && code <= all.size() ? all[int(code - 1)] : QString();
    };
    // Setting texts and items from code does not raise textEdited or activated, so the stored
    // topic number survives this filling.
    if (entry >= 0) {
        platform::ui::selectStored(teacher, number("ks_hid"), asStored("ks_hoca"));
        topic->setText(asStored("ks_konu"));
        const QString stored = asStored("ks_ders");
        // A null database value would read as "select nothing" and lose the stored lesson code, so
        // it is turned into an empty text first.
        fillLessonList(number("ks_hid"), number("ks_did"), stored.isNull() ? QStringLiteral("") : stored);
    } else {
        fillLessonList(0, 0, QString());
    }
    // Runs on a choice by the user. The teacher's first branch becomes the proposed lesson; the
    // blank item, or a teacher without a branch, gives 0 and leaves the lesson empty.
    connect(teacher, &QComboBox::activated, this, [teacher, &teachers, fillLessonList, listName](int) {
        const qint64 id = teacher->currentData().toLongLong();
        qint64 first = 0;
        for (int r = 0; r < teachers.rowCount(); ++r) {
            const int rc = teachers.columnIndex(u"rec_no"), bc = teachers.columnIndex(u"nbrans");
            if (!teachers.isRemoved(r) && rc >= 0 && teachers.number(r, rc).wholePart() == id && bc >= 0)
                first = teachers.number(r, bc).wholePart();
        }
        fillLessonList(id, first, listName(first));
    });
    connect(lesson, &QComboBox::activated, this, [fillTopics](int) { fillTopics(); });
    connect(topicList, &QComboBox::activated, this, [topicList, topic, topicId](int i) {
        // The blank item does not wipe a topic already typed.
        if (i <= 0) return;
        topic->setText(topicList->currentText());
        *topicId = topicList->currentData().toLongLong();
    });
    // textEdited comes from typing alone, unlike textChanged. With the latter, taking a topic from
    // the list would also pass here.
    connect(topic, &QLineEdit::textEdited, this, [topicId] { *topicId = 0; });
    // Clearing goes downwards: without a teacher the lesson and topic lists are refilled for
    // nobody, and then the topic text and its number are dropped together so they keep matching.
    connect(teacherClear, &QPushButton::clicked, this, [teacher, topic, topicId, fillLessonList] {
        teacher->setCurrentIndex(0);
        fillLessonList(0, 0, QString());
        topic->clear();
        *topicId = 0;
    });
    connect(lessonClear, &QPushButton::clicked, this, [lesson, topic, topicId, fillTopics] {
        lesson->setCurrentIndex(0);
        // setCurrentIndex() does not raise activated, so the topic list has to be emptied by hand.
        fillTopics();
        topic->clear();
        *topicId = 0;
    });
    connect(topicClear, &QPushButton::clicked, this, [topic, topicId] {
        topic->clear();
        *topicId = 0;
    });
    connect(dateUp, &QPushButton::clicked, date, [date] { date->setDate(date->date().addDays(1)); });
    connect(dateDown, &QPushButton::clicked, date, [date] { date->setDate(date->date().addDays(-1)); });

    // The widgets are captured as copied pointers, since the local variables are gone by the time
    // of the click. Nothing is written until both the date and the finished entry have passed
    // their checks; a failed check leaves the page with all its input.
    connect(save, &QPushButton::clicked, this, [=, this] {
        const QString wrong = checkHomeworkDate(date->date(), QDate::currentDate());
        if (!wrong.isEmpty()) {
            platform::ui::notice(this, wrong);
            return;
        }
        HomeworkEntry e;
        e.date = date->date();
        e.teacherId = teacher->currentData().toLongLong();
        // A teacher, lesson or hall nobody chose again keeps its stored name as stored where
        // that is the name the list shows (blanks at its ends aside); else the list's name.
        auto named = [](const QComboBox* box, const QString& shown) {
            const platform::Entered c = platform::ui::chosen(box);
            return !c.typed() && c.text().trimmed() == shown.trimmed() ? c : platform::Entered(shown);
        };
        // The box shows the name and the branch in one text, so the name is the part before the
        // first " - ": "ADI SOYADI - Fizik" gives "ADI SOYADI". With id 0 the name stays empty, so
        // no name is stored without its number; lesson and hall follow the same rule.
        e.teacher = e.teacherId > 0 ? named(teacher, teacher->currentText().section(QStringLiteral(" - "), 0, 0)) : platform::Entered();
        e.lessonId = int(lesson->currentData().toLongLong());
        e.lesson = e.lessonId > 0 ? named(lesson, lesson->currentText()) : platform::Entered();
        e.topic = platform::ui::entered(topic);
        e.topicId = *topicId;
        if (solving) {
            e.hour1 = h1->value();
            e.minute1 = m1->value();
            e.hour2 = h2->value();
            e.minute2 = m2->value();
            e.count = count->value();
            e.hallId = hall->currentData().toLongLong();
            e.hall = e.hallId > 0 ? named(hall, hall->currentText()) : platform::Entered();
        } else {
            // Homework has no times, hall or count; those fields keep the defaults of the entry.
            e.days = days->value();
        }
        if (score) e.score = score->value();
        const QString bad = checkHomeworkEntry(e);
        if (!bad.isEmpty()) {
            platform::ui::warn(this, windowTitle(), bad);
            return;
        }
        // Gets the picked list itself and may shorten it. After a partial failure the form stays
        // open, and a second press of the button works on the students still listed.
        const HomeworkSaveResult res = saveHomework(e, kind, platform::cursor(kPicked), updateRec);
        if (!res.failed.isEmpty()) {
            // The written students left the list; the failed ones stay for another try.
            platform::ui::warn(this, QStringLiteral("Kaydetme hatası"),
                               homeworkSavedText(res.written) + QStringLiteral("\nKaydedilemeyen öğrenciler: ") +
                                   res.failed.join(QStringLiteral(", ")));
            // The rows were removed behind the model's back, so the view has to be told to read
            // the list again.
            if (students_) students_->model()->layoutChanged();
            return;
        }
        platform::ui::notice(this, homeworkSavedText(res.written), 3);
        accept();
    });
    return w;
}

}  // namespace students::forms
