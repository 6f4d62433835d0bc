/*
 * Builds the answer key form: for booklets A to D it lays out one text box per test under a digit
 * ruler, two booklets to a page. Stored keys are read once to fill the boxes, and typed() gathers
 * them back for save(), which closes the form on success. An import runs through another form and
 * comes back by way of the global TXT_CEVAP_AL: importKeys() snapshots the stored keys and sets it
 * to 1, and activate() acts only when it finds 2. Printing goes through a report layout in the
 * work directory, and reject() asks before typed changes are dropped.
 */
#include "exams/forms/sss_anahtar.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using core::g;

namespace sinav::forms {

namespace {

const QString kLayout = QStringLiteral("webyazici1s\\anahtar");
const char* const kLetters[4] = {"A", "B", "C", "D"};

// Evaluated during static initialisation, so the form can be opened by its name without other code
// naming the class.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_anahtar"), [](QWidget* parent) { return new Form_sss_anahtar(parent); });

// Character i of a key lines up with ruler position i only if all glyphs are equally wide, hence
// both the style hint and the fixed pitch request on top of the system's fixed font.
QFont keyFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

// A line box `chars` characters wide in the key font: the ruler and the key boxes share it,
// so that character i of a key stands under ruler position i.
int boxWidth(const QFont& font, int chars)
{
    const QFontMetrics fm(font);
    // At least one character is measured, so a test with 0 questions still gets a visible box. The
    // 14 extra pixels leave room around the text; ruler and key boxes must get the same allowance
    // or their columns drift apart.
    return fm.horizontalAdvance(QString(std::max(chars, 1), QChar(u'0'))) + 14;
}

}  // namespace

Form_sss_anahtar::Form_sss_anahtar(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_anahtar"));
    setWindowTitle(QStringLiteral("CEVAP ANAHTARLARI"));
    auto& G = g();
    // Puts the flag in its idle state, since activate() takes a value of 2 as a finished import.
    G.TXT_CEVAP_AL = 1;
    // boxes_ has 13 entries per booklet with index 0 left null, so test numbers must stay within 1
    // to 12. A maxtest of 15 is cut to 12, and a negative one gives no boxes.
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    const Keys stored = storedKeys();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("CEVAP ANAHTARLARI"), this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    top->addWidget(title);
    // Exam types count from 1 and the list from 0, so type 1 reads entry 0.
    QString type = G.r_sinavlar.value(G.ak_sinav.toInt() - 1);
    if (G.ak_sinif.toInt() > 0) type += QStringLiteral("     ") + QString::number(G.ak_sinif.toInt()) + QStringLiteral(". SINIFLAR ");
    top->addWidget(new QLabel(type, this));
    top->addWidget(new QLabel(G.ak_sinav_tar.toString() + QStringLiteral("  ") + G.ak_sinav_ad.toString().trimmed() +
                                  QStringLiteral("  ") + G.ak_sinav_ac.toString().trimmed(),
                              this));
    top->addWidget(new QLabel(
        QStringLiteral("Herhangi bir sorunun cevabı . (nokta) girilirse tüm öğrenciler için DOĞRU kabul edilir."), this));
    top->addWidget(new QLabel(QStringLiteral("Cevap Anahtarında yapılan değişiklikler otomatik olarak kaydedilir."), this));

    auto* pairRow = new QHBoxLayout;
    pair_[0] = new QRadioButton(QStringLiteral("A - B kitapçıkları"), this);
    pair_[0]->setObjectName(QStringLiteral("ab"));
    pair_[1] = new QRadioButton(QStringLiteral("C - D kitapçıkları"), this);
    pair_[1]->setObjectName(QStringLiteral("cd"));
    // Checked before the connect below, because showBooklets() uses pages_, which is still null at
    // this point.
    pair_[0]->setChecked(true);
    pairRow->addWidget(pair_[0]);
    pairRow->addWidget(pair_[1]);
    pairRow->addStretch(1);
    top->addLayout(pairRow);
    // The two radio buttons share a parent and exclude each other, so the first one's signal
    // covers both directions: on shows page 0, off shows page 1.
    connect(pair_[0], &QRadioButton::toggled, this, [this](bool on) { showBooklets(on ? 0 : 1); });

    const QFont font = keyFont();
    pages_ = new QStackedWidget(this);
    for (int pair = 0; pair < 2; ++pair) {
        auto* page = new QWidget(pages_);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        // Pair 0 covers booklets 0 and 1, pair 1 covers 2 and 3.
        for (int b = pair * 2; b < pair * 2 + 2; ++b) {
            auto* panel = new QGroupBox(QString::fromLatin1(kLetters[b]) + QStringLiteral(" kitapçığı"), page);
            auto* grid = new QGridLayout(panel);
            auto* ruler = new QLineEdit(sinav::ruler(100), panel);
            ruler->setObjectName(QStringLiteral("cetvel%1").arg(b));
            ruler->setFont(font);
            ruler->setReadOnly(true);
            ruler->setFocusPolicy(Qt::NoFocus);
            ruler->setFixedWidth(boxWidth(font, 100));
            grid->addWidget(ruler, 0, 1, Qt::AlignLeft);
            for (int t = 1; t <= tests; ++t) {
                grid->addWidget(new QLabel(G.r_dersler[size_t(t)][6].trimmed(), panel), t, 0);
                // Question count of the test; a negative value is treated as 0.
                const int slots = std::max(0, G.r_ssdbf[size_t(t)][6]);
                auto* e = new QLineEdit(panel);
                // Booklet 2 and test 3 give the name test3c.
                e->setObjectName(QStringLiteral("test%1%2").arg(t).arg(QChar(u'a' + b)));
                e->setFont(font);
                platform::ui::limitTyping(e, std::max(slots, 1));
                e->setText(stored[size_t(b)][size_t(t)]);
                e->setFixedWidth(boxWidth(font, slots));
                // textEdited fires for the user's typing but not for setText(), so neither the
                // initial fill above nor the replacement in activate() marks the form dirty.
                connect(e, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
                grid->addWidget(e, t, 1, Qt::AlignLeft);
                boxes_[size_t(b)][size_t(t)] = e;
            }
            grid->setColumnStretch(2, 1);
            pageLayout->addWidget(panel);
        }
        pageLayout->addStretch(1);
        pages_->addWidget(page);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    top->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
    QPushButton* txt = platform::ui::plainButton(this, QStringLiteral("TXT dosyadan cevap anahtarı"), QStringLiteral("txt"));
    connect(txt, &QPushButton::clicked, this, [this] { importKeys(); });
    buttons->addWidget(txt);
    QPushButton* printButton = platform::ui::plainButton(this, QStringLiteral("Cevap Anahtarı Yazdır"), QStringLiteral("yazdir"));
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);

    resize(boxWidth(font, 100) + 260, 700);
    pair_[0]->setFocus();
}

void Form_sss_anahtar::showBooklets(int pair)
{
    // The tab order is worked out again after the switch, as different boxes are now showing.
    pages_->setCurrentIndex(pair);
    orderTabsByReading(this);
}

// Reads the boxes of both pages, including the page not showing. Tests above maxtest have no box,
// so their entries keep the default of Keys.
Keys Form_sss_anahtar::typed() const
{
    Keys k;
    for (int b = 0; b < 4; ++b)
        for (int t = 1; t <= 12; ++t)
            if (boxes_[size_t(b)][size_t(t)]) k[size_t(b)][size_t(t)] = boxes_[size_t(b)][size_t(t)]->text();
    return k;
}

// keysSave() reports success with the text 0. On failure the form stays open and dirty_ is left
// alone, so closing still asks about typed changes; on success accept() closes the form.
bool Form_sss_anahtar::save()
{
    if (keysSave(typed()) != u"0") {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        return false;
    }
    dirty_ = false;
    saved_ = true;
    accept();
    return true;
}

void Form_sss_anahtar::print()
{
    // Has to run before the preview, which takes its rows from the data source named below.
    keysPrintRows();
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), kLayout, &error);
    if (!layout) {
        platform::ui::warn(this, windowTitle(), error);
        return;
    }
    // The layout is moved into the renderer, so it must not be used after this line.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("sill"));
    r.setBasePath(core::workdir());
    platform::ui::previewReport(this, r, QStringLiteral("CEVAP ANAHTARLARI"));
}

void Form_sss_anahtar::importKeys()
{
    // activate() compares against this snapshot to tell which keys the import changed, so it must
    // be taken before the import form opens.
    beforeImport_ = storedKeys();
    g().TXT_CEVAP_AL = 1;
    openForm(QStringLiteral("ss_txtdosya0"));
}

void Form_sss_anahtar::activate()
{
    // Typed keys stay; only a key the import put into cur_sinav replaces its box.
    if (g().TXT_CEVAP_AL != 2) return;
    // If booklet B's key for test 2 was ABCD in the snapshot and is ABCA now, only that box is
    // replaced. A box whose stored key did not change keeps its text, even when that text differs
    // from the stored key.
    const Keys now = storedKeys();
    for (int b = 0; b < 4; ++b)
        for (int t = 1; t <= 12; ++t)
            if (QLineEdit* e = boxes_[size_t(b)][size_t(t)]; e && now[size_t(b)][size_t(t)] != beforeImport_[size_t(b)][size_t(t)])
                e->setText(now[size_t(b)][size_t(t)]);
    // Reset before saving, so that a later activation does not take the same import over again.
    g().TXT_CEVAP_AL = 1;
    save();
}

// Asks only when something was typed and no save has succeeded; an answer other than Yes keeps the
// form open.
void Form_sss_anahtar::reject()
{
    if (dirty_ && !saved_ &&
        platform::ui::ask(this, windowTitle(), QStringLiteral("Cevap anahtarında kaydedilmemiş değişiklikler var, çıkılsın mı?"),
                          platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes)
        return;
    Form::reject();
}

}  // namespace sinav::forms
