/*
 * Enters or corrects one answer sheet by hand, and picks a student from a list for another form.
 * Form_sss_manuald2 builds its boxes from the exam's globals and the current row of cur_sele1,
 * compares them with their opening texts to colour the labels, and hands the typed values to
 * sinav::storeManual on saving. Form_ss_ogrencisec works on ogrenci2 and returns its choice
 * through the globals degisken1 to degisken3. Both read their task from globals (gelyer for the
 * first, degisen and degisenno for the second), so the caller must set these before opening them.
 */
#include "exams/forms/sss_manuald2.h"

#include "core/globals.h"
#include "exams/forms/results_common.h"
#include "exams/workbench.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using core::g;
using platform::ResultSet;
namespace ui = platform::ui;

namespace {

[[maybe_unused]] const bool registered =
    ui::registerForm(u"sss_manuald2"_s, [](QWidget* parent) { return new Form_sss_manuald2(parent); }) &&
    ui::registerForm(u"ss_ogrencisec"_s, [](QWidget* parent) { return new Form_ss_ogrencisec(parent); });

ResultSet& sele1() { return platform::cursor(u"cur_sele1"_s); }
ResultSet& ogrenci2() { return platform::cursor(u"ogrenci2"_s); }

struct IdentityField {
    const char16_t* column;
    int width;
};
// isim, ogno, okul, sinif, bolum, telefon, kimlikno, ca: the order of the form.
constexpr IdentityField kIdentity[] = {{u"isim", 25}, {u"ogno", 12},    {u"okul", 6},     {u"sinif", 11},
                                       {u"bolum", 5}, {u"telefon", 11}, {u"kimlikno", 11}, {u"ca", 1}};

}  // namespace

Form_sss_manuald2::Form_sss_manuald2(QWidget* parent) : Form(parent)
{
    const auto& G = g();
    setObjectName(u"sss_manuald2"_s);
    // A correction needs both gelyer "D" and a current row; otherwise the form opens for a new
    // row.
    newRow_ = G.gelyer.toString() != u"D" || !sele1().hasCurrent();
    const ResultSet& rs = sele1();
    const int row = newRow_ ? -1 : rs.current();
    // Gives an empty text for a new row, a missing column, a null or a numeric column, so the
    // boxes can be filled without a check of their own.
    auto value = [&](const QString& column) {
        const int c = rs.columnIndex(column);
        if (row < 0 || c < 0 || rs.isNull(row, c) || rs.column(c).isNumeric()) return QString();
        return rs.text(row, c);
    };
    const QString headingText = newRow_ ? u"Sınava Yeni Öğrenci Ekle"_s : value(u"isim"_s).trimmed();
    setWindowTitle(headingText.isEmpty() ? u"Sınav Kaydı Düzeltme"_s : headingText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, headingText, u"baslik"_s));
    layout->addWidget(new QLabel(sinav::forms::typeTitle(), this));
    layout->addWidget(new QLabel(sinav::forms::examLine(), this));

    auto* grid = new QGridLayout;
    const QStringList captions{u"Adı Soyadı"_s, u"Numarası"_s, G.ifadeo, G.ifades, G.ifadeb,
                               u"Telefon no"_s, u"T.C. Kimlik No"_s, u"Kitapçık"_s};
    int r = 0;
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(captions[i], this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf16(kIdentity[i].column));
        platform::ui::limitTyping(e, kIdentity[i].width);
        e->setText(value(QString::fromUtf16(kIdentity[i].column)));
        grid->addWidget(l, r, 0);
        grid->addWidget(e, r, 1);
        ++r;
        labels_ << l;
        fields_ << e;
    }
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    int longest = 0;
    // The ruler is as long as the largest r_ssdbf[t][6] and shows the last digit of each position:
    // for 12 it reads 123456789012. It shares the font and the width formula of the answer boxes,
    // so a digit stands over the answer with that number.
    for (int t = 1; t <= tests; ++t) longest = std::max(longest, G.r_ssdbf[size_t(t)][6]);
    QString digits;
    for (int p = 1; p <= longest; ++p) digits += QChar(u'0' + p % 10);
    ruler_ = ui::displayField(this, u"cetvel"_s);
    ruler_->setFont(fixed);
    ruler_->setText(digits);
    ruler_->setFrame(false);
    ruler_->setFixedWidth(fm.horizontalAdvance(QString(std::max(longest, 1), u'0')) + 12);
    grid->addWidget(ruler_, r++, 1, Qt::AlignLeft);
    for (int t = 1; t <= tests; ++t) {
        const QString column = u"testcev"_s + QString::number(t);
        auto* l = new QLabel(G.r_dersler[size_t(t)][6].trimmed(), this);
        auto* e = new QLineEdit(this);
        e->setObjectName(column);
        e->setFont(fixed);
        const int c = rs.columnIndex(column);
        // The typing limit is the width of the table column, or 100 when the column is missing or
        // has no width. The visible width below comes from r_ssdbf instead, with at least one
        // character.
        platform::ui::limitTyping(e, c >= 0 && rs.column(c).width > 0 ? rs.column(c).width : 100);
        e->setFixedWidth(fm.horizontalAdvance(QString(std::max(G.r_ssdbf[size_t(t)][6], 1), u'0')) + 12);
        e->setText(value(column));
        grid->addWidget(l, r, 0);
        grid->addWidget(e, r, 1, Qt::AlignLeft);
        ++r;
        labels_ << l;
        fields_ << e;
    }
    layout->addLayout(grid);
    for (QLineEdit* e : fields_) {
        // The opening texts are kept in the order of fields_, after the boxes are filled; mark
        // compares against them, so this loop must run before the first mark.
        opened_ << e->text();
        e->installEventFilter(this);
    }
    for (int i = 0; i < labels_.size(); ++i) mark(i);
    addSaveRow(layout, [this] { kaydet(); }, u"Değişiklikleri kaydet"_s);
    if (!fields_.isEmpty()) fields_.first()->setFocus();
}

bool Form_sss_manuald2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // The cast pointer is only compared, so a watched object that is no input box gives -1 and
        // is left alone.
        const int i = fields_.indexOf(static_cast<QLineEdit*>(watched));
        if (i >= 0) mark(i);
    }
    return Form::eventFilter(watched, event);
}

void Form_sss_manuald2::mark(int i)
{
    QLabel* l = labels_.value(i);
    if (!l) return;
    // Spaces at the ends do not count as a change: "Ali " against "Ali" stays unmarked, and typing
    // the old text back clears the mark. The property keeps the result for marked, which need not
    // read the colour.
    const bool changed = fields_[i]->text().trimmed() != opened_[i].trimmed();
    l->setProperty("degisti", changed);
    l->setStyleSheet(changed ? u"background-color: rgb(255,255,0);"_s : u"background: transparent;"_s);
}

bool Form_sss_manuald2::marked(int i) const { return labels_.value(i) && labels_[i]->property("degisti").toBool(); }
QString Form_sss_manuald2::ruler() const { return ruler_->text(); }

void Form_sss_manuald2::kaydet()
{
    const auto& G = g();
    sinav::ManualEntry e;
    // The pointers stand in the order of kIdentity, in which the boxes were made; a change to one
    // list needs the same in the other.
    QString* identity[] = {&e.isim, &e.ogno, &e.okul, &e.sinif, &e.bolum, &e.telefon, &e.kimlikno, &e.ca};
    for (int i = 0; i < 8; ++i) *identity[i] = fields_[i]->text();
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    // Answer boxes follow the eight identity boxes, so test 1 is fields_[8]. maxtest must not have
    // grown since the form was built, or the index would pass the last box.
    for (int t = 1; t <= tests; ++t) e.testcev[size_t(t)] = fields_[7 + t]->text();
    ResultSet& rs = sele1();
    // storeManual gets row -1 for a new sheet. For a correction the current row is read again
    // here, so it must still be the one the form was opened on.
    sinav::storeManual(rs, newRow_ ? -1 : rs.current(), e, tests);
    accept();
}

Form_ss_ogrencisec::Form_ss_ogrencisec(QWidget* parent) : Form(parent)
{
    const auto& G = g();
    setObjectName(u"ss_ogrencisec"_s);
    setWindowTitle(u"Öğrenci Seçimi"_s);
    setEscCloses(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sinav::forms::heading(this, G.degisenno.toString() + u' ' + G.degisen.toString(), u"sayfa"_s, 1.0));
    ResultSet& list = ogrenci2();
    model_ = new ui::ResultSetModel(this);
    model_->setResultSet(&list, {{u"no"_s, u"No"_s, 80},
                                 {u"adisoyadi"_s, u"Adı Soyadı"_s, 220},
                                 {u"sinif"_s, u"Sınıf"_s, 90},
                                 {u"okul"_s, u"Okul"_s, 70},
                                 {u"bolum"_s, u"Bölüm"_s, 70}});
    grid_ = new QTableView(this);
    grid_->setObjectName(u"grid"_s);
    ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(grid_, &QTableView::doubleClicked, this, &Form_ss_ogrencisec::sec);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    QPushButton* pick = ui::plainButton(this, u"  Seç"_s, u"sec"_s);
    connect(pick, &QPushButton::clicked, this, &Form_ss_ogrencisec::sec);
    body->addWidget(pick, 0, Qt::AlignTop);
    layout->addLayout(body, 1);
    auto* row = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName(u"arama"_s);
    QPushButton* find = ui::plainButton(this, u"Ara"_s, u"ara"_s);
    connect(find, &QPushButton::clicked, this, &Form_ss_ogrencisec::ara);
    row->addWidget(search_, 1);
    row->addWidget(find);
    row->addWidget(makeCloseButton());
    layout->addLayout(row);
    const int start = sinav::pickerStart(list, G.degisen.toString());
    if (start >= 0) list.setCurrent(start);
    ui::syncCurrent(grid_, model_);
    grid_->setFocus();
    resize(640, 480);
}

void Form_ss_ogrencisec::sec()
{
    auto& G = g();
    const ResultSet& list = ogrenci2();
    // Without a current row nothing is written and the form stays open. Closing the form without a
    // choice also leaves degisken1 untouched, which is how the caller can tell that nobody was
    // picked.
    if (!list.hasCurrent()) return;
    const int r = list.current();
    auto text = [&](const char16_t* c) {
        const int i = list.columnIndex(QStringView(c));
        return i >= 0 ? list.text(r, i) : QString();
    };
    G.degisken1 = text(u"adisoyadi").trimmed();
    G.degisken2 = text(u"no");
    G.degisken3 = text(u"ogkimno");
    accept();
}

void Form_ss_ogrencisec::ara()
{
    // The search may move the cursor, so the grid is synced afterwards whatever the outcome; only
    // the two outcomes without a new row are told to the user.
    switch (sinav::pickerSearch(ogrenci2(), search_->text())) {
    case sinav::SearchOutcome::OnlyCurrent: ui::notice(this, u"başka kayıt bulunamadı"_s, 2); break;
    case sinav::SearchOutcome::NotFound: ui::notice(this, u"kayıt bulunamadı"_s, 2); break;
    default: break;
    }
    ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}
