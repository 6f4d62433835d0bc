/*
 * Builds the tabbed documents window for the fee group held in the global state, and the editor
 * for the text of a custom contract. The constructor fills five pages from the settings and
 * enables those that the opening mode in degisken1 asks for. A changed setting goes into muhsabit
 * first and is then stored through write, which is given only the uu column names. Printing
 * prepares its data where needed and then passes a layout and a cursor name to preview. Both forms
 * work on the contract number in muhsabit[11], so it must be set before the editor opens.
 */
#include "accounting/forms/muh_belge.h"

#include "accounting/account.h"
#include "accounting/documents.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/layout_editor.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace docs = accounting::documents;
using core::g;

namespace {

// Runs during static initialisation, so that openForm can find both forms by name. The && means
// sozlesme is registered only if the first call returned true.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_belge"), [](QWidget* p) { return new Form_muh_belge(p); }) &&
    platform::ui::registerForm(QStringLiteral("sozlesme"), [](QWidget* p) { return new Form_sozlesme(p); });

}  // namespace

// Builds all five pages whatever the mode, so the tab indexes stay fixed: 0 and 1 contract, 2 and
// 3 notes, 4 receipts. The mode only decides which of them can be used.
Form_muh_belge::Form_muh_belge(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_belge"));
    setWindowTitle(QStringLiteral("Muhasebe Belgeleri"));
    auto& G = g();
    // Has to stay ahead of the pages, which take their selections from muhsabit and their texts
    // from storedSetting.
    docs::readSettings();
    // Copied at once because degisken1 is shared: the contract editor takes its text from the same
    // variable. The values "sen" and "mak" are told apart below, and anything else opens the
    // contract pages.
    const QString mode = G.degisken1.toString().trimmed();

    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    layout->addLayout(head);
    // The remaining amount is worked out here from the two totals: 1000 in total with 400
    // collected shows 600.
    const QPair<QString, QString> heads[] = {{QStringLiteral("Öğrenci Ad-Soy"), G.ak_oad.toString()},
                                             {QStringLiteral("Veli Ad-Soy"), G.ak_vad.toString()},
                                             {QStringLiteral("Ücret Gurubu"), G.ak_uad},
                                             {QStringLiteral("Toplam Miktar"), accounting::moneyText(G.gen_toplam)},
                                             {QStringLiteral("Tahsil Edilen"), accounting::moneyText(G.gen_odenen)},
                                             {QStringLiteral("Kalan Miktar"), accounting::moneyText(G.gen_toplam - G.gen_odenen)}};
    // Fills two blocks of three rows, label beside field. For i = 4 the label lands in row 1,
    // column 2 and its field in column 3.
    for (int i = 0; i < 6; ++i) {
        head->addWidget(new QLabel(heads[i].first, this), i % 3, (i / 3) * 2);
        QLineEdit* v = platform::ui::displayField(this, QStringLiteral("ust%1").arg(i + 1));
        v->setText(heads[i].second);
        head->addWidget(v, i % 3, (i / 3) * 2 + 1);
    }
    auto* line = new QLabel(G.ak_ono.toString() + QStringLiteral("   ") + G.ak_oad.toString(), this);
    head->addWidget(line, 3, 0, 1, 4);

    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);

    // "Sözleşme"
    auto* p1 = new QWidget(pages_);
    auto* l1 = new QVBoxLayout(p1);
    auto* box = new QGroupBox(QStringLiteral("Kullanılan Kayıt Formu - Sözleşme"), p1);
    auto* bl = new QGridLayout(box);
    contract_ = new QComboBox(box);
    contract_->setObjectName(QStringLiteral("sozlesme"));
    contract_->addItems(docs::contracts());
    // Settings count from 1 and the combo box from 0, so contract 11 selects index 10. An empty
    // setting converts to 0 and gives -1, which leaves nothing selected.
    contract_->setCurrentIndex(G.muhsabit[11].toInt() - 1);
    editText_ = platform::ui::plainButton(box, QStringLiteral("Sözleşme metnini değiştir"), QStringLiteral("metin"));
    // Contracts from 10 up have a text the user can edit. The limit must agree with chooseContract
    // and with the number >= 10 test in printContract.
    editText_->setVisible(G.muhsabit[11].toInt() > 9);
    auto* printC = platform::ui::plainButton(box, QStringLiteral("Sözleşme Yazdır"), QStringLiteral("sozyaz"));
    auto* printE = platform::ui::plainButton(box, QStringLiteral("Ekstre Yazdır"), QStringLiteral("ekstre"));
    bl->addWidget(contract_, 0, 0);
    bl->addWidget(editText_, 0, 1);
    bl->addWidget(new QLabel(G.ak_uad, box), 1, 0);
    bl->addWidget(printC, 2, 0);
    bl->addWidget(printE, 2, 1);
    // The registration contracts over the register row, each with its page choice.
    const struct {
        const char16_t* title;
        const char* name;
        bool trainee;
    } forms[] = {{u"M.E.B Kayıt Sözleşmesi", "meb", false}, {u"Kursiyer Kayıt Sözleşmesi", "kurs", true}};
    auto* row = new QHBoxLayout;
    for (const auto& fm : forms) {
        auto* g2 = new QGroupBox(QString::fromUtf16(fm.title), p1);
        auto* gl = new QHBoxLayout(g2);
        auto* page = new QComboBox(g2);
        page->setObjectName(QStringLiteral("%1sayfa").arg(QLatin1String(fm.name)));
        page->addItems({QStringLiteral("Birinci Sayfa"), QStringLiteral("İkinci Sayfa"), QStringLiteral("Üçüncü Sayfa")});
        auto* go = platform::ui::plainButton(g2, QStringLiteral("Yazdır"), QStringLiteral("%1yaz").arg(QLatin1String(fm.name)));
        gl->addWidget(page);
        gl->addWidget(go);
        row->addWidget(g2, 0, Qt::AlignTop);
        // Taken by value because the click handler runs long after the loop, when fm and the forms
        // array no longer exist.
        const bool trainee = fm.trainee;
        connect(go, &QPushButton::clicked, this, [this, page, trainee] { printRegistration(trainee, page->currentIndex() + 1); });
    }
    l1->addWidget(box);
    l1->addLayout(row);
    l1->addStretch(1);
    pages_->addTab(p1, QStringLiteral("Sözleşme"));
    // Uses activated, which fires on a user's choice only. The setCurrentIndex that puts a refused
    // choice back therefore does not start another write.
    connect(contract_, &QComboBox::activated, this, [this](int i) { chooseContract(i + 1); });
    connect(editText_, &QPushButton::clicked, this, [this] { openForm(QStringLiteral("sozlesme")); });
    connect(printC, &QPushButton::clicked, this, &Form_muh_belge::printContract);
    connect(printE, &QPushButton::clicked, this, &Form_muh_belge::printStatement);

    // "Sözleşme Ayarları"
    auto* p2 = new QWidget(pages_);
    auto* l2 = new QVBoxLayout(p2);
    auto* hbox = new QGroupBox(QStringLiteral("Kayıt Formu - Sözleşme Başlıkları"), p2);
    auto* hl = new QVBoxLayout(hbox);
    // Headings 1 to 3 are settings 3 to 5. saveHeadings pairs the same fields with the same
    // numbers, so the two must change together.
    for (int i = 0; i < 3; ++i) {
        heads_[i] = new QLineEdit(hbox);
        heads_[i]->setObjectName(QStringLiteral("baslik%1").arg(i + 1));
        platform::ui::limitTyping(heads_[i], 50);
        heads_[i]->setText(docs::storedSetting(3 + i));
        hl->addWidget(heads_[i]);
    }
    auto* saveH = platform::ui::plainButton(p2, QStringLiteral("KAYDET"), QStringLiteral("kaydet1"));
    l2->addWidget(hbox);
    l2->addWidget(saveH, 0, Qt::AlignRight);
    l2->addStretch(1);
    pages_->addTab(p2, QStringLiteral("Sözleşme Ayarları"));
    connect(saveH, &QPushButton::clicked, this, &Form_muh_belge::saveHeadings);

    // "Senet"
    auto* p3 = new QWidget(pages_);
    auto* l3 = new QVBoxLayout(p3);
    noteShown_ = platform::ui::displayField(p3, QStringLiteral("senetturu"));
    auto* printN = platform::ui::plainButton(p3, QStringLiteral("Senet Yazdır"), QStringLiteral("senetyaz"));
    l3->addWidget(noteShown_);
    // The range of instalments of notes of types 1 and 2.
    noteRange_ = new QGroupBox(p3);
    noteRange_->setObjectName(QStringLiteral("taksitaralik"));
    auto* rl = new QFormLayout(noteRange_);
    // Holds the addresses of the member pointers, so that one loop can create both boxes and store
    // each in its own member.
    QSpinBox** range[2] = {&firstNote_, &lastNote_};
    const char* rangeNames[2] = {"ilktaksit", "sontaksit"};
    const QString rangeCaptions[2] = {QStringLiteral("İlk taksit"), QStringLiteral("Son taksit")};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QSpinBox(noteRange_);
        box->setObjectName(QString::fromLatin1(rangeNames[i]));
        box->setRange(1, 24);
        box->setValue(1);
        rl->addRow(rangeCaptions[i], box);
        *range[i] = box;
    }
    l3->addWidget(noteRange_, 0, Qt::AlignLeft);
    l3->addWidget(printN, 0, Qt::AlignLeft);
    l3->addStretch(1);
    pages_->addTab(p3, QStringLiteral("Senet"));
    connect(printN, &QPushButton::clicked, this, &Form_muh_belge::printNotes);

    // "Senet Ayarları"
    auto* p4 = new QWidget(pages_);
    auto* l4 = new QVBoxLayout(p4);
    auto* words = new QGroupBox(QStringLiteral("SENET İFADELERİ"), p4);
    auto* wl = new QFormLayout(words);
    payee_ = new QLineEdit(words);
    payee_->setObjectName(QStringLiteral("alacakli"));
    platform::ui::limitTyping(payee_, 50);
    // Payee, court and place are settings 1, 2 and 7, the numbers under which saveNoteTexts writes
    // them back.
    payee_->setText(docs::storedSetting(1));
    court_ = new QLineEdit(words);
    court_->setObjectName(QStringLiteral("mahkeme"));
    platform::ui::limitTyping(court_, 50);
    court_->setText(docs::storedSetting(2));
    place_ = new QLineEdit(words);
    place_->setObjectName(QStringLiteral("yer"));
    platform::ui::limitTyping(place_, 15);
    place_->setText(docs::storedSetting(7));
    wl->addRow(new QLabel(QStringLiteral("İşbu emre muharrer senedin mukabilinde"), words));
    wl->addRow(QStringLiteral("Sayın"), payee_);
    wl->addRow(QStringLiteral("mahkemelerinin"), court_);
    wl->addRow(new QLabel(QStringLiteral("mahkemelerinin selahiyetli olduğunu şimdiden kabul ederim."), words));
    wl->addRow(QStringLiteral("Senedin Düzenlendiği Yer (İl veya İlçe)"), place_);
    auto* saveW = platform::ui::plainButton(words, QStringLiteral("KAYDET"), QStringLiteral("kaydet2"));
    wl->addRow(saveW);
    auto* typeBox = new QGroupBox(QStringLiteral("Kullanılacak Senet Türü"), p4);
    auto* tl = new QHBoxLayout(typeBox);
    noteType_ = new QComboBox(typeBox);
    noteType_->setObjectName(QStringLiteral("tur"));
    noteType_->addItems({QStringLiteral("Senet Türü - 1"), QStringLiteral("Senet Türü - 2"), QStringLiteral("TEK SENET")});
    noteType_->setCurrentIndex(G.muhsabit[12].toInt() - 1);
    tl->addWidget(noteType_);
    auto* editNote = platform::ui::plainButton(typeBox, QStringLiteral("Düzenle"), QStringLiteral("duzenle"));
    tl->addWidget(editNote);
    // Prepares the statement and the notes first, in the same order as printNotes, because the
    // editor opens the layout over the cursor sill. The note type is read at the click, so a type
    // just chosen in the combo box beside it is the one edited.
    connect(editNote, &QPushButton::clicked, this, [this] {
        docs::prepareStatement();
        docs::prepareNotes(QDate::currentDate());
        platform::ui::editLayout(this, core::workdir(), docs::noteLayout(g().muhsabit[12].toInt()), QStringLiteral("sill"));
    });
    auto* nameBox = new QGroupBox(QStringLiteral("Senetlerde Öğrenci ismi"), p4);
    auto* nl = new QHBoxLayout(nameBox);
    nameShown_ = new QComboBox(nameBox);
    nameShown_->setObjectName(QStringLiteral("isim"));
    nameShown_->addItems({QStringLiteral("GÖRÜNSÜN"), QStringLiteral("GÖRÜNMESİN")});
    // Setting 13 is 1 for a visible student name and 2 for a hidden one, one more than the index
    // in the list.
    nameShown_->setCurrentIndex(G.muhsabit[13].toInt() - 1);
    nl->addWidget(nameShown_);
    l4->addWidget(words);
    l4->addWidget(typeBox);
    l4->addWidget(nameBox);
    pages_->addTab(p4, QStringLiteral("Senet Ayarları"));
    connect(saveW, &QPushButton::clicked, this, &Form_muh_belge::saveNoteTexts);
    connect(noteType_, &QComboBox::activated, this, [this](int i) { chooseNoteType(i + 1); });
    connect(nameShown_, &QComboBox::activated, this, [this](int i) { chooseNameShown(i + 1); });

    // "Makbuz"
    auto* p5 = new QWidget(pages_);
    auto* l5 = new QVBoxLayout(p5);
    const char16_t* const receipts[] = {u"Makbuz - Tek - A4", u"Makbuz - Tek - B5", u"Makbuz - Çift  - A4", u"Fatura - Yurt"};
    // The position in the list becomes the kind given to printReceipt, so the captions must keep
    // the order of the layouts there.
    for (int i = 0; i < 4; ++i) {
        auto* b = platform::ui::plainButton(p5, QString::fromUtf16(receipts[i]), QStringLiteral("makbuz%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, i] { printReceipt(i + 1); });
        l5->addWidget(b);
    }
    l5->addStretch(1);
    pages_->addTab(p5, QStringLiteral("Makbuz"));

    // First page by mode: notes open on tab 2, receipts on tab 4, everything else on the contract
    // tab. It must be one of the pages enabled in the loop below.
    const int first = mode == u"sen" ? 2 : mode == u"mak" ? 4 : 0;
    for (int i = 0; i < 5; ++i) {
        const bool on = mode == u"mak" ? i == 4 : mode == u"sen" ? (i == 2 || i == 3) : (i == 0 || i == 1);
        pages_->setTabEnabled(i, on);
    }
    pages_->setCurrentIndex(first);
    // Receipts have a single usable page, so the tab bar would offer nothing to choose.
    if (mode == u"mak") pages_->tabBar()->hide();
    if (mode == u"sen") docs::prepareNotes(QDate::currentDate());
    // The note type can change on "Senet Ayarları": the "Senet" page shows it each time it comes up.
    showNotePage();
    // Connected after setCurrentIndex, so the opening page does not reach this handler; the direct
    // call above fills it the first time.
    connect(pages_, &QTabWidget::currentChanged, this, [this, p3](int) {
        if (pages_->currentWidget() == p3) showNotePage();
    });
    layout->addWidget(makeCloseButton(), 0, Qt::AlignRight);
    resize(760, 560);
    // isHidden is asked rather than isVisible because the window is not on screen yet and
    // isVisible would be false for every field. When the instalment range is hidden the focus goes
    // to the print button instead. The receipt button is found by the object name given to it
    // above.
    QWidget* firstField = mode == u"mak" ? static_cast<QWidget*>(p5->findChild<QPushButton*>(QStringLiteral("makbuz1")))
                          : mode == u"sen" ? (noteRange_->isHidden() ? static_cast<QWidget*>(printN) : firstNote_)
                                           : static_cast<QWidget*>(contract_);
    firstField->setFocus();
}

// Stores the named columns and shows the message in hata if that fails. It does not touch
// muhsabit; the choose methods use the false result to restore the old value themselves.
bool Form_muh_belge::write(const QStringList& columns)
{
    if (docs::writeSettings(columns)) return true;
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
    return false;
}

// Takes the number counted from 1. Choosing 12 puts 12 in muhsabit[11], writes uu11 and shows the
// edit button; choosing 3 hides it.
void Form_muh_belge::chooseContract(int number)
{
    const QVariant before = g().muhsabit[11];
    // The new value must be in place before write, which passes on column names and no values.
    g().muhsabit[11] = number;
    if (!write({QStringLiteral("uu11")})) {
        // A refused setting puts its cell back; the form stays open.
        g().muhsabit[11] = before;
        contract_->setCurrentIndex(before.toInt() - 1);
        return;
    }
    editText_->setVisible(number > 9);
}

// Type 1 or 2 brings up the instalment range on the notes page and 3 is the single note. The page
// itself is not updated here: showNotePage does that when its tab is next opened.
void Form_muh_belge::chooseNoteType(int type)
{
    const QVariant before = g().muhsabit[12];
    g().muhsabit[12] = type;
    if (!write({QStringLiteral("uu12")})) {
        g().muhsabit[12] = before;
        noteType_->setCurrentIndex(before.toInt() - 1);
    }
}

// Works like chooseNoteType: the old value is kept aside, and a failed write restores both the
// setting and the combo box.
void Form_muh_belge::chooseNameShown(int choice)
{
    const QVariant before = g().muhsabit[13];
    g().muhsabit[13] = choice;
    if (!write({QStringLiteral("uu13")})) {
        g().muhsabit[13] = before;
        nameShown_->setCurrentIndex(before.toInt() - 1);
    }
}

// Collects the edited fields into one write. If only the second heading was typed in, the list
// holds just uu4.
bool Form_muh_belge::writeTyped(const QList<QPair<QLineEdit*, int>>& fields)
{
    // The settings in force hold the texts trimmed; a field nobody edited leaves its stored
    // cell as it is (blanks and all), a typed one is written without the blanks at its ends.
    QStringList columns;
    for (const auto& [edit, n] : fields) {
        const platform::Entered e = platform::ui::entered(edit);
        if (!e.typed()) continue;
        g().muhsabit[n] = e.value();
        columns << QStringLiteral("uu%1").arg(n);
    }
    // With nothing edited there is nothing to store, and the call counts as a success without a
    // write.
    return columns.isEmpty() || write(columns);
}

bool Form_muh_belge::saveHeadings() { return writeTyped({{heads_[0], 3}, {heads_[1], 4}, {heads_[2], 5}}); }

// Returns without a message of its own on failure, since write has already shown the warning.
bool Form_muh_belge::saveNoteTexts()
{
    if (!writeTyped({{payee_, 1}, {court_, 2}, {place_, 7}})) return false;
    platform::ui::notice(this, QStringLiteral("Kayıt Yapıldı"), 2);
    return true;
}

// Builds the report from a layout and a named cursor, and returns false after a warning if it
// could not be built. Callers printing silextre, sill or makbuz run the matching prepare call
// first; preview does not refresh any data.
bool Form_muh_belge::preview(const QString& layout, const QString& cursor)
{
    QString error;
    auto r = docs::report(layout, cursor, &error);
    if (!r) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return false;
    }
    return platform::ui::previewReport(this, *r, windowTitle());
}

void Form_muh_belge::printContract()
{
    const int number = g().muhsabit[11].toInt();
    const QString layout = docs::contractLayout(number);
    // Checked before the data is prepared, so a contract without a print layout ends here with a
    // notice and leaves the working data alone.
    if (layout.isEmpty()) {
        platform::ui::notice(this, QStringLiteral("Bu sözleşme için yazdırma şablonu yok"), 3);
        return;
    }
    docs::prepareStatement();
    // A custom contract needs its own text loaded before the preview; lower numbers print from the
    // layout and the statement alone.
    if (number >= 10) docs::readContractText(number);
    preview(layout, QStringLiteral("silextre"));
}

// Page 2 of the M.E.B contract takes meb[1], muh_odeplan52. These pages print from curmeb, apart
// from the third trainee page, which needs the payment plan and so uses silextre.
void Form_muh_belge::printRegistration(bool trainee, int page)
{
    static const char* const meb[] = {"webyazici1\\muh_odeplan5", "webyazici1\\muh_odeplan52", "webyazici1\\muh_odeplan53"};
    static const char* const kurs[] = {"webyazici1\\muh_odeplan6a", "webyazici1\\muh_odeplan6b", "webyazici1\\muh_odeplan6c"};
    // Keeps page - 1 inside the three-entry tables whatever number the caller passes.
    page = std::clamp(page, 1, 3);
    if (trainee && page == 3) {
        // The payment plan: the group's debts without its payments.
        docs::prepareStatement(true);
        preview(QString::fromLatin1(kurs[2]), QStringLiteral("silextre"));
        return;
    }
    preview(QString::fromLatin1(trainee ? kurs[page - 1] : meb[page - 1]), QStringLiteral("curmeb"));
}

void Form_muh_belge::printStatement()
{
    // Prepared anew for each print, because printRegistration may have last run it for the payment
    // plan, which leaves the payments out.
    docs::prepareStatement();
    preview(QStringLiteral("webyazici1\\ekstre_tek"), QStringLiteral("silextre"));
}

// Prepares the notes at each click, so a window left open past midnight prints with the new day's
// date. The layout follows the note type in force at that moment.
void Form_muh_belge::printNotes()
{
    docs::prepareStatement();
    docs::prepareNotes(QDate::currentDate());
    preview(docs::noteLayout(g().muhsabit[12].toInt()), QStringLiteral("sill"));
}

void Form_muh_belge::printReceipt(int kind)
{
    docs::prepareReceipt();
    // Ordered by receipt kind, not by file number: kind 2 uses muh_makbuz3 and kind 3 uses
    // muh_makbuz2. Sorting the names would swap two buttons.
    static const char* const layouts[] = {"webyazici1\\muh_makbuz1", "webyazici1\\muh_makbuz3", "webyazici1\\muh_makbuz2",
                                          "webyazici1\\muh_makbuzyurt"};
    // The clamp limits the kind to 1..4, so a value outside that range prints the nearest kind
    // instead of reading past the table.
    preview(QString::fromLatin1(layouts[std::clamp(kind, 1, 4) - 1]), QStringLiteral("makbuz"));
}

// Opens on the contract chosen in muhsabit[11]. readContractText must run before the fields are
// filled, as the name comes from cursozles and the text from degisken1.
Form_sozlesme::Form_sozlesme(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sozlesme"));
    setWindowTitle(QStringLiteral("ÖDEME PLANI - SÖZLEŞME"));
    const int number = g().muhsabit[11].toInt();
    docs::readContractText(number);
    const auto& c = platform::cursor(QStringLiteral("cursozles"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("ad"));
    platform::ui::limitTyping(name_, 15);
    const int nameCol = c.columnIndex(u"planadi");
    // The name stays blank if the cursor has no row, lacks the planadi column or holds a null
    // there.
    if (c.rowCount() > 0 && nameCol >= 0 && !c.isNull(0, nameCol)) name_->setText(c.text(0, nameCol));
    form->addRow(QStringLiteral("Sözleşme Adı"), name_);
    layout->addLayout(form);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("metin"));
    text_->setPlainText(g().degisken1.toString());
    layout->addWidget(text_, 1);
    auto* bottom = new QHBoxLayout;
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    connect(saveButton, &QPushButton::clicked, this, &Form_sozlesme::save);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);
    resize(640, 520);
    name_->setFocus();
}

// Stores name and text under the contract number in force, and closes the form only once the write
// has succeeded.
void Form_sozlesme::save()
{
    if (!docs::saveContractText(g().muhsabit[11].toInt(), platform::ui::entered(name_).value(), text_->toPlainText())) {
        // The editor stays open on a failed write, the text kept.
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        return;
    }
    accept();
}

// Any type other than 1 or 2 is shown as the single note, an unset 0 included, and hides the
// instalment range.
void Form_muh_belge::showNotePage()
{
    const int type = g().muhsabit[12].toInt();
    noteShown_->setText(type == 1 ? QStringLiteral("Senet türü - 1") : type == 2 ? QStringLiteral("Senet türü - 2") : QStringLiteral("Tek Senet"));
    noteRange_->setVisible(type == 1 || type == 2);
}
