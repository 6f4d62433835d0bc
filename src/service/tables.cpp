// Server tables whose layouts the service operations keep: the invoice table and the
// homework table of each season. No screen reads or writes either; the table check creates
// them and the backup copies them like every other table.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// Layout of wwfatura. The two amounts, fak_miktar and fat_kdvm, have ten digits with two decimals,
// so the largest value is 99999999.99. rec_no is an identity column: the server numbers the rows.
QList<Column> invoiceColumns()
{
    return {
        datetime(u"fat_tarih"_s),
        numeric(u"fat_no"_s, 10, 0),
        varchar(u"fat_isim"_s, 50),
        numeric(u"fak_miktar"_s, 10, 2),
        varchar(u"fat_adres1"_s, 90),
        varchar(u"fat_adres2"_s, 50),
        varchar(u"fat_adres3"_s, 50),
        varchar(u"fat_vd"_s, 30),
        varchar(u"fat_vn"_s, 20),
        numeric(u"fat_kdvo"_s, 3, 0),
        numeric(u"fat_kdvm"_s, 10, 2),
        varchar(u"id16"_s, 16),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        identity(u"rec_no"_s),
        numeric(u"kes_sil_ad"_s, 3, 0),
        varchar(u"rez3"_s, 20),
        numeric(u"rez4"_s, 5, 0),
    };
}

// Layout of the homework table. Its kessilad column is written without underscores, unlike
// kes_sil_ad in the invoice table, so a condition written for one name does not fit the other. The
// season and the darum_a and darum_b numbers have the same sizes as in the invoice table.
QList<Column> homeworkColumns()
{
    return {
        identity(u"rec_no"_s),
        datetime(u"oo_tar"_s),
        numeric(u"oo_gun"_s, 3, 0),
        datetime(u"oo_tar2"_s),
        varchar(u"oo_ad"_s, 30),
        varchar(u"oo_drs_sin"_s, 20),
        varchar(u"oo_konu"_s, 200),
        numeric(u"oo_say1"_s, 4, 0),
        numeric(u"oo_say2"_s, 4, 0),
        numeric(u"oo_say3"_s, 4, 0),
        numeric(u"oo_say4"_s, 4, 0),
        numeric(u"oo_tutac"_s, 5, 0),
        numeric(u"oo_did_pun"_s, 3, 0),
        numeric(u"oo_konu_id"_s, 6, 0),
        varchar(u"smsid1"_s, 25),
        varchar(u"smsid2"_s, 25),
        numeric(u"secim"_s, 1, 0),
        varchar(u"smsno1"_s, 12),
        varchar(u"smsno2"_s, 15),
        numeric(u"soruadet"_s, 4, 0),
        varchar(u"kont_hoca"_s, 30),
        varchar(u"rezerv1"_s, 10),
        varchar(u"rezerv2"_s, 20),
        varchar(u"rezerv3"_s, 30),
        numeric(u"rezerv4"_s, 4, 0),
        numeric(u"kessilad"_s, 3, 0),
        varchar(u"id16"_s, 16),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"oo_id"_s, 5, 0),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"kont_id"_s, 5, 0),
        numeric(u"salon_id"_s, 3, 0),
        varchar(u"salonadi"_s, 20),
        varchar(u"saat1"_s, 5),
        varchar(u"saat2"_s, 5),
    };
}

// Runs during static initialisation, so both layouts are declared before main() starts. The second
// declaration is made only if the first returns true. The flag is true for odev_, the table kept
// for each season, and false for wwfatura.
[[maybe_unused]] const bool declared =
    declare({u"wwfatura"_s, false, invoiceColumns(), u"service"_s}) &&
    declare({u"odev_"_s, true, homeworkColumns(), u"service"_s});

}  // namespace
