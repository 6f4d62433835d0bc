#pragma once
// Previews a card or list layout over a named result set, as the result forms print, and the
// card kind chooser the single and bulk card forms share.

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

}  // namespace exam_reports::forms
