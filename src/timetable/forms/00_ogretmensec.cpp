/*
 * Builds a frameless dialog over the shared cursor kCurOgretmen and hands the chosen teacher and
 * lesson to writePickedCell. A row change in the list runs chooseRow, which copies the cursor's
 * current record into the name field, teacherId_, the button captions and lessonIds_. A lesson
 * button runs kaydet, which reads those copies and not the cursor. The heading is built from
 * globals that must be filled before the form opens, and g().degisken5 carries the result back to
 * the opener.
 */
#include "timetable/forms/00_ogretmensec.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "timetable/position.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace timetable::forms {

Form_00_ogretmensec::Form_00_ogretmensec(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_ogretmensec"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QString caption = QStringLiteral("Öğretmen ve Ders Seçimi");
    setWindowTitle(caption);
    auto& G = g();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);

    heading_ = platform::ui::displayField(this, QStringLiteral("ust"));
    // A sql_yer of 0 or less makes the first argument true. The class timetable form sets 0 for a
    // cell without a stored row, so rec_no 57 gives false and an empty cell gives true.
    heading_->setText(pickerHeading(G.sql_yer.toLongLong() <= 0, G.a_sinif_a.toString(), G.ak_gun.toInt(), G.ak_saat2.toInt()));
    heading_->setStatusTip(QStringLiteral("adı soydı"));
    top->addWidget(heading_);

    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("ogretmenler"));
    model_ = new platform::ui::ResultSetModel(this);
    const QFontMetrics fm = fontMetrics();
    const int w = fm.horizontalAdvance(u'M');
    model_->setResultSet(&platform::cursor(kCurOgretmen),
                         {{QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 22 * w},
                          {QStringLiteral("brans"), QStringLiteral("Branş-1"), 12 * w},
                          {QStringLiteral("brans2"), QStringLiteral("Branş-2"), 12 * w},
                          {QStringLiteral("brans3"), QStringLiteral("Branş-3"), 12 * w},
                          {QStringLiteral("brans4"), QStringLiteral("Branş-4"), 12 * w}});
    list_->setModel(model_);
    platform::ui::setupGrid(list_, model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(list_, 1);

    auto* row = new QHBoxLayout;
    top->addLayout(row);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("adisoyadi"));
    platform::ui::limitTyping(name_, 20);
    name_->setReadOnly(true);
    name_->setStatusTip(QStringLiteral("adı soydı"));
    row->addWidget(name_, 1);
    for (int k = 1; k <= 4; ++k) {
        auto* b = platform::ui::plainButton(this, QString(), QStringLiteral("ders%1").arg(k));
        row->addWidget(b, 1);
        buttons_ << b;
        // Keeps lessonIds_ as long as buttons_, because chooseRow assigns by index and never
        // appends.
        lessonIds_ << 0;
        connect(b, &QPushButton::clicked, this, [this, k] { kaydet(k); });
    }
    auto* close = makeCloseButton();
    top->addWidget(close, 0, Qt::AlignRight);

    // Connected after setModel, since QTableView gets a new selection model with each model.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { chooseRow(); });
    platform::ui::syncCurrent(list_, model_);
    // Fills the fields once by hand, so they are also right when syncCurrent causes no row change,
    // as with an empty list.
    chooseRow();
    list_->setFocus();
    int width = 0;
    for (int c = 0; c < model_->columnCount(); ++c) width += list_->columnWidth(c);
    resize(width + 80, 460);
}

void Form_00_ogretmensec::chooseRow()
{
    const platform::ResultSet& rs = platform::cursor(kCurOgretmen);
    // Without a current record, row is -1: the name becomes empty, the id 0 and each button gets a
    // default Lesson.
    const int row = rs.hasCurrent() ? rs.current() : -1;
    name_->setText(row >= 0 ? textAt(rs, row, QStringLiteral("adisoyadi")).trimmed() : QString());
    teacherId_ = row >= 0 ? numberAt(rs, row, QStringLiteral("rec_no")) : 0;
    for (int k = 1; k <= 4; ++k) {
        const Lesson l = row >= 0 ? branch(rs, row, k) : Lesson{};
        buttons_[k - 1]->setText(l.name);
        lessonIds_[k - 1] = l.id;
    }
}

void Form_00_ogretmensec::kaydet(int k)
{
    // Lesson k sits at index k - 1 in both lists, so 0 or 5 would index outside them.
    if (k < 1 || k > 4) return;
    const PickedLesson pick{name_->text(), teacherId_, buttons_[k - 1]->text(), lessonIds_[k - 1]};
    bool refused = false;
    if (writePickedCell(pick, &refused)) {
        // Set before the dialog closes, because the opener tests it as soon as openForm returns.
        g().degisken5 = true;
        accept();
        return;
    }
    // The dialog stays open after a failure so another lesson can be tried; refused selects only
    // the caption, while the text comes from g().hata.
    platform::ui::warn(this, refused ? QStringLiteral("Ders Programı") : QStringLiteral("Kaydetme hatası"), g().hata);
}

namespace {
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_ogretmensec"), [](QWidget* p) { return new Form_00_ogretmensec(p); });
}

}  // namespace timetable::forms
