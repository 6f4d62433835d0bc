/*
 * Prepares the week print in two steps: classSill() or emptySill() supplies the student rows, and
 * WeekPrint::prepare() joins them to the layout in a renderer. The cell texts travel through the
 * globals kutu and kutucuk, so preparing another print replaces them.
 */
#include "timetable/week_print.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "timetable/position.h"
#include "timetable/timetable.h"

using platform::ColumnDef;
using platform::ResultSet;

namespace timetable {

namespace {
ResultSet sillShape(int width)
{
    return ResultSet({ColumnDef::text(QStringLiteral("adisoyadi"), width), ColumnDef::text(QStringLiteral("sinif"), width),
                      ColumnDef::text(QStringLiteral("no"), width)});
}
}  // namespace

ResultSet emptySill()
{
    ResultSet rs = sillShape(1);
    rs.appendRow();
    rs.goFirst();
    return rs;
}

ResultSet classSill(const ResultSet& students, const QString& className)
{
    ResultSet rs = sillShape(0);
    const QString wanted = className.trimmed();
    for (int pos = 0; pos < students.count(); ++pos) {
        const int row = students.rowAt(pos);
        if (textAt(students, row, QStringLiteral("sinif")).trimmed() != wanted) continue;
        const int to = rs.appendRow();
        rs.setValue(to, 0, textAt(students, row, QStringLiteral("adisoyadi")));
        rs.setValue(to, 1, textAt(students, row, QStringLiteral("sinif")));
        rs.setValue(to, 2, textAt(students, row, QStringLiteral("no")));
    }
    // The set always has a row to print from, even for a class without students.
    if (rs.rowCount() == 0) return emptySill();
    rs.goFirst();
    return rs;
}

std::unique_ptr<WeekPrint> WeekPrint::prepare(const QStringList& texts, ResultSet sill, const QString& xx,
                                              QString* error)
{
    // The layout is opened before the globals are touched, so a failed open leaves kutu and
    // kutucuk as they were.
    auto layout = platform::report::Layout::open(core::workdir(), kWeekLayout, error);
    if (!layout) return nullptr;
    auto& G = core::g();
    // Short lists are padded with empty texts up to kCells; longer ones are not cut.
    G.kutu = texts;
    while (G.kutu.size() < kCells) G.kutu << QString();
    G.kutucuk = 0;
    std::unique_ptr<WeekPrint> p(new WeekPrint);
    p->sill_ = std::move(sill);
    p->renderer_ = std::make_unique<platform::report::Renderer>(std::move(*layout));
    // Binds the member, because the parameter has been moved from.
    p->renderer_->setDataSource(p->sill_, QStringLiteral("sill"));
    p->renderer_->setBasePath(core::workdir());
    p->renderer_->setVariable(QStringLiteral("_xx"), xx);
    p->renderer_->setTitle(xx);
    return p;
}

}  // namespace timetable
