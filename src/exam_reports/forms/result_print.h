#pragma once
// Previews a card or list layout over a named result set, as the result forms print, and the
// card kind chooser the single and bulk card forms share.

#include "platform/ui/resultset_model.h"

#include <QList>
#include <QString>
#include <functional>

class QBoxLayout;
class QButtonGroup;
class QWidget;

namespace exam_reports::forms {

// Opens `layout` ("webyazici1s\name") under the working folder and previews it over the
// result set `source`; a missing layout or a failed run shows its message. False then.
bool previewLayout(QWidget* parent, const QString& layout, const QString& source, const QString& title);

// The three card kinds as a row of radio buttons ("karne1".."karne3", ids 1..3, the first
// chosen), added to `into`.
QButtonGroup* cardKindChooser(QWidget* parent, QBoxLayout* into);

// The columns of a list of the ticked exams over `exams` (cur_sinav): date, name, note, and
// `katilim` under `fourthHeading`; none while the set has no exam columns.
QList<platform::ui::GridColumn> tickedExamColumns(const platform::ResultSet& exams, const QString& fourthHeading);

}  // namespace exam_reports::forms
