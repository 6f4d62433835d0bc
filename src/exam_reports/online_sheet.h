#pragma once
// The online answer sheet without a screen: the student's own result row read or created,
// the answers by question (cur_online), the minute tick and the saves.
//
// Every write touches only the student's own row: one parameterised UPDATE on rec_no,
// sinav_id = ak_sinav_id and ogr_id = ak_oid that must change exactly one row.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sinav {

class OnlineSheet {
public:
    // Reads the student's result row of the exam (ak_sinav_id, ak_oid) from sql_sele1, or
    // creates it with the identity columns; builds cur_online. key() is 0 when the row could
    // be neither read nor created (g().hata then says why when the read failed).
    void open();
    qint64 key() const { return key_; }

    enum class Outcome { Go, Close };
    // Activation: saving allowed unless the minute limit is already passed (then locked()),
    // then one tick.
    Outcome activate(const QDateTime& now);
    // The minute tick; Close when the end or the limit is reached and the final save
    // succeeded (or nothing may be saved). A failed save there locks the answers and keeps
    // the sheet open; the next tick saves again.
    Outcome tick(const QDateTime& now);
    // Writes the answers and minutes used while saving is allowed ("E"). True when written
    // or when nothing may be written; false when the write failed (saveFailed() then).
    bool save();
    bool saveFailed() const { return saveFailed_; }

    // Booklet 1 = A, 2 = B, 3 = none; a change writes ca and the identity columns at once.
    int booklet() const { return booklet_; }
    bool setBooklet(int booklet);

    // Marks option 1..5 (0 = empty) on physical row `row` of cur_online; refused when locked.
    bool mark(int row, int option);

    int minutesUsed() const { return used_; }
    int minutesToEnd() const { return toEnd_; }
    int minutesLeft() const { return left_; }
    int saves() const { return saves_; }
    QString dosyakayit() const { return dosyakayit_; }
    bool locked() const { return locked_; }

    // The answer text of test t from cur_online: one character a slot, "A".."E" or a blank.
    QString answerText(int test) const;

private:
    bool write(const QList<QPair<QString, QVariant>>& values);
    void buildAnswers(const QStringList& texts);

    qint64 key_ = 0;
    int used_ = 0, ticks_ = 0, toEnd_ = 0, left_ = 0, saves_ = 0, booklet_ = 3;
    QString dosyakayit_ = QStringLiteral("E");
    bool locked_ = false, saveFailed_ = false;
};

// Minutes from `now` to `end`, rounded, halves away from zero.
int minutesTo(const QDateTime& end, const QDateTime& now);

}  // namespace sinav
