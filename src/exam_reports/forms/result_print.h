#pragma once
// Previews a card or list layout over a named result set, as the result forms print.

#include <QString>
#include <functional>

class QWidget;

namespace exam_reports::forms {

// Opens `layout` ("webyazici1s\name") under the working folder and previews it over the
// result set `source`; a missing layout or a failed run shows its message. False then.
bool previewLayout(QWidget* parent, const QString& layout, const QString& source, const QString& title);

}  // namespace exam_reports::forms
