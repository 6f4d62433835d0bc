// Server tables of attendance: the daily table of each season and the per-lesson table.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// A fixed column list, with three dv_ fields in place of hour slots. Widths differ from the
// per-lesson table: adisoyadi holds 25 here against 30 there, so a name of 28 characters fits only
// the other.
QList<Column> dailyColumns()
{
    return {
        varchar(u"no"_s, 12),
        varchar(u"adisoyadi"_s, 25),
        varchar(u"sinif"_s, 15),
        datetime(u"derstar"_s),
        varchar(u"dv_1"_s, 2),
        varchar(u"dv_2"_s, 10),
        varchar(u"dv_3"_s, 40),
        varchar(u"smsid1"_s, 30),
        varchar(u"smstel"_s, 15),
        varchar(u"rez1"_s, 30),
        varchar(u"id16"_s, 16),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        identity(u"rec_no"_s),
        numeric(u"kes_sil_ad"_s, 3, 0),
        integer(u"rec_ogr"_s),
        numeric(u"rez4"_s, 5, 0),
    };
}

// The twenty hour slots are created interleaved: dev1, ders1, hoca1, dev2, ...
QList<Column> perLessonColumns()
{
    QList<Column> c{
        identity(u"rec_no"_s),
        varchar(u"no"_s, 12),
        varchar(u"adisoyadi"_s, 30),
        varchar(u"sinif"_s, 15),
        datetime(u"derstar"_s),
    };
    // Each pass adds three columns: h = 7 gives dev7, ders7, hoca7, and 60 in all sit between
    // derstar and smsid1. attendanceCounts looks up the same dev names, so prefix and numbering
    // must stay in step.
    for (int h = 1; h <= 20; ++h) {
        const QString n = QString::number(h);
        c << varchar(u"dev"_s + n, 10) << varchar(u"ders"_s + n, 15) << integer(u"hoca"_s + n);
    }
    c << varchar(u"smsid1"_s, 40) << varchar(u"smstel"_s, 15) << integer(u"sinif_id"_s)
      << varchar(u"id16"_s, 16) << numeric(u"sezon"_s, 4, 0) << numeric(u"darum_a"_s, 5, 0)
      << numeric(u"darum_b"_s, 3, 0) << numeric(u"islem"_s, 1, 0) << numeric(u"islemsaat"_s, 2, 0)
      << integer(u"ogr_id"_s);
    return c;
}

// Initialising this constant runs the declarations without a caller. The && stops at a false
// result, so wwdevam is declared only after wwdev succeeds.
[[maybe_unused]] const bool declared =
    declare({u"wwdev"_s, true, dailyColumns(), u"attendance"_s}) &&
    declare({u"wwdevam"_s, false, perLessonColumns(), u"attendance"_s});

}  // namespace
