/*
 * Runs the manual booking screen for one-to-one lessons: a teacher and a student are picked from
 * two lists, each gets a week grid, and the selected hour is edited in a result box and saved. The
 * lesson rules and the state of the week live in model_; the form copies its fields into the model
 * with takeBox() and shows the model again with showBox() and paint(). A change of week goes
 * through tarihler(), and a change of person goes through redraw(). Lists are read from named
 * shared cursors, and the printing, day sheet and SMS actions pass their data to other forms
 * through g() and such cursors.
 */
#include "one_to_one/forms/birebir4.h"

#include "core/globals.h"
#include "core/opf.h"
#include "one_to_one/prints.h"
#include "one_to_one/sheets.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"
#include "timetable/forms/week_grid.h"
#include "timetable/position.h"
#include "timetable/timetable.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;
using timetable::forms::WeekGrid;

namespace one_to_one::forms {

namespace {

// Names of the shared result sets as platform::cursor() knows them. The list models keep pointers
// to two of them, and the choose methods read the same cursors, so the current row of a list and
// the row a method picks up are the same thing.
const QString kStudents = QStringLiteral("cur_ogrenci");
const QString kTeachers = QStringLiteral("ogretmen_sanal");
const QString kClasses = QStringLiteral("sil_sinif");
const QString kTopics = QStringLiteral("cur_konu");
const QString kTimetable = QStringLiteral("birebir_s");
const QString kRooms = QStringLiteral("cur_kart");

// Missing column, negative row and null all give 0, so callers can treat 0 as "no value" without
// checking first. A fraction is dropped.
qint64 num(const ResultSet& rs, int row, const char* col)
{
    const int c = rs.columnIndex(QString::fromLatin1(col));
    return c < 0 || row < 0 || rs.isNull(row, c) ? 0 : rs.number(row, c).wholePart();
}

// Gives an empty text for a missing column or a negative row. Padding is kept, so callers trim
// before comparing or displaying.
QString txt(const ResultSet& rs, int row, const char* col)
{
    const int c = rs.columnIndex(QString::fromLatin1(col));
    return c < 0 || row < 0 ? QString() : rs.text(row, c);
}

// Removes blanks at the end only; QString::trimmed() would also eat leading ones. daySheet()
// compares names in this form, so both sides of such a match have to be cut in the same way.
QString rtrim(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// A stored positive butonno wins. Otherwise the grid position is worked out from the day and hour
// columns, so rows without a stored position still land in a cell.
int positionOf(const ResultSet& rs, int row)
{
    const int b = int(num(rs, row, "butonno"));
    if (b > 0) return b;
    return timetable::butonno(int(num(rs, row, "dersgun")), int(num(rs, row, "saat2")));
}

// A list wide enough for its columns, with room for the vertical scroll bar.
void fitColumns(QTableView* v)
{
    v->setMinimumWidth(v->horizontalHeader()->length() + (v->verticalHeader()->isVisible() ? v->verticalHeader()->width() : 0) +
                       2 * v->frameWidth() + v->verticalScrollBar()->sizeHint().width() + 4);
}

// Turns carriage returns into line feeds so that the tooltip breaks into lines, then drops blank
// lines and spaces at both ends.
QString tooltipText(const QString& t)
{
    QString s = t;
    s.replace(u'\r', u'\n');
    return s.trimmed();
}

}  // namespace

// The order of the calls matters: build() binds the list models to the cursors and fills the class
// and room boxes from them, so readLists() comes first. tarihler() writes into grids and labels
// that exist only after build().
Form_birebir4::Form_birebir4(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("birebir4"));
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("the student list takes the focus, as on every activation"));
    QString title = g().baslik.toString().trimmed();
    // The title is taken from g().baslik at this moment. The print methods below later store their
    // own headings in the same global, so it can't be read again afterwards as the title of this
    // window.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Etüt İşlemleri - Manual") : title);
    // The topic picker works in its lesson-topic mode from here.
    g().ak_sinav_tar = QString();
    g().ak_soru = QString();
    readLists();
    build();
    tarihler();
}

// Fills the cursors behind the lists and drop-downs. A result below 1 counts as failure, and the
// first failure stops the later main reads, so one message is shown at the end. The screen still
// opens after a failure, with whatever was read.
void Form_birebir4::readLists()
{
    auto& G = g();
    QString failure;
    const bool students =
        opf::sql_oku(QStringLiteral("no, adisoyadi, sinif, rec_no, seviye, bbmax1, bbmax2, bbucret1, bbucret2, anne_id, "
                                    "ogrtel2, annetel2, babatel2, akratel2"),
                     G.sql_ogrenci, kStudents, QStringLiteral("adisoyadi"), {G.ak_kosul_a_s}) >= 1;
    if (!students) failure = QStringLiteral("Sql Bağlantı Hatası - Öğrenci");
    // Topics and classes are read only when the students could be read. The result of the topic
    // read isn't checked, while a failed class read stops the timetable and teacher reads below.
    if (students) {
        opf::sql_oku(QStringLiteral("rec_no, ders_kod, konu_ad, konu_kod, id16"), G.sql_konu, kTopics,
                     QStringLiteral("konu_ad"), {QStringLiteral("ders_kod > 0")});
        if (opf::sql_oku(QStringLiteral("sinifadi, bolum, seviye"), G.sql_sinif, kClasses, QStringLiteral("sinifadi"),
                         {G.ak_kosul_c}) < 1)
            failure = QStringLiteral("Sql Bağlantı Hatası - sınıf");
    }
    if (failure.isEmpty() && timetable::readAllRows(platform::cursor(kTimetable)) < 1)
        failure = QStringLiteral("Sql Bağlantı Hatası - Ders Prog");
    if (failure.isEmpty() &&
        opf::sql_oku(QStringLiteral("adisoyadi, brans, brans2, brans3, brans4, nbrans, nbrans2, nbrans3, nbrans4, ogrtel1, "
                                    "rec_no, girsinif"),
                     G.sql_ogretmen, kTeachers, QStringLiteral("adisoyadi"), {G.ak_kosul_c}) < 1)
        failure = QStringLiteral("Sql Bağlantı Hatası - Öğretmen");
    // Study halls (definition cards of kind 1) for the room drop-down.
    opf::sql_oku(QStringLiteral("sqlc1, rec_no"), G.sql_kart, kRooms, QStringLiteral("sqlc1"),
                 {G.ak_kosul_a, QStringLiteral("kessilad = 1")});
    ResultSet& st = platform::cursor(kStudents);
    // The orders are defined and the first row made current even after a failed read, because
    // build() binds to these cursors either way. Teachers get a second order by branch, which a
    // click on the list heading switches to.
    st.defineOrder(QStringLiteral("adsoyad_x"), {QStringLiteral("adisoyadi")});
    st.setOrder(QStringLiteral("adsoyad_x"));
    st.goFirst();
    ResultSet& te = platform::cursor(kTeachers);
    te.defineOrder(QStringLiteral("adsoyadx"), {QStringLiteral("adisoyadi")});
    te.defineOrder(QStringLiteral("bransx"), {QStringLiteral("brans")});
    te.setOrder(QStringLiteral("adsoyadx"));
    te.goFirst();
    // Reported last, after the cursors have been put in order, so the message doesn't interrupt
    // the set-up.
    if (!failure.isEmpty()) platform::ui::notice(this, failure, 3);
}

// Creates the widgets and their connections once. Values that depend on the week or on the chosen
// persons are left blank here and filled by tarihler(), redraw() and showBox().
void Form_birebir4::build()
{
    auto* top = new QHBoxLayout(this);

    // Left: the two lists.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 0);
    teachers_ = new QTableView(this);
    teachers_->setObjectName(QStringLiteral("ogretmenler"));
    teacherModel_ = new platform::ui::ResultSetModel(this);
    teacherModel_->setResultSet(&platform::cursor(kTeachers), {{QStringLiteral("adisoyadi"), QStringLiteral("Öğretmen Adı Soyadı"), 170},
                                                               {QStringLiteral("brans"), QStringLiteral("Branş"), 90}});
    teachers_->setModel(teacherModel_);
    platform::ui::setupGrid(teachers_, teacherModel_);
    fitColumns(teachers_);
    teachers_->installEventFilter(this);
    connect(teachers_, &QTableView::doubleClicked, this, [this] { chooseTeacher(); });
    // Section 1 is the branch column and sorts by branch; a click on the other heading returns to
    // name order. The cursor moves to its first row before the refresh, so the list starts at the
    // top of the new order.
    connect(teachers_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        platform::cursor(kTeachers).setOrder(section == 1 ? QStringLiteral("bransx") : QStringLiteral("adsoyadx"));
        platform::cursor(kTeachers).goFirst();
        teacherModel_->refresh();
    });
    left->addWidget(teachers_, 1);
    auto* teacherRow = new QHBoxLayout;
    searchBox_ = platform::ui::displayField(this, QStringLiteral("arama"));
    teacherRow->addWidget(searchBox_, 1);
    auto* chooseT = platform::ui::plainButton(this, QStringLiteral("Öğretmen Seç"), QStringLiteral("ogretmensec"));
    connect(chooseT, &QPushButton::clicked, this, [this] { chooseTeacher(); });
    teacherRow->addWidget(chooseT);
    left->addLayout(teacherRow);

    auto* classRow = new QHBoxLayout;
    auto* classLabel = new QLabel(QStringLiteral("SINIFI"), this);
    classBox_ = new QComboBox(this);
    classBox_->setObjectName(QStringLiteral("sinifi"));
    classLabel->setBuddy(classBox_);
    // The blank first entry means "no class filter". The button for all classes relies on it being
    // at index 0.
    classBox_->addItem(QString());
    const ResultSet& classes = platform::cursor(kClasses);
    for (int p = 0; p < classes.count(); ++p) classBox_->addItem(txt(classes, classes.rowAt(p), "sinifadi").trimmed());
    connect(classBox_, &QComboBox::activated, this, [this] { filterClass(classBox_->currentText()); });
    auto* allClasses = platform::ui::plainButton(this, QStringLiteral("Tüm Sınıflar"), QStringLiteral("tumsiniflar"));
    connect(allClasses, &QPushButton::clicked, this, [this] {
        // Setting the index from code doesn't emit activated, so the filter has to be cleared by
        // an explicit call as well.
        classBox_->setCurrentIndex(0);
        filterClass(QString());
    });
    classRow->addWidget(classLabel);
    classRow->addWidget(classBox_, 1);
    classRow->addWidget(allClasses);
    left->addLayout(classRow);

    students_ = new QTableView(this);
    students_->setObjectName(QStringLiteral("ogrenciler"));
    studentModel_ = new platform::ui::ResultSetModel(this);
    studentModel_->setResultSet(&platform::cursor(kStudents), {{QStringLiteral("no"), QStringLiteral("No"), 55},
                                                               {QStringLiteral("adisoyadi"), QStringLiteral("Öğrenci Adı Soyadı"), 170},
                                                               {QStringLiteral("sinif"), QStringLiteral("Sinif"), 60}});
    // The colour is looked up in bbvar_ whenever a row is painted, so a change to that set needs
    // no more than a model refresh. Students whose id is in the set are tinted.
    studentModel_->setRowColour([this](const ResultSet& rs, int row) {
        return bbvar_.contains(num(rs, row, "rec_no")) ? QColor(175, 245, 232) : QColor(Qt::white);
    });
    students_->setModel(studentModel_);
    platform::ui::setupGrid(students_, studentModel_);
    fitColumns(students_);
    students_->installEventFilter(this);
    connect(students_, &QTableView::doubleClicked, this, [this] { chooseStudent(); });
    // Moving to another row replaces a half-typed number and cancels its yellow marking, so the
    // list and the number box agree again. The selection model exists only after setModel(), and
    // the lambda uses numberBox_, which is created a little further down, so the current row must
    // not change in between.
    connect(students_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const ResultSet& st = platform::cursor(kStudents);
        numberBox_->setText(txt(st, st.current(), "no").trimmed());
        numberBox_->setStyleSheet(QString());
        numberTyped_ = false;
    });
    left->addWidget(students_, 1);
    auto* studentRow = new QHBoxLayout;
    numberBox_ = new QLineEdit(this);
    numberBox_->setObjectName(QStringLiteral("ogrno"));
    // textEdited fires for the user's typing and not for setText(), so filling the box from the
    // list doesn't count as a typed number. The flag makes chooseStudent() search for the number
    // instead of taking the current row.
    connect(numberBox_, &QLineEdit::textEdited, this, [this] {
        numberTyped_ = true;
        numberBox_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0)"));
    });
    studentRow->addWidget(numberBox_, 1);
    auto* chooseS = platform::ui::plainButton(this, QStringLiteral("Öğrenci Seç"), QStringLiteral("ogrencisec"));
    connect(chooseS, &QPushButton::clicked, this, [this] { chooseStudent(); });
    studentRow->addWidget(chooseS);
    left->addLayout(studentRow);

    // Middle: the week and the two grids.
    auto* middle = new QVBoxLayout;
    top->addLayout(middle, 1);
    auto* weekRow = new QHBoxLayout;
    auto* prev = platform::ui::plainButton(this, QStringLiteral("Önceki hafta"), QStringLiteral("oncekihafta"));
    auto* now = platform::ui::plainButton(this, QStringLiteral("bu hafta"), QStringLiteral("buhafta"));
    auto* next = platform::ui::plainButton(this, QStringLiteral("Sonraki hafta"), QStringLiteral("sonrakihafta"));
    connect(prev, &QPushButton::clicked, this, [this] { previousWeek(); });
    connect(now, &QPushButton::clicked, this, [this] { thisWeek(); });
    connect(next, &QPushButton::clicked, this, [this] { nextWeek(); });
    weekLabel_ = new QLabel(this);
    weekRow->addWidget(prev);
    weekRow->addWidget(now);
    weekRow->addWidget(next);
    weekRow->addWidget(weekLabel_, 1);
    auto* all = platform::ui::plainButton(this, QStringLiteral("TÜM BİREBİR RAPORLARI"), QStringLiteral("tumraporlar"));
    // 0 stands for everybody in printList(); the buttons inside the panels pass the numeric value
    // of their side instead.
    connect(all, &QPushButton::clicked, this, [this] { printList(0); });
    weekRow->addWidget(all);
    middle->addLayout(weekRow);

    auto* grids = new QHBoxLayout;
    middle->addLayout(grids, 1);
    // Builds the same panel for the teacher and for the student. The heading and grid come in as
    // references to pointers, so the call fills the form's members. The connections capture side
    // by value because they run long after this helper and its arguments are gone.
    auto makePanel = [&](Side side, QLabel*& heading, WeekGrid*& grid, const QString& who) {
        auto* panel = new QWidget(this);
        auto* v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        heading = new QLabel(panel);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        v->addWidget(heading);
        grid = new WeekGrid(panel);
        grid->setObjectName(side == Side::Teacher ? QStringLiteral("ogt_kutu") : QStringLiteral("ogr_kutu"));
        // Limited to 1..20 because the slot labels are also written for 20 slots: a setting of 0
        // shows one slot, and 25 shows twenty.
        grid->setVisibleSlots(std::clamp(g().maxsaat, 1, 20));
        // The right button opens the menu, which selects the cell itself first; other buttons just
        // select.
        connect(grid, &WeekGrid::cellClicked, this, [this, side](int n, Qt::MouseButton b, const QPoint& at) {
            if (b == Qt::RightButton) popup(side, n, &at);
            else select(side, n);
        });
        v->addWidget(grid, 1);
        auto* buttons = new QGridLayout;
        const QString key = side == Side::Teacher ? QStringLiteral("ogt") : QStringLiteral("ogr");
        auto* weekly = platform::ui::plainButton(panel, who + QStringLiteral(" haftalık tablo"), key + QStringLiteral("haftalik"));
        auto* list = platform::ui::plainButton(panel, who + QStringLiteral(" tüm birebirler"), key + QStringLiteral("tum"));
        auto* monthly = platform::ui::plainButton(panel, who + QStringLiteral(" aylık tablo"), key + QStringLiteral("aylik"));
        auto* copy = platform::ui::plainButton(panel, who + QStringLiteral(" programını sonraki haftalara aktar"),
                                               key + QStringLiteral("aktar"));
        connect(weekly, &QPushButton::clicked, this, [this, side] { printWeekly(side); });
        // printList() tests for 1 as teacher and 2 as student, so the numeric values of Side must
        // stay in step with it.
        connect(list, &QPushButton::clicked, this, [this, side] { printList(int(side)); });
        connect(monthly, &QPushButton::clicked, this, [this, side] { printMonthly(side); });
        // The menu is made anew at each click because its captions are counted from the week on
        // screen at that time. Entry n copies to the week n weeks ahead, from 1 to 6.
        connect(copy, &QPushButton::clicked, this, [this, side, copy] {
            auto* menu = new QMenu(this);
            menu->setObjectName(QStringLiteral("sonrakihafta"));
            for (int n = 1; n <= 6; ++n)
                menu->addAction(BookingModel::weekCaption(model_.aktifptesi, n), this, [this, side, n] { copyWeek(side, n); });
            menu->popup(copy->mapToGlobal(copy->rect().bottomLeft()));
        });
        buttons->addWidget(weekly, 0, 0);
        buttons->addWidget(list, 0, 1);
        buttons->addWidget(monthly, 1, 0);
        buttons->addWidget(copy, 1, 1);
        v->addLayout(buttons);
        grids->addWidget(panel, 1);
        // Hidden until redraw() finds that a teacher or a student has been chosen for this side.
        panel->setVisible(false);
        return panel;
    };
    ogtPanel_ = makePanel(Side::Teacher, ogtHeading_, ogtGrid_, QStringLiteral("Öğretmen"));
    ogrPanel_ = makePanel(Side::Student, ogrHeading_, ogrGrid_, QStringLiteral("Öğrenci"));

    ehata1_ = new QLabel(this);
    ehata1_->setObjectName(QStringLiteral("EHATA1"));
    ehata2_ = new QLabel(this);
    ehata2_->setObjectName(QStringLiteral("ehata2"));
    middle->addWidget(ehata1_);
    middle->addWidget(ehata2_);

    // Result box.
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("sonuc_kutu"));
    auto* form = new QGridLayout(box);
    // Each logical column takes two grid columns, one for the caption and one for the field:
    // column 2 puts its label in 4 and its widget in 5. The buddy links the label to its field for
    // keyboard access.
    auto add = [&](int row, int col, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, box);
        l->setBuddy(w);
        form->addWidget(l, row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    dateBox_ = platform::ui::displayField(box, QStringLiteral("derstar"));
    slotBox_ = platform::ui::displayField(box, QStringLiteral("saat1"));
    timeBox_ = platform::ui::displayField(box, QStringLiteral("saat2"));
    studentBox_ = platform::ui::displayField(box, QStringLiteral("ogrenci"));
    teacherBox_ = platform::ui::displayField(box, QStringLiteral("ogretmen"));
    lessonBox_ = new QComboBox(box);
    lessonBox_->setObjectName(QStringLiteral("ders"));
    // activated is emitted for a pick by the user and not when showBox() sets the index, so
    // showing a lesson can't change the model's lesson.
    connect(lessonBox_, &QComboBox::activated, this, [this](int i) { model_.chooseLesson(i); });
    topicBox_ = new QLineEdit(box);
    topicBox_->setObjectName(QStringLiteral("konu"));
    platform::ui::limitTyping(topicBox_, 50);
    roomBox_ = new QComboBox(box);
    roomBox_->setObjectName(QStringLiteral("mekan"));
    roomBox_->setEditable(true);
    roomBox_->setMaxCount(20);
    roomBox_->addItem(QString());
    const ResultSet& rooms = platform::cursor(kRooms);
    // The box holds at most 20 entries and the blank one counts, so no more than 19 rooms are
    // offered. Other names can still be typed, up to 20 characters.
    for (int p = 0; p < rooms.count() && roomBox_->count() < 20; ++p)
        roomBox_->addItem(txt(rooms, rooms.rowAt(p), "sqlc1").trimmed());
    platform::ui::limitTyping(roomBox_->lineEdit(), 20);
    descriptionBox_ = new QLineEdit(box);
    descriptionBox_->setObjectName(QStringLiteral("aciklama"));
    platform::ui::limitTyping(descriptionBox_, 30);
    // These two flags tell the model that the room or the description was changed by hand. The
    // connections are made after the room list is filled, because adding entries could otherwise
    // set the flag, and showBox() blocks the room box's signals for the same reason.
    connect(roomBox_, &QComboBox::editTextChanged, this, [this] { model_.secildi_m = true; });
    connect(descriptionBox_, &QLineEdit::textEdited, this, [this] { model_.secildi_a = true; });
    add(0, 0, QStringLiteral("Ders tarihi"), dateBox_);
    add(0, 1, QStringLiteral("saat"), slotBox_);
    add(0, 2, QStringLiteral("Başlama"), timeBox_);
    add(1, 0, QStringLiteral("Öğrenci"), studentBox_);
    add(1, 1, QStringLiteral("Öğretmen"), teacherBox_);
    add(1, 2, QStringLiteral("Ders"), lessonBox_);
    add(2, 0, QStringLiteral("Konu"), topicBox_);
    add(2, 1, QStringLiteral("Derslik"), roomBox_);
    add(2, 2, QStringLiteral("Açıklama"), descriptionBox_);
    auto* topicButton = platform::ui::plainButton(box, QStringLiteral("Konu"), QStringLiteral("konubul"));
    topicButton->setToolTip(QStringLiteral("Ders - konu bul"));
    // The topic picker works through globals: lesson and topic go in before openForm() and the
    // topic is read back right after it. takeBox() runs first so that a typed topic reaches the
    // picker. Without a lesson code there is nothing to choose from, so the button does nothing.
    connect(topicButton, &QPushButton::clicked, this, [this] {
        takeBox();
        if (model_.box.lessonCode <= 0) return;
        auto& G = g();
        G.ak_ders_kod = model_.box.lessonCode;
        // Lesson codes count from 1 and the name list from 0, so code 1 reads entry 0. value()
        // gives an empty name for a code past the end.
        G.ak_ders_ad = G.adersler.value(model_.box.lessonCode - 1);
        G.ak_konu_kod = model_.box.topicCode;
        G.ak_konu_ad = model_.box.topic;
        openForm(QStringLiteral("sss_derskonu"));
        model_.box.topicCode = G.ak_konu_kod.toString();
        model_.box.topic = G.ak_konu_ad.toString();
        topicBox_->setText(model_.box.topic);
    });
    auto* roomFinder = platform::ui::plainButton(box, QStringLiteral("..."), QStringLiteral("derslikbul"));
    roomFinder->setToolTip(QStringLiteral("Uygun derslik bul"));
    saveButton_ = platform::ui::plainButton(box, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    daySheetButton_ = platform::ui::plainButton(box, QString(), QStringLiteral("gunluktablo"));
    connect(daySheetButton_, &QPushButton::clicked, this, [this] { daySheet(); });
    form->addWidget(topicButton, 3, 1);
    form->addWidget(roomFinder, 3, 3);
    form->addWidget(saveButton_, 3, 5);
    form->addWidget(daySheetButton_, 3, 4);
    middle->addWidget(box);

    auto* info = new QGridLayout;
    bbmax1Label_ = new QLabel(this);
    bbmax2Label_ = new QLabel(this);
    latestLabel_ = new QLabel(this);
    info->addWidget(new QLabel(QStringLiteral("Öğrencinin alabileceği haftalık maksimum ders"), this), 0, 0);
    info->addWidget(bbmax1Label_, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Bir branştan alınabilecek haftalık maksimum ders"), this), 1, 0);
    info->addWidget(bbmax2Label_, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Bir öğretmenin aynı anda çalışabileceği öğrenci sayısı"), this), 0, 2);
    info->addWidget(new QLabel(QString::number(OGRETMENMAX), this), 0, 3);
    info->addWidget(new QLabel(QStringLiteral("En son Etüt veya Ders alınabilecek tarih"), this), 1, 2);
    info->addWidget(latestLabel_, 1, 3);
    // Worked out once, when the form is built: today plus ENSONGUN days.
    latestLabel_->setText(QDate::currentDate().addDays(ENSONGUN).toString(QStringLiteral("dd/MM/yyyy")));
    middle->addLayout(info);
    auto* close = makeCloseButton();
    middle->addWidget(close, 0, Qt::AlignRight);
    // Writes a label for each of the 20 slots, whatever number is visible. value() leaves the time
    // empty when the model gives fewer than 20, so slot 20 then reads just "20 ".
    const QStringList times = model_.saatyaz();
    for (int s = 1; s <= 20; ++s) {
        ogtGrid_->setSlotLabel(s, QString::number(s) + u' ' + times.value(s - 1));
        ogrGrid_->setSlotLabel(s, QString::number(s) + u' ' + times.value(s - 1));
    }
    students_->setFocus();
}

// Gives the student list the focus again whenever the form is activated, so typing a name works at
// once.
void Form_birebir4::activate() { students_->setFocus(); }

// Brings the screen to the week of the model's active day. The model recalculates its dates first,
// since the week read, the captions and the grids all use them. It ends with a full redraw, which
// also drops the selected cell.
void Form_birebir4::tarihler()
{
    model_.tarihler();
    ResultSet week;
    // Collects the ids of the students to be tinted from everybody's lessons of the week, not just
    // those of the chosen persons. When the read gives less than 1, the previous set stays.
    if (readWeek(model_.aktifptesi, Who::Everybody, 0, week) >= 1) {
        bbvar_.clear();
        for (qint64 id : BookingModel::varsarenkli(lessonsOf(week))) bbvar_.insert(id);
    }
    studentModel_->refresh();
    QStringList caps(model_.captions.begin(), model_.captions.end());
    ogtGrid_->setDayHeaders(caps);
    ogrGrid_->setDayHeaders(caps);
    weekLabel_->setText(BookingModel::weekCaption(model_.aktifptesi, 0));
    redraw(true, true);
}

// Shifts the active day by a number of days, negative for backwards, and leaves the rest to
// tarihler().
void Form_birebir4::moveWeek(int days)
{
    model_.aktifgun = model_.aktifgun.addDays(days);
    tarihler();
}

void Form_birebir4::thisWeek()
{
    model_.aktifgun = QDate::currentDate();
    tarihler();
}

// The flags say which side's cells the model has to load again, but the reset is for the whole
// screen: both selections, the button captions and both message lines are cleared. The panels
// follow whether a person is chosen. Painting comes last, when the model holds the new cells.
void Form_birebir4::redraw(bool teacher, bool student)
{
    if (!model_.kutucuklar(teacher, student)) platform::ui::notice(this, QStringLiteral("Sql Bağlantı Hatası - birebir"), 3);
    ogtPanel_->setVisible(model_.teacherChosen());
    ogrPanel_->setVisible(model_.studentChosen());
    ogtGrid_->setCurrent(0);
    ogrGrid_->setCurrent(0);
    saveButton_->setText(QStringLiteral("Kaydet"));
    daySheetButton_->setText(QString());
    ehata1_->clear();
    ehata2_->clear();
    showBox();
    paint();
}

// Copies the model's cells to both grids without reading anything, so it is enough after a change
// that the model has already made in its cells. Cells are numbered from 1 and stored from 0: grid
// cell 1 shows cells[0].
void Form_birebir4::paint()
{
    for (Side side : {Side::Teacher, Side::Student}) {
        const Grid& gr = model_.grid(side);
        WeekGrid* w = grid(side);
        for (int n = 1; n <= kCells; ++n) {
            const Cell& c = gr.cells[size_t(n - 1)];
            w->setCell(n, c.caption, tooltipText(c.tooltip), stateColour(c.state));
        }
    }
    // value(0) gives a default lesson while no teacher is chosen and the branch list is still
    // empty.
    ogtHeading_->setText(model_.ogt.name + QStringLiteral(" - ") + model_.ogt.branches.value(0).name);
    ogrHeading_->setText(model_.ogr.name + QStringLiteral(" - ") + model_.ogr.sinif.trimmed());
}

// Shows the model's result box; the counterpart of takeBox(). Anything typed but not yet taken
// over is lost here, so takeBox() has to run before a step that ends in this method.
void Form_birebir4::showBox()
{
    const ResultBox& b = model_.box;
    dateBox_->setText(b.date.isValid() ? b.date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    slotBox_->setText(b.slot);
    timeBox_->setText(b.startTime);
    studentBox_->setText(model_.ogr.name);
    teacherBox_->setText(model_.ogt.name);
    // The four branches, and after them the stored lesson of the selected lesson when no
    // branch reads it.
    while (lessonBox_->count() > model_.ogt.branches.size()) lessonBox_->removeItem(lessonBox_->count() - 1);
    // With four branches at indexes 0 to 3, the stored lesson is added at index 4 and selected;
    // the loop above removes it again at the next call. Otherwise the branch with the same lesson
    // code is selected, and code 0 or an unmatched code leaves the choice alone.
    if (b.lessonStored) {
        lessonBox_->addItem(b.lessonName, b.lessonCode);
        lessonBox_->setCurrentIndex(lessonBox_->count() - 1);
    } else if (const int lesson = lessonBox_->findData(b.lessonCode); lesson >= 0 && b.lessonCode > 0) {
        lessonBox_->setCurrentIndex(lesson);
    }
    topicBox_->setText(b.topic);
    // Without the block, setEditText() would emit editTextChanged and mark the room as changed by
    // the user. The description needs no such care, since setText() doesn't emit textEdited.
    const QSignalBlocker block(roomBox_);
    roomBox_->setEditText(b.room);
    descriptionBox_->setText(b.description);
}

// Copies the typed fields into the model. It has to run before a cell is selected, a lesson saved
// or an hour closed, because those work on the model's box and not on the widgets.
void Form_birebir4::takeBox()
{
    // The lesson is the model's: it changes only when the user picks an entry.
    ResultBox& b = model_.box;
    if (topicBox_->text() != b.topic) b.topic = topicBox_->text();
    b.room = roomBox_->currentText();
    // A description nobody edited goes back as stored; a typed one without the blanks at its ends.
    b.description = platform::ui::entered(descriptionBox_).value();
}

// Makes the current row of the teacher list the chosen teacher. It loads the four branches into
// the lesson box, collects the teacher's timetable hours for the model and then reloads the
// teacher's grid only. With no current row nothing changes.
void Form_birebir4::chooseTeacher()
{
    ResultSet& te = platform::cursor(kTeachers);
    const int row = te.current();
    if (row < 0 || !te.hasCurrent()) return;
    model_.ogt.name = txt(te, row, "adisoyadi").trimmed();
    model_.ogt.id = num(te, row, "rec_no");
    model_.ogt.branches.clear();
    // The box and the branch list are filled side by side, so an index in one is the same index in
    // the other; chooseLesson() and the trimming in showBox() depend on that. Empty branches are
    // added too, to keep the four places.
    lessonBox_->clear();
    for (int k = 1; k <= 4; ++k) {
        const timetable::Lesson l = timetable::branch(te, row, k);
        model_.ogt.branches << l;
        lessonBox_->addItem(l.name, l.id);
    }
    lessonBox_->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, so the model is told about the first
    // branch directly.
    model_.chooseLesson(0);
    // Replaces the hours of the previous teacher with this one's timetable rows. This must be done
    // before redraw(), which has the model rebuild the cells.
    model_.musait.clear();
    const ResultSet& tt = platform::cursor(kTimetable);
    for (int p = 0; p < tt.count(); ++p) {
        const int r = tt.rowAt(p);
        if (num(tt, r, "ogret_id") != model_.ogt.id) continue;
        model_.musait << TimetableHour{positionOf(tt, r), txt(tt, r, "sinifadi"), txt(tt, r, "ogretmen"), model_.ogt.id};
    }
    redraw(true, false);
}

// Takes the student from a typed number if there is one, otherwise from the current row. It then
// copies the student's limits and fees, shades the teachers by level, collects the class timetable
// and reloads the student's grid only.
void Form_birebir4::chooseStudent()
{
    ResultSet& st = platform::cursor(kStudents);
    int row = st.current();
    if (numberTyped_) {
        const QString typed = numberBox_->text().trimmed();
        // -1 marks "not found". Numbers are compared as trimmed text, so "12" doesn't find "012",
        // and an empty box finds nobody.
        row = -1;
        if (!typed.isEmpty())
            for (int p = 0; p < st.count(); ++p)
                if (txt(st, st.rowAt(p), "no").trimmed() == typed) {
                    row = st.rowAt(p);
                    break;
                }
        // An unknown number moves the list to its first row and leaves the student chosen before
        // as it was.
        if (row < 0) {
            st.goFirst();
            studentModel_->refresh();
            return;
        }
        st.setCurrent(row);
    }
    if (row < 0 || !st.hasCurrent()) return;
    Student& s = model_.ogr;
    s.name = rtrim(txt(st, row, "adisoyadi"));
    s.id = num(st, row, "rec_no");
    s.no = txt(st, row, "no").trimmed();
    s.sinif = txt(st, row, "sinif");
    s.seviye = int(num(st, row, "seviye"));
    s.bbmax1 = int(num(st, row, "bbmax1"));
    s.bbmax2 = int(num(st, row, "bbmax2"));
    s.bbucret1 = num(st, row, "bbucret1");
    s.bbucret2 = num(st, row, "bbucret2");
    bbmax1Label_->setText(QString::number(s.bbmax1));
    bbmax2Label_->setText(QString::number(s.bbmax2));
    colourTeachers();
    // A student has no timetable rows of their own here; the hours come from the rows of the
    // student's class. Both class names are trimmed since stored texts may be padded. The teacher
    // id of each row goes along, unlike in chooseTeacher(), where it is known beforehand.
    model_.musaitOgrenci.clear();
    const ResultSet& tt = platform::cursor(kTimetable);
    for (int p = 0; p < tt.count(); ++p) {
        const int r = tt.rowAt(p);
        if (txt(tt, r, "sinifadi").trimmed() != s.sinif.trimmed()) continue;
        model_.musaitOgrenci << TimetableHour{positionOf(tt, r), txt(tt, r, "sinifadi"), txt(tt, r, "ogretmen"),
                                              num(tt, r, "ogret_id")};
    }
    redraw(false, true);
}

void Form_birebir4::colourTeachers()
{
    // The teachers of the student's level stand out: the others are shaded grey.
    const int level = model_.ogr.seviye;
    // girsinif is read as a row of flags, one character per level: level 9 looks at the ninth
    // character, mid(8, 1), and "1" keeps the row white. A text too short for the level gives an
    // empty piece and so grey. Levels outside 2..30 shade nobody. The level is captured by value,
    // so the shading stays until the next student is chosen.
    teacherModel_->setRowColour([level](const ResultSet& rs, int row) {
        if (level < 2 || level > 30) return QColor(Qt::white);
        return txt(rs, row, "girsinif").mid(level - 1, 1) == u"1" ? QColor(Qt::white) : QColor(174, 174, 174);
    });
    teacherModel_->refresh();
}

// Restricts the student list to a class, or shows everyone for an empty name.
void Form_birebir4::filterClass(const QString& klass)
{
    ResultSet& st = platform::cursor(kStudents);
    const QString want = klass.trimmed();
    // The match is on the beginning of the class name, so "11" also keeps "11A" and "11B". The
    // wanted text is captured by value because the filter goes on being used after this method
    // returns.
    if (want.isEmpty()) st.clearFilter();
    else st.setFilter([want](const ResultSet& rs, int row) { return txt(rs, row, "sinif").trimmed().startsWith(want); });
    st.goFirst();
    studentModel_->refresh();
    // The cursor moved without the view, so the view's current row has to be brought in line. The
    // number box is then set directly, whether or not that caused a row change.
    platform::ui::syncCurrent(students_, studentModel_);
    numberBox_->setText(txt(st, st.current(), "no").trimmed());
}

// Extends or shortens the search text and moves the cursor to the match. Both lists share one
// search text and one display box, so letters typed in one list carry on in the other until a miss
// clears them.
void Form_birebir4::typeAhead(QTableView* view, ResultSet& rs, const QString& key, bool remove)
{
    if (remove) search_.chop(1);
    else search_ += key;
    // On a miss the text is dropped together with the last letter and the list returns to its
    // first row, so the next key begins a new search.
    if (!rs.seek(search_)) {
        search_.clear();
        rs.goFirst();
    }
    searchBox_->setText(search_);
    platform::ui::syncCurrent(view, view == teachers_ ? teacherModel_ : studentModel_);
}

// Handles the keys of the two lists: Enter chooses, Backspace shortens the search, and characters
// extend it. Returning true keeps the key from the table view, whose own keyboard search would
// otherwise move the row as well.
bool Form_birebir4::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == teachers_ || watched == students_)) {
        auto* k = static_cast<QKeyEvent*>(event);
        QTableView* view = watched == teachers_ ? teachers_ : students_;
        ResultSet& rs = platform::cursor(view == teachers_ ? kTeachers : kStudents);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            view == teachers_ ? chooseTeacher() : chooseStudent();
            return true;
        }
        // Escape closes the form from the student list; in the teacher list it goes on to the base
        // class.
        if (k->key() == Qt::Key_Escape && view == students_) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_Backspace) {
            typeAhead(view, rs, QString(), true);
            return true;
        }
        const QString t = k->text();
        // A space or a character above code 64 counts as search text. Digits and most punctuation
        // lie below that and are left to the table view.
        if (t.size() == 1 && (t.at(0) == u' ' || t.at(0).unicode() > 64)) {
            typeAhead(view, rs, t, false);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Selects one hour for both persons. The side makes no difference because the same cell is marked
// in both grids: a lesson joins a teacher and a student at one time.
void Form_birebir4::select(Side side, int cell)
{
    Q_UNUSED(side);
    const int day = timetable::dayOf(cell), slot = timetable::slotOf(cell);
    // Clicks that belong to no day, or to a slot beyond the configured number, leave the selection
    // as it is.
    if (day == 0 || slot > g().maxsaat) return;
    // The typed room, topic and description must be in the model before secildi() sets up the box
    // for the new hour, and showBox() at the end overwrites the widgets.
    takeBox();
    model_.secildi(day, slot);
    ogtGrid_->setCurrent(cell);
    ogrGrid_->setCurrent(cell);
    // The times are asked for again after secildi(), so the labels match the model's new
    // selection.
    const QStringList times = model_.saatyaz();
    for (int s = 1; s <= 20; ++s) {
        ogtGrid_->setSlotLabel(s, QString::number(s) + u' ' + times.value(s - 1));
        ogrGrid_->setSlotLabel(s, QString::number(s) + u' ' + times.value(s - 1));
    }
    daySheetButton_->setText(model_.box.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" tarihli tablo"));
    // The caption tells the user whether saving changes a lesson that this teacher and student
    // already have in this hour or makes a new one.
    saveButton_->setText(model_.selectedIsPair() ? QStringLiteral("Değiştir") : QStringLiteral("Kaydet"));
    ehata1_->setText(model_.hata1);
    ehata2_->setText(model_.hata2);
    showBox();
}

// Saves the result box through the model. The model gets today's date and a question to ask for a
// past date, so it can have the user confirm without knowing about widgets; anything but OK
// answers no.
void Form_birebir4::save()
{
    takeBox();
    const bool written = model_.save(QDate::currentDate(), [this] {
        return platform::ui::ask(this, QStringLiteral("tarih uyarısı"),
                                 QStringLiteral("Geçmiş tarihe birebir veriyorsunuz, devam edilsin mi ?"),
                                 platform::ui::Buttons::OkCancel) == platform::ui::Answer::Ok;
    });
    // The student now has a lesson in this week, so the id is added to the tinted set directly
    // instead of reading the week again. The button changes its caption because another click
    // would now alter the saved lesson.
    if (written) {
        bbvar_.insert(model_.ogr.id);
        studentModel_->refresh();
        paint();
        saveButton_->setText(QStringLiteral("Değiştir"));
        return;
    }
    // "." and "0" are values of hata that mean there is nothing to tell the user; other texts are
    // shown as they are.
    if (model_.hata != u"." && model_.hata != u"0") platform::ui::notice(this, model_.hata, 3);
}

// Builds the right-click menu for a cell. The side and cell are remembered because the ticket and
// SMS actions take no arguments and read them when they run. The cell is selected first, so the
// entries act on the hour that was clicked. With at null the menu is returned without being
// opened.
QMenu* Form_birebir4::popup(Side side, int cell, const QPoint* at)
{
    kutukim_ = int(side);
    tusadi_ = cell;
    select(side, cell);
    // Which entries are enabled depends on the cell's content. The cell number is forced into
    // 1..kCells before 1 is subtracted, so 0 reads the first cell instead of running outside the
    // array.
    const PopupEntries e = popupFor(model_.grid(side).cells[size_t(std::clamp(cell, 1, kCells) - 1)]);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sagtus"));
    // The menu deletes itself when it closes, so a caller must not keep the returned pointer
    // beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Kaydet"), this, [this] { save(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Kapalı"), this, [this, side] {
        // The typed fields are taken over first, since closing the hour works on the model's data.
        takeBox();
        model_.closeHour(side);
        paint();
    })->setEnabled(e.kapali);
    menu->addAction(QStringLiteral("Açık"), this, [this, side, cell] {
        if (!model_.openHour(side, timetable::dayOf(cell), timetable::slotOf(cell)))
            platform::ui::notice(this, QStringLiteral("SQL bağlantı Sorunu"), 3);
        paint();
    })->setEnabled(e.acik);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Sil"), this, [this, side] {
        if (!model_.deleteLessons(side)) platform::ui::notice(this, QStringLiteral("SQL bağlantı Sorunu"), 3);
        // A lesson appears in the teacher's grid and in the student's, so both sides are loaded
        // again.
        redraw(true, true);
    })->setEnabled(e.sil);
    menu->addAction(QStringLiteral("Birebir Fişi"), this, [this] { printTicket(); })->setEnabled(e.fis);
    menu->addAction(QStringLiteral("SMS gönder"), this, [this] { sendSms(); })->setEnabled(e.sms);
    if (at) menu->popup(*at);
    return menu;
}

// Copies the chosen person's week to the week the given number of weeks ahead, after a
// confirmation which says that the target week is deleted first. Without a chosen person it just
// leaves a message in g().hata. The grids aren't redrawn, because the target is a later week than
// the one shown.
void Form_birebir4::copyWeek(Side side, int weeks)
{
    const bool teacher = side == Side::Teacher;
    if (!(teacher ? model_.teacherChosen() : model_.studentChosen())) {
        g().hata = teacher ? QStringLiteral("Öğretmen Seçimi Yapılmadı") : QStringLiteral("Öğrenci Seçimi Yapılmadı");
        return;
    }
    const QString who = teacher ? QStringLiteral("Öğretmenin") : QStringLiteral("Öğrencinin");
    const QString text = who + QStringLiteral(" bu haftaki programını ") + BookingModel::weekCaption(model_.aktifptesi, weeks) +
                         QStringLiteral(" haftasına aynen kopyalamak istiyor musunuz ?\n\n(") + who +
                         QStringLiteral(" sonraki hafta programı silindikten sonra işlem yapılacak)");
    if (platform::ui::ask(this, QStringLiteral("Birebir aktar"), text, platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok)
        return;
    QString error;
    if (!model_.hafta_aktar(side, weeks, &error)) platform::ui::warn(this, QStringLiteral("Birebir aktar"), error);
}

// Picks one person's lessons out of the week already held by the model, without a new read. Rows
// with derstur 9 or higher are left out, so the ticket, the SMS and the weekly print don't contain
// them.
QList<LessonRow> Form_birebir4::personWeek(Side side) const
{
    QList<LessonRow> out;
    const bool teacher = side == Side::Teacher;
    for (const LessonRow& r : model_.birebir) {
        if ((teacher ? r.ogt_id != model_.ogt.id : r.ogr_id != model_.ogr.id) || r.derstur >= 9) continue;
        out << r;
    }
    return out;
}

// Prints the week of one side. The grid's tooltips supply the cell texts, while the row list
// leaves out lessons without a teacher and hours marked with kKapali. The heading names the other
// party: a teacher's sheet lists students.
void Form_birebir4::printWeekly(Side side)
{
    const bool teacher = side == Side::Teacher;
    QList<LessonRow> rows;
    if (model_.studentChosen())
        for (const LessonRow& r : personWeek(side))
            if (!r.ogretmen.trimmed().isEmpty() && r.ogretmen.trimmed() != kKapali && r.ogrenci.trimmed() != kKapali) rows << r;
    QStringList cells;
    for (const Cell& c : model_.grid(side).cells) cells << c.tooltip;
    // The globals are set before weeklyPrint() is called. The class goes into degisken5 on a
    // student's sheet and is emptied on a teacher's, so that no class from an earlier print
    // remains.
    auto& G = g();
    G.baslik = teacher ? QStringLiteral("Öğrenci Adı") : QStringLiteral("Öğretmen Adı");
    G.degisken5 = teacher ? QString() : QStringLiteral("  ") + model_.ogr.sinif.trimmed();
    QString error;
    auto p = weeklyPrint(cells, rows, QStringList(model_.captions.begin(), model_.captions.end()),
                         teacher ? model_.ogt.name : model_.ogr.name, teacher, &error);
    if (!p) {
        platform::ui::warn(this, windowTitle(), error);
        return;
    }
    platform::ui::previewReport(this, p->renderer());
}

// Lists the lessons of the season for a teacher (1), a student (2) or everybody (any other value).
// A failed read and an empty result get different messages, and neither opens the list form.
void Form_birebir4::printList(int who)
{
    auto& G = g();
    const Who w = who == 1 ? Who::Teacher : who == 2 ? Who::Student : Who::Everybody;
    const QString name = who == 1 ? model_.ogt.name : model_.ogr.name;
    ResultSet rows;
    if (readSeasonLessons(w, who == 1 ? model_.ogt.id : model_.ogr.id, rows) < 1) {
        G.hata = QStringLiteral("Sql Bağlantı Hatası - birebir");
        platform::ui::notice(this, G.hata, 3);
        return;
    }
    if (rows.count() == 0) {
        platform::ui::notice(this, QStringLiteral("Seçili kayda ait etüt bulunamadı"), 3);
        return;
    }
    G.baslik = who == 1   ? QStringLiteral("Öğretmen Adı : ") + rtrim(name) + QStringLiteral("  ETÜT RAPORLARI")
               : who == 2 ? QStringLiteral("Öğrenci Adı : ") + rtrim(name) + QStringLiteral("  ETÜT RAPORLARI")
                          : QStringLiteral("Genel ");
    G.degisken1 = who == 1 ? QStringLiteral("ogretmen") : who == 2 ? QStringLiteral("ogrenci") : QStringLiteral("x");
    // birebir5 gets its rows through this shared cursor and its heading through g(), so all of
    // them must be set before the form opens.
    platform::cursor(QStringLiteral("silbirebir")) = lessonList(lessonsOf(rows));
    openForm(QStringLiteral("birebir5"));
}

// The month is the one aktifptesi falls in, not today's: with 30 March there, March is printed
// even if the week on screen runs into April.
void Form_birebir4::printMonthly(Side side)
{
    const bool teacher = side == Side::Teacher;
    ResultSet rows;
    const QDate m = model_.aktifptesi;
    if (readMonth(teacher ? Who::Teacher : Who::Student, teacher ? model_.ogt.id : model_.ogr.id, m.year(), m.month(), rows) < 1) {
        g().hata = QStringLiteral("Sql Bağlantı Hatası - birebir");
        platform::ui::notice(this, g().hata, 3);
        return;
    }
    QString error;
    auto p = monthlyPrint(lessonsOf(rows), teacher, m, teacher ? model_.ogt.name : model_.ogr.name, &error);
    if (!p) {
        platform::ui::warn(this, windowTitle(), error);
        return;
    }
    platform::ui::previewReport(this, p->renderer());
}

// Prints lesson tickets for the cell that popup() remembered. For a student the ticket covers the
// whole week; for a teacher it covers only the clicked day, whatever the hour.
void Form_birebir4::printTicket()
{
    const Side side = Side(kutukim_);
    const QDate day = model_.dateOf(timetable::dayOf(tusadi_));
    QList<LessonRow> rows;
    for (const LessonRow& r : personWeek(side))
        if (side == Side::Student || r.derstar == day) rows << r;
    // Sorts by date and then by saat2. Lessons with the same date and time keep the order in which
    // the model holds them.
    std::stable_sort(rows.begin(), rows.end(), [](const LessonRow& a, const LessonRow& b) {
        return a.derstar != b.derstar ? a.derstar < b.derstar : a.saat2 < b.saat2;
    });
    QString error;
    auto p = LayoutPrint::open(kTicketLayout, ticketRows(rows), &error);
    if (!p) {
        platform::ui::warn(this, windowTitle(), error);
        return;
    }
    platform::ui::previewReport(this, p->renderer());
}

// Opens the day sheet for the selected date and, if a teacher was picked there, chooses that
// teacher here. Until a cell is selected there is no valid date and the button does nothing.
void Form_birebir4::daySheet()
{
    if (!model_.box.date.isValid()) return;
    auto& G = g();
    G.ilktar = model_.box.date;
    // "." means that nobody was picked. If it is still there after birebirsec returns, the screen
    // stays as it was.
    G.ts_o = QStringLiteral(".");
    G.degisken2 = 1;
    platform::cursor(QStringLiteral("silay")) = gridDaySheet(model_.box.date, model_.birebir, platform::cursor(kTimetable));
    G.sec_gun = model_.sec_gun;
    openForm(QStringLiteral("birebirsec"));
    if (G.ts_o == u".") return;
    ResultSet& te = platform::cursor(kTeachers);
    // birebirsec returns the teacher by name, so the list is searched by name with the blanks at
    // the end removed. The first match is made current in the cursor and in the view before
    // chooseTeacher(), which works on the current row. An unknown name changes nothing.
    for (int p = 0; p < te.count(); ++p)
        if (rtrim(txt(te, te.rowAt(p), "adisoyadi")) == G.ts_o) {
            te.setCurrent(te.rowAt(p));
            platform::ui::syncCurrent(teachers_, teacherModel_);
            chooseTeacher();
            return;
        }
}

// Hands the lessons of the remembered day and slot to the SMS form. Several rows are possible,
// since a teacher can have more than one student in the same hour.
void Form_birebir4::sendSms()
{
    const Side side = Side(kutukim_);
    const QDate day = model_.dateOf(timetable::dayOf(tusadi_));
    const int slot = timetable::slotOf(tusadi_);
    QList<LessonRow> rows;
    for (const LessonRow& r : personWeek(side))
        if (r.derstar == day && r.saat1 == slot) rows << r;
    auto& G = g();
    const bool byStudent = side == Side::Student;
    G.mesajkim = byStudent ? QStringLiteral("ogrenci") : QStringLiteral("ogretmen");
    platform::cursor(QStringLiteral("silbirebir")) = smsLessonList(rows);
    // Built from the silbirebir cursor filled on the line before, so the two assignments can't
    // change places. Both are ready before sms4 opens.
    platform::cursor(QStringLiteral("sill")) = smsHandOver(platform::cursor(QStringLiteral("silbirebir")), byStudent);
    openForm(QStringLiteral("sms4"));
}

namespace {
// The constant exists for its initialiser: registering at program start lets the form be opened by
// its name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("birebir4"), [](QWidget* p) { return new Form_birebir4(p); });
}

}  // namespace one_to_one::forms
