/*
 * Previews a stored layout over a named result set and supplies two pieces the result forms share:
 * the card kind radio buttons and the columns for a grid of ticked exams.
 */
#include "exam_reports/forms/result_print.h"

#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace exam_reports::forms {

bool previewLayout(QWidget* parent, const QString& layout, const QString& source, const QString& title)
{
    QString error;
    auto l = platform::report::Layout::open(core::workdir(), layout, &error);
    if (!l) {
        platform::ui::warn(parent, title, error);
        return false;
    }
    // The layout is moved into the renderer, so l must not be used after this line.
    platform::report::Renderer r(std::move(*l));
    r.setDataSource(source);
    r.setBasePath(core::workdir());
    r.setTitle(title);
    return platform::ui::previewReport(parent, r, title);
}

QButtonGroup* cardKindChooser(QWidget* parent, QBoxLayout* into)
{
    auto* kinds = new QGroupBox(parent);
    auto* kl = new QHBoxLayout(kinds);
    auto* group = new QButtonGroup(parent);
    const QStringList captions{QStringLiteral("Yarım sayfa - Konusuz  "), QStringLiteral("Tam Sayfa Konulu - 1"),
                               QStringLiteral("Tam Sayfa Konulu - 2")};
    // Ids count from 1 and the captions from 0: k = 2 takes captions[1], is named "karne2" and
    // gets id 2.
    for (int k = 1; k <= 3; ++k) {
        auto* r = new QRadioButton(captions[k - 1], kinds);
        r->setObjectName(QStringLiteral("karne%1").arg(k));
        group->addButton(r, k);
        kl->addWidget(r);
    }
    // One button is checked from the start, so the group's checkedId() is not -1. It must already
    // be in the group to be found by its id.
    group->button(1)->setChecked(true);
    into->addWidget(kinds);
    return group;
}

QList<platform::ui::GridColumn> tickedExamColumns(const platform::ResultSet& exams, const QString& fourthHeading)
{
    // "tarih" stands for the whole set of exam columns; the other three are not tested.
    if (!exams.hasColumn(u"tarih")) return {};
    return {{QStringLiteral("tarih"), QStringLiteral("Tarih"), 90},
            {QStringLiteral("sinavadi"), QString::fromUtf8("Sınav Adı"), 200},
            {QStringLiteral("aciklama"), QString::fromUtf8("Açıklama"), 200},
            {QStringLiteral("katilim"), fourthHeading, 60}};
}

}  // namespace exam_reports::forms
