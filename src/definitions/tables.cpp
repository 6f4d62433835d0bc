// Server tables of the institution definitions: classes, study groups, teachers, lessons
// and definition cards.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// Classes and study groups share one layout.
QList<Column> classColumns()
{
    // wwsinif1 and wwgrup are both declared from this list, so a column added, widened or moved
    // here changes both tables. The numbers ogretmenid and derslikid stand beside the texts
    // ogretmen and derslik, which are columns of their own.
    return {
        identity(u"rec_no"_s),
        varchar(u"sinifadi"_s, 15),
        numeric(u"seviye"_s, 2, 0),
        varchar(u"bolum"_s, 5),
        varchar(u"sbh_aks"_s, 5),
        varchar(u"sinders1"_s, 15),
        varchar(u"sinders2"_s, 15),
        integer(u"ogretmenid"_s),
        numeric(u"derslikid"_s, 3, 0),
        varchar(u"dersgun"_s, 7),
        varchar(u"bastar"_s, 10),
        varchar(u"bittar"_s, 10),
        varchar(u"sintar"_s, 10),
        varchar(u"rez1"_s, 20),
        varchar(u"rez2"_s, 20),
        varchar(u"rez3"_s, 20),
        varchar(u"saat"_s, 5),
        varchar(u"ogretmen"_s, 30),
        varchar(u"derslik"_s, 20),
        varchar(u"id16"_s, 16),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
        varchar(u"kayitalan"_s, 25),
    };
}

QList<Column> teacherColumns()
{
    // brans to brans4 are texts of 20 characters and nbrans to nbrans4 whole numbers with the same
    // numbering, so a change to one set should be weighed against the other. darum_a, darum_b and
    // sezon have the same types here as in the other lists.
    return {
        identity(u"rec_no"_s),
        varchar(u"adisoyadi"_s, 30),
        varchar(u"brans"_s, 20),
        varchar(u"brans2"_s, 20),
        varchar(u"brans3"_s, 20),
        varchar(u"brans4"_s, 20),
        varchar(u"ogkimno"_s, 11),
        varchar(u"ograd"_s, 20),
        varchar(u"ogrsoy"_s, 20),
        varchar(u"cins"_s, 5),
        varchar(u"dogtar"_s, 10),
        varchar(u"dogyer"_s, 20),
        varchar(u"nufil"_s, 15),
        varchar(u"nufilce"_s, 15),
        varchar(u"nufmah"_s, 15),
        varchar(u"nufcilt"_s, 8),
        varchar(u"nufsayfa"_s, 8),
        varchar(u"nufsira"_s, 8),
        varchar(u"vertar"_s, 10),
        varchar(u"veryer"_s, 15),
        varchar(u"ogrkan"_s, 10),
        varchar(u"gelokul"_s, 35),
        varchar(u"ogradr1"_s, 50),
        varchar(u"ogradr2"_s, 50),
        varchar(u"ogradr3"_s, 50),
        varchar(u"ogrtel1"_s, 15),
        varchar(u"ogrmail"_s, 40),
        varchar(u"girsinif"_s, 30),
        numeric(u"ucret1"_s, 4, 0),
        numeric(u"ucret2"_s, 4, 0),
        numeric(u"ucret3"_s, 4, 0),
        numeric(u"renk"_s, 1, 0),
        varchar(u"id16"_s, 16),
        varchar(u"ogretmenx"_s, 80),
        numeric(u"nbrans"_s, 5, 0),
        numeric(u"nbrans2"_s, 5, 0),
        numeric(u"nbrans3"_s, 5, 0),
        numeric(u"nbrans4"_s, 5, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
        varchar(u"darum_s"_s, 30),
        varchar(u"kayitalan"_s, 25),
    };
}

QList<Column> lessonColumns()
{
    return {
        identity(u"rec_no"_s),
        varchar(u"dersadi"_s, 20),
        varchar(u"derskisaad"_s, 10),
        varchar(u"id16"_s, 16),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
    };
}

// Built in steps because ten of the columns differ only in their number. Counted from 0, rec_no is
// column 0, sqlc1 to sqlc5 are 1 to 5, sqln1 to sqln5 are 6 to 10, and id16 follows at 11.
QList<Column> cardColumns()
{
    QList<Column> c{identity(u"rec_no"_s)};
    for (int i = 1; i <= 5; ++i) c << varchar(u"sqlc"_s + QString::number(i), 30);
    // These are declared with two decimals; the other numerics in these tables have none.
    for (int i = 1; i <= 5; ++i) c << numeric(u"sqln"_s + QString::number(i), 8, 2);
    // id16 is 15 characters wide here, against 16 in the class, teacher and lesson lists.
    c << varchar(u"id16"_s, 15) << numeric(u"darum_a"_s, 5, 0) << numeric(u"darum_b"_s, 3, 0)
      << numeric(u"sezon"_s, 4, 0) << numeric(u"kessilad"_s, 2, 0);
    return c;
}

// The tables are declared as a side effect of initializing this constant, so nothing has to call
// into the file, but it must be linked into the program. The && chain runs from top to bottom, and
// a declare that yields false keeps the ones after it from running.
[[maybe_unused]] const bool declared =
    declare({u"wwsinif1"_s, false, classColumns(), u"definitions"_s}) &&
    declare({u"wwgrup"_s, false, classColumns(), u"definitions"_s}) &&
    declare({u"wwogretmen"_s, false, teacherColumns(), u"definitions"_s}) &&
    declare({u"wwders"_s, false, lessonColumns(), u"definitions"_s}) &&
    declare({u"wwhazirkart"_s, false, cardColumns(), u"definitions"_s});

}  // namespace
