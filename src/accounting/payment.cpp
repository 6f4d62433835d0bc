/*
 * Works out the figures around one payment, checks the entry and turns it into column pairs for a
 * new or a changed row. openingFigures sets the starting state and amountChanged then moves it
 * with each edit of the amount. paymentInsert and paymentUpdate share the entry's columns through
 * common and differ in the columns that tie the row to its fee and in the user stamp. Nothing here
 * writes to a table: the functions return values, or alter the figures passed in.
 */
#include "accounting/payment.h"

#include "platform/text/formats.h"

namespace accounting {

PaymentFigures openingFigures(Decimal toplam, Decimal ode, Decimal proposed, bool change)
{
    PaymentFigures f;
    f.toplam = kurus(toplam);
    f.odenenOnce = kurus(ode);
    // With 300 paid and 100 proposed, a new payment opens at 400. A change opens at 300, because
    // adding its amount again would count it twice.
    f.odenenSonra = change ? f.odenenOnce : f.odenenOnce + kurus(proposed);
    return f;
}

void amountChanged(PaymentFigures& f, Decimal before, Decimal after)
{
    // Only the difference is applied, so the figure stays right for new payments and changes
    // alike: 300 paid, with the amount edited from 100 to 150, gives 350. Both sides are rounded
    // before subtracting so that successive edits leave no fractions behind.
    f.odenenSonra += kurus(after) - kurus(before);
}

QString amountEditText(Decimal v)
{
    const Decimal k = kurus(v);
    // Tested after rounding, so an amount that rounds to zero also shows as an empty field.
    if (k.isZero()) return QString();
    if (k.raw() % Decimal::kOne == 0) return QString::number(k.wholePart());
    return k.toString(2);
}

// Rounding comes before the whole part is taken, so 149.50 gives 150 and not 149.
qint64 wholeLira(Decimal v) { return v.rounded(0).wholePart(); }

QString paymentStamp(const QDateTime& t) { return platform::dateText(t.date()) + u'-' + platform::timeText(t.time()); }

QString paymentCheck(const QDate& tarih, Decimal amount, bool change)
{
    if (!tarih.isValid() || tarih.year() < 2020) return QStringLiteral("Tahsil Tarihini girmediniz!");
    // A change may bring the amount down to zero; a new payment may not.
    if (!change && kurus(amount).isZero()) return QStringLiteral("Miktar girmediniz!");
    return {};
}

namespace {

using Pairs = QList<QPair<QString, QVariant>>;

Pairs common(const PaymentEntry& e)
{
    // Each text is kept to its column; the form limits only what is typed.
    return Pairs{{QStringLiteral("aciklama"), e.aciklama.left(120)},
                 {QStringLiteral("tarih"), platform::dateText(e.tarih)},
                 {QStringLiteral("tahsil"), QVariant::fromValue(kurus(e.tahsil))},
                 {QStringLiteral("belgeno"), e.belgeno.left(20)},
                 {QStringLiteral("banka"), e.banka.left(30)},
                 {QStringLiteral("borctur"), e.borctur.left(20)},
                 {QStringLiteral("kayitalan"), e.kayitalan.left(30)}};
}

}  // namespace

Pairs paymentInsert(const PaymentEntry& e, const PaymentContext& c)
{
    Pairs p{{QStringLiteral("rec_ogr"), c.oid},
            {QStringLiteral("rec_veli"), c.vid},
            {QStringLiteral("islem"), QStringLiteral("ODEME")},
            {QStringLiteral("ucret_id"), c.uid},
            {QStringLiteral("ucretacik"), c.uad.left(30)}};
    p << common(e);
    p << QPair<QString, QVariant>{QStringLiteral("kullanici1"), c.user.left(30)}
      << QPair<QString, QVariant>{QStringLiteral("tarsaat1"), paymentStamp(c.now)};
    return p;
}

// The columns that tie the row to its payer and fee are left out, so a change cannot move a
// payment elsewhere. The second user and time pair is written, and the first one from the insert
// stays as it was.
Pairs paymentUpdate(const PaymentEntry& e, const PaymentContext& c)
{
    Pairs p = common(e);
    p << QPair<QString, QVariant>{QStringLiteral("kullanici2"), c.user.left(30)}
      << QPair<QString, QVariant>{QStringLiteral("tarsaat2"), paymentStamp(c.now)};
    return p;
}

QString paymentMessage(const QDate& tarih, const QString& oad, const QString& uad, Decimal amount, const QDate& today,
                       Decimal kalanSonra)
{
    return platform::dateText(tarih) + QStringLiteral(" tarihinde ") + oad.trimmed() + u' ' + uad.trimmed() +
           QStringLiteral(" Ücreti ") + QString::number(wholeLira(amount)) + QStringLiteral(" TL tahsil edilmiştir. ") +
           platform::dateText(today) + QStringLiteral(" Tarihli Kalan Borcunuz ") + QString::number(wholeLira(kalanSonra)) +
           QStringLiteral(" TL dir");
}

}  // namespace accounting
