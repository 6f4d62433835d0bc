#pragma once
// Invoices: the working set maden2 (one row a student), the VAT-inclusive line, the prints
// by entered value and by instalments, and the invoice numbers claimed in the register
// settings (kind 37, uu18).

#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace accounting::invoice {

using platform::Decimal;

const QStringList& products();     // "EĞİTİM" .. "DİĞER"
const QStringList& layoutTypes();  // "A4 Yarım" .. "A5"; the third has a layout
inline const QString kLayout = QStringLiteral("fatura\\fatura3");

// The working layout fatura\fatura3 copied from webyazici1\fatura3 only when it is missing;
// the folder fatura made when missing.
void prepareLayout(const QString& workdir);

// maden2 empty, then the fee account's student (rapor "OFATURA") or the picked students of
// maden.
void makeRows(bool fromAccount);

struct Line {
    Decimal gross, net, vat;  // net rounded to kuruş, vat = gross - net
};
Line line(int quantity, Decimal unitPrice, int rate);

// "Girilen Değere Göre": every row gets the line; false (nothing done) when gross <= 0.
bool fillByValue(const QDate& date, int product, int quantity, Decimal unitPrice, int rate);
// "Taksitlere göre": price part `product` of the student's fee calculation of the season,
// divided by `divisor`. The calculation is the last one of fee group `group`; with group 0
// (students picked from the register) the last one that prices the product, else the last
// one. False with g().hata "hata" when the read fails (nothing changed).
bool fillByInstalments(const QDate& date, int product, int divisor, int rate, int group = 0);

// The next invoice number proposed (uu18, 1 when missing or below 1); nullopt without a
// settings row of kind 37.
std::optional<qint64> proposedNumber();
// The highest number the next-number setting (numeric(5,0)) holds, and from where on the
// form says that the series is about to end.
inline constexpr qint64 kLastNumber = 99999;
inline constexpr qint64 kWarnFrom = 99000;

// A claim of numbers: the first one given, and the setting before and after the claim.
struct Claim {
    qint64 first = 0;
    qint64 count = 0;
    qint64 before = 0, after = 0;
};
// How many rows of maden2 take a number: those with an amount (toplam not 0).
qint64 rowsToNumber();
// Claims a number for every row with an amount: from `typed` when given, else from uu18 as it
// stands, in one checked statement (another station's claim in between is seen and the claim
// is tried again); uu18 only moves forward and never past kLastNumber, so the last number
// given is kLastNumber - 1. Numbers those rows of maden2 in `faturano`; a row of amount 0
// gets none (and without such rows nothing is claimed: a Claim of count 0). nullopt when
// nothing could be claimed; `why` then holds the message when the series is full.
std::optional<Claim> claimNumbers(std::optional<qint64> typed, QString* why = nullptr);
// Gives the numbers of a claim back (a preview closed without printing or saving): uu18 goes
// back to where the claim found it, only while it still holds the claim's end, so a claim of
// another station made after it is never undone. The rows lose their numbers either way.
bool releaseNumbers(const Claim& claim);
// The checked statement of a claim: uu18 := end only while it still holds `seen`.
bool tryClaim(qint64 seen, qint64 end);

// The message the form shows about a claim of `count` numbers from `first` with the setting
// at `next`: numbers below `next` were given to earlier invoices (the user is asked before
// they are given again), and a series near its end. Empty when there is nothing to say.
QString reuseQuestion(qint64 first, qint64 count, qint64 next);
QString seriesEndNotice(qint64 next);

}  // namespace accounting::invoice
