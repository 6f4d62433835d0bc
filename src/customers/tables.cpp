// Server tables of customer tracking: the vendor's customers and their transactions. Every
// institution database has both; only the vendor's holds rows.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// The list is built in three stretches because the fifteen numbered columns in the middle come
// from a loop. Widths are part of the table's contract: kayitalan holds 20 characters here but 25
// in the transactions, so a text that fits there may be too long here.
QList<Column> customerColumns()
{
    QList<Column> c{
        identity(u"rec_no"_s),
        varchar(u"okuladi"_s, 30),
        varchar(u"il"_s, 15),
        varchar(u"ilce"_s, 15),
        varchar(u"kurucu1"_s, 25),
        varchar(u"tel1"_s, 15),
        varchar(u"kurucu2"_s, 25),
        varchar(u"tel2"_s, 15),
        varchar(u"sekreter"_s, 25),
        varchar(u"tels"_s, 15),
        varchar(u"kurumtur"_s, 20),
    };
    // Adds prog1 to prog15, three digits without decimals; the loop starts at 1 because the number
    // becomes part of the column name.
    for (int i = 1; i <= 15; ++i) c << numeric(u"prog"_s + QString::number(i), 3, 0);
    c << QList<Column>{
        numeric(u"renk"_s, 1, 0),
        varchar(u"rez1"_s, 10),
        varchar(u"rez2"_s, 10),
        varchar(u"rez3"_s, 10),
        varchar(u"rez4"_s, 10),
        varchar(u"rez5"_s, 10),
        numeric(u"smsfiyat"_s, 3, 0),
        varchar(u"smskod"_s, 20),
        varchar(u"kayittar"_s, 15),
        varchar(u"verstar"_s, 15),
        numeric(u"temsilci"_s, 2, 0),
        varchar(u"kayitalan"_s, 20),
        varchar(u"referans"_s, 30),
        varchar(u"faturaad"_s, 100),
        varchar(u"faturaadr"_s, 100),
        varchar(u"faturavd"_s, 20),
        varchar(u"faturavn"_s, 20),
        varchar(u"acik1"_s, 100),
        varchar(u"acik2"_s, 100),
        varchar(u"acik3"_s, 100),
        varchar(u"id16"_s, 22),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"kessilad"_s, 2, 0),
        datetime(u"kayittar2"_s),
        datetime(u"vadetar2"_s),
    };
    return c;
}

// Repeats okuladi, il, ilce and kurumtur with the same widths as the customer table, so those
// texts fit in either. A width changed in one list needs the same change in the other.
QList<Column> transactionColumns()
{
    QList<Column> c{
        varchar(u"tarih"_s, 10),
        varchar(u"islem_c"_s, 20),
        varchar(u"aciklama"_s, 100),
        numeric(u"borc"_s, 7, 0),
        numeric(u"alacak"_s, 7, 0),
        numeric(u"smsmik"_s, 9, 0),
        numeric(u"kalanmik"_s, 9, 0),
        varchar(u"okuladi"_s, 30),
        varchar(u"il"_s, 15),
        varchar(u"ilce"_s, 15),
        varchar(u"telefon"_s, 15),
        varchar(u"gorusulen"_s, 25),
        numeric(u"musteri_id"_s, 7, 0),
        varchar(u"kurumtur"_s, 20),
    };
    // Adds rez1 to rez5, ten characters each, matching the columns written out by hand for
    // customers.
    for (int i = 1; i <= 5; ++i) c << varchar(u"rez"_s + QString::number(i), 10);
    c << QList<Column>{
        numeric(u"hizmet"_s, 5, 0),
        varchar(u"vadetar"_s, 15),
        varchar(u"faturano"_s, 30),
        numeric(u"temsilci"_s, 2, 0),
        varchar(u"kayitalan"_s, 25),
        varchar(u"odemetur"_s, 20),
        varchar(u"urunadi"_s, 30),
        numeric(u"islem_n"_s, 4, 0),
        numeric(u"kdv"_s, 7, 0),
        varchar(u"saat"_s, 8),
        varchar(u"id16"_s, 22),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"kessilad"_s, 2, 0),
        identity(u"rec_no"_s),
        datetime(u"islemtar"_s),
    };
    return c;
}

// The calls matter, not the value: initialising this constant registers both tables during static
// initialisation, before main() runs. Because of &&, the second table is declared only when the
// first declaration returned true.
[[maybe_unused]] const bool declared =
    declare({u"wwdershane4"_s, false, customerColumns(), u"customers"_s}) &&
    declare({u"wwdershane_6"_s, false, transactionColumns(), u"customers"_s});

}  // namespace
