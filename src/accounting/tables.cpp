// Server tables of accounting: fee-account rows, the income and expense ledger and the
// contract texts.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// rez1 to rez3 are fixed-width name parts and an old key written by the accounts repair;
// they are declared as varchar of the same width.
QList<Column> feeAccountColumns()
{
    // Here tarih is text of at most 10 characters, while the ledger's tarih is a datetime, so a
    // query that sorts or compares it directly works on characters, not on dates. miktar and
    // tahsil keep two decimals within ten digits, so the largest amount is 99999999.99. A key such
    // as "2024 - 05" takes 9 of the 10 characters of rez2.
    return {
        identity(u"rec_no"_s),
        integer(u"rec_ogr"_s),
        numeric(u"rec_veli"_s, 6, 0),
        varchar(u"tarih"_s, 10),
        varchar(u"islem"_s, 5),
        numeric(u"miktar"_s, 10, 2),
        numeric(u"tahsil"_s, 10, 2),
        varchar(u"taksit"_s, 10),
        varchar(u"belgeno"_s, 20),
        varchar(u"banka"_s, 30),
        varchar(u"borctur"_s, 20),
        varchar(u"ucret_id"_s, 10),
        varchar(u"ucretacik"_s, 30),
        varchar(u"aciklama"_s, 120),
        varchar(u"kullanici1"_s, 30),
        numeric(u"silindi"_s, 1, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        varchar(u"kayitalan"_s, 30),
        numeric(u"kes_sil_ad"_s, 2, 0),
        varchar(u"tarsaat1"_s, 20),
        varchar(u"kullanici2"_s, 30),
        varchar(u"tarsaat2"_s, 20),
        varchar(u"rez1"_s, 10),
        varchar(u"rez2"_s, 10),
        varchar(u"rez3"_s, 10),
        varchar(u"rez4"_s, 30),
        varchar(u"rez5"_s, 30),
        varchar(u"id16"_s, 16),
        numeric(u"sezon"_s, 4, 0),
    };
}

// The reference columns (urunid .. urun6id) hold any row key, as rec_no does.
QList<Column> ledgerColumns()
{
    // Widths differ from the fee rows, so check them before copying values across: toplam and
    // odenen end at 9999999.99, one digit less than miktar there, and belgeno takes 15 characters
    // instead of 20. The pair urun6 and urun6id stands apart from the other urun pairs, after
    // rez2.
    return {
        identity(u"rec_no"_s),
        datetime(u"tarih"_s),
        varchar(u"urun"_s, 50),
        integer(u"urunid"_s),
        varchar(u"urun2"_s, 50),
        integer(u"urun2id"_s),
        varchar(u"urun3"_s, 50),
        integer(u"urun3id"_s),
        varchar(u"urun4"_s, 50),
        integer(u"urun4id"_s),
        varchar(u"urun5"_s, 50),
        integer(u"urun5id"_s),
        numeric(u"toplam"_s, 9, 2),
        numeric(u"odenen"_s, 9, 2),
        varchar(u"belgeno"_s, 15),
        varchar(u"odemetur"_s, 15),
        datetime(u"vadetar"_s),
        varchar(u"kullan1"_s, 20),
        varchar(u"kullan2"_s, 20),
        varchar(u"kullan3"_s, 20),
        varchar(u"aciklama"_s, 100),
        varchar(u"rez1"_s, 30),
        varchar(u"rez2"_s, 30),
        varchar(u"urun6"_s, 50),
        integer(u"urun6id"_s),
        numeric(u"kes_sil_ad"_s, 3, 0),
        varchar(u"id16"_s, 16),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        varchar(u"kayitalan"_s, 20),
        varchar(u"kayittar"_s, 15),
        varchar(u"kullanici"_s, 10),
        varchar(u"parola"_s, 10),
    };
}

// Contract texts have no amount or date-typed column; kayittar is plain text of up to 15
// characters.
QList<Column> contractColumns()
{
    // aciklama is declared as text without a width, unlike the 120 and 100 character columns of
    // that name in the other two tables. id16, sezon, darum_a and darum_b have the same type and
    // width in all three tables, but kes_sil_ad has three digits here and two in the fee rows.
    return {
        identity(u"rec_no"_s),
        text(u"aciklama"_s),
        varchar(u"planadi"_s, 25),
        varchar(u"kullan1"_s, 20),
        varchar(u"kullan2"_s, 20),
        varchar(u"kullan3"_s, 20),
        varchar(u"rez1"_s, 30),
        varchar(u"rez2"_s, 30),
        numeric(u"kes_sil_ad"_s, 3, 0),
        varchar(u"id16"_s, 16),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        varchar(u"kayitalan"_s, 20),
        varchar(u"kayittar"_s, 15),
        varchar(u"kullanici"_s, 10),
    };
}

// The tables are declared as a side effect of initialising this constant, which nothing else in
// the file reads, hence maybe_unused. The && chain runs from left to right and stops at the first
// false: if wwgg4 is refused, mplan2 is not declared either.
[[maybe_unused]] const bool declared =
    declare({u"wwmuhasebe"_s, false, feeAccountColumns(), u"accounting"_s}) &&
    declare({u"wwgg4"_s, false, ledgerColumns(), u"accounting"_s}) &&
    declare({u"mplan2"_s, false, contractColumns(), u"accounting"_s});

}  // namespace
