// Server tables of the application core: the settings rows and the SMS log.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// The columns come in declaration order: the identity, thirty uu columns, then a fixed tail. A uu
// column's name is the prefix plus the loop index without padding (uu1, uu10), and its type
// depends on which loop the index falls in.
QList<Column> settingsColumns()
{
    QList<Column> c{identity(u"rec_no"_s)};
    for (int i = 1; i <= 10; ++i) c << varchar(u"uu"_s + QString::number(i), 50);
    // The four loops meet without a gap or an overlap: 1-10, 11-15, 16-20 and 21-30. Moving one
    // bound means moving its neighbour too, or a column would be declared twice or not at all. For
    // example, uu15 is numeric with two decimals while uu16 has none.
    for (int i = 11; i <= 15; ++i) c << numeric(u"uu"_s + QString::number(i), 10, 2);
    for (int i = 16; i <= 20; ++i) c << numeric(u"uu"_s + QString::number(i), 5, 0);
    for (int i = 21; i <= 30; ++i) c << varchar(u"uu"_s + QString::number(i), 20);
    // id16, sezon, darum_a and darum_b have the same types and widths here as in wwmesaj34 below.
    c << numeric(u"silindi"_s, 1, 0) << numeric(u"kes_sil_ad"_s, 3, 0) << numeric(u"tutac"_s, 6, 0)
      << varchar(u"id16"_s, 16) << numeric(u"sezon"_s, 4, 0) << numeric(u"darum_a"_s, 5, 0)
      << numeric(u"darum_b"_s, 3, 0) << varchar(u"kayitalan"_s, 20) << varchar(u"kayittar"_s, 15)
      << varchar(u"kullanici"_s, 10) << varchar(u"parola"_s, 10);
    return c;
}

// wwdemirbas is created by the provisioning of a customer database, the SMS log by the
// server table check; both come from these declarations.
[[maybe_unused]] const bool declared =
    declare({u"wwdemirbas"_s, false, settingsColumns(), u"core"_s}) &&
    declare({u"wwmesaj34"_s, false,
             {
                 identity(u"rec_no"_s),
                 varchar(u"m_tarih"_s, 15),
                 varchar(u"m_saat"_s, 10),
                 varchar(u"m_telefon"_s, 15),
                 varchar(u"gonderilen"_s, 25),
                 varchar(u"mesajtur"_s, 20),
                 varchar(u"websonuc"_s, 40),
                 varchar(u"m_mesaj1"_s, 250),
                 varchar(u"m_mesaj2"_s, 250),
                 varchar(u"kime"_s, 10),
                 varchar(u"m_baslik"_s, 11),
                 varchar(u"mmm1"_s, 25),
                 varchar(u"mmm2"_s, 20),
                 varchar(u"mmm3"_s, 20),
                 varchar(u"id16"_s, 16),
                 numeric(u"sezon"_s, 4, 0),
                 numeric(u"darum_a"_s, 5, 0),
                 numeric(u"darum_b"_s, 3, 0),
             },
             u"core"_s});

}  // namespace
