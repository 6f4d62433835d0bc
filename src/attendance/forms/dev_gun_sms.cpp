/*
 * Shows the absence messages held in the shared cursor kSill, lets the user tick and edit them,
 * and passes them on to the composer form or to the print layout. Whoever opens the form must have
 * filled kSill and set mesajkim and degisken2, because the constructor reads them to decide how
 * prepareSmsList() treats the list. The grid works on the cursor itself, so a changed tick or text
 * is what send() and print() find there.
 */
#include "attendance/forms/dev_gun_sms.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

Form_dev_gun_sms::Form_dev_gun_sms(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_gun_sms"));
    auto& G = g();
    const QString caption = QStringLiteral("Devamsızlık Giriş Sayfası");
    setWindowTitle(caption);
    const QDate day = G.ilktar.toDate();
    platform::ResultSet& sill = platform::cursor(kSill);
    // The daily desk sets both globals to this word before opening the form. The answer is taken
    // once, here, since send() later overwrites mesajkim.
    const bool daily = G.mesajkim == u"gunbaz" && G.degisken2.toString() == u"gunbaz";
    prepareSmsList(sill, daily, day);

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    top->addWidget(new QLabel(QStringLiteral("Tarih : ") + platform::dateText(day), this));

    static const char16_t* const headers[] = {u"Seçim", u"Sıra", u"No", u"Adı Soyadı", u"Sınıfı", u"Devamsızlık", u"SMS Gönderim", u"SMS"};
    static const int widths[] = {50, 50, 80, 200, 90, 100, 120, 360};
    QList<platform::ui::GridColumn> cols;
    // Headers and widths are matched by position, so the first eight columns of kSill must keep
    // this order, from secim to sms. The second limit keeps a set with fewer columns from being
    // read past its end. The last flag is set for the tick and the message column only.
    for (int i = 0; i < 8 && i < sill.columnCount(); ++i)
        cols << platform::ui::GridColumn{sill.column(i).name, QString::fromUtf16(headers[i]), widths[i], Qt::AlignLeft | Qt::AlignVCenter,
                                         i == 0 || i == 7};
    model_ = new platform::ui::ResultSetModel(this);
    // Rows that are not ticked for sending are drawn in pale grey; secim reads as 1 when ticked.
    model_->setRowTextColour([](const platform::ResultSet& rs, int row) {
        return number(rs, row, u"secim") == 1 ? QColor(Qt::black) : QColor(201, 211, 211);
    });
    grid_ = makeGrid(this, QStringLiteral("liste"), model_, &sill, cols, true);
    platform::ui::makeTickColumn(grid_, model_, 0);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    top->addWidget(grid_, 1);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("ad"));
    top->addWidget(name_);
    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QStringLiteral("mesaj"));
    message_->setReadOnly(true);
    message_->setMaximumHeight(70);
    top->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS gönder"), QStringLiteral("gonder"));
    auto* printButton = platform::ui::plainButton(this, QStringLiteral("Önizle - Yazdır"), QStringLiteral("yazdir"));
    buttons->addWidget(sendButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followRow(); });
    // Editing a message in the grid does not move the current row, so without this second
    // connection the box below would go on showing the old text.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { followRow(); });

    resize(1000, 600);
    sill.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    followRow();
    grid_->setFocus();
}

// Reads the cursor and not the grid, and empties both fields when there is no current row.
void Form_dev_gun_sms::followRow()
{
    const platform::ResultSet& sill = platform::cursor(kSill);
    const int r = sill.hasCurrent() ? sill.current() : -1;
    name_->setText(r >= 0 ? platform::rtrim(text(sill, r, u"adisoyadi")) : QString());
    message_->setPlainText(r >= 0 ? platform::rtrim(text(sill, r, u"sms")) : QString());
}

// A mesajkim of "devam20" is kept; another value, "gunbaz" included, becomes "devam7" before the
// composer opens. The composer may change the shared list, so the grid is refreshed when it
// returns.
void Form_dev_gun_sms::send()
{
    auto& G = g();
    if (G.mesajkim != u"devam20") G.mesajkim = QStringLiteral("devam7");
    G.baslik = QStringLiteral("Günlük Devamsızlık");
    openForm(QStringLiteral("sms4"));
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

void Form_dev_gun_sms::print()
{
    platform::ResultSet& sill = platform::cursor(kSill);
    // Phones by the student's key: two students of one name keep their own.
    fillPhones(sill, platform::cursor(kCurOgrenci), QStringLiteral("ogr_id"));
    // The report form also fills degisken4 with the date's text before it previews this same
    // layout, so both callers must keep doing so.
    g().degisken4 = platform::dateText(g().ilktar.toDate());
    previewLayout(this, QStringLiteral("devform\\devam_gunluk"), sill, kSill);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_gun_sms"), [](QWidget* p) { return new Form_dev_gun_sms(p); });
}

}  // namespace attendance::forms
