#pragma once
// The template and closed-hours editor's model: the working copy of the timetable rows
// and the two week grids drawn from it (the teacher grid and the class grid, 140 cells
// each, numbered by position). Cells hold row keys: the rec_no of a saved row, a local
// negative key for a row added since the last read. Changes flag their rows (darum_b 1);
// save() writes only the flagged rows.

#include "platform/table/resultset.h"
#include "timetable/position.h"
#include "timetable/timetable.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

namespace timetable {

enum class Colour { Grey, Red, Cyan };
inline constexpr int kTeacherGrid = 1;
inline constexpr int kClassGrid = 2;

struct GridCell {
    QString caption;
    QString tooltip;
    Colour colour = Colour::Grey;
    QList<qint64> rows;  // row keys, in table order
};

// State of the cell menu after a right click.
struct CellMenu {
    QString kaydedilen;  // prompt of bar 1
    QString ackapa;      // prompt of bar 3: "KAPALI", "AÇIK" or empty
    bool secmenu = true;
    bool silmenu = true;
    bool acmenu = true;
    QList<qint64> dbftag;  // rows of the clicked cell
};

struct SaveResult {
    int written = 0;
    int failed = 0;
    QString message;    // the writer's message of the last failed row
    bool reread = false;
    bool rereadFailed = false;
};

class TemplateModel {
public:
    // `copy` is the working copy (birebir_s); mode 1 closes and opens hours by left click,
    // mode 2 works through the cell menu.
    TemplateModel(platform::ResultSet& copy, int mode);

    int mode() const { return mode_; }
    // Takes the working copy as read: every row keyed by its rec_no, no flags.
    void bind();
    bool loaded() const { return loaded_; }

    // Choices.
    void chooseTeacher(qint64 recNo, const QString& name, const QList<Lesson>& lessons);
    void chooseLesson(int index);
    void chooseClass(qint64 recNo, const QString& name);
    bool teacherChosen() const { return teacherChosen_; }
    bool classChosen() const { return classChosen_; }
    bool teacherGridShown() const { return teacherShown_; }
    bool classGridShown() const { return classShown_; }
    const QList<Lesson>& lessons() const { return lessons_; }
    int lessonIndex() const { return lessonIndex_; }

    const GridCell& cell(int grid, int n) const;
    int current() const { return aktifNokta_; }      // AKTIFNOKTA
    int currentGrid() const { return aktifKutu_; }   // AKTIFKUTU
    const CellMenu& menu() const { return menu_; }

    // Left click (secildi): makes the cell current; in mode 1 closes an empty cell and
    // opens a cell showing exactly "X".
    void click(int grid, int n);
    // Right click (sagtusbas): in mode 2 fills the menu state and makes the cell current;
    // false in mode 1 (nothing happens).
    bool rightClick(int grid, int n);

    // Operations on the current cell. assign() gives the refusal text, empty when done.
    QString assign();
    void kapat();
    void sil();

    // Physical rows carrying the changed-row flag, in table order.
    QList<int> flaggedRows() const;
    // Writes the flagged rows; after all were written reads the working copy again and
    // redraws the grids. Failed rows keep their flag; inserted rows take their new key.
    SaveResult save();

    // Texts of cells 1..140 of a grid for the week print (the tooltips).
    QStringList printTexts(int grid) const;

    int rowOfKey(qint64 key) const;
    qint64 keyOf(int row) const { return keys_[row]; }

private:
    GridCell& at(int grid, int n);
    void resetCell(int grid, int n);
    void resetGrid(int grid);
    void greyCyan(int grid);
    void drawTeacher(int only);
    void drawClass();
    void redraw();
    int takeRow();
    void clearRow(qint64 key);
    void set(int row, const QString& column, const QVariant& v);
    QString trimmed(int row, const QString& column) const;
    void rekey(qint64 from, qint64 to);

    platform::ResultSet& copy_;
    int mode_;
    bool loaded_ = false;
    std::vector<qint64> keys_;
    qint64 nextLocal_ = -1;

    bool teacherChosen_ = false, classChosen_ = false;
    bool teacherShown_ = false, classShown_ = false;
    qint64 teacherId_ = 0, classId_ = 0;
    QString teacherName_, className_;
    QList<Lesson> lessons_;
    int lessonIndex_ = -1;

    std::array<std::array<GridCell, kCells + 1>, 3> grids_{};
    int aktifNokta_ = 1;
    int aktifKutu_ = kTeacherGrid;
    CellMenu menu_;
};

}  // namespace timetable
