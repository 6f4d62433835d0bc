#pragma once
// Customer tracking: the vendor's customer lists with their balances, the searches of the
// lists, the rows the editors write, the transaction overview's SMS totals and the SMS sales
// table. Everything works on local result sets; reads and writes go through the connection
// in force and the row writer.

#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace customers {

inline constexpr const char16_t* kMsgSearchShort = u"Aramak istediğiniz ifadeyi en az 3 harfli girmelisiniz";
inline constexpr const char16_t* kMsgDataCode = u"database adı 4 haneli olarak girilmeli";
inline constexpr const char16_t* kMsgControlNo = u"KONTROL NO EN AZ 5 haneli olarak girilmeli";
inline constexpr const char16_t* kSearchTip =
    u"Bulmak istediğiniz değeri en az 3 harf yazarak \"Sonrakini bul\" butonuna tıklayınız.";

// The transaction columns of a customer list's lower grid, in reading order.
QStringList listTransactionColumns();

// Opens a customer list: the customers of status `renk` into `musteri` (every column and
// kalanborc, by rec_no), the transactions of every customer into `hareket` (by customer,
// newest first), the balances set. Returns an empty text, or the reader's message when a
// read failed (the sets are then left empty).
QString readCustomerList(platform::Connection& c, int renk, platform::ResultSet& musteri,
                         platform::ResultSet& hareket);
// kalanborc of every customer of `musteri`: sales minus payments over `hareket` (NULL
// amounts count 0). Returns the sum over the listed customers (KALANTOPLAM).
qint64 applyBalances(platform::ResultSet& musteri, const platform::ResultSet& hareket);
// The row of `hareket` holding customer `customer`'s newest transaction; -1 when none.
int newestTransaction(const platform::ResultSet& hareket, qint64 customer);

// ---- Searches -------------------------------------------------------------------------

enum class SearchBy { Name, Phone, Dealer, Number };

struct SearchResult {
    int position = -1;      // view position to make current
    bool tooShort = false;  // the text had fewer than 3 characters: nothing moves
};
// The customer list's search from the current row. Texts are trimmed and upper-cased
// (Turkish rules) on both sides.
SearchResult searchCustomers(const platform::ResultSet& rs, SearchBy by, const QString& typed);
// The transaction overview's search (institution name "-" description).
SearchResult searchTransactions(const platform::ResultSet& rs, const QString& typed);

// ---- Provisioning entry ---------------------------------------------------------------

// The notice that refuses a customer's database code and control number; empty = accepted.
// The code must be four letters A-Z or digits (it names a database, a login and a file).
QString provisioningEntryMessage(const QString& rez2, const QString& rez5);
// Sets ak_data, ak_musteriad, ak_musterino and AK_KONTROL from the current customer.
void setProvisioningHandOver(const platform::ResultSet& musteri);

// ---- Customer editor ------------------------------------------------------------------

// The 41 columns the editor writes, in the row writer's order.
QStringList editorColumns();
// Writes a customer (g().sql_yer 0 = new) from column values, mirrored into sql_musteri.
// Leaves the row writer's outcome in g().hata.
void saveCustomer(const QMap<QString, QVariant>& values);

// ---- Transactions ---------------------------------------------------------------------

// The payment kind as stored: the option number right-aligned in ten characters.
QString odemeturText(int option);

struct Transaction {
    int kind = 1;  // 1 to 5
    QString tarih, saat;
    QString urunadi, aciklama, gorusulen, telefon, faturano;
    qint64 borc = 0, kdv = 0, smsmik = 0, alacak = 0;
    int odeme = 1;  // payment option 1 to 10
};
// The row writer's pairs of a transaction of the customer in force (ak_musterino,
// ak_musteriad, ak_il, mf_adsoy), in the order of its kind.
QList<QPair<QString, QVariant>> transactionPairs(const Transaction& t, const QDateTime& now);
// Records a transaction, mirrored into sql_hareket; the outcome in g().hata.
void saveTransaction(const Transaction& t);

// ---- Overview and SMS sales table ----------------------------------------------------

// The overview's rows: thirteen columns of `hareket`, newest first.
platform::ResultSet overviewRows(const platform::ResultSet& hareket);
struct SmsTotals {
    qint64 bought = 0;  // smstop1: rows of the supplier
    qint64 sold = 0;    // smstop2: rows of every other customer number above 0
};
SmsTotals smsTotals(const platform::ResultSet& rows, int supplier);

// The SMS sales table's rows: every column of the rows of `hareket` with a customer number
// above 0 and an SMS count other than 0, newest first, and tarih2.
platform::ResultSet smsRows(const platform::ResultSet& hareket);
// The table of periods in mode "gun", "ay" or "tum".
platform::ResultSet smsTable(const platform::ResultSet& rows, const QString& mode, int supplier, int excluded);
// The detail rows of a period row of the table.
platform::ResultSet smsDetails(const platform::ResultSet& rows, const QString& mode, int xyil, int xay);

}  // namespace customers
