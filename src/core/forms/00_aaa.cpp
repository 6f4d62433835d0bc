/*
 * Builds the main window and turns clicks on its menu into calls of the menu module. A heading
 * click draws the second-level list and a row click there draws the third-level one. Headings,
 * rows and quick buttons all end in runEntry(), which passes the entry's code to menu::menuler()
 * together with the Host object that lets the menu open forms and show notices. The active heading
 * and rows live in the shared state g() (aktif1, aktif2, aktif3), so the drawing and placing
 * methods read them there and must run after they are set.
 */
#include "core/forms/00_aaa.h"

#include "core/forms/smssonuc.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "platform/file/file_writer.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "platform/ui/save_dialog.h"

#include <QDate>
#include <QDateTime>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using core::g;
namespace menu = core::menu;

namespace {

// Relative path: it goes through core::workPath() before any file access, both when the logo is
// shown and when a new one is stored.
const QString kLogoFile = QStringLiteral("webyazici1\\ovalu.jpg");
const QString kDefaultBackground = QStringLiteral("webresim\\aalogo5.png");
constexpr int kUpperHeadings = 8;  // headings 1..8 above, 9..16 below

// Returns a reference to one function object shared by all instances, so setLogoPicker() can
// assign it and changeLogo() can read it. Being a local static, it is built on first use and does
// not depend on the order of static initialisation.
std::function<QString(QWidget*)>& logoPicker()
{
    static std::function<QString(QWidget*)> p;
    return p;
}

// A label that reports clicks (the logo reports double-clicks).
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (onDoubleClick) onDoubleClick();
        e->accept();
    }
    // A plain QLabel lets a press pass on to its parent, where the form's mousePressEvent() would
    // close the lists. Accepting it here leaves open lists alone when the logo is clicked.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

// One row of a menu list: green text while the mouse is on it, a bar when chosen.
class MenuRow : public QPushButton {
public:
    // Row numbers start at 1 and give the object name, such as "Text3" for row 3. Both lists use
    // the same names, so a search by name has to start from the list, not from the form.
    MenuRow(int number, QWidget* parent) : QPushButton(parent), number_(number)
    {
        setObjectName(QStringLiteral("Text%1").arg(number));
        setFlat(true);
        setAutoDefault(false);
        setCursor(Qt::PointingHandCursor);
        restyle();
    }
    int number() const { return number_; }
    void setMarked(bool on)
    {
        marked_ = on;
        restyle();
    }
    std::function<void(int)> onEnter;

protected:
    void enterEvent(QEnterEvent* e) override
    {
        hovered_ = true;
        restyle();
        if (onEnter) onEnter(number_);
        QPushButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        hovered_ = false;
        restyle();
        QPushButton::leaveEvent(e);
    }

private:
    // Rebuilds the whole style sheet from the two flags, so hover and mark stay independent: a
    // marked row keeps its bar while its text turns green and back.
    void restyle()
    {
        setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 3px 10px; color: %1; "
                                     "background: %2; }")
                          .arg(hovered_ ? QStringLiteral("green") : QStringLiteral("black"),
                               marked_ ? QStringLiteral("#bcdcff") : QStringLiteral("white")));
    }
    int number_;
    bool hovered_ = false;
    bool marked_ = false;
};

bool copyOver(const QString& from, const QString& to) { return platform::copyWholeFile(from, to); }

}  // namespace

// The two drop-down lists of the menu.
class Form_00_aaa::MenuList : public QFrame {
public:
    // Creates the full set of rows once; setRows() later only changes their texts and visibility.
    // The list starts hidden and is shown by drawList2() or drawList3().
    MenuList(const QString& name, QWidget* parent) : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::Box);
        setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid #708090; }").arg(name));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(1, 1, 1, 1);
        l->setSpacing(0);
        for (int i = 1; i <= menu::kListRows; ++i) {
            auto* r = new MenuRow(i, this);
            // A click can also come from the keyboard or from code with no enter event before it,
            // so the row name is written here as well as in onEnter.
            connect(r, &QPushButton::clicked, this, [this, i] {
                // The click acts on the row the mouse entered last: this one.
                core::g().pasif = QStringLiteral("Text%1").arg(i);
                if (onClick) onClick(i);
            });
            r->onEnter = [](int n) { core::g().pasif = QStringLiteral("Text%1").arg(n); };
            rows_ << r;
            l->addWidget(r);
        }
        hide();
    }
    // Shows rows 1..length; blank rows before the last filled one stay in place.
    void setRows(const menu::ListRows& rows)
    {
        for (int i = 0; i < rows_.size(); ++i) {
            rows_[i]->setText(rows.captions.value(i));
            rows_[i]->setVisible(i < rows.length);
            rows_[i]->setMarked(false);
        }
        length_ = rows.length;
        adjustSize();
    }
    int length() const { return length_; }
    // Rows are numbered from 1, so a row number of 0 matches none and clears the bar everywhere.
    void mark(int row)
    {
        for (auto* r : rows_) r->setMarked(r->number() == row);
    }
    void unmark() { mark(0); }
    // Reads only the first length_ rows, blank ones included, so an index in the result plus 1 is
    // the row number.
    QStringList captions() const
    {
        QStringList c;
        for (int i = 0; i < length_; ++i) c << rows_[i]->text();
        return c;
    }
    std::function<void(int)> onClick;

private:
    QList<MenuRow*> rows_;
    int length_ = 0;
};

// The menu module's way back into the form. The form owns this object through host_, so the plain
// pointer f_ stays valid for as long as the host exists.
class Form_00_aaa::Host : public menu::MenuHost {
public:
    explicit Host(Form_00_aaa* f) : f_(f) {}
    int openForm(const QString& name) override
    {
        // The menu's SMS log is the general list, about no one student.
        if (name == u"smssonuc") core::smssonucGenelListe();
        return f_->Form::openForm(name);
    }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString& text, int seconds) override
    {
        // A notice is not opened through openForm(), so the activation that follows every dialog
        // is called by hand here.
        platform::ui::notice(f_, text, seconds);
        f_->activate();
    }
    void choosePrinter() override { f_->choosePrinter(); }

private:
    Form_00_aaa* f_;
};

// Builds the widgets from top to bottom and activates last, because refreshHeader() writes into
// labels and buttons created here. The host is made in the initialiser list, before any button
// that could need it.
Form_00_aaa::Form_00_aaa(QWidget* parent) : Form(parent), host_(std::make_unique<Host>(this))
{
    setObjectName(QStringLiteral("aaa"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (parent) setGeometry(parent->window()->geometry());
    else resize(1200, 760);

    // Load.
    menu::mainLoad();
    auto& G = g();

    // Header.
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    kurumNo_ = new QLabel(this);
    kurumNo_->setObjectName(QStringLiteral("kurumNo"));
    kurumAdi_ = new QLineEdit(this);
    kurumAdi_->setObjectName(QStringLiteral("kurumAdi"));
    kurumAdi_->setReadOnly(true);
    kurumAdi_->setFocusPolicy(Qt::NoFocus);
    kurumAdi_->setMinimumWidth(260);
    sezon_ = new QPushButton(this);
    sezon_->setObjectName(QStringLiteral("sezon"));
    sezon_->setFlat(true);
    sezon_->setAutoDefault(false);
    connect(sezon_, &QPushButton::clicked, this, [this] { Form::openForm(QStringLiteral("sezondegis")); });
    kullanici_ = new QLabel(this);
    kullanici_->setObjectName(QStringLiteral("kullanici"));
    smsBaslik_ = new QLabel(this);
    smsBaslik_->setObjectName(QStringLiteral("smsBaslik"));
    saat_ = new QLabel(this);
    saat_->setObjectName(QStringLiteral("saat"));
    tarih_ = new QLabel(QLocale().toString(QDate::currentDate(), QLocale::LongFormat), this);
    tarih_->setObjectName(QStringLiteral("tarih"));
    auto* grup = new QPushButton(QStringLiteral(".."), this);
    grup->setObjectName(QStringLiteral("grup1"));
    grup->setFlat(true);
    grup->setAutoDefault(false);
    connect(grup, &QPushButton::clicked, this, [this] { Form::openForm(QStringLiteral("grup1")); });
    header->addWidget(kurumNo_);
    header->addWidget(kurumAdi_);
    header->addWidget(sezon_);
    header->addSpacing(12);
    header->addWidget(kullanici_);
    header->addSpacing(12);
    header->addWidget(smsBaslik_);
    header->addStretch(1);
    header->addWidget(saat_);
    header->addSpacing(12);
    header->addWidget(tarih_);
    header->addWidget(grup);
    layout->addLayout(header);

    // Headings, the upper row first.
    upperRow_ = new QWidget(this);
    // The upper headings sit in a widget of their own, not just in a layout, because placeLists()
    // maps that widget's lower edge to find where the lists hang.
    auto* upper = new QHBoxLayout(upperRow_);
    upper->setContentsMargins(0, 0, 0, 0);
    auto* lowerRow = new QWidget(this);
    auto* lower = new QHBoxLayout(lowerRow);
    lower->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= menu::kHeadings; ++n) {
        auto* b = new QPushButton(menu::headingText(n).trimmed(), this);
        b->setObjectName(QStringLiteral("Shpe%1").arg(n));
        b->setAutoDefault(false);
        b->setMinimumHeight(48);
        connect(b, &QPushButton::clicked, this, [this, n] { clickHeading(n); });
        // Appended in order, so heading n is headings_[n - 1] everywhere in this class.
        headings_ << b;
        (n <= kUpperHeadings ? upper : lower)->addWidget(b);
    }
    layout->addWidget(upperRow_);

    // Middle: the logo and the quick-access areas.
    auto* middle = new QHBoxLayout;
    auto* logo = new ClickLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setToolTip(QStringLiteral("Logonuzu değiştirmek için çift tıklayınız (ideal bolyut : 150 x 100)"));
    logo->setFixedSize(150, 100);
    logo->setAlignment(Qt::AlignCenter);
    logo->setFrameShape(QFrame::StyledPanel);
    logo->onDoubleClick = [this] { changeLogo(); };
    logo_ = logo;
    // Must follow setFixedSize() and the assignment of logo_, since showLogo() scales the picture
    // to the label's size.
    showLogo(core::workPath(kLogoFile));
    middle->addWidget(logo_, 0, Qt::AlignTop);
    middle->addStretch(1);
    auto* quick = new QVBoxLayout;
    int q = 0;
    for (const char* c : {"010100", "010600", "010700"}) {
        const QString code = QString::fromLatin1(c);
        auto* b = new QPushButton(menu::caption(code), this);
        b->setObjectName(QStringLiteral("hizli%1").arg(++q));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, code] { runEntry(code); });
        quick->addWidget(b);
    }
    quick->addStretch(1);
    middle->addLayout(quick);
    layout->addLayout(middle, 1);
    layout->addWidget(lowerRow);

    // Footer: theme swatches and the exit.
    auto* footer = new QHBoxLayout;
    for (int n = 1; n <= 16; ++n) {
        // Swatches 1 to 15 take C1 to C15; the sixteenth takes C55. For n = 3 the path is
        // tema\C3.PNG, for n = 16 it is tema\C55.PNG.
        const QString picture = QStringLiteral("tema\\C%1.PNG").arg(n <= 15 ? n : 55);
        auto* sw = new QToolButton(this);
        sw->setObjectName(QStringLiteral("tema%1").arg(n));
        sw->setFixedSize(28, 22);
        const QString file = core::workPath(picture);
        if (QFileInfo::exists(file)) {
            sw->setIcon(QIcon(file));
            sw->setIconSize(QSize(24, 18));
        } else {
            sw->setText(QString::number(n));
        }
        connect(sw, &QToolButton::clicked, this, [this, picture] { setBackground(picture); });
        footer->addWidget(sw);
    }
    footer->addStretch(1);
    auto* exit = new QPushButton(QStringLiteral("Çıkış"), this);
    exit->setObjectName(QStringLiteral("cikis"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, [this] { exitForm(); });
    footer->addWidget(exit);
    layout->addLayout(footer);

    // The lists are children of the form but in no layout, so they float over the other widgets.
    // placeLists() gives them their position and raise() brings them to the front.
    list2_ = new MenuList(QStringLiteral("menu2"), this);
    list3_ = new MenuList(QStringLiteral("menu3"), this);
    list2_->onClick = [this](int row) { clickListRow(2, row); };
    list3_->onClick = [this](int row) { clickListRow(3, row); };

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { saat_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); });
    // The first timeout comes a second after the start, so the time is written once here to avoid
    // an empty label.
    saat_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    clock_->start();

    setBackground(kDefaultBackground);

    // Init.
    kurumNo_->setText(G.ak_kurum_a.toString());
    for (int n = 1; n <= menu::kHeadings; ++n) headings_[n - 1]->setToolTip(G.tummenu.value(n - 1));

    // First activation.
    activate();
}

Form_00_aaa::~Form_00_aaa() = default;

// The reset comes first, so that the header is filled from the shared state as it stands after it.
void Form_00_aaa::activate()
{
    menu::mainActivationReset();
    refreshHeader();
}

void Form_00_aaa::refreshHeader()
{
    const auto& G = g();
    smsBaslik_->setText(G.msbaslik.toString());
    sezon_->setText(menu::seasonLabel(G.ak_sezon));
    kurumAdi_->setText(G.ak_kurum);
    kullanici_->setText(QStringLiteral("Kullanıcı : ") + G.mf_adsoy.toString().trimmed());
    setWindowTitle(G.windowTitle);
    if (parentWidget()) parentWidget()->window()->setWindowTitle(G.windowTitle);
}

// Headings count from 1 and a number outside the list is ignored. An empty colour removes the
// heading's own style sheet, which brings the form's rule back. With a colour set, the hover rule
// is written again, because a widget's own sheet takes precedence over its parent's.
void Form_00_aaa::setHeadingBorder(int n, const QString& colour)
{
    if (n < 1 || n > headings_.size()) return;
    // The form's own rule gives every heading a white border under the mouse.
    headings_[n - 1]->setStyleSheet(
        colour.isEmpty() ? QString()
                         : QStringLiteral("QPushButton { border: 3px solid %1; } QPushButton:hover { border: 3px solid white; }")
                               .arg(colour));
}

void Form_00_aaa::clickHeading(int n)
{
    auto& G = g();
    if (n < 1 || n > menu::kHeadings) return;
    // The old border goes before the new one is drawn, so clicking the active heading again leaves
    // it green. Going from heading 3 to 5 clears 3, paints 5, sets aktif1 to 5 and resets both row
    // levels to 0.
    setHeadingBorder(G.aktif1 > 0 ? G.aktif1 : 1, QString());
    setHeadingBorder(n, QStringLiteral("green"));
    G.ak_menu = QStringLiteral("Shpe%1").arg(n);
    G.aktif1 = n;
    G.aktif2 = 0;
    G.aktif3 = 0;
    drawList2();
    // Hidden before placeLists(), which would otherwise reserve width for a third-level list
    // belonging to the previous heading.
    list3_->hide();
    placeLists();
    runEntry(menu::code(n));
}

// Needs an active heading, and level 3 also needs a chosen second-level row; other clicks are
// ignored. With heading 1 active, row 2 of list 2 sets aktif2 = 2 and runs menu::code(1, 2). Row 3
// of list 3 then runs menu::code(1, 2, 3).
void Form_00_aaa::clickListRow(int level, int row)
{
    auto& G = g();
    if (G.aktif1 < 1 || row < 1 || row > menu::kListRows) return;
    G.pasif = QStringLiteral("Text%1").arg(row);
    if (level == 2) {
        list2_->mark(row);
        G.aktif2 = row;
        // A new second-level row makes the earlier third-level choice meaningless, so it is
        // dropped before list 3 is redrawn.
        G.aktif3 = 0;
        drawList3();
        placeLists();
        runEntry(menu::code(G.aktif1, row));
    } else if (level == 3 && G.aktif2 > 0) {
        list3_->mark(row);
        G.aktif3 = row;
        runEntry(menu::code(G.aktif1, G.aktif2, row));
    }
}

// Finds the marked heading through ak_menu, ignoring case, and clears its border. Only aktif1 is
// reset: clickListRow() refuses rows while it is 0, and the next heading click resets the other
// two levels.
void Form_00_aaa::closeLists()
{
    list2_->hide();
    list3_->hide();
    const QString name = g().ak_menu;
    for (int n = 1; n <= headings_.size(); ++n)
        if (headings_[n - 1]->objectName().compare(name, Qt::CaseInsensitive) == 0) setHeadingBorder(n, QString());
    g().aktif1 = 0;
}

// Enter is true only while menuler() runs, so code called from the entry sees action mode and
// later code does not. The call may open forms through the host.
void Form_00_aaa::runEntry(const QString& code)
{
    auto& G = g();
    G.xmenu = code;
    G.Enter = true;
    menu::menuler(host_.get());
    G.Enter = false;
}

void Form_00_aaa::drawList2()
{
    const menu::ListRows rows = menu::listRows(g().aktif1);
    list2_->setRows(rows);
    list2_->setVisible(rows.length > 0);
    if (rows.length > 0) list2_->raise();
}

void Form_00_aaa::drawList3()
{
    const menu::ListRows rows = menu::listRows(g().aktif1, g().aktif2);
    list3_->setRows(rows);
    // isHidden() reports an explicit hide, whereas isVisible() is also false while the form itself
    // is not yet shown. The list methods therefore give the same answers before the window
    // appears.
    list3_->setVisible(rows.length > 0 && !list2_->isHidden());
    if (!list3_->isHidden()) list3_->raise();
}

// Puts list 2 under or over the active heading and list 3 to its right, moving both left when they
// would cross the right edge. In a form 1200 wide, with a heading at 1100 and lists 200 and 150
// wide, x becomes 1000 and x3 1200; the overhang of 150 then gives 850 and 1050.
void Form_00_aaa::placeLists()
{
    const int n = g().aktif1;
    if (n < 1 || n > headings_.size() || list2_->isHidden()) return;
    QPushButton* b = headings_[n - 1];
    const QRect br(b->mapTo(this, QPoint(0, 0)), b->size());
    const QSize s2 = list2_->sizeHint();
    const QSize s3 = list3_->isHidden() ? QSize(0, 0) : list3_->sizeHint();
    int x = br.left();
    if (x + s2.width() > width()) x = width() - s2.width();
    int x3 = x + s2.width();
    if (s3.width() > 0 && x3 + s3.width() > width()) {
        const int shift = x3 + s3.width() - width();
        x -= shift;
        x3 -= shift;
    }
    x = std::max(0, x);
    const bool upper = n <= kUpperHeadings;
    const int top = upperRow_->mapTo(this, QPoint(0, upperRow_->height())).y();
    const int y2 = upper ? top : br.top() - s2.height();
    // Lists of the lower headings grow upward, each ending at the heading's top edge. With that
    // edge at 600, heights of 120 and 200 give tops of 480 and 400.
    const int y3 = upper ? top : br.top() - s3.height();
    list2_->setGeometry(x, std::max(0, y2), s2.width(), s2.height());
    if (s3.width() > 0) list3_->setGeometry(x3, std::max(0, y3), s3.width(), s3.height());
}

QStringList Form_00_aaa::listCaptions(int level) const
{
    const MenuList* l = level == 2 ? list2_ : list3_;
    return l->isHidden() ? QStringList() : l->captions();
}

bool Form_00_aaa::listVisible(int level) const { return !(level == 2 ? list2_ : list3_)->isHidden(); }

void Form_00_aaa::mousePressEvent(QMouseEvent* e)
{
    closeLists();
    e->accept();
}

void Form_00_aaa::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    placeLists();
}

void Form_00_aaa::showLogo(const QString& file)
{
    QPixmap p;
    if (QFileInfo::exists(file) && p.load(file)) {
        // Fits the picture inside the label without distortion: 300 x 100 in a label of 150 x 100
        // becomes 150 x 50.
        logo_->setPixmap(p.scaled(logo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        logo_->setPixmap(QPixmap());
        logo_->setText(QStringLiteral("Logo"));
    }
}

void Form_00_aaa::changeLogo()
{
    QString chosen;
    if (logoPicker()) chosen = logoPicker()(this);
    else
    {
        chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Kurum Logonuz  (150 x 100 piksel)"),
                                              platform::ui::fileDialogFolder(),
                                              QStringLiteral("jpg (*.jpg *.JPG *.jpeg *.JPEG)"));
        platform::ui::rememberFileFolder(chosen);
    }
    // A cancelled chooser gives an empty text, which fails this test, as does anything of up to
    // three characters. The stored logo then stays as it is.
    if (chosen.trimmed().size() > 3) {
        chosen = chosen.trimmed();
        showLogo(chosen);
        const QString target = core::workPath(kLogoFile);
        // Choosing the stored logo itself skips the copy, so the file is not copied onto itself.
        // The && means copyOver() runs only when the two absolute paths differ.
        if (QFileInfo(chosen).absoluteFilePath() != QFileInfo(target).absoluteFilePath() && !copyOver(chosen, target))
            platform::ui::notice(this, QStringLiteral("Logo dosyası kaydedilemedi"), 3);
    }
    activate();
}

void Form_00_aaa::choosePrinter()
{
    // The chosen printer holds for every later print of the run; a cancel changes nothing.
    platform::ui::choosePrinter(this);
    activate();
}

// Replaces the form's whole style sheet, so the hover rule of the headings has to be part of it
// each time. The background rule is tied to the object name "aaa" set in the constructor. A
// missing picture gives a plain colour instead.
void Form_00_aaa::setBackground(const QString& picture)
{
    const QString file = core::workPath(picture);
    QString css = QStringLiteral("QPushButton[objectName^=\"Shpe\"]:hover { border: 3px solid white; }");
    if (QFileInfo::exists(file)) {
        QString url = QFileInfo(file).absoluteFilePath();
        url.replace(u'"', QStringLiteral("\\\""));
        css += QStringLiteral(" QDialog#aaa { border-image: url(\"%1\") 0 0 0 0 stretch stretch; }").arg(url);
    } else {
        css += QStringLiteral(" QDialog#aaa { background: #e8eef5; }");
    }
    setStyleSheet(css);
}

// Closes the shared connection, if there is one, before the dialog ends with accept().
void Form_00_aaa::exitForm()
{
    if (g().baglanti) g().baglanti->close();
    accept();
}

// An empty function brings the normal file dialog back, since changeLogo() tests the picker before
// calling it.
void Form_00_aaa::setLogoPicker(std::function<QString(QWidget*)> picker) { logoPicker() = std::move(picker); }

namespace {
// Only the initialiser matters: it registers the factory at program start, before any code asks
// for the form by name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_aaa"), [](QWidget* parent) { return new Form_00_aaa(parent); });
}
