/*
 * Builds a print run of the teacher list and can write it to a PDF. prepare opens the layout,
 * fetches the rows and sets up the renderer over them; teacherListPdf goes through the same steps,
 * so preview and file show the same report.
 */
#include "definitions/teacher_list.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "definitions/definitions.h"

namespace definitions {

std::unique_ptr<TeacherListReport> TeacherListReport::prepare(QString* error)
{
    auto layout = platform::report::Layout::open(core::workdir(), kTeacherListLayout, error);
    if (!layout) return nullptr;
    // The constructor is private, which rules out std::make_unique here. The rows are stored in
    // the heap object before the renderer gets them, so their address stays the same when the
    // pointer is returned.
    std::unique_ptr<TeacherListReport> r(new TeacherListReport);
    r->rows_ = teacherListForPrint();
    r->renderer_ = std::make_unique<platform::report::Renderer>(std::move(*layout));
    r->renderer_->setDataSource(r->rows_, kCurOgretmen);
    r->renderer_->setBasePath(core::workdir());
    r->renderer_->setVariable(QStringLiteral("ak_kurum"), core::g().ak_kurum);
    r->renderer_->setTitle(QStringLiteral("ÖĞRETMEN LİSTESİ"));
    return r;
}

bool teacherListPdf(const QString& path, QString* error)
{
    auto r = TeacherListReport::prepare(error);
    // When preparing failed, && stops before the null pointer is used, and error keeps the message
    // from prepare.
    return r && r->renderer().renderToPdf(path, error);
}

}  // namespace definitions
