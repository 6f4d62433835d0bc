#pragma once
// One payment ("ODEME" row): the figures before and after it, the save checks, the 14
// columns of a new payment and the 9 of a change, the entry stamp and the payment message.

#include "accounting/fee_rows.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace accounting {

struct PaymentFigures {
    Decimal toplam;        // the group's debt
    Decimal odenenOnce;    // paid before this payment
    Decimal odenenSonra;   // paid after it
    Decimal kalanOnce() const { return toplam - odenenOnce; }
    Decimal kalanSonra() const { return toplam - odenenSonra; }
};
// At opening: a new payment adds the proposed amount; a change starts at the group's paid
// figure, which already holds the stored amount.
PaymentFigures openingFigures(Decimal toplam, Decimal ode, Decimal proposed, bool change);
// The amount field changed from `before` to `after`.
void amountChanged(PaymentFigures& f, Decimal before, Decimal after);

// The amount as plain editable text: whole without decimals, else two decimals, 0 empty.
QString amountEditText(Decimal v);
// Whole lira, half away from zero.
qint64 wholeLira(Decimal v);

// "dd/mm/yyyy-hh:mm:ss".
QString paymentStamp(const QDateTime& t);

// The check of a save; "" when it passes.
QString paymentCheck(const QDate& tarih, Decimal amount, bool change);

struct PaymentEntry {
    QDate tarih;
    Decimal tahsil;
    QString borctur, banka, belgeno, kayitalan, aciklama;
};
struct PaymentContext {
    QVariant oid;
    int vid = 0;
    QString uid, uad, user;
    QDateTime now;
};
// The 14 column pairs of a new payment and the 9 of a change; every text cut to its column.
QList<QPair<QString, QVariant>> paymentInsert(const PaymentEntry& e, const PaymentContext& c);
QList<QPair<QString, QVariant>> paymentUpdate(const PaymentEntry& e, const PaymentContext& c);

// The payment message for the SMS composer.
QString paymentMessage(const QDate& tarih, const QString& oad, const QString& uad, Decimal amount, const QDate& today,
                       Decimal kalanSonra);

}  // namespace accounting
