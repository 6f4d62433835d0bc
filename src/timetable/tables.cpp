// Server table of the weekly timetable.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// Runs declare while static objects are initialised, so the table is registered without a call
// from elsewhere; the bool just holds the result, hence maybe_unused. The place columns are as
// wide as the positions need: one digit for days 1 to 7, two for slots up to 20, three for
// positions up to 140, five characters for a label such as "05:00". Teacher names get 30
// characters, class and lesson names 20. The template editor uses darum_b as its changed-row flag.
[[maybe_unused]] const bool declared = declare({u"wwdersprog"_s, false,
                                                {
                                                    identity(u"rec_no"_s),
                                                    varchar(u"dersadi"_s, 20),
                                                    varchar(u"derskisaad"_s, 10),
                                                    numeric(u"ders_id"_s, 5, 0),
                                                    varchar(u"ogretmen"_s, 30),
                                                    integer(u"ogret_id"_s),
                                                    varchar(u"id16"_s, 16),
                                                    varchar(u"sinifadi"_s, 20),
                                                    integer(u"sinif_id"_s),
                                                    numeric(u"dersgun"_s, 1, 0),
                                                    varchar(u"saat1"_s, 5),
                                                    numeric(u"saat2"_s, 2, 0),
                                                    numeric(u"sezon"_s, 4, 0),
                                                    numeric(u"darum_a"_s, 5, 0),
                                                    numeric(u"darum_b"_s, 3, 0),
                                                    numeric(u"butonno"_s, 3, 0),
                                                },
                                                u"timetable"_s});

}  // namespace
