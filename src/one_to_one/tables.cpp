// Server tables of one-to-one lessons and homework, one of each a season.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// Column list of birebir0. Each call runs the factories again and hands back a fresh list, so the
// two tables share nothing. The names id16, darum_a, darum_b and sezon also stand in the other
// list with the same type and size.
QList<Column> lessonColumns()
{
    return {
        datetime(u"derstar"_s),
        numeric(u"saat1"_s, 2, 0),
        varchar(u"saat2"_s, 5),
        varchar(u"ogrenci"_s, 25),
        varchar(u"ogretmen"_s, 25),
        varchar(u"sinif"_s, 15),
        numeric(u"seviye"_s, 2, 0),
        varchar(u"ders"_s, 20),
        varchar(u"okul"_s, 8),
        varchar(u"mekan"_s, 20),
        identity(u"rec_no"_s),
        integer(u"ogr_id"_s),
        integer(u"ogt_id"_s),
        integer(u"sinif_id"_s),
        numeric(u"ders_id"_s, 3, 0),
        varchar(u"konu_id"_s, 8),
        numeric(u"derstur"_s, 1, 0),
        numeric(u"girmedi"_s, 1, 0),
        varchar(u"id16"_s, 16),
        varchar(u"ogno"_s, 10),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"ucret1"_s, 4, 0),
        numeric(u"ucret2"_s, 4, 0),
        varchar(u"aciklama"_s, 30),
        numeric(u"sonuc"_s, 1, 0),
        varchar(u"dersgun"_s, 9),
        varchar(u"smsid1"_s, 25),
        varchar(u"rezerv1"_s, 25),
        varchar(u"konu"_s, 50),
    };
}

// Column list of konusoru. rezerv1 is 10 wide here and 25 in birebir0, so a lookup by column name
// alone cannot tell the two apart; a reader that needs the right width must name the table.
QList<Column> workRecordColumns()
{
    // ks_saat1 is text, yet homeworkEnd takes it as a number of days: 7 there puts the end one
    // week after the start.
    return {
        identity(u"rec_no"_s),
        datetime(u"ks_tar"_s),
        varchar(u"ks_saat1"_s, 5),
        varchar(u"ks_saat2"_s, 5),
        varchar(u"ks_mekan"_s, 25),
        varchar(u"ks_ders"_s, 25),
        varchar(u"ks_konu"_s, 150),
        varchar(u"ks_oad"_s, 30),
        varchar(u"ks_osinif"_s, 15),
        numeric(u"ks_adet"_s, 3, 0),
        numeric(u"ks_puan"_s, 3, 0),
        varchar(u"ks_smsid"_s, 20),
        varchar(u"ks_tel1"_s, 15),
        varchar(u"ks_ono"_s, 12),
        varchar(u"ks_tel2"_s, 15),
        varchar(u"ks_hoca"_s, 30),
        integer(u"ks_oid"_s),
        numeric(u"ks_did"_s, 3, 0),
        integer(u"ks_kid"_s),
        integer(u"ks_hid"_s),
        integer(u"ks_mid"_s),
        varchar(u"rezerv1"_s, 10),
        varchar(u"rezerv2"_s, 20),
        numeric(u"rezerv3"_s, 4, 0),
        numeric(u"kessilad"_s, 3, 0),
        varchar(u"id16"_s, 16),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
    };
}

// The initialiser registers both tables while static objects are built, before main runs; nothing
// reads the flag itself. Because of the && the second table is declared only if the first declare
// returned true.
[[maybe_unused]] const bool declared =
    declare({u"birebir0"_s, true, lessonColumns(), u"one_to_one"_s, {u"derstar"_s}}) &&
    declare({u"konusoru"_s, true, workRecordColumns(), u"one_to_one"_s});

}  // namespace
