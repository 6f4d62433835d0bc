#pragma once
// Saving a fee plan: one batch that takes the write lock first, checks that the group's
// rows are still those the plan was opened on, and writes BILGI, PESIN and the instalments;
// any failed write undoes the whole save.

#include "accounting/plan.h"

#include <QString>
#include <QStringList>

namespace accounting {

inline const QString kPlanChanged =
    QStringLiteral("Bu ücret grubu başka bir kullanıcı tarafından değiştirildi. Hesabı kapatıp yeniden açınız.");

struct PlanSave {
    bool ok = false;
    QString message;  // what the form shows when not ok
};

// `loaded` is groupSnapshot() of the rows the plan was opened on. On success the keys of the
// rows inserted go into the plan (bilgiYer, pesinYer, each instalment's ii).
PlanSave savePlan(Plan& p, const Payer& payer, const QStringList& loaded);

}  // namespace accounting
