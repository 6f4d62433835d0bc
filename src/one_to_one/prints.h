#pragma once
// The one-to-one prints: each layout with the rows and values it reads.

#include "one_to_one/lessons.h"
#include "one_to_one/sheets.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace one_to_one {

inline const QString kTicketLayout = QStringLiteral("birebir\\bbtablooo");
inline const QString kWeeklyLayout = QStringLiteral("birebir\\bbtablo_2");
inline const QString kMonthlyLayout = QStringLiteral("birebir\\tabloaylik");
inline const QString kListLayout = QStringLiteral("birebir\\bbRAPOR2b");
inline const QString kTeachersListLayout = QStringLiteral("birebir\\bbRAPOR2_yeni");
inline const QString kFisLayout = QStringLiteral("birebir\\bbfis");
inline const QString kFis2Layout = QStringLiteral("birebir\\bbfis2");
inline const QString kPenaltyLayout = QStringLiteral("birebir\\cezarapor");
inline const QString kStatsLayout = QStringLiteral("birebir\\bb_ist1");
inline const QString kDaySheetLayout = QStringLiteral("yazici\\tabloGUNLUK");

// A layout from the working folder over its own copy of the rows.
class LayoutPrint {
public:
    // nullptr with a Turkish message when the layout cannot be opened.
    static std::unique_ptr<LayoutPrint> open(const QString& layout, platform::ResultSet rows, QString* error);
    platform::report::Renderer& renderer() { return *renderer_; }
    void set(const QString& name, const QVariant& value) { renderer_->setVariable(name, value); }

private:
    LayoutPrint() = default;
    platform::ResultSet rows_;
    std::unique_ptr<platform::report::Renderer> renderer_;
};

// Ticket rows: the lesson columns plus `uzuntarih`, the date in its long form.
platform::ResultSet ticketRows(const QList<LessonRow>& rows);
// The long date: day, month name, year.
QString longDate(QDate d);

// The monthly table's heading: month name, " - ", the year right-aligned in ten.
QString buay(QDate monday);

std::unique_ptr<LayoutPrint> monthlyPrint(const QList<LessonRow>& rows, bool teacherTable, QDate monday,
                                          const QString& person, QString* error);
// The weekly table: the 140 cell texts through kutu, the week's captions and the person's lessons.
std::unique_ptr<LayoutPrint> weeklyPrint(const QStringList& cells, const QList<LessonRow>& lessons,
                                         const QStringList& captions, const QString& person, bool teacher,
                                         QString* error);
// The day sheet over silay for a date (degisken2 = the weekday); slot headers by day type.
std::unique_ptr<LayoutPrint> daySheetPrint(const platform::ResultSet& silay, QDate day, QString* error);
// The statistics table with its month captions.
std::unique_ptr<LayoutPrint> statsPrint(const platform::ResultSet& rows, const Months& months, bool students,
                                        QString* error);

// bbcarsaf: the sheet of g().ilktar from the database. False with the notice when the
// lessons cannot be read; failed reads of the timetable or teachers leave g().hata.
bool bbcarsaf(platform::ResultSet* silay, QString* notice);

}  // namespace one_to_one
