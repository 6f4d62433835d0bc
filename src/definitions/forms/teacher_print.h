#pragma once
// The teacher list on screen: the layout webyazici1\ogretmenlisGte previewed over the
// listed teachers.

class QWidget;

namespace definitions::forms {

void previewTeacherList(QWidget* parent);

}  // namespace definitions::forms
