/*
 * Builds the one-to-one prints: an entry point turns lessons or a prepared sheet into rows,
 * LayoutPrint::open joins them to a layout, and named variables are then set on the renderer. Some
 * values travel through the shared g() state instead (baslik, kutu, kutucuk, degisken2), so those
 * belong to the print prepared last. They are written after the layout has opened, which leaves
 * them unchanged when opening fails. bbcarsaf prepares no print; it reads the data and builds the
 * sheet that daySheetPrint takes.
 */
#include "one_to_one/prints.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "timetable/timetable.h"

#include <QLocale>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace one_to_one {

// The rows are moved into the object before the renderer gets them, so its data source is the
// member and not a local. rows_ is declared before renderer_, so the renderer is destroyed first.
std::unique_ptr<LayoutPrint> LayoutPrint::open(const QString& layout, ResultSet rows, QString* error)
{
    auto l = platform::report::Layout::open(core::workdir(), layout, error);
    if (!l) return nullptr;
    std::unique_ptr<LayoutPrint> p(new LayoutPrint);
    p->rows_ = std::move(rows);
    p->rows_.goFirst();
    p->renderer_ = std::make_unique<platform::report::Renderer>(std::move(*l));
    p->renderer_->setDataSource(p->rows_, QStringLiteral("sill"));
    p->renderer_->setBasePath(core::workdir());
    return p;
}

QString longDate(QDate d)
{
    return d.isValid() ? QLocale(QLocale::Turkish, QLocale::Turkey).toString(d, QStringLiteral("d MMMM yyyy dddd")) : QString();
}

// Row r of the base list belongs to rows[r], because lessonList appends one row per lesson and
// activates neither of its orders.
ResultSet ticketRows(const QList<LessonRow>& rows)
{
    ResultSet base = lessonList(rows);
    QList<ColumnDef> cols = base.columns();
    cols << ColumnDef::text(QStringLiteral("uzuntarih"), 40);
    ResultSet out(cols);
    for (int r = 0; r < base.rowCount(); ++r) {
        const int to = out.appendRow();
        for (int c = 0; c < base.columnCount(); ++c)
            if (!base.isNull(r, c)) out.setValue(to, c, base.value(r, c));
        out.setValue(to, base.columnCount(), longDate(rows[r].derstar));
    }
    out.goFirst();
    return out;
}

// March 2024 gives the third name of aylar, " - ", then six spaces and 2024. An unmatched month
// gives an empty name.
QString buay(QDate monday)
{
    return g().aylar.value(monday.month() - 1) + QStringLiteral(" - ") + QStringLiteral("%1").arg(monday.year(), 10);
}

std::unique_ptr<LayoutPrint> monthlyPrint(const QList<LessonRow>& rows, bool teacherTable, QDate monday,
                                          const QString& person, QString* error)
{
    auto p = LayoutPrint::open(kMonthlyLayout, monthlyTable(rows, teacherTable), error);
    if (!p) return p;
    g().baslik = teacherTable ? QStringLiteral("Öğrenci Adı") : QStringLiteral("Öğretmen Adı");
    p->set(QStringLiteral("buay"), buay(monday));
    p->set(QStringLiteral("secogr"), person);
    p->renderer().setTitle(person);
    return p;
}

std::unique_ptr<LayoutPrint> weeklyPrint(const QStringList& cells, const QList<LessonRow>& lessons,
                                         const QStringList& captions, const QString& person, bool teacher,
                                         QString* error)
{
    ResultSet sill = lessonList(lessons);
    if (sill.rowCount() == 0) sill.appendRow();  // the grid prints once even without lessons
    auto p = LayoutPrint::open(kWeeklyLayout, std::move(sill), error);
    if (!p) return p;
    auto& G = g();
    G.kutu = cells;
    while (G.kutu.size() < 140) G.kutu << QString();
    G.kutucuk = 0;
    for (int d = 0; d < 7; ++d) p->set(QStringLiteral("gun%1").arg(d + 1), captions.value(d));
    p->set(QStringLiteral("secogr"), person);
    p->set(QStringLiteral("kimgirdi"), teacher ? QStringLiteral("ogretmen") : QStringLiteral("ogrenci"));
    p->renderer().setTitle(person);
    return p;
}

std::unique_ptr<LayoutPrint> daySheetPrint(const ResultSet& silay, QDate day, QString* error)
{
    auto p = LayoutPrint::open(kDaySheetLayout, silay, error);
    if (!p) return p;
    // Column of the hour table: 0 for Monday to Friday, 1 for Saturday, 2 for Sunday.
    const int type = day.dayOfWeek() == 6 ? 1 : day.dayOfWeek() == 7 ? 2 : 0;
    for (int s = 0; s < 20; ++s) p->set(QStringLiteral("s%1").arg(s + 1), g()._derssaat[size_t(s)][size_t(type)].trimmed());
    p->set(QStringLiteral("tarihyazi"), day.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + g().gunler.value(day.dayOfWeek() - 1));
    g().degisken2 = day.dayOfWeek();
    p->renderer().setTitle(QStringLiteral("Günlük çarşaf tablo"));
    return p;
}

std::unique_ptr<LayoutPrint> statsPrint(const ResultSet& rows, const Months& months, bool students, QString* error)
{
    auto p = LayoutPrint::open(kStatsLayout, rows, error);
    if (!p) return p;
    // The twelve captions are set even when there are fewer months, the rest as empty text; kolon
    // carries the real count.
    for (int m = 0; m < 12; ++m) p->set(QStringLiteral("ay%1").arg(m + 1), months.captions.value(m));
    p->set(QStringLiteral("kolon"), int(months.captions.size()));
    p->set(QStringLiteral("raporkim"), students ? QStringLiteral("ÖĞRENCİ ") : QStringLiteral("ÖĞRETMEN "));
    return p;
}

bool bbcarsaf(ResultSet* silay, QString* notice)
{
    auto& G = g();
    const QDate day = G.ilktar.toDate();
    ResultSet lessons;
    // An invalid date stops here before the read is tried, and silay stays untouched.
    if (!day.isValid() || readDaySheetLessons(day, lessons) < 1) {
        if (notice) *notice = QStringLiteral("Sql Bağlantı Hatası - birebir");
        return false;
    }
    ResultSet timetableRows;
    if (timetable::readAllRows(timetableRows) < 1) G.hata = QStringLiteral("Sql Bağlantı Hatası - Ders Prog");
    // Must run before the kCurOgretmen cursor is used below. A failure here replaces a timetable
    // message in hata, and the sheet is still built.
    if (timetable::readTeachers() < 1) G.hata = QStringLiteral("Sql Bağlantı Hatası - Öğretmen");
    *silay = daySheet(day, lessonsOf(lessons), timetableRows, platform::cursor(timetable::kCurOgretmen));
    G.degisken2 = day.dayOfWeek();
    return true;
}

}  // namespace one_to_one
