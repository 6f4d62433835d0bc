#pragma once
// Result cards of one exam: the card layout by exam type and kind, the grid of one student's
// counts (gpuan), the per-question result set of full-page cards (gecici) and the publics
// every card layout reads. Nets of sub-lessons follow the exam engine's rule.

#include "platform/table/resultset.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace exam_reports {

enum class CardUse { Single, Bulk };

// Layout name (inside webyazici1s) for the type, the card kind 1..3, the single or bulk
// form, the exam level `ak_sinif` and the bulk form's layout switch; empty = none.
QString cardLayout(int type, int kind, CardUse use, int grade, int layoutSwitch);
// "webyazici1s\<name>" as the forms open it.
QString cardLayoutPath(const QString& name);

// The student line (xisim), the exam-type line and the exam line of the result forms.
QString studentLine(const platform::ResultSet& sinav1);
QString examTypeLine();
QString examLine();

// gpuan from the current row of sinav1: a row a test, then one a named sub-lesson.
void buildGpuan();

// One point line of the point area: caption and the nine values in the order of the
// headings (point, general average, general rank, school average, school rank, ...).
struct PointLine {
    QString caption;
    QStringList values;
};
QList<PointLine> pointLines(const platform::ResultSet& sinav1);
// Participants of the four groups: general, school, department, class.
QStringList participants(const platform::ResultSet& sinav1);

// gecici of the full-page topic card of kind 2 from sorsay and the question index.
void buildGecici();

// What a print of kind `kind` needs before its preview: the publics (_karne, matbu 0, the
// footers: each trimmed box text and one blank), then gecici (kind 2) or gecici1 (kind 3).
void preparePrint(int kind, const QStringList& footers = {});

// Narrows a result set to its current row until destroyed (the single card prints the row
// shown).
class CurrentRowOnly {
public:
    explicit CurrentRowOnly(platform::ResultSet& rs);
    ~CurrentRowOnly();
    CurrentRowOnly(const CurrentRowOnly&) = delete;
    CurrentRowOnly& operator=(const CurrentRowOnly&) = delete;

private:
    platform::ResultSet& rs_;
};

// Bulk form's publics on load: ilkp 0, sonp the rows of sinav1, gecp its first row's sira,
// telefon false.
void bulkPublics();

// Formats a number with `decimals` places in at most `width` characters, without leading
// blanks and with "." as the decimal point; a value too wide loses decimals, never digits.
QString fitNumber(platform::Decimal v, int decimals, int width);

}  // namespace exam_reports
