/*
 * Puts timetable rows straight into the tables and reads them back with plain SQL, so tests can
 * check the editors against something other than their own code. The inserts share one helper that
 * adds institution and season and returns the new key, which tests pass on as teacher, class or
 * record number. Lesson rows come in two forms, each filling just one encoding of the hour, and
 * the two readers at the end each look at one encoding. The base SetUp must have run first, since
 * everything uses its connection and globals.
 */
#pragma once
// A small timetable of one institution and season for the timetable tests: two teachers,
// three classes, and rows written the ways the two editors write them.

#include "core/globals.h"
#include "support/test_env.h"

#include <QString>
#include <QVariant>

namespace testtt {

// Has no SetUp of its own, so a derived fixture that calls TimetableTest::SetUp() reaches the one
// in DbTest.
class TimetableTest : public testenv::DbTest {
protected:
    // Takes the values by copy because it appends to them. A failed insert returns -1 and does not
    // fail the test by itself.
    qint64 insert(const QString& table, platform::Params values)
    {
        values.append({QStringLiteral("darum_a"), 1});
        values.append({QStringLiteral("sezon"), core::g().ak_sezon});
        return conn().insertRow(table, values).value_or(-1);
    }
    qint64 teacher(const QString& name, const QString& b1 = {}, int n1 = 0, const QString& b2 = {}, int n2 = 0)
    {
        // Without branches the texts are empty and the lesson ids 0. The last column gets a marker
        // value so that tests can show the teacher list leaves it out.
        return insert(QStringLiteral("wwogretmen"), {{QStringLiteral("adisoyadi"), name},
                                                     {QStringLiteral("brans"), b1},
                                                     {QStringLiteral("nbrans"), n1},
                                                     {QStringLiteral("brans2"), b2},
                                                     {QStringLiteral("nbrans2"), n2},
                                                     {QStringLiteral("darum_s"), QStringLiteral("gizli")}});
    }
    qint64 klass(const QString& name) { return insert(QStringLiteral("wwsinif1"), {{QStringLiteral("sinifadi"), name}}); }
    // A row as the template editor kept it before both encodings: position number only.
    qint64 templateRow(qint64 teacherId, const QString& teacherName, const QString& className, const QString& lesson,
                       int position)
    {
        // Also makes the special rows: id 0 with teacher "X" closes the hour for the class, class
        // "X" closes it for the teacher, and blank texts with position 0 make a cleared row.
        return insert(QStringLiteral("wwdersprog"), {{QStringLiteral("ogret_id"), teacherId},
                                                     {QStringLiteral("ogretmen"), teacherName},
                                                     {QStringLiteral("sinifadi"), className},
                                                     {QStringLiteral("dersadi"), lesson},
                                                     {QStringLiteral("butonno"), position}});
    }
    // A row as the class editor's picker wrote it before both encodings: day and slot only.
    qint64 pickerRow(qint64 teacherId, const QString& teacherName, qint64 classId, const QString& className,
                     const QString& lesson, int lessonId, int day, int slot)
    {
        // Leaves the position unset, so bookingAt does not find the row. The start text comes from
        // the slot: 4 gives "04:00", 12 gives "12:00".
        return insert(QStringLiteral("wwdersprog"), {{QStringLiteral("ogret_id"), teacherId},
                                                     {QStringLiteral("ogretmen"), teacherName},
                                                     {QStringLiteral("sinifadi"), className},
                                                     {QStringLiteral("sinif_id"), classId},
                                                     {QStringLiteral("dersadi"), lesson},
                                                     {QStringLiteral("ders_id"), lessonId},
                                                     {QStringLiteral("dersgun"), day},
                                                     {QStringLiteral("saat2"), slot},
                                                     {QStringLiteral("saat1"), QStringLiteral("%1:00").arg(slot, 2, 10, QChar(u'0'))}});
    }
    // A column name can't be a bound parameter, so it is put into the SQL text; the key is bound.
    // No value gives an invalid QVariant, which toInt() reads as 0.
    QVariant stored(qint64 rec, const QString& column)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM wwdersprog WHERE rec_no = :r").arg(column), {{QStringLiteral("r"), rec}})
            .value_or(QVariant());
    }
    // Counts closed and cleared rows too; -1 means the query failed.
    int rowCount() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdersprog")).value_or(-1).toInt(); }

    // The readers outside the editors, as they select: the teacher's screen by teacher and
    // weekday, the booking grids by position number.
    int teacherScreenCount(qint64 teacherId, int weekday)
    {
        // The two "> 0" conditions drop cleared rows and rows that have only a position.
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM wwdersprog WHERE darum_a = 1 AND sezon = 2023 AND ogret_id = :t "
                                   "AND dersgun = :d AND dersgun > 0 AND saat2 > 0"),
                    {{QStringLiteral("t"), teacherId}, {QStringLiteral("d"), weekday}})
            .value_or(-1)
            .toInt();
    }
    QStringList bookingAt(int position)
    {
        platform::ResultSet rs;
        // "butonno >= 1" keeps cleared rows, which hold 0, from matching position 0. Ordering by
        // key makes the result predictable when several rows share an hour.
        conn().query(QStringLiteral("SELECT sinifadi AS sinif, ogretmen, butonno FROM wwdersprog WHERE darum_a = 1 "
                                    "AND sezon = 2023 AND butonno >= 1 AND butonno = :b ORDER BY rec_no"),
                     {{QStringLiteral("b"), position}}, rs);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0).trimmed() + QStringLiteral("/") + rs.text(r, 1).trimmed();
        return out;
    }
};

}  // namespace testtt
