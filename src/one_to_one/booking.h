#pragma once
// The booking grid's state: the teacher's and the student's week of 7 days by 20 slots,
// each cell with its caption, tooltip lines, tag, comment and state; the cell map of the
// chosen pair's lessons; the booking rules on that state; and its writes (a lesson, a
// closed or opened hour, a deletion, a copy of the week ahead). Widgets only paint it.

#include "one_to_one/lessons.h"
#include "timetable/timetable.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace one_to_one {

inline constexpr int kCells = 140;
inline constexpr int OGRETMENMAX = 20;
inline constexpr int ENSONGUN = 99;

enum class CellState { Free, ClosedForGood, ClassLesson, ClosedWeek, Booked, Pair };
QColor stateColour(CellState s);

// Cell number 1..140 of a day (1 Monday .. 7 Sunday) and slot (1..20): the timetable's
// position; 0 when out of range.
int cellNumber(int day, int slot);
// Cell name "gun<d>_<s>" and back (day from the fourth character, slot from the sixth on).
QString cellName(int day, int slot);
bool parseCellName(const QString& name, int* day, int* slot);

// Monday of the week shown for a date: on a Sunday, the coming Monday.
QDate weekMonday(QDate day);
// Day header: dd/MM, a blank and the short day name.
QString dayHeader(QDate monday, int day);

struct Cell {
    QString caption;  // number of lessons; empty for none
    QString tooltip;  // lines, each ending with "\r"
    QString tag = QStringLiteral("0");
    QString comment;  // lesson name (student grid)
    CellState state = CellState::Free;
    int count() const { return caption.trimmed().toInt(); }
};

struct Grid {
    std::array<Cell, kCells> cells;
    Cell& at(int day, int slot) { return cells[size_t(cellNumber(day, slot) - 1)]; }
    const Cell& at(int day, int slot) const { return cells[size_t(cellNumber(day, slot) - 1)]; }
};

struct TimetableHour {
    int butonno = 0;
    QString sinif, ogretmen;
    qint64 ogret_id = 0;
};

struct Teacher {
    QString name;
    qint64 id = -1;
    QList<timetable::Lesson> branches;  // four entries (empty name / 0 when none)
};

struct Student {
    QString name, no, sinif;
    qint64 id = -1;
    int seviye = 0, bbmax1 = 0, bbmax2 = 0;
    qint64 bbucret1 = 0, bbucret2 = 0;
};

// What the result box holds when "Kaydet" is pressed.
struct ResultBox {
    QDate date;         // empty after a redraw
    QString slot;       // slot box text
    QString startTime;  // shown start time
    QString lessonName;
    int lessonCode = 0;
    // The lesson is the stored one of the selected lesson, which none of the teacher's
    // branches reads: the drop-down shows it as stored and a save writes it back unchanged.
    bool lessonStored = false;
    QString topic, topicCode, room, description;
};

enum class Side { Teacher = 1, Student = 2 };

struct PopupEntries {
    bool kaydet = true, kapali = false, acik = false, sil = false, fis = false, sms = false;
};
PopupEntries popupFor(const Cell& c);

class BookingModel {
public:
    BookingModel();

    Grid ogt_kutu, ogr_kutu;
    std::array<qint64, kCells> dbfyer{};
    QDate aktifgun, aktifptesi;
    std::array<QString, 7> captions;
    Teacher ogt;
    Student ogr;
    int sec_gun = 0, sec_saat = 0;
    QString hata1 = QStringLiteral("."), hata2 = QStringLiteral(".");
    QString hata = QStringLiteral(".");
    QList<LessonRow> birebir;  // the chosen persons' rows of the week shown
    QList<TimetableHour> musait, musaitOgrenci;
    ResultBox box;
    bool secildi_m = false, secildi_a = false;

    Grid& grid(Side s) { return s == Side::Teacher ? ogt_kutu : ogr_kutu; }
    const Grid& grid(Side s) const { return s == Side::Teacher ? ogt_kutu : ogr_kutu; }
    bool teacherChosen() const { return ogt.id > 0; }
    bool studentChosen() const { return ogr.id > 0; }
    QDate dateOf(int day) const { return aktifptesi.addDays(day - 1); }

    // Week from aktifgun and the day headers.
    void tarihler();
    // Clears the selection and the result box, reads the persons' week (when `read`) and
    // redraws the flagged grids and the pair. False when the read failed (rows kept).
    bool kutucuklar(bool teacher, bool student, bool read = true);
    void sifirla(Side side);
    void ekle(Side side, const QString& name, QDate date, int slot, const QString& klass, qint64 key,
              const QString& lesson);
    void yesil(QDate date, int slot, qint64 key);
    // Start times of the selected day's type for the twenty slots.
    QStringList saatyaz() const;
    // Students (ogr_id) with any row in `week`.
    static QList<qint64> varsarenkli(const QList<LessonRow>& week);

    // Selects a cell: day, slot, date, start time and the checks of the selection. A cell
    // holding a lesson shows that lesson's values; a lesson none of the teacher's branches
    // reads is kept as stored. A free cell keeps the branch the drop-down held last.
    void secildi(int day, int slot);
    // The lesson drop-down's entry `branch` (0..3 of ogt.branches) was chosen: by the user,
    // or as the first entry when a teacher is chosen.
    void chooseLesson(int branch);
    // Conflict checks of the selected cell (hata1, hata2; note for the description).
    struct Verdict {
        QString hata1 = QStringLiteral("."), hata2 = QStringLiteral(".");
        QString note;  // the teacher's class lesson the hour is shared with
    };
    Verdict selectionChecks(int day, int slot) const;
    bool selectedIsPair() const;
    // The save's checks; `askPast` answers the "tarih uyarısı" question (true = OK). The
    // verdict is left in hata ("." = nothing wrong).
    QString saveChecks(QDate today, const std::function<bool()>& askPast);
    // The row written by a save.
    QList<QPair<QString, QVariant>> lessonFields() const;
    // Checks and writes; true when written. hata keeps the verdict or the writer's message.
    bool save(QDate today, const std::function<bool()>& askPast);

    // Popup writes on the right-clicked side, at the selected day and slot.
    bool closeHour(Side side);
    bool openHour(Side side, int day, int slot);
    bool deleteLessons(Side side);

    // Copy of the person's week n weeks ahead in one batch; false with the writer's message.
    bool hafta_aktar(Side side, int weeks, QString* error);
    static QString weekCaption(QDate monday, int weeks);

private:
    const LessonRow* findLoaded(qint64 key) const;
    bool readBirey();
    bool saved_ = false;  // a save ran since the last selection
    timetable::Lesson branchChoice_;  // the branch the drop-down held last
};

}  // namespace one_to_one
