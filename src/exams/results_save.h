#pragma once
// Saving an exam's result rows (cur_sele1) into the season's result table and loading them
// back: the write pass runs in one batch of the row writer, a savepoint a row, so a row the
// database refuses is undone alone while the others are stored together. A new exam's rows,
// which the set holds as they were stored, are shown again without reading them back.

#include "platform/table/resultset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace sinav {

struct SaveCounts {
    int inserts = 0;    // "Yeni Eklenen Kayıt Sayısı"
    int updates = 0;    // "Güncellenen Kayıt Sayısı"
    int attempted = 0;  // "Toplam Kaydedilen Sayısı"
    int succeeded = 0;  // "Başarılı Kayıt"
    int failed = 0;     // "Başarısız Kayıt"
};

struct SaveOutcome {
    SaveCounts counts;
    std::vector<int> refused;  // physical rows of the set that were not stored
    std::vector<int> stored;   // physical rows of the set that were stored, in the order written
    QStringList messages;      // one a refused row: its name and the writer's message
    // Every row of the set was marked and new, and the exam held no stored row when the lock
    // was taken: its stored rows are now exactly the set's stored rows, which the set holds as
    // written, with their keys.
    bool onlyRowsOfExam = false;
    bool allWritten() const { return counts.failed == 0; }
};

// Called after every row written, with the counts so far.
using SaveProgress = std::function<void(const SaveCounts&)>;

// The (column, value) pairs of one row as the write pass hands them to sql_yaz, in order,
// for the model in force (maxtest, maxders, maxpuan) and the exam globals.
QList<QPair<QString, QVariant>> resultPairs(const platform::ResultSet& sele1, int row);

// Writes every row whose skayit is 1 or empty, whatever the filter, in the set's order, to
// g().sql_sele1: rec_no 0 inserts, a positive one updates. The batch holds the write lock
// from its start and first reads the exam's stored rows again: a sheet another station has
// stored since this set was read (same student, or same number and name when unmatched) is
// updated under that station's rec_no instead of being inserted a second time. When the
// lock cannot be taken nothing is written and every marked row is refused with a message.
// At the commit each stored row gets skayit 0 and each inserted row its rec_no and id16; a row
// refused, or every row when the commit fails, keeps its values and mark. "succeeded" counts
// rows only once their batch has committed.
SaveOutcome writeResults(platform::ResultSet& sele1, const SaveProgress& progress = {});

// The stored rows of exam g().ak_sinav_id from g().sql_sele1 into `out`, a leading sira
// numbered in the order the server gives them, skayit 0. False (out unchanged, g().hata set)
// when the query fails.
bool loadResults(platform::ResultSet& out);

// After a save: loads the exam's rows again, puts back the refused rows of `sele1` (values and
// mark as they were; a refused update in place of its stored version), orders by isim,
// applies `filter` (may be empty) and numbers sira over the rows shown. The set is let go
// before the stored rows are read, so that they are never held twice. False, leaving `sele1`
// as it is, when the table cannot be opened; should the reading itself fail after that,
// `sele1` keeps only the refused rows (the others are stored).
bool reloadAfterSave(platform::ResultSet& sele1, const std::vector<int>& refused,
                     const platform::ResultSet::RowPredicate& filter);
// The same after writeResults(sele1) gave `saved`. When the save stored the exam's only rows
// (SaveOutcome::onlyRowsOfExam) they are not read again: the set is made in place what the
// reload would make of it (the stored rows as the table holds them, in the order of their
// keys, then the refused rows as they were), then ordered, filtered and numbered as above.
// Otherwise, on the server (its varchar columns keep texts in their code page), or when the
// set's columns are not those the table gives, the reload above.
bool showAfterSave(platform::ResultSet& sele1, const SaveOutcome& saved,
                   const platform::ResultSet::RowPredicate& filter);

// Numbers sira 1, 2, 3 ... over the rows shown, in their order; the first row is current.
void numberRows(platform::ResultSet& sele1);
// The name order of the workbench, defined and set.
void orderByName(platform::ResultSet& sele1);

}  // namespace sinav
