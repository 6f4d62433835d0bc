#include "exam_reports/forms/result_print.h"

#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"

namespace exam_reports::forms {

bool previewLayout(QWidget* parent, const QString& layout, const QString& source, const QString& title)
{
    QString error;
    auto l = platform::report::Layout::open(core::workdir(), layout, &error);
    if (!l) {
        platform::ui::warn(parent, title, error);
        return false;
    }
    platform::report::Renderer r(std::move(*l));
    r.setDataSource(source);
    r.setBasePath(core::workdir());
    r.setTitle(title);
    return platform::ui::previewReport(parent, r, title);
}

}  // namespace exam_reports::forms
