/*
 * Shows the students of one class in an editable grid for a single lesson hour of today and saves
 * the kinds entered. The opener must have put class, teacher, lesson and hour in g() and the
 * students in their cursor before the form is constructed. The constructor reads the day's
 * attendance and merges it with the students into gecici_, which the grid edits in place. Every
 * edit of the hour's column flags its row in kaydet, and save passes the whole list to saveLesson.
 */
#include "attendance/forms/dev_ders_giris.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

// A bad hour or a failed read gives a notice but does not stop construction: the form is still
// built, on a list made from empty sets.
Form_dev_ders_giris::Form_dev_ders_giris(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_ders_giris"));
    auto& G = g();
    const QString caption = QStringLiteral("Ders Devamsızlık Girişi");
    setWindowTitle(caption);
    // Taken once, so the rows read, the date shown and the date saved stay the same even if the
    // form is open past midnight. The opener's ilktar plays no part.
    day_ = today();
    hour_ = G.ak_saat2.toInt();
    // Drops what an earlier opening left in the cursor, so that the column test further down
    // judges this read and not an old one.
    platform::CursorRegistry::instance().close(kCurDevam);
    const QString cls = platform::rtrim(G.a_sinif_a.toString());
    const bool hourOk = hourInUse(hour_);
    if (!hourOk) {
        platform::ui::notice(this, QStringLiteral("Saat seçimi yapılmadı"), 2);
    } else if (readLessonClassDay(cls, day_) < 1) {
        platform::ui::notice(this, QStringLiteral("SQL BAĞLANTI HATASI-DEVAMSIZLIK"), 3);
        platform::cursor(kCurDevam).clear();
    }
    // Looks for columns, not rows: an attendance set with columns but no rows still goes together
    // with the students. In the other case the hour is passed as 0 if it was refused.
    if (hourOk && platform::cursor(kCurDevam).columnCount() > 0)
        gecici_ = lessonEntryList(platform::cursor(kCurOgrenci), cls, platform::cursor(kCurDevam), hour_);
    else
        gecici_ = lessonEntryList(platform::ResultSet(), cls, platform::ResultSet(), hourOk ? hour_ : 0);

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* boxes = new QGridLayout;
    top->addLayout(boxes);
    // The range test guards the index: hour 3 reads entry 2, while hour 0 would read entry -1.
    const QString start = hour_ >= 1 && hour_ <= 20 ? G._derssaat[size_t(hour_ - 1)][0].trimmed() : QString();
    const QList<std::pair<QString, QString>> shown{
        {QStringLiteral("Sınıf"), cls},
        {QStringLiteral("Öğretmen"), G.a_ogretmen_a.toString()},
        {QStringLiteral("Ders"), G.a_ders_a.toString()},
        {QStringLiteral("Saat"), QString::number(hour_) + QStringLiteral(".Ders  ") + start},
        {QStringLiteral("Tarih : "), platform::dateText(day_)}};
    // Each pair takes two grid columns, label then field, so the fifth pair sits in columns 8 and
    // 9 and its field is named kutu5.
    for (int i = 0; i < shown.size(); ++i) {
        boxes->addWidget(new QLabel(shown[i].first, this), 0, i * 2);
        auto* f = platform::ui::displayField(this, QStringLiteral("kutu%1").arg(i + 1));
        f->setText(shown[i].second);
        boxes->addWidget(f, 0, i * 2 + 1);
    }

    // These three columns come before the hours, which is why hour h is column 2 + h everywhere
    // below: hour 1 is column 3. Adding a fixed column means changing each of those sums.
    QList<platform::ui::GridColumn> cols{{QStringLiteral("no"), QStringLiteral("NO"), 70},
                                         {QStringLiteral("adisoyadi"), QStringLiteral("ADI SOYADI"), 200},
                                         {QStringLiteral("sinif"), QStringLiteral("SINIFI"), 80}};
    const int hours = std::clamp(G.maxsaat, 1, 20);
    // Only the chosen hour gets the wide column and the last flag. Its heading is the start time,
    // or the plain number if no start time is set.
    for (int h = 1; h <= hours; ++h)
        cols << platform::ui::GridColumn{QStringLiteral("sa%1").arg(h), h == hour_ ? start.isEmpty() ? QString::number(h) : start
                                                                                   : QString::number(h),
                                         h == hour_ ? 110 : 28, Qt::AlignCenter, h == hour_};
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = makeGrid(this, QStringLiteral("ogrenciler"), model_, &gecici_, cols, true);
    // The drop-down opens on a click into the current cell, a double click or a key, not
    // because the cell became current: moving through the rows chooses nothing.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // With a refused hour the sum could point at a fixed column: hour 0 gives column 2, the class
    // name.
    if (hourOk) {
        // The kinds are fetched from g() through a function, not copied here.
        grid_->setItemDelegateForColumn(2 + hour_, new platform::ui::ListDelegate(grid_, [] { return g().devamsiz; }));
        // The chosen hour's heading, its start time, stands out on the highlight colour.
        model_->setHeaderColour(2 + hour_, palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText));
    }
    top->addWidget(grid_, 1);
    // Flags a row when its kind is edited in the grid. The position is a grid row, so rowOf
    // translates it to a row of gecici_ first; for hour 3 only changes in column 5 count.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& at) {
        if (at.column() == 2 + hour_) put(gecici_, model_->rowOf(at.row()), u"kaydet", 1);
    });

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    buttons->addStretch(1);
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    buttons->addWidget(saveButton);
    buttons->addWidget(makeCloseButton());
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });

    resize(900, 600);
    gecici_.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

// Takes a row of gecici_, not a grid row. It writes to the set directly, past the model, so it has
// to set kaydet itself and refresh the grid afterwards.
void Form_dev_ders_giris::mark(int row, const QString& kind)
{
    put(gecici_, row, QStringLiteral("sa%1").arg(hour_), kind);
    put(gecici_, row, u"kaydet", 1);
    model_->refresh();
}

// Closes the form only when no row failed; otherwise it stays open with the last error shown, so
// the entries are not lost. Hour and day are those fixed at construction, but class, teacher and
// lesson are read from g() now, so they must not change while the form is open.
void Form_dev_ders_giris::save()
{
    auto& G = g();
    LessonChoice ch{G.a_sinif_a.toString(), G.a_sinif_n.toLongLong(), G.a_ogretmen_n.toLongLong(), G.a_ders_a.toString(),
                    hour_, day_};
    const SaveOutcome out = saveLesson(gecici_, ch);
    model_->refresh();
    if (out.failed == 0) {
        accept();
        return;
    }
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), out.lastError);
}

namespace {
// The name has to match the one the hour screens pass to openForm.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_ders_giris"), [](QWidget* p) { return new Form_dev_ders_giris(p); });
}

}  // namespace attendance::forms
