/*
 * Keeps two week grids in step with one working copy of the timetable rows. bind keys the rows,
 * the choose methods draw the grid of the chosen teacher or class, and click or rightClick sets
 * the current cell that assign, kapat and sil work on. Those three change the copy and the touched
 * cells directly and flag the rows; save sends the flagged rows through the globals, then reads
 * the copy again and redraws. keys_ runs parallel to the rows of the copy, so an added row needs
 * its key in the same step.
 */
#include "timetable/template_model.h"

#include "core/globals.h"
#include "core/opf.h"

using core::g;
using platform::ResultSet;

namespace timetable {

namespace {
const QString kFlag = QStringLiteral("darum_b");
const QString kPos = QStringLiteral("butonno");
}  // namespace

TemplateModel::TemplateModel(ResultSet& copy, int mode) : copy_(copy), mode_(mode) {}

void TemplateModel::bind()
{
    loaded_ = copy_.columnCount() > 0;
    keys_.assign(size_t(copy_.rowCount()), 0);
    for (int r = 0; r < copy_.rowCount(); ++r) keys_[size_t(r)] = numberAt(copy_, r, QStringLiteral("rec_no"));
    // The column may come back from the server with a value in it, which save would take for a
    // change.
    const int flag = copy_.columnIndex(kFlag);
    if (flag >= 0)
        for (int r = 0; r < copy_.rowCount(); ++r) copy_.setValue(r, flag, 0);
}

// Does no range check: callers must pass grid 1 or 2 and n from 1 to 140. Index 0 of both arrays
// stays unused so that the numbers serve as indexes.
GridCell& TemplateModel::at(int grid, int n) { return grids_[size_t(grid)][size_t(n)]; }

const GridCell& TemplateModel::cell(int grid, int n) const
{
    static const GridCell none;
    if ((grid != kTeacherGrid && grid != kClassGrid) || n < 1 || n > kCells) return none;
    return grids_[size_t(grid)][size_t(n)];
}

int TemplateModel::rowOfKey(qint64 key) const
{
    for (size_t r = 0; r < keys_.size(); ++r)
        if (keys_[r] == key && !copy_.isRemoved(int(r))) return int(r);
    return -1;
}

QString TemplateModel::trimmed(int row, const QString& column) const { return textAt(copy_, row, column).trimmed(); }

void TemplateModel::set(int row, const QString& column, const QVariant& v)
{
    const int c = copy_.columnIndex(column);
    if (c >= 0) copy_.setValue(row, c, v);
}

void TemplateModel::resetCell(int grid, int n) { at(grid, n) = GridCell{}; }

void TemplateModel::resetGrid(int grid)
{
    for (int n = 1; n <= kCells; ++n) resetCell(grid, n);
}

// Cyan marks an hour that the chosen teacher and class share, and it is set in both grids. When
// one choice changes, the marks in the other grid are out of date, so they go back to grey before
// the new draw sets its own.
void TemplateModel::greyCyan(int grid)
{
    for (int n = 1; n <= kCells; ++n)
        if (at(grid, n).colour == Colour::Cyan) at(grid, n).colour = Colour::Grey;
}

// Draws the chosen teacher's rows at one position, or at all of them when only is 0. Rows add to
// what a cell holds, so the cells must be reset first or captions and keys would double. Two rows
// at one hour for 9A and 10B give the caption "9A   10B", two tooltip lines and two keys.
void TemplateModel::drawTeacher(int only)
{
    if (!teacherChosen_ || !loaded_) return;
    for (int r = 0; r < copy_.rowCount(); ++r) {
        if (copy_.isRemoved(r) || numberAt(copy_, r, QStringLiteral("ogret_id")) != teacherId_) continue;
        const qint64 n = numberAt(copy_, r, kPos);
        if (only != 0 && n != only) continue;
        if (n < 1 || n > kCells) continue;
        GridCell& c = at(kTeacherGrid, int(n));
        const QString sinif = trimmed(r, QStringLiteral("sinifadi"));
        if (isClosedMark(sinif)) {
            c.colour = Colour::Red;
        } else if (classChosen_ && sinif == className_.trimmed()) {
            c.colour = Colour::Cyan;
            at(kClassGrid, int(n)).colour = Colour::Cyan;
        } else {
            c.colour = Colour::Grey;
        }
        c.rows << keys_[size_t(r)];
        c.caption = (c.caption + QStringLiteral("   ") + sinif).trimmed();
        const QString line = (sinif + QStringLiteral(" ") + trimmed(r, QStringLiteral("dersadi"))).trimmed();
        c.tooltip = c.tooltip.isEmpty() ? line : c.tooltip + QStringLiteral("\n") + line;
    }
}

// Rows are matched by class name because kapat stores a closed class hour with sinif_id 0. Unlike
// in the teacher grid, a cell holds one row: a later row at the same position replaces the earlier
// one.
void TemplateModel::drawClass()
{
    if (!classChosen_ || !loaded_) return;
    for (int r = 0; r < copy_.rowCount(); ++r) {
        if (copy_.isRemoved(r) || trimmed(r, QStringLiteral("sinifadi")) != className_.trimmed()) continue;
        const qint64 n = numberAt(copy_, r, kPos);
        if (n < 1 || n > kCells) continue;
        GridCell& c = at(kClassGrid, int(n));
        const QString teacher = trimmed(r, QStringLiteral("ogretmen"));
        if (isClosedMark(teacher)) {
            c.colour = Colour::Red;
        } else if (teacherChosen_ && teacher == teacherName_.trimmed()) {
            c.colour = Colour::Cyan;
            at(kTeacherGrid, int(n)).colour = Colour::Cyan;
        } else {
            c.colour = Colour::Grey;
        }
        c.rows = {keys_[size_t(r)]};
        c.caption = teacher;
        c.tooltip = (teacher + QStringLiteral(" ") + trimmed(r, QStringLiteral("dersadi"))).trimmed();
    }
}

void TemplateModel::redraw()
{
    if (classChosen_) {
        resetGrid(kClassGrid);
        greyCyan(kTeacherGrid);
        drawClass();
    }
    // The teacher pass comes second and turns the class grid's cyan grey again; drawTeacher then
    // restores it for the shared hours.
    if (teacherChosen_) {
        resetGrid(kTeacherGrid);
        greyCyan(kClassGrid);
        drawTeacher(0);
    }
}

void TemplateModel::chooseTeacher(qint64 recNo, const QString& name, const QList<Lesson>& lessons)
{
    teacherChosen_ = true;
    teacherId_ = recNo;
    teacherName_ = name.trimmed();
    g().br_ogt_id = int(recNo);
    // A teacher without lessons gets one blank lesson, so index 0 is valid.
    lessons_ = lessons.isEmpty() ? QList<Lesson>{Lesson{}} : lessons;
    lessonIndex_ = 0;
    if (teacherName_.isEmpty()) {
        teacherShown_ = false;
        return;
    }
    teacherShown_ = true;
    resetGrid(kTeacherGrid);
    greyCyan(kClassGrid);
    drawTeacher(0);
}

void TemplateModel::chooseLesson(int index)
{
    if (!teacherChosen_ || index < 0 || index >= lessons_.size()) return;
    lessonIndex_ = index;
    teacherShown_ = true;
    resetGrid(kTeacherGrid);
    greyCyan(kClassGrid);
    drawTeacher(0);
}

void TemplateModel::chooseClass(qint64 recNo, const QString& name)
{
    classChosen_ = true;
    classShown_ = true;
    classId_ = recNo;
    className_ = name.trimmed();
    resetGrid(kClassGrid);
    greyCyan(kTeacherGrid);
    drawClass();
}

void TemplateModel::click(int grid, int n)
{
    if ((grid != kTeacherGrid && grid != kClassGrid) || n < 1 || n > kCells) return;
    aktifKutu_ = grid;
    aktifNokta_ = n;
    // In mode 2 the click ends here, which lets rightClick use it just to move the current cell.
    if (mode_ != 1) return;
    const GridCell& c = at(grid, n);
    // kapat reads the menu state, so that is filled in first. A mixed caption such as "X   9A"
    // matches neither case and the cell stays as it is.
    if (c.caption == u"X") {
        menu_.ackapa = QStringLiteral("AÇIK");
        menu_.dbftag = c.rows;
        kapat();
    } else if (c.caption.isEmpty()) {
        menu_.ackapa = QStringLiteral("KAPALI");
        kapat();
    }
}

bool TemplateModel::rightClick(int grid, int n)
{
    if (mode_ != 2 || (grid != kTeacherGrid && grid != kClassGrid) || n < 1 || n > kCells) return false;
    menu_.secmenu = true;
    menu_.silmenu = true;
    menu_.acmenu = true;
    // Whichever grid was clicked, secmenu goes off when the class grid already shows something at
    // this hour or the teacher is closed then.
    if (!at(kClassGrid, n).caption.isEmpty() || at(kTeacherGrid, n).caption == u"X") menu_.secmenu = false;
    click(grid, n);
    menu_.kaydedilen = grid == kTeacherGrid ? className_ : teacherName_;
    const GridCell& c = at(grid, n);
    // An occupied cell gets an empty word, and with that kapat does nothing.
    menu_.ackapa = c.caption == u"X" ? QStringLiteral("AÇIK") : c.caption.isEmpty() ? QStringLiteral("KAPALI") : QString();
    menu_.dbftag = c.rows;
    if (c.caption.isEmpty()) menu_.silmenu = false;
    return true;
}

// Reuses a cleared row, whose position is 0, before adding one. A reused row keeps its rec_no, so
// save updates it on the server instead of inserting. A null position does not count as free. An
// added row gets rec_no 0 and the next local key, -1, then -2, which cannot collide with a
// positive rec_no.
int TemplateModel::takeRow()
{
    const int pos = copy_.columnIndex(kPos);
    for (int r = 0; r < copy_.rowCount(); ++r) {
        if (copy_.isRemoved(r) || copy_.isNull(r, pos)) continue;
        if (copy_.number(r, pos).wholePart() < 1) return r;
    }
    const int r = copy_.appendRow();
    set(r, QStringLiteral("rec_no"), 0);
    keys_.push_back(nextLocal_--);
    return r;
}

// Blanks the row instead of removing it, so save carries the blanks to the server and takeRow can
// use the row again. An unknown key changes nothing.
void TemplateModel::clearRow(qint64 key)
{
    const int r = rowOfKey(key);
    if (r < 0) return;
    set(r, QStringLiteral("ogretmen"), QString());
    set(r, QStringLiteral("sinifadi"), QString());
    set(r, QStringLiteral("dersadi"), QString());
    set(r, QStringLiteral("ogret_id"), 0);
    set(r, QStringLiteral("sinif_id"), 0);
    set(r, QStringLiteral("ders_id"), 0);
    for (const auto& [column, value] : placeFields(Place{})) set(r, column, value);
    set(r, kFlag, 1);
}

QString TemplateModel::assign()
{
    if (!classChosen_) return QStringLiteral("Sınıf seçimi yapılmadı");
    if (!teacherChosen_) return QStringLiteral("Öğretmen seçimi yapılmadı");
    if (!loaded_) return QString();
    const int n = aktifNokta_;
    const Lesson lesson = lessonIndex_ >= 0 && lessonIndex_ < lessons_.size() ? lessons_[lessonIndex_] : Lesson{};
    const int r = takeRow();
    set(r, kFlag, 1);
    set(r, QStringLiteral("ogret_id"), teacherId_);
    set(r, QStringLiteral("ogretmen"), teacherName_);
    set(r, QStringLiteral("sinifadi"), className_);
    set(r, QStringLiteral("dersadi"), lesson.name);
    set(r, QStringLiteral("sinif_id"), classId_);
    set(r, QStringLiteral("ders_id"), lesson.id);
    // Position 45 is written as butonno 45, dersgun 3, saat2 5 and saat1 "05:00".
    for (const auto& [column, value] : placeFields(placeOf(n))) set(r, column, value);

    GridCell& c = at(kClassGrid, n);
    c.rows = {keys_[size_t(r)]};
    c.caption = teacherName_;
    c.tooltip = (teacherName_ + QStringLiteral(" ") + lesson.name).trimmed();
    // drawTeacher appends, so the teacher cell is emptied first. It finds the new row under the
    // chosen class and turns both cells cyan, which is why no colour is set for the class cell
    // above.
    resetCell(kTeacherGrid, n);
    drawTeacher(n);
    return QString();
}

void TemplateModel::kapat()
{
    if (!loaded_) return;
    const int n = aktifNokta_;
    if (menu_.ackapa == u"KAPALI") {
        const bool teacher = aktifKutu_ == kTeacherGrid;
        if (teacher ? !teacherChosen_ : !classChosen_) return;
        // A teacher's closed hour has X in place of the class; a class's closed hour has X in
        // place of the teacher and ogret_id 0.
        const int r = takeRow();
        set(r, kFlag, 1);
        set(r, QStringLiteral("ogret_id"), teacher ? teacherId_ : 0);
        set(r, QStringLiteral("ogretmen"), teacher ? teacherName_ : QStringLiteral("X"));
        set(r, QStringLiteral("sinifadi"), teacher ? QStringLiteral("X") : className_);
        set(r, QStringLiteral("dersadi"), QString());
        set(r, QStringLiteral("sinif_id"), 0);
        set(r, QStringLiteral("ders_id"), 0);
        Place p = placeOf(n);
        // A closed hour is kept by its position number alone: position 45 stores butonno 45 with
        // day and slot 0 and no label. The drawing and pickConflict find it by butonno.
        p.dersgun = p.saat2 = 0;
        p.saat1.clear();
        for (const auto& [column, value] : placeFields(p)) set(r, column, value);
        GridCell& c = at(aktifKutu_, n);
        c.colour = Colour::Red;
        c.caption = c.tooltip = QStringLiteral("X");
        c.rows = {keys_[size_t(r)]};
    } else if (menu_.ackapa == u"AÇIK" && !menu_.dbftag.isEmpty()) {
        clearRow(menu_.dbftag.first());
        resetCell(aktifKutu_, n);
    }
}

void TemplateModel::sil()
{
    if (!loaded_) return;
    const int n = aktifNokta_;
    if (aktifKutu_ == kClassGrid) {
        const GridCell c = at(kClassGrid, n);
        if (c.rows.isEmpty()) return;
        clearRow(c.rows.first());
        if (c.colour == Colour::Cyan) {
            resetCell(kTeacherGrid, n);
            drawTeacher(n);
        }
        // Comes after drawTeacher, which colours this cell again if another row of the same
        // teacher and class stands at the hour.
        resetCell(kClassGrid, n);
    } else {
        if (at(kClassGrid, n).colour == Colour::Cyan) resetCell(kClassGrid, n);
        // A teacher cell can hold several rows, and deleting it clears them all, where a class
        // cell clears its one.
        const QList<qint64> rows = at(kTeacherGrid, n).rows;
        for (qint64 key : rows) clearRow(key);
        resetCell(kTeacherGrid, n);
    }
}

QList<int> TemplateModel::flaggedRows() const
{
    QList<int> out;
    for (int r = 0; r < copy_.rowCount(); ++r)
        if (!copy_.isRemoved(r) && numberAt(copy_, r, kFlag) > 0) out << r;
    return out;
}

// Swaps a key in the cells and the menu; save changes keys_ itself. With a key left behind,
// rowOfKey would find nothing and clearing that cell would leave its row as it was.
void TemplateModel::rekey(qint64 from, qint64 to)
{
    for (auto& grid : grids_)
        for (GridCell& c : grid)
            for (qint64& k : c.rows)
                if (k == from) k = to;
    for (qint64& k : menu_.dbftag)
        if (k == from) k = to;
}

SaveResult TemplateModel::save()
{
    SaveResult res;
    if (!loaded_) return res;
    auto& G = g();
    for (int r : flaggedRows()) {
        const qint64 recNo = numberAt(copy_, r, QStringLiteral("rec_no"));
        // The writer takes its input from the globals: sql_yer names the row to update, with 0 for
        // an insert, and alanlar holds the values.
        G.sql_yer = recNo > 0 ? recNo : 0;
        G.alanlar = {{QStringLiteral("ogret_id"), numberAt(copy_, r, QStringLiteral("ogret_id"))},
                     {QStringLiteral("ogretmen"), textAt(copy_, r, QStringLiteral("ogretmen"))},
                     {QStringLiteral("sinifadi"), textAt(copy_, r, QStringLiteral("sinifadi"))},
                     {QStringLiteral("dersadi"), textAt(copy_, r, QStringLiteral("dersadi"))},
                     {QStringLiteral("butonno"), numberAt(copy_, r, kPos)},
                     {QStringLiteral("dersgun"), numberAt(copy_, r, QStringLiteral("dersgun"))},
                     {QStringLiteral("saat2"), numberAt(copy_, r, QStringLiteral("saat2"))},
                     {QStringLiteral("saat1"), textAt(copy_, r, QStringLiteral("saat1"))},
                     {QStringLiteral("sinif_id"), numberAt(copy_, r, QStringLiteral("sinif_id"))},
                     {QStringLiteral("ders_id"), numberAt(copy_, r, QStringLiteral("ders_id"))}};
        opf::sql_yaz(G.sql_dersprog);
        if (G.hata != u"0") {
            ++res.failed;
            res.message = G.hata;
            continue;
        }
        ++res.written;
        set(r, kFlag, 0);
        if (recNo <= 0) {
            // Must be read before the next row is written, since another insert would replace it.
            const qint64 key = opf::lastInsertKey();
            set(r, QStringLiteral("rec_no"), key);
            rekey(keys_[size_t(r)], key);
            keys_[size_t(r)] = key;
        }
    }
    // After a failure the copy is not read again, because that would wipe the changes still
    // waiting in it.
    if (res.failed > 0) return res;

    res.reread = true;
    if (readAllRows(copy_) < 1) {
        res.rereadFailed = true;
        G.hata = QStringLiteral("Sql Bağlantı Hatası - Ders Prog");
        return res;
    }
    bind();
    redraw();
    return res;
}

QStringList TemplateModel::printTexts(int grid) const
{
    QStringList out;
    for (int n = 1; n <= kCells; ++n) out << cell(grid, n).tooltip;
    return out;
}

}  // namespace timetable
