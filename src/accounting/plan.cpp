/*
 * Keeps a fee's payment plan in memory: it loads the plan from rows, recalculates the net fee,
 * spreads the debt over instalments and lists the rows to write. An edit of the fee runs through
 * recalculate, which in automatic mode goes on to shareOut; that sets the amounts, then their sum,
 * then the paid shares. The first taksit entries of rows are in force, and removed ones stay
 * behind them so that stored rows can still be marked. saveCheck tests the finished plan, and
 * planWrites describes the inserts and updates without performing them.
 */
#include "accounting/plan.h"

#include "platform/text/formats.h"

namespace accounting {

using platform::ResultSet;

namespace {

QString kind(const ResultSet& rs, int row) { return textAt(rs, row, u"islem").trimmed(); }

qint64 key(const ResultSet& rs, int row) { return amountAt(rs, row, u"rec_no").wholePart(); }

__extension__ typedef __int128 Exact;

// a / b rounded half away from zero (b > 0).
Exact roundedDiv(Exact a, Exact b)
{
    // Division truncates toward zero and the remainder takes the sign of a. The direction is
    // chosen by a and not by q, since q can be 0 for a negative a: -1 / 2 gives q 0, r -1 and the
    // result -1.
    const Exact q = a / b, r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
    return q;
}

// A column the set does not have gives an empty value, so the index -1 is never passed on.
QVariant cell(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    return c < 0 ? QVariant() : rs.value(row, c);
}

}  // namespace

// Builds the plan from the rows of one fee group. The debt passed in stands as the net fee only
// until a BILGI row is found, whose decoded calculation replaces the whole of calc. The row
// numbers kept here decide later whether planWrites updates or inserts; 0 means there is no stored
// row.
Plan loadPlan(const ResultSet& ogrtum, const QString& uid, Decimal debt, const QDate& today)
{
    Plan p;
    p.pesinTarih = today;
    p.calc.net = kurus(debt);
    const int group = groupNumber(uid);
    for (int pos = 0; pos < ogrtum.count(); ++pos) {
        const int r = ogrtum.rowAt(pos);
        // Group 0 matches nothing, so the plan then stays empty apart from the debt and today's
        // date.
        if (group == 0 || groupNumber(cell(ogrtum, r, u"ucret_id")) != group) continue;
        const QString k = kind(ogrtum, r);
        if (k == u"BILGI") {
            p.bilgiYer = key(ogrtum, r);
            p.calc = decodeFeeCalc(cell(ogrtum, r, u"aciklama"), cell(ogrtum, r, u"rez4"), cell(ogrtum, r, u"rez5"));
        } else if (k == u"PESIN") {
            p.pesin = kurus(amountAt(ogrtum, r, u"miktar"));
            p.pesinYer = key(ogrtum, r);
            const QDate d = platform::parseDateText(textAt(ogrtum, r, u"tarih"));
            // An unreadable date, or one in the year 2000 or before, is replaced by today.
            p.pesinTarih = d.isValid() && d.year() > 2000 ? d : today;
        } else if (k == u"TAXIT") {
            Instalment i;
            i.ii = key(ogrtum, r);
            i.taksit = platform::rtrim(textAt(ogrtum, r, u"taksit"));
            i.vade = platform::parseDateText(textAt(ogrtum, r, u"tarih"));
            i.miktar = kurus(amountAt(ogrtum, r, u"miktar"));
            // As stored: a plan saved without a change writes them back unchanged.
            i.borctur = textAt(ogrtum, r, u"borctur");
            i.banka = textAt(ogrtum, r, u"banka");
            i.aciklama = textAt(ogrtum, r, u"aciklama");
            i.belgeno = textAt(ogrtum, r, u"belgeno");
            p.rows.append(i);
        } else if (k == u"ODEME") {
            p.ode += kurus(amountAt(ogrtum, r, u"tahsil"));
        }
    }
    // The count must be set before the two calls below, since both go by it to tell which rows are
    // in force.
    p.taksit = int(p.rows.size());
    sharePaid(p);
    sumTable(p);
    return p;
}

// Rounds to a multiple of the step, going up only when the remainder is more than the threshold.
// With Five, 102 becomes 100 and 102.01 becomes 105; with Ten, 104 becomes 100 and 105 becomes
// 110; with Fifty, 118 becomes 100 and 119 becomes 150.
Decimal roundInstalment(Decimal x, Rounding r)
{
    int step = 0, above = 0;
    switch (r) {
    case Rounding::None: return x;
    case Rounding::Five: step = 5; above = 2; break;
    case Rounding::Ten: step = 10; above = 4; break;
    case Rounding::Fifty: step = 50; above = 18; break;
    }
    const std::int64_t s = std::int64_t(step) * Decimal::kOne;
    // The second modulo keeps the remainder from 0 to below the step for negative amounts too, so
    // subtracting it always lands on the multiple below.
    const std::int64_t rem = ((x.raw() % s) + s) % s;
    if (rem > std::int64_t(above) * Decimal::kOne) return Decimal::fromRaw(x.raw() - rem + s);
    return Decimal::fromRaw(x.raw() - rem);
}

QDate oneMonthAfter(const QDate& d)
{
    if (!d.isValid()) return d;
    // Stepping from the first of the month keeps the month right, and the day is then cut to its
    // length: 31 January gives the last day of February.
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(1);
    return QDate(first.year(), first.month(), std::min(d.day(), first.daysInMonth()));
}

void sumTable(Plan& p)
{
    Decimal sum;
    for (int i = 0; i < p.taksit; ++i) sum += p.rows[i].miktar;
    p.tablo = sum;
}

// Spreads what was paid beyond the down payment over the instalments from the first on. With ode
// 500, pesin 200 and three instalments of 200, the shares are 200, 100 and 0. It must run again
// whenever an amount, the count or pesin changes.
void sharePaid(Plan& p)
{
    Decimal avail = p.ode - p.pesin;
    if (avail < Decimal()) avail = Decimal();
    for (int i = 0; i < p.rows.size(); ++i) {
        Instalment& in = p.rows[i];
        if (i >= p.taksit) {
            // Removed rows stay in the list, so their old share is cleared here.
            in.odenen = Decimal();
            continue;
        }
        if (avail >= in.miktar) {
            in.odenen = in.miktar;
            avail -= in.miktar;
        } else {
            in.odenen = avail;
            avail = Decimal();
        }
    }
}

void shareOut(Plan& p)
{
    ++p.degisiklik;
    const Decimal a = p.toShare();
    if (p.automatic && p.taksit > 0) {
        // The quotient carries four decimals, so it is cut to kurus even when no rounding step is
        // chosen. 1000 over three gives 333.33 each, or 330 each with Ten.
        const Decimal x = kurus(roundInstalment(a / Decimal::fromInt(p.taksit), p.rounding));
        for (int i = 0; i < p.taksit; ++i) p.rows[i].miktar = x;
    }
    sumTable(p);
    // The last instalment takes the difference, so the table adds up exactly: 333.34 after two of
    // 333.33, or 340 after two of 330. This also happens in manual mode, where the other amounts
    // are left alone.
    if (p.taksit > 0 && a != p.tablo) {
        p.rows[p.taksit - 1].miktar += a - p.tablo;
        p.tablo = a;
    }
    // The shares follow the amounts as they end up, the last one included.
    sharePaid(p);
}

// Recomputes list price, discounts and net fee from the parts, rates and incentive. In manual mode
// the instalments are not touched, so their sum may differ from the new net until they are edited;
// saveCheck catches that.
void recalculate(Plan& p)
{
    ++p.degisiklik;
    FeeCalc& c = p.calc;
    Decimal list;
    for (qint64 part : c.parts) list += Decimal::fromInt(part);
    c.listPrice = list;
    // Each rate applies to what is left unrounded: six rates of whole percents need twelve
    // places beyond the four of an amount, so the cascade is carried at sixteen places and
    // exact. Amounts are rounded only where they are shown or stored, the net fee once.
    const Exact up = Exact(1000000000000);  // 10^12: four places to sixteen
    // Each discount is taken from what the earlier ones left: a list price of 1000 with rates 10
    // and 5 gives discounts of 100 and 45, and leaves 855.
    Exact rest = Exact(list.raw()) * up, total = 0;
    for (int k = 0; k < 6; ++k) {
        Exact d = Exact(c.discount[k].raw()) * up;
        // A rate above zero overwrites the stored discount; without one, the discount is taken as
        // a fixed amount.
        if (c.rate[k] > 0) {
            d = rest * c.rate[k] / 100;
            c.discount[k] = Decimal::fromRaw(std::int64_t(roundedDiv(d, up)));
        }
        rest -= d;
        total += d;
    }
    // Rounded from the exact total, not added up from the rounded discounts, so their rounding
    // differences do not pile up.
    c.discountTotal = Decimal::fromRaw(std::int64_t(roundedDiv(total, up)));
    // Dividing by a further 100 and multiplying back rounds straight to kurus in one step;
    // rounding to four places first could tip a half the wrong way.
    c.net = Decimal::fromRaw(std::int64_t(roundedDiv(rest - Exact(c.incentive.raw()) * up, up * 100)) * 100);
    if (p.automatic) shareOut(p);
}

void setPart(Plan& p, int k, qint64 value)
{
    p.calc.parts[k] = value;
    recalculate(p);
}

void setDiscountAmount(Plan& p, int k, Decimal amount)
{
    // The rate is cleared first, otherwise recalculate would replace the typed amount with one
    // worked out from the rate.
    p.calc.rate[k] = 0;
    p.calc.discount[k] = amount;
    recalculate(p);
}

void setDiscountRate(Plan& p, int k, int rate)
{
    p.calc.rate[k] = rate;
    // Without this, the amount from the former rate would stay and count as a fixed discount.
    if (rate == 0) p.calc.discount[k] = Decimal();
    recalculate(p);
}

void setIncentive(Plan& p, Decimal value)
{
    p.calc.incentive = value;
    recalculate(p);
}

void setPesin(Plan& p, Decimal value)
{
    p.pesin = kurus(value);
    // Called in manual mode too, so the last instalment absorbs the change.
    shareOut(p);
}

void setPesinDate(Plan& p, const QDate& d)
{
    p.pesinTarih = d;
    ++p.degisiklik;
}

// Does not call shareOut, which in automatic mode would overwrite the typed amount at once. The
// table may therefore stop matching the debt, and a later shareOut in automatic mode replaces the
// amount. The index must be that of an existing row.
void setInstalmentAmount(Plan& p, int i, Decimal value)
{
    p.rows[i].miktar = kurus(value);
    sumTable(p);
    sharePaid(p);
}

// Puts one more instalment in force, due a month after the last one, or after today when there is
// none or its date is invalid. Nothing happens once the maximum is reached.
void addInstalment(Plan& p, const QDate& today)
{
    if (p.taksit >= kMaxInstalments) return;
    QDate ref = today;
    QString banka, borctur = QStringLiteral("Nakit");
    if (p.taksit > 0) {
        const Instalment& last = p.rows[p.taksit - 1];
        if (last.vade.isValid()) ref = last.vade;
        // Copied out before the append below, which may move the rows and leave the reference to
        // the last one dangling.
        banka = last.banka;
        borctur = last.borctur;
    }
    if (p.rows.size() > p.taksit) {
        // A removed row is taken back before a new one is made. It keeps its row number, so a
        // stored instalment is updated and not inserted a second time.
        p.rows[p.taksit].silindi = false;
    } else {
        Instalment in;
        in.taksit = QString::number(p.rows.size() + 1) + QStringLiteral(".Taksit");
        p.rows.append(in);
    }
    Instalment& in = p.rows[p.taksit];
    // A reused row still holds its old amount. At zero it leaves the table's sum unchanged in
    // manual mode, and shareOut sets it in automatic mode.
    in.miktar = Decimal();
    in.vade = oneMonthAfter(ref);
    in.banka = banka;
    in.borctur = borctur;
    ++p.taksit;
    if (p.automatic) shareOut(p);
}

void removeInstalment(Plan& p)
{
    if (p.taksit > 0) {
        // The row is only marked and falls out of the count; planWrites needs it to mark the
        // stored row, and addInstalment may take it back.
        p.rows[p.taksit - 1].silindi = true;
        --p.taksit;
    }
    if (p.automatic) {
        shareOut(p);
    } else {
        sumTable(p);
        sharePaid(p);
    }
}

// Returns an empty text when the plan passes. The checks do not stop at the first failure: a later
// one replaces the message, so an unequal total is reported ahead of a wrong date.
QString saveCheck(const Plan& p, int currentYear)
{
    QString message;
    const int pesinYear = p.pesinTarih.isValid() ? p.pesinTarih.year() : 0;
    // An invalid date counts as year 0 and fails, but only when there is a down payment. With 2024
    // as the current year, 2021 passes and 2020 does not.
    if (!p.pesin.isZero() && pesinYear < currentYear - 3) message = QStringLiteral("İlk Peşinat tarihini hatalı girdiniz.");
    for (int i = 0; i < p.taksit; ++i) {
        const int y = p.rows[i].vade.isValid() ? p.rows[i].vade.year() : 0;
        if (y < currentYear - 365) message = QStringLiteral("Taksit vade tarihlerinde hata!");
    }
    if (kurus(p.calc.net - p.pesin) != kurus(p.tablo)) message = QStringLiteral("Taksitler toplamı ile toplam borç eşit değil");
    return message;
}

// Returns either an error text or the complete list of writes: the BILGI row, the down payment if
// it needs one, then the instalments in order. The calculation is encoded first, so one that does
// not fit yields no writes at all.
std::variant<QString, QList<RowWrite>> planWrites(const Plan& p, const Payer& payer)
{
    const std::optional<EncodedFeeCalc> e = encodeFeeCalc(p.calc);
    if (!e) return QStringLiteral("Ücret hesabı kayıt alanına sığmıyor");
    const QString islemBilgi = QStringLiteral("BILGI");
    QList<RowWrite> out;
    // The columns that tie a row to its payer and fee are needed for inserts only; updates leave
    // them as stored.
    auto head = [&](const QString& islem) {
        return QList<QPair<QString, QVariant>>{{QStringLiteral("rec_ogr"), payer.oid},
                                               {QStringLiteral("rec_veli"), payer.vid},
                                               {QStringLiteral("islem"), islem},
                                               {QStringLiteral("ucret_id"), payer.uid}};
    };
    RowWrite bilgi;
    bilgi.kind = RowWrite::Bilgi;
    bilgi.sqlYer = p.bilgiYer;
    if (p.bilgiYer == 0) {
        bilgi.alanlar = head(islemBilgi);
        bilgi.alanlar << QPair<QString, QVariant>{QStringLiteral("rez4"), e->rez4}
                      << QPair<QString, QVariant>{QStringLiteral("aciklama"), e->aciklama}
                      << QPair<QString, QVariant>{QStringLiteral("rez5"), e->rez5};
    } else {
        bilgi.alanlar = {{QStringLiteral("aciklama"), e->aciklama}, {QStringLiteral("rez5"), e->rez5}, {QStringLiteral("rez4"), e->rez4}};
    }
    out << bilgi;

    const Decimal pesin = kurus(p.pesin);
    // A stored down payment is written even when it is now zero, so the old amount does not
    // survive. A zero one that was never stored gets no row.
    if (p.pesinYer != 0 || !pesin.isZero()) {
        RowWrite w;
        w.kind = RowWrite::Pesin;
        w.sqlYer = p.pesinYer;
        const QPair<QString, QVariant> miktar{QStringLiteral("miktar"), QVariant::fromValue(pesin)};
        const QPair<QString, QVariant> tarih{QStringLiteral("tarih"), platform::dateText(p.pesinTarih)};
        if (p.pesinYer == 0) {
            w.alanlar = head(QStringLiteral("PESIN"));
            w.alanlar << miktar << tarih;
            w.failMessage = QStringLiteral("Peşinat kaydı yapılamadı");
        } else {
            w.alanlar = {miktar, tarih};
            w.failMessage = QStringLiteral("Peşinat değişikliği yapılamadı");
        }
        out << w;
    }

    for (int i = 0; i < p.rows.size(); ++i) {
        const Instalment& in = p.rows[i];
        // With three stored instalments and one removed, the third is still written, with silindi
        // 1.
        const bool inForce = i < p.taksit && !in.silindi;
        if (in.ii == 0 && !inForce) continue;  // added and removed again: never written
        RowWrite w;
        w.kind = RowWrite::Taksit;
        w.instalment = i;
        w.sqlYer = in.ii;
        const QVariant miktar = QVariant::fromValue(kurus(in.miktar));
        const QString tarih = platform::dateText(in.vade);
        const QString banka = in.banka.left(30);
        const QString borctur = in.borctur.left(20);
        const QString aciklama = in.aciklama.left(100);
        // An update leaves out taksit and belgeno, so the stored label and document number stay.
        if (in.ii > 0) {
            w.alanlar = {{QStringLiteral("miktar"), miktar},   {QStringLiteral("tarih"), tarih},
                         {QStringLiteral("borctur"), borctur}, {QStringLiteral("banka"), banka},
                         {QStringLiteral("aciklama"), aciklama}, {QStringLiteral("silindi"), inForce ? 0 : 1}};
            w.failMessage = QStringLiteral("taksit kaydı yapılamadı");
        } else {
            w.alanlar = head(QStringLiteral("TAXIT"));
            w.alanlar << QPair<QString, QVariant>{QStringLiteral("silindi"), 0}
                      << QPair<QString, QVariant>{QStringLiteral("tarih"), tarih}
                      << QPair<QString, QVariant>{QStringLiteral("miktar"), miktar}
                      << QPair<QString, QVariant>{QStringLiteral("taksit"), in.taksit.left(10)}
                      << QPair<QString, QVariant>{QStringLiteral("belgeno"), QStringLiteral("")}
                      << QPair<QString, QVariant>{QStringLiteral("banka"), banka}
                      << QPair<QString, QVariant>{QStringLiteral("borctur"), borctur}
                      << QPair<QString, QVariant>{QStringLiteral("aciklama"), aciklama};
            w.failMessage = QStringLiteral("taksit değişikliği yapılamadı");
        }
        out << w;
    }
    return out;
}

// Describes each plan row of a group as one line of text, so that two states of the stored plan
// can be compared. Payments are left out, so a new one does not make the plan look changed. The
// lines follow the order of the set, which must be the same for both sides.
QStringList groupSnapshot(const ResultSet& rows, int group)
{
    QStringList out;
    for (int pos = 0; pos < rows.count(); ++pos) {
        const int r = rows.rowAt(pos);
        if (groupNumber(cell(rows, r, u"ucret_id")) != group) continue;
        const QString k = kind(rows, r);
        if (k != u"BILGI" && k != u"PESIN" && k != u"TAXIT") continue;
        QStringList parts{QString::number(key(rows, r)), k, kurus(amountAt(rows, r, u"miktar")).toString(2)};
        for (const char16_t* c : {u"tarih", u"aciklama", u"rez4", u"rez5", u"borctur", u"banka", u"taksit"})
            parts << platform::rtrim(textAt(rows, r, c));
        parts << QString::number(amountAt(rows, r, u"silindi").wholePart());
        out << parts.join(u'|');
    }
    return out;
}

}  // namespace accounting
