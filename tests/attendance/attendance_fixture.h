/*
 * Seeds the tests' tables through one insert path that stamps institution 1 and the current season
 * on each row, and reads values back with single-value queries. The set-up writes the shared
 * filter texts over those same two columns and fixes the attendance module's idea of today to
 * kDay; the tear-down takes that date source away again. The seeding helpers return the new
 * rec_no, which tests then use as a student id or hand to stored().
 */
#pragma once
// A small register of one institution and season for the attendance tests: students, daily
// and per-lesson rows written as the screens write them.

#include "attendance/attendance.h"
#include "core/globals.h"
#include "support/test_env.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace testatt {

inline const QDate kDay(2023, 10, 11);  // a Wednesday

class AttendanceTest : public testenv::DbTest {
protected:
    // The base set-up runs first, so the filters written here stand whatever it leaves in the
    // globals.
    void SetUp() override
    {
        DbTest::SetUp();
        auto& G = core::g();
        G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon AND kes_sil_ad = 0");
        G.ak_kosul_o = QStringLiteral("1=1");
        G.a_kessilad = 0;
        attendance::setTodaySource([] { return kDay; });
    }
    void TearDown() override
    {
        // The source outlives the test object; without this, kDay would remain today for later
        // tests.
        attendance::setTodaySource({});
        DbTest::TearDown();
    }
    // Appends darum_a and sezon itself, so callers must not pass them. A failed insert gives -1.
    qint64 insert(const QString& table, platform::Params values)
    {
        values.append({QStringLiteral("darum_a"), 1});
        values.append({QStringLiteral("sezon"), core::g().ak_sezon});
        return conn().insertRow(table, values).value_or(-1);
    }
    qint64 student(const QString& no, const QString& name, const QString& cls, const QString& phone = {},
                   const QString& extra = {}, int group = 0)
    {
        return insert(QStringLiteral("wwogrenciler"), {{QStringLiteral("no"), no},
                                                       {QStringLiteral("adisoyadi"), name},
                                                       {QStringLiteral("sinif"), cls},
                                                       {QStringLiteral("sinif3"), extra},
                                                       {QStringLiteral("kes_sil_ad"), group},
                                                       {QStringLiteral("akratel2"), phone}});
    }
    // dv_2 is derived from the code: "4" stores Yarım Gün beside it. A blank code converts to 0.
    qint64 daily(qint64 recOgr, const QString& name, const QString& cls, const QString& code, const QDate& d = kDay,
                 const QString& smsid = {})
    {
        return insert(core::g().sql_devam7, {{QStringLiteral("rec_ogr"), recOgr},
                                             {QStringLiteral("adisoyadi"), name},
                                             {QStringLiteral("sinif"), cls},
                                             {QStringLiteral("dv_1"), code},
                                             {QStringLiteral("dv_2"), attendance::kindCaption(code.toInt())},
                                             {QStringLiteral("smsid1"), smsid},
                                             {QStringLiteral("derstar"), QDateTime(d, QTime(0, 0))}});
    }
    // Each pair fills two columns: {5, Geç} writes dev5 = Geç and ders5 = lessonName. An empty
    // list leaves a row without marks.
    qint64 lesson(qint64 ogrId, const QString& name, const QString& cls, QList<std::pair<int, QString>> marks,
                  const QDate& d = kDay, const QString& lessonName = QStringLiteral("MATEMATİK"))
    {
        platform::Params v{{QStringLiteral("ogr_id"), ogrId},
                           {QStringLiteral("adisoyadi"), name},
                           {QStringLiteral("sinif"), cls},
                           {QStringLiteral("derstar"), QDateTime(d, QTime(0, 0))}};
        for (const auto& [h, kind] : marks) {
            v.append({QStringLiteral("dev%1").arg(h), kind});
            v.append({QStringLiteral("ders%1").arg(h), lessonName});
        }
        return insert(QStringLiteral("wwdevam"), v);
    }
    // A failed query gives -1, so it cannot pass for an empty table.
    int count(const QString& table, const QString& where = QStringLiteral("1=1"), const platform::Params& p = {})
    {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), p)
            .value_or(-1)
            .toInt();
    }
    // A failed query gives an invalid QVariant, which reads as 0 or an empty text.
    QVariant stored(const QString& table, qint64 rec, const QString& column)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(column, table), {{QStringLiteral("r"), rec}})
            .value_or(QVariant());
    }
};

}  // namespace testatt
