#pragma once
// The institution's ledger (wwgg4): the sections and their kinds, the definitions (main and
// sub headings, banks, staff cards) with their deletion by negated kind, the entry screens'
// lists and filters, the transaction list's totals and report rows, the booking of one
// transaction and the instalments of the instalment screen.

#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/text/entered.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace accounting::ledger {

using platform::Decimal;
using platform::ResultSet;

inline constexpr int kCurrentAccount = 3, kBank = 4, kStaffCard = 5;
inline constexpr qint64 kPersonnelHeading = -99;
QString personnelHeadingName();                        // "PERSONEL GİDERLERİ"
const QList<QPair<qint64, QString>>& personnelSubHeadings();  // -1 "MAAŞ" .. -5 "PRİM"
// The twelve duties of a staff card.
const QStringList& duties();

struct Section {
    QString word;          // gg_islem: "Gider", "Gelir", "Personel"
    int ana = 0, alt = 0, islem = 0, cari = 0;
    int kindBound = 13;    // definitions read below this kind
    int definitionsKind = 0;
    QString definitionsTitle;
    bool personnel() const { return word == u"Personel"; }
};
std::optional<Section> section(const QString& ggIslem);

// Definitions of one kind of the institution (all seasons) into the named set, by urun.
bool readDefinitions(int kind, const QString& cursor);
// The delete of one row: its kind negated; false (nothing changed) when the statement does
// not report success.
bool negateRow(qint64 recNo);
// A main heading with its sub headings of `subKind`, in one transaction.
bool negateHeading(qint64 recNo, int subKind);

// A definition of the editor's page `kind` (1, 2, 11, 12, 16, 4, 5, 3).
struct Definition {
    // Typed texts are saved without the blanks at their ends, kept ones as they were stored.
    platform::Entered urun;
    Decimal toplam;        // sub heading: default fee
    QDate tarih;           // sub heading: date of the fee
    // Staff card, current account; a sub heading's urun2 is the main heading's name (a kept
    // one stays as stored while it is that name).
    platform::Entered urun2, urun3, urun4, urun5, urun6, aciklama;
};
// Saves through the row writer into `mirror` (sql_yer 0 inserts); false with g().hata.
bool saveDefinition(int pageKind, const Definition& d, const QString& mirror);

// Entry screen: sill, cur_ana, cur_alt, cur_cari, cur_banka for the section (with the fixed
// personnel entries); false when the definitions could not be read (lists empty, g().hata).
bool openSection(const Section& s);
// Sub headings of a main heading from cur_alt into `out`.
void subHeadings(qint64 mainKey, ResultSet& out);
// cur_islem: the transactions of kessilad_i narrowed by ak_anano, ak_altno (only with a main
// heading) and ak_carino (when above 0), of the institution and season.
bool readTransactions();

struct Totals {
    Decimal toplam, odenen;
    Decimal kalan() const { return toplam - odenen; }
};
Totals totals(const ResultSet& rows);

// "Sıralama kriteri" 1..7: caption, sort column and title.
struct SortChoice {
    QString caption, column, title;
};
const QList<SortChoice>& sortChoices();
// giderler: the rows of cur_islem within the dates (empty = no bound), ascending by the
// choice's column; g().siralama set to its title + " Sıralı".
void reportRows(const ResultSet& curIslem, int position, const QDate& ilktar, const QDate& sontar, ResultSet& giderler);
// sil88: the current row alone.
void receiptRow(const ResultSet& curIslem, int row, ResultSet& sil88);

struct Booking {
    QString ana, alt, cari, banka;
    qint64 anaKey = 0, altKey = 0, cariKey = 0, bankaKey = 0;
    QDate tarih, vade;
    Decimal toplam, odenen;
    QString odemetur, aciklama, belgeno;
};
// Writes the 18 columns of a transaction of kessilad_i through the row writer into
// cur_islem (sql_yer 0 inserts); sets hesapla on success. False with g().hata.
bool saveBooking(const Booking& b);

// The instalment screen: taksitler (taksitno, vadetar, miktar, banka).
void makeInstalments(ResultSet& taksitler);
// Shows instalments 1..count (1..24): rows above stay hidden with their amounts; new rows
// take `amount`. Returns the count in force.
int setInstalmentCount(ResultSet& taksitler, int count, Decimal amount);
// Due dates a month apart from `first`, the bank on every row.
void dateInstalments(ResultSet& taksitler, const QDate& first, const QString& bank);
// One booking each ("<n>.Taksit", toplam the amount, odenen 0, tarih = vadetar) with the
// headings and account of the filters and the bank, in one batch: all or none. False with
// g().hata ("Kaydetme hatası" box text).
bool saveInstalments(const ResultSet& taksitler, const QString& bank, qint64 bankKey);

}  // namespace accounting::ledger
