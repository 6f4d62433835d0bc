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
// "Taksitlere göre": the student's last fee calculation of the season, price part `product`
// divided by `divisor`. False with g().hata "hata" when the read fails (nothing changed).
bool fillByInstalments(const QDate& date, int product, int divisor, int rate);

// The next invoice number proposed (uu18, 1 when missing or below 1); nullopt without a
// settings row of kind 37.
std::optional<qint64> proposedNumber();
// Claims `count` numbers: from `typed` when given, else from uu18 as it stands, in one
// checked statement (another station's claim in between is seen and the claim is tried
// again); uu18 only moves forward. Numbers the rows of maden2 in `faturano`. Returns the
// first number, nullopt when nothing could be claimed.
std::optional<qint64> claimNumbers(std::optional<qint64> typed);
// The checked statement of a claim: uu18 := end only while it still holds `seen`.
bool tryClaim(qint64 seen, qint64 end);

}  // namespace accounting::invoice
