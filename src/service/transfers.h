#pragma once
// Carrying the previous program version's local tables (one folder a season year inside the
// working folder) into the server tables. The old files are only read: the marks a transfer
// gives their rows ("Aktarıldı", "yok", "* * *", the matched student of a payment) are kept
// in a local table file beside them in the working folder, one a table and season, so the
// old data stays whole and a later run can see what an earlier one carried.

#include "platform/table/resultset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace service {

struct TransferCounters {
    int ebil_y = 0, ebil_d = 0, ebil_t = 0;
    int etak_y = 0, etak_d = 0, etak_t = 0;
    int epes_y = 0, epes_d = 0, epes_t = 0;
    int etop = 0;
};

// The season folder of the active season: <working folder>/<ak_sezon>.
QString seasonFolder();

// The fee-calculation text of an old fee plan: ten fields of ten characters. nullopt when a
// discount sum, incentive or price part has more than five digits. `rez4` gets the price parts.
std::optional<QString> oldPlanFeeText(const platform::ResultSet& plan, int row, QString* rez4);

class TransferRun {
public:
    explicit TransferRun(const QString& folder = seasonFolder());

    // The old table `name` (opened on first use and kept); null when it is missing, with
    // hata = the path followed by " dosyası bulunamadı". `path()` gives the path as the
    // messages name it (folder name, backslash, file name).
    platform::ResultSet* oldTable(const QString& name);
    QString path(const QString& name) const;
    // The mark of old row `row` of `name` (empty when none) and its setting; marks are saved
    // at the end of each transfer.
    QString mark(const QString& name, int row);
    void setMark(const QString& name, int row, const QString& value);
    bool saveMarks(const QString& name);
    // The old table with its marks in a last column "isaret", for the views.
    platform::ResultSet withMarks(const QString& name);

    // The transfers. Each answers the status: "0" after a clean run, otherwise the message
    // that ended it. `code` is what the access-code box holds.
    QString students(const QString& code);
    QString completeClasses(const QString& code);
    QString teachers(const QString& code);  // a wrong code: "" and nothing happens
    QString ledger(const QString& code);
    QString fees(const QString& code);
    QString payments(const QString& code);
    QString interviews(const QString& code, int kind);  // 1 "v_ogrenci", 2 "r_ogrenci"
    QString lessons(const QString& code);

    TransferCounters n;
    // Status boxes.
    QString progress, file, key, match;
    // Rows that were not written, named for the operator after a run.
    QStringList notWritten;
    // Called once an old row (or class pair) has been handled, for a progress display.
    std::function<void()> onRow;

    static QString refusal() { return QStringLiteral("Yetkili Şifresi"); }

private:
    bool gate(const QString& code) const;
    struct Marks;
    QString folder_;
    QHash<QString, std::shared_ptr<platform::ResultSet>> open_;
    QHash<QString, std::shared_ptr<QHash<int, QString>>> marks_;
};

}  // namespace service
