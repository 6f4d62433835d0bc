#pragma once
// Small widget makers that every form uses the same way.

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace platform::ui {

// A push button that never becomes the default by focus (Enter stays with the form's
// default button), named for tests.
QPushButton* plainButton(QWidget* parent, const QString& text, const QString& name);
// A read-only field that shows a value of the current row and takes no focus.
QLineEdit* displayField(QWidget* parent, const QString& name);

}  // namespace platform::ui
