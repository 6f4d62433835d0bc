// Server table of SMS messaging: the spreadsheet SMS templates.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// The names ex_1 to ex_30 and the width 150 are repeated in the template code, as kParts, partName
// and the icerik column, so they have to change together.
QList<Column> templateColumns()
{
    QList<Column> c{
        varchar(u"ex_sablon"_s, 25), numeric(u"ex_basla"_s, 4, 0), varchar(u"ex_isim"_s, 6),
        varchar(u"ex_ogr"_s, 6),     varchar(u"ex_anne"_s, 6),     varchar(u"ex_baba"_s, 6),
        varchar(u"ex_veli"_s, 6),
    };
    for (int i = 1; i <= 30; ++i) c << varchar(u"ex_"_s + QString::number(i), 150);
    c << numeric(u"rez1"_s, 5, 0) << numeric(u"rez2"_s, 5, 0) << varchar(u"rez3"_s, 30)
      << varchar(u"id16"_s, 15) << numeric(u"darum_a"_s, 5, 0) << numeric(u"darum_b"_s, 3, 0)
      << numeric(u"sezon"_s, 4, 0) << numeric(u"kessilad"_s, 2, 0) << identity(u"rec_no"_s);
    return c;
}

// Exists for the call to declare at static initialisation; nothing here reads the value.
[[maybe_unused]] const bool declared =
    declare({u"wwexcels"_s, false, templateColumns(), u"sms"_s});

}  // namespace
