/*
 * Builds the day sheet for the date in g().ilktar and opens it in the report preview, without
 * showing a screen of its own. The form is created by name through its registration, and exec()
 * does all the work: it fills a result set, lays it out as a print and previews it, giving up with
 * Rejected at the first step that fails.
 */
#include "one_to_one/forms/bbcarsaf.h"

#include "core/globals.h"
#include "one_to_one/prints.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"

#include <QLabel>
#include <QVBoxLayout>

namespace one_to_one::forms {

Form_bbcarsaf::Form_bbcarsaf(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("bbcarsaf"));
    setWindowTitle(QStringLiteral("Günlük çarşaf tablo"));
    setProperty(platform::ui::kNoFormWalk, QStringLiteral("a program: it previews the day sheet and opens no screen"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Günlük çarşaf tablo"), this));
}

// Messages and the preview take parentWidget() as owner because this form itself is never shown.
int Form_bbcarsaf::exec()
{
    platform::ResultSet silay;
    QString notice;
    if (!bbcarsaf(&silay, &notice)) {
        platform::ui::notice(parentWidget(), notice, 3);
        return Rejected;
    }
    QString error;
    auto p = daySheetPrint(silay, core::g().ilktar.toDate(), &error);
    if (!p) {
        platform::ui::warn(parentWidget(), windowTitle(), error);
        return Rejected;
    }
    platform::ui::previewReport(parentWidget(), p->renderer(), windowTitle());
    return Accepted;
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("bbcarsaf"), [](QWidget* p) { return new Form_bbcarsaf(p); });
}

}  // namespace one_to_one::forms
