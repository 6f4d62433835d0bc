#pragma once
// The fee calculation and instalment plan of one fee group: the discount cascade, the
// share-out of the net fee over up to 24 instalments with its rounding rule, the paid share
// of each instalment, the one-month step of due dates, the save checks and the save as an
// ordered list of row writes.

#include "accounting/fee_rows.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace accounting {

inline constexpr int kMaxInstalments = 24;

enum class Rounding { None, Five, Ten, Fifty };

struct Instalment {
    qint64 ii = 0;       // rec_no of its row; 0 = not stored
    QString taksit;      // label "n.Taksit"
    QDate vade;          // due date; invalid = empty
    Decimal miktar;
    Decimal odenen;      // paid share, shown only
    QString borctur, banka, aciklama, belgeno;
    bool silindi = false;
};

struct Plan {
    FeeCalc calc;
    Decimal pesin;        // down payment
    QDate pesinTarih;
    qint64 pesinYer = 0;  // rec_no of the PESIN row; 0 = none
    qint64 bilgiYer = 0;  // rec_no of the BILGI row; 0 = none
    QList<Instalment> rows;  // the first `taksit` are in force, the others removed
    int taksit = 0;
    Decimal tablo;        // table total
    Decimal ode;          // paid so far in the group
    bool automatic = true;
    Rounding rounding = Rounding::None;
    int degisiklik = 0;   // above 0 once changed

    Decimal toShare() const { return kurus(calc.net - pesin); }   // "Taksitlendirilen Miktar"
    Decimal shareError() const { return toShare() - tablo; }      // "Taksitlendirme Hatası"
    Decimal kalan() const { return calc.net - ode; }
};

// Opens the plan of group `uid` from the student's cleaned rows (ogrtum). Without a BILGI
// row the net fee is `debt` (the group's present debt).
Plan loadPlan(const platform::ResultSet& ogrtum, const QString& uid, Decimal debt, const QDate& today);

// The equal instalment x rounded by the rule of the entry (5, 10, 50 TL); None leaves it.
Decimal roundInstalment(Decimal x, Rounding r);
// One month after d, a 29th to 31st kept where the next month has it, else its last day.
QDate oneMonthAfter(const QDate& d);

// Price parts, discounts and incentive changed: the cascade, the net fee (rounded once),
// and in "Otomatik" mode the share-out.
void recalculate(Plan& p);
void shareOut(Plan& p);
void sharePaid(Plan& p);
void sumTable(Plan& p);

void setPart(Plan& p, int k, qint64 value);              // k 0..8
void setDiscountAmount(Plan& p, int k, Decimal amount);  // k 0..5; its rate becomes 0
void setDiscountRate(Plan& p, int k, int rate);          // rate 0 clears the amount
void setIncentive(Plan& p, Decimal value);
void setPesin(Plan& p, Decimal value);
void setPesinDate(Plan& p, const QDate& d);
void setInstalmentAmount(Plan& p, int i, Decimal value);
void addInstalment(Plan& p, const QDate& today);
void removeInstalment(Plan& p);

// The save checks; the message of the last failing one, empty when all pass.
QString saveCheck(const Plan& p, int currentYear);

// One write of the save: sql_yer (0 = insert), the column pairs, the message of a failure
// ("" = the row writer's own message) and what the row is.
struct RowWrite {
    enum Kind { Bilgi, Pesin, Taksit };
    Kind kind = Bilgi;
    int instalment = -1;  // index into Plan::rows for a Taksit write
    qint64 sqlYer = 0;
    QList<QPair<QString, QVariant>> alanlar;
    QString failMessage;
};
struct Payer {
    QVariant oid;  // rec_ogr
    int vid = 0;   // rec_veli
    QString uid;   // ucret_id
};
// The save as writes, in order: BILGI, PESIN, every instalment row. A text naming what
// cannot be stored instead ("Ücret hesabı kayıt alanına sığmıyor").
std::variant<QString, QList<RowWrite>> planWrites(const Plan& p, const Payer& payer);

// What the save compares before writing: the group's BILGI, PESIN and TAXIT rows of a
// cleaned account, one text a row.
QStringList groupSnapshot(const platform::ResultSet& cleanRows, int group);

}  // namespace accounting
