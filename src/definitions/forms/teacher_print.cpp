/*
 * Prepares the report and hands its renderer to the preview, keeping the report alive until that
 * call returns; when preparing fails, a warning shows the error text instead.
 */
#include "definitions/forms/teacher_print.h"

#include "definitions/teacher_list.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"

namespace definitions::forms {

void previewTeacherList(QWidget* parent)
{
    QString error;
    auto report = TeacherListReport::prepare(&error);
    if (!report) {
        platform::ui::warn(parent, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(parent, report->renderer(), QStringLiteral("Öğretmen Listesi"));
}

}  // namespace definitions::forms
