#pragma once
// Small pieces the service screens share: a window that shows a local result set whole and
// read-only until it is closed, and the progress dialog of a walk over a list.

#include "platform/table/resultset.h"

#include <QString>
#include <functional>

class QWidget;

namespace service::forms {

// Shows `rs` with all its columns in a modal read-only window titled `title`.
void showTableWindow(QWidget* parent, platform::ResultSet& rs, const QString& title);

// Runs `work` with a progress dialog over `steps` steps; `work` gets a callback to call after
// each step (it always answers true: the walks run to their end).
void withProgress(QWidget* parent, const QString& text, int steps, const std::function<void(const std::function<bool(int)>&)>& work);

}  // namespace service::forms
