/*
 * Builds a frameless dialog over the shared account result set and runs a two-pass repair on it.
 * The constructor loads the rows and the counts; the button calls repair(), which runs the first
 * pass, holds its counts on the screen behind a notice and then runs the second. Both passes write
 * into the one counts_ member, which showCounts() copies into the eight boxes. The second pass
 * starts only when the first reports success.
 */
#include "service/forms/00_dosya4.h"

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using platform::ResultSet;

namespace service::forms {

Form_00_dosya4::Form_00_dosya4(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_dosya4"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QString caption = QStringLiteral("Dosya Düzenleme İşlemleri");
    setWindowTitle(caption);
    // The outcome is kept until the end of the constructor, so the notice of a failed load comes
    // after the widgets exist and the counts are shown.
    const bool read = service::loadRepairAccounts(counts_);
    ResultSet& muh = platform::cursor(QString::fromLatin1(service::kCurMuh));

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);

    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("muhasebe"));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&muh);
    model_->setRowColour([](const ResultSet& rs, int row) {
        // A missing column (index -1) and a null value both count as not done. A value of 1 leaves
        // the row salmon, a value of 2 or more turns it white.
        const int mark = rs.columnIndex(u"kes_sil_ad");
        const bool done = mark >= 0 && !rs.isNull(row, mark) && rs.number(row, mark).wholePart() >= 2;
        return done ? QColor(Qt::white) : QColor(255, 160, 122);
    });
    list_->setModel(model_);
    platform::ui::setupGrid(list_, model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(list_, 1);

    auto* counters = new QGridLayout;
    top->addLayout(counters);
    // Both captions are used twice: boxes 5 and 6 show the marking counts, boxes 7 and 8 the
    // relinking counts.
    const QString ok = QStringLiteral("Sezon uyumlu, KSA 1"), bad = QStringLiteral("Sezon uyumlu, KSA 0");
    const QStringList captions{QStringLiteral("Toplam"), QStringLiteral("Mevcut"),
                               QStringLiteral("Önceki Öğrenci ID kayıt başarılı"), QStringLiteral("Önceki Öğrenci ID kayıt başarısız"),
                               ok, bad, ok, bad};
    for (int i = 0; i < captions.size(); ++i) {
        auto* box = platform::ui::displayField(this, QStringLiteral("sayac%1").arg(i + 1));
        boxes_ << box;
        // Two caption and box pairs share a grid row: i = 5 goes to row 2, with its caption in
        // column 2 and its box in column 3.
        counters->addWidget(new QLabel(captions[i], this), i / 2, (i % 2) * 2);
        counters->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    auto* run = platform::ui::plainButton(this, QStringLiteral("Öğrenci - Muhasebe Dosya Düzenleme"), QStringLiteral("duzenle"));
    connect(run, &QPushButton::clicked, this, &Form_00_dosya4::repair);
    auto* row = new QHBoxLayout;
    row->addWidget(run);
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);

    showCounts();
    list_->setFocus();
    resize(1000, 600);
    if (!read) platform::ui::notice(this, QStringLiteral("Sql Bağlantı Hatası - muhasebe"), 2);
}

void Form_00_dosya4::showCounts()
{
    // Box i shows values[i], so this order must follow the captions in the constructor. The loop
    // runs to the number of boxes, so a new caption needs a new value here too.
    const int values[] = {counts_.total,  counts_.kept,       counts_.written,  counts_.failed,
                          counts_.marked, counts_.markFailed, counts_.relinked, counts_.relinkFailed};
    for (int i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(QString::number(values[i]));
}

void Form_00_dosya4::repair()
{
    // A failed first pass still shows how far it got. The specific error text is preferred, and
    // the general connection message stands in when that text is empty.
    if (!service::repairFirstPass(counts_)) {
        showCounts();
        platform::ui::notice(this, counts_.error.isEmpty() ? QStringLiteral("Sql Bağlantı Hatası - Öğrenci") : counts_.error, 2);
        return;
    }
    showCounts();
    // The first pass's counts stay on the screen until a key is pressed.
    platform::ui::notice(this, QStringLiteral("Önceki öğrenci numaraları saklandı; devam etmek için bir tuşa basınız."), 0);
    QStringList notices;
    service::repairSecondPass(counts_, &notices);
    for (const QString& n : notices) platform::ui::notice(this, n, 2);
    if (!counts_.error.isEmpty()) platform::ui::notice(this, counts_.error, 2);
    showCounts();
    // The row colours come from data the passes may have changed, so the model is refreshed before
    // the grid's current row is set again.
    model_->refresh();
    platform::ui::syncCurrent(list_, model_);
    list_->setFocus();
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_dosya4"), [](QWidget* p) { return new Form_00_dosya4(p); });
}

}  // namespace service::forms
