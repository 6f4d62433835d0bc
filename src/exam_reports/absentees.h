#pragma once
// The absentee list (sss_girmedi) without a screen: the ticks of sill, the class list sil5
// and the printed rows sil3.

#include <QString>
#include <QStringList>

namespace exam_reports {

// sil5: the distinct class names of sill, ascending; returns them trimmed.
QStringList buildSil5();
// Every row ticked (true) or unticked (false).
void tickAll(bool on);
// Unticks every row, then ticks those whose trimmed class is `sinif`.
void tickClass(const QString& sinif);
// sil3: the ticked rows of sill with all its columns.
void buildSil3();
// The ticked rows of sill.
int tickedCount();

}  // namespace exam_reports
