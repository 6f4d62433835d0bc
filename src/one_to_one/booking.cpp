/*
 * Keeps the weekly one-to-one lesson grids of a teacher and a student, and books, closes, reopens,
 * deletes and copies hours. birebir holds the loaded rows of the week; ogt_kutu and ogr_kutu are
 * painted from it and from the timetable hours, and dbfyer keeps for each cell the key of the
 * lesson the two share. tarihler sets the week, kutucuklar loads and paints it, and secildi picks
 * the hour that save, closeHour and deleteLessons then act on. Writes fill G.alanlar and G.sql_yer
 * before opf::sql_yaz and read the outcome from G.hata, where "0" is success.
 */
#include "one_to_one/booking.h"

#include "core/globals.h"
#include "core/opf.h"
#include "timetable/position.h"

#include <algorithm>

using core::g;

namespace one_to_one {

namespace {

// The value of hata, hata1 and hata2 when there is no objection. The checks compare with it, so an
// empty text in its place would count as a refusal.
const QString kDot = QStringLiteral(".");
const QString kClass = QStringLiteral(" SınıfDersi");

QString trimRight(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// Monday is 1 and Sunday 7, as Qt counts; an invalid date gives 0, which is no weekday.
int weekday(QDate d) { return d.isValid() ? d.dayOfWeek() : 0; }

// Right-aligned to three places: 5 becomes two blanks and "5".
QString limit3(int n) { return QStringLiteral("%1").arg(n, 3); }

}  // namespace

QColor stateColour(CellState s)
{
    switch (s) {
    case CellState::Free: return QColor(244, 244, 244);
    case CellState::ClosedForGood: return QColor(0, 0, 64);
    case CellState::ClassLesson: return QColor(29, 189, 250);
    case CellState::ClosedWeek: return QColor(128, 0, 128);
    case CellState::Booked: return QColor(255, 255, 6);
    case CellState::Pair: return QColor(0, 255, 128);
    }
    // A state without a case above gives an invalid colour.
    return {};
}

// Cells are numbered from 1, so arrays are indexed with the number less 1. The callers take 0 to
// mean that there is no such cell and must test for it before indexing.
int cellNumber(int day, int slot) { return timetable::butonno(day, slot); }

QString cellName(int day, int slot) { return QStringLiteral("gun%1_%2").arg(day).arg(slot); }

// The reverse of cellName. The day is the single digit at index 3 and the slot is what follows the
// underscore, so "gun3_12" gives day 3 and slot 12. The outputs are written on success only, and
// both pointers must be valid.
bool parseCellName(const QString& name, int* day, int* slot)
{
    if (name.size() < 6 || !name.startsWith(u"gun") || name.at(4) != u'_') return false;
    bool ok1 = false, ok2 = false;
    const int d = name.mid(3, 1).toInt(&ok1);
    const int s = name.mid(5).toInt(&ok2);
    if (!ok1 || !ok2 || cellNumber(d, s) == 0) return false;
    *day = d;
    *slot = s;
    return true;
}

QDate weekMonday(QDate day)
{
    if (!day.isValid()) return {};
    // A Sunday opens the week that starts the next day, not the one it ends. A Wednesday, day 3,
    // goes back 1 - 3 = -2 days.
    return day.dayOfWeek() == 7 ? day.addDays(1) : day.addDays(1 - day.dayOfWeek());
}

QString dayHeader(QDate monday, int day)
{
    static const QStringList shortNames{QStringLiteral("Ptesi"), QStringLiteral("Salı"), QStringLiteral("Çarş"),
                                        QStringLiteral("Perş"),  QStringLiteral("Cuma"), QStringLiteral("C.tsi"),
                                        QStringLiteral("Pazar")};
    return monday.addDays(day - 1).toString(QStringLiteral("dd/MM")) + u' ' + shortNames.value(day - 1);
}

PopupEntries popupFor(const Cell& c)
{
    PopupEntries e;
    const int n = c.count();
    e.fis = e.sms = n > 0;
    // Only a free hour can be closed and only one closed for the week can be reopened; class
    // lessons and hours closed for good offer neither.
    e.kapali = c.state == CellState::Free;
    e.acik = c.state == CellState::ClosedWeek;
    // Offered for a single lesson only: the cell's tag holds one key, while deleteLessons would
    // remove the lessons of all the teacher's students in that hour.
    e.sil = (c.state == CellState::Booked || c.state == CellState::Pair) && n == 1;
    return e;
}

BookingModel::BookingModel()
{
    aktifgun = QDate::currentDate();
    aktifptesi = weekMonday(aktifgun);
    // Four blank branches, so that the indexes 0 to 3 exist before a teacher is chosen.
    ogt.branches = QList<timetable::Lesson>(4);
}

void BookingModel::tarihler()
{
    // readBirey reads by aktifptesi, so after a change of aktifgun this must run before the grids
    // are loaded again.
    aktifptesi = weekMonday(aktifgun);
    for (int d = 1; d <= 7; ++d) captions[size_t(d - 1)] = dayHeader(aktifptesi, d);
}

bool BookingModel::readBirey()
{
    platform::ResultSet rs;
    // When the read fails, birebir keeps the rows it had.
    if (readPairWeek(aktifptesi, ogt.id, ogr.id, rs) < 1) return false;
    birebir = lessonsOf(rs);
    return true;
}

bool BookingModel::kutucuklar(bool teacher, bool student, bool read)
{
    // The chosen hour is dropped with its topic and description, but the lesson and the room stay
    // in box and carry over to the next choice.
    box.date = QDate();
    box.slot.clear();
    box.startTime.clear();
    box.topic.clear();
    box.topicCode.clear();
    box.description.clear();
    sec_gun = sec_saat = 0;
    saved_ = false;
    hata1 = hata2 = kDot;
    // Without `read` the grids are painted again from the rows already loaded. A failed read does
    // not stop the painting; it only makes the result false.
    const bool ok = !read || readBirey();
    dbfyer.fill(0);
    // Both grids are emptied before any lesson is added, because sifirla wipes the cells of its
    // side.
    if (teacher && teacherChosen()) sifirla(Side::Teacher);
    if (student && studentChosen()) sifirla(Side::Student);
    for (const LessonRow& r : birebir) {
        // Rows without an hour have no cell. For the others the teacher's grid names the student
        // and the student's grid names the teacher.
        if (r.saat1 <= 0) continue;
        if (teacher && teacherChosen() && r.ogt_id == ogt.id)
            ekle(Side::Teacher, r.ogrenci, r.derstar, r.saat1, r.sinif, r.rec_no, QString());
        if (student && studentChosen() && r.ogr_id == ogr.id)
            ekle(Side::Student, r.ogretmen, r.derstar, r.saat1, QStringLiteral(" "), r.rec_no, r.ders);
    }
    // A second pass, because ekle sets a cell to Booked: if the pair were marked in the first
    // loop, another student's lesson in the same hour would hide it.
    for (const LessonRow& r : birebir)
        if (studentChosen() && teacherChosen() && r.ogr_id == ogr.id && r.ogt_id == ogt.id) yesil(r.derstar, r.saat1, r.rec_no);
    return ok;
}

void BookingModel::sifirla(Side side)
{
    Grid& gr = grid(side);
    for (Cell& c : gr.cells) c = Cell();
    const QList<TimetableHour>& hours = side == Side::Teacher ? musait : musaitOgrenci;
    for (const TimetableHour& h : hours) {
        // The hour's number is checked here because it indexes the cells directly.
        if (h.butonno < 1 || h.butonno > kCells) continue;
        Cell& c = gr.cells[size_t(h.butonno - 1)];
        if (side == Side::Teacher) {
            // A teacher's hour is either closed for good or taken by a class. A student's hours
            // below are class lessons only, shown with the teacher's name.
            if (timetable::isClosedMark(h.sinif)) {
                c.state = CellState::ClosedForGood;
                c.tooltip += QStringLiteral("X\r");
            } else {
                c.state = CellState::ClassLesson;
                c.tooltip += h.sinif.trimmed() + kClass + u'\r';
            }
        } else {
            c.state = CellState::ClassLesson;
            c.tooltip += h.ogretmen.trimmed() + kClass + u'\r';
        }
    }
    // A pair belongs to both grids. Once one side is rebuilt, the other's pair cells fall back to
    // Booked until yesil marks them again.
    Grid& other = grid(side == Side::Teacher ? Side::Student : Side::Teacher);
    for (Cell& c : other.cells)
        if (c.state == CellState::Pair) c.state = CellState::Booked;
}

void BookingModel::ekle(Side side, const QString& name, QDate date, int slot, const QString& klass, qint64 key,
                        const QString& lesson)
{
    const int n = cellNumber(weekday(date), slot);
    if (n == 0) return;
    Cell& c = grid(side).cells[size_t(n - 1)];
    // Each added row replaces the key, so with three students in one hour the tag names the last
    // one added while the caption shows 3.
    c.tag = QString::number(key);
    // The student's cells carry the lesson name here, and saveChecks counts the lessons of a kind
    // from it.
    c.comment = lesson;
    c.tooltip += trimRight(name) + u' ' + klass.trimmed() + u'\r';
    // kKapali in place of a name marks a closed hour. The caption is left alone, so the closing
    // does not count as a lesson.
    if (name.trimmed() == kKapali) {
        c.state = CellState::ClosedWeek;
    } else {
        c.caption = QString::number(c.count() + 1);
        c.state = CellState::Booked;
    }
}

void BookingModel::yesil(QDate date, int slot, qint64 key)
{
    const int n = cellNumber(weekday(date), slot);
    if (n == 0) return;
    ogt_kutu.cells[size_t(n - 1)].state = CellState::Pair;
    ogr_kutu.cells[size_t(n - 1)].state = CellState::Pair;
    // A key here makes save change that lesson instead of adding a new one.
    dbfyer[size_t(n - 1)] = key;
}

QStringList BookingModel::saatyaz() const
{
    // Start times come in three columns: 0 for Monday to Friday, 1 for Saturday and 2 for Sunday.
    // The choice rests on sec_gun, so the day must be set before this is called.
    const int type = sec_gun == 6 ? 1 : sec_gun == 7 ? 2 : 0;
    QStringList out;
    for (int s = 0; s < 20; ++s) out << g()._derssaat[size_t(s)][size_t(type)].trimmed();
    return out;
}

// Lists each student of the week once, in the order first met; rows without a student id are left
// out.
QList<qint64> BookingModel::varsarenkli(const QList<LessonRow>& week)
{
    QList<qint64> ids;
    for (const LessonRow& r : week)
        if (r.ogr_id > 0 && !ids.contains(r.ogr_id)) ids << r.ogr_id;
    return ids;
}

// The pointer leads into birebir, so it must not be used after the week is read again or rows are
// erased.
const LessonRow* BookingModel::findLoaded(qint64 key) const
{
    for (const LessonRow& r : birebir)
        if (r.rec_no == key) return &r;
    return nullptr;
}

bool BookingModel::selectedIsPair() const
{
    const int n = cellNumber(sec_gun, sec_saat);
    return n > 0 && dbfyer[size_t(n - 1)] > 0;
}

void BookingModel::secildi(int day, int slot)
{
    // A cell outside the grid changes nothing, and the earlier selection stays in force.
    if (cellNumber(day, slot) == 0) return;
    sec_gun = day;
    sec_saat = slot;
    hata = kDot;
    // A new selection allows save to run once more.
    saved_ = false;
    box.date = dateOf(day);
    box.slot = QString::number(slot);
    box.startTime = saatyaz().value(slot - 1);
    // The pair's own lesson of the hour, which a save changes; otherwise the lesson the
    // teacher cell names (one of the teacher's students in that hour).
    const qint64 pair = dbfyer[size_t(cellNumber(day, slot) - 1)];
    // With a teacher cell that holds several students and no shared lesson, the tag leads to the
    // last one added, and its lesson, topic and room are taken as a proposal.
    const qint64 key = pair > 0 ? pair : ogt_kutu.at(day, slot).tag.toLongLong();
    const LessonRow* r = key > 0 ? findLoaded(key) : nullptr;
    if (r) {
        // The stored lesson stays what it is unless the user picks another: a branch of the
        // teacher that reads it (the stored name may be the branch name cut to the column),
        // otherwise the stored name and code themselves.
        const timetable::Lesson* branch = nullptr;
        // lessonFields stores at most 20 characters of the name, so a longer branch name is
        // recognised by its first 20. The id must match as well.
        if (r->ders_id > 0)
            for (const timetable::Lesson& l : ogt.branches)
                if (l.id == r->ders_id && (r->ders == l.name || r->ders == l.name.left(20))) {
                    branch = &l;
                    break;
                }
        if (branch) {
            // The full branch name replaces the cut one, and the branch is remembered as if the
            // user had picked it.
            box.lessonName = branch->name;
            box.lessonCode = branch->id;
            box.lessonStored = false;
            branchChoice_ = *branch;
        } else {
            box.lessonName = r->ders;
            box.lessonCode = r->ders_id;
            box.lessonStored = true;
        }
        box.topic = r->konu;
        box.topicCode = r->konu_id;
        box.room = r->mekan;
        box.description = r->aciklama;
    } else if (key <= 0) {
        // The name in box came from a stored lesson, not from a choice, so an hour without a
        // lesson returns to the branch last chosen.
        if (box.lessonStored) {
            box.lessonName = branchChoice_.name;
            box.lessonCode = branchChoice_.id;
            box.lessonStored = false;
        }
        box.topic.clear();
        box.topicCode.clear();
        // Room and description outlast a change of hour while secildi_m and secildi_a are set;
        // save clears both flags.
        if (!secildi_m) box.room.clear();
        if (!secildi_a) box.description.clear();
    }
    // An hour the two already share skips the checks: the student's cell is filled by this very
    // lesson, and selectionChecks would refuse to change it.
    if (selectedIsPair()) {
        hata1 = hata2 = kDot;
        return;
    }
    const Verdict v = selectionChecks(day, slot);
    hata1 = v.hata1;
    hata2 = v.hata2;
    if (!v.note.isEmpty()) box.description = v.note;
}

void BookingModel::chooseLesson(int branch)
{
    if (branch < 0 || branch >= ogt.branches.size()) return;
    // Remembered apart from box, so that secildi can bring it back after showing a stored lesson.
    branchChoice_ = ogt.branches.at(branch);
    box.lessonName = branchChoice_.name;
    box.lessonCode = branchChoice_.id;
    box.lessonStored = false;
}

BookingModel::Verdict BookingModel::selectionChecks(int day, int slot) const
{
    Verdict v;
    if (cellNumber(day, slot) == 0) return v;
    const Cell& sc = ogr_kutu.at(day, slot);
    const Cell& tc = ogt_kutu.at(day, slot);
    // The caption holds the number of lessons, so any text there means that the student is already
    // booked.
    if (!sc.caption.trimmed().isEmpty()) v.hata1 = QStringLiteral("Öğrencinin zaten dersi var, kayıt yapılamaz");
    if (sc.state == CellState::ClassLesson)
        v.hata2 = QStringLiteral("Öğrencinin bu saatte sınıf dersi var, birebir için seçilemez");
    // The tests that follow write to the same hata2, so the last one that applies wins; a
    // student's hour closed for the week outranks the rest.
    if (tc.state == CellState::ClosedForGood) v.hata2 = QStringLiteral("Öğretmenin ders saati birebir için müsait değil");
    // A class lesson of the teacher does not refuse the booking; its tooltip is only offered as
    // the description.
    if (tc.state == CellState::ClassLesson) v.note = tc.tooltip.left(21);
    if (tc.state == CellState::ClosedWeek) v.hata2 = QStringLiteral("Öğretmenin ders saati bu hafta için müsait değil");
    if (sc.state == CellState::ClosedWeek) v.hata2 = QStringLiteral("Öğrencinin ders saati bu hafta için müsait değil");
    return v;
}

QString BookingModel::saveChecks(QDate today, const std::function<bool()>& askPast)
{
    // Messages build on hata as secildi left it. Plain assignments replace an earlier message, so
    // hata2 outranks hata1 and a limit outranks both, while the tests guarded by kDot speak only
    // when nothing else has.
    if (hata1 != kDot) hata = hata1;
    if (hata2 != kDot) hata = hata2;
    if (box.slot.trimmed().isEmpty()) hata = QStringLiteral("Saat seçimi yapılmadı");
    if (!box.date.isValid()) hata = QStringLiteral("Tarih seçimi yapılmadı");
    if (!studentChosen()) {
        if (hata == kDot) hata = QStringLiteral("Öğrenci Seçimi Yapılmadı");
    } else if (ogr.bbmax1 > 0) {
        // The limits are tested only when bbmax1 is above 0. The counts come from the student's
        // painted grid, so it must show the week of the booking.
        int week = 0, withTeacher = 0, ofLesson = 0;
        const QString lesson = box.lessonName.trimmed().isEmpty() ? QStringLiteral("***") : box.lessonName;
        for (const Cell& c : ogr_kutu.cells) {
            const bool booked = c.state == CellState::Booked || c.state == CellState::Pair;
            if (booked) ++week;
            if (c.state == CellState::Pair) ++withTeacher;
            if (booked && trimRight(c.comment).startsWith(lesson)) ++ofLesson;
        }
        // The hour to be added is not in the count, so the limit itself already refuses: with
        // bbmax1 at 3 and three booked hours, a fourth is turned down.
        if (week >= ogr.bbmax1)
            hata = QStringLiteral("Bir haftada alabileceğiniz en fazla ders sayısı :") + limit3(ogr.bbmax1);
        // bbmax2 serves twice, for the lessons with this teacher and, below, for the lessons of
        // the same name.
        if (ogr.bbmax2 > 0 && withTeacher >= ogr.bbmax2)
            hata = ogt.name + QStringLiteral(" - Öğretmenden alabileceğiniz en fazla ders sayısı :") + limit3(ogr.bbmax2);
        if (ogr.bbmax2 > 0 && ofLesson >= ogr.bbmax2)
            hata = lesson + QStringLiteral(" Dersinden alabileceğiniz en fazla etüt sayısı :") + limit3(ogr.bbmax2);
    }
    if (!teacherChosen()) {
        if (hata == kDot) hata = QStringLiteral("Öğretmen Seçimi Yapılmadı");
    } else if (cellNumber(sec_gun, sec_saat) > 0 && ogt_kutu.at(sec_gun, sec_saat).count() >= OGRETMENMAX) {
        hata = QStringLiteral("Öğretmenin aynı anda çalışabileceği maksimum öğrenci sayısı : ") + limit3(OGRETMENMAX);
    }
    // The last day itself is still allowed, since only a later date is refused.
    const QDate latest = today.addDays(ENSONGUN);
    if (hata == kDot && box.date > latest)
        hata = QStringLiteral("Etüt alabileceğiniz en son tarih : ") + latest.toString(QStringLiteral("dd/MM/yyyy"));
    // The fee copies hold four digits: a larger figure is refused rather than cut.
    if (hata == kDot && (ogr.bbucret1 > 9999 || ogr.bbucret2 > 9999 || ogr.bbucret1 < 0 || ogr.bbucret2 < 0))
        hata = QStringLiteral("Öğrencinin birebir ücreti 4 haneyi aşıyor");
    // Comes last so that the user is asked only about a booking nothing else prevents. Without a
    // callback a past date is refused; today does not count as past.
    if (hata == kDot && box.date.isValid() && box.date < today && !(askPast && askPast()))
        hata = QStringLiteral("Geçmiş tarihli kayıt iptal edildi");
    return hata;
}

QList<QPair<QString, QVariant>> BookingModel::lessonFields() const
{
    auto s = [](const char* n, const QVariant& v) { return qMakePair(QString::fromLatin1(n), v); };
    // The texts are cut here before they are written. secildi compares with the same 20 characters
    // of ders, so the two places must change together.
    return {s("derstar", box.date),
            s("saat1", box.slot.trimmed().toInt()),
            s("saat2", box.startTime.left(5)),
            s("ogrenci", ogr.name.left(25)),
            s("ogretmen", ogt.name.left(25)),
            s("sinif", ogr.sinif.left(15)),
            s("seviye", ogr.seviye),
            s("ders", box.lessonName.left(20)),
            s("ogno", ogr.no.left(10)),
            s("mekan", box.room.left(20)),
            s("ogr_id", ogr.id),
            s("ogt_id", ogt.id),
            s("ders_id", box.lessonCode),
            s("konu", box.topic.left(50)),
            s("konu_id", box.topicCode.left(8)),
            s("derstur", 1),
            s("ucret1", ogr.bbucret1),
            s("ucret2", ogr.bbucret2),
            s("aciklama", box.description.left(30)),
            s("sonuc", 1)};
}

bool BookingModel::save(QDate today, const std::function<bool()>& askPast)
{
    if (saved_) return false;  // one save per selection: the verdict stays until the next one
    // Set before the checks, so a refused attempt also uses up the selection; secildi or
    // kutucuklar opens it again.
    saved_ = true;
    if (saveChecks(today, askPast) != kDot) return false;
    const int n = cellNumber(sec_gun, sec_saat);
    // The key of the shared lesson leads to a change of that row, and 0 adds a new one.
    const qint64 key = n > 0 ? dbfyer[size_t(n - 1)] : 0;
    secildi_m = secildi_a = false;
    auto& G = g();
    G.alanlar = lessonFields();
    G.sql_yer = key;
    opf::sql_yaz(G.sql_birebir.toString());
    // Copied before the week is read again, since that goes to the database as well. The read
    // happens even after a failed write.
    hata = G.hata;
    const bool ok = hata == u"0";
    readBirey();
    if (!ok) return false;
    // The stored row is found by student, teacher, date and hour, because a new row's key is first
    // known from the week just read.
    for (const LessonRow& r : birebir) {
        if (r.ogr_id != ogr.id || r.ogt_id != ogt.id || r.derstar != box.date || r.saat1 != sec_saat) continue;
        // A new lesson is added to both grids and then marked as the pair, in the same order as in
        // kutucuklar but without a full repaint, so the selection stays.
        if (key == 0) {
            ekle(Side::Teacher, r.ogrenci, r.derstar, r.saat1, r.sinif, r.rec_no, QString());
            ekle(Side::Student, r.ogretmen, r.derstar, r.saat1, QStringLiteral(" "), r.rec_no, r.ders);
            yesil(r.derstar, r.saat1, r.rec_no);
        } else {
            // The cell is already marked and counted, so only the lesson name that saveChecks
            // compares has to follow.
            ogr_kutu.at(sec_gun, sec_saat).comment = r.ders;
        }
        break;
    }
    return true;
}

bool BookingModel::closeHour(Side side)
{
    const bool teacher = side == Side::Teacher;
    // Only the side being closed needs a choice; the other person plays no part.
    if ((teacher && !teacherChosen()) || (!teacher && !studentChosen()) || !box.date.isValid() || sec_saat <= 0)
        return false;
    auto s = [](const char* n, const QVariant& v) { return qMakePair(QString::fromLatin1(n), v); };
    auto& G = g();
    // The name of the other side becomes kKapali and only the closed side's id is written. ekle
    // recognises the hour by that name when the week is painted again.
    G.alanlar = {s("derstar", box.date), s("saat1", sec_saat),
                 s("ogrenci", teacher ? kKapali : ogr.name.left(25)), s("ogretmen", teacher ? ogt.name.left(25) : kKapali),
                 teacher ? s("ogt_id", ogt.id) : s("ogr_id", ogr.id), s("derstur", kClosedKind)};
    G.sql_yer = 0;
    opf::sql_yaz(G.sql_birebir.toString());
    if (G.hata != u"0") {
        hata = G.hata;
        return false;
    }
    readBirey();
    for (const LessonRow& r : birebir) {
        if (r.derstar != box.date || r.saat1 != sec_saat || r.derstur != kClosedKind) continue;
        const bool mine = teacher ? (r.ogrenci.trimmed() == kKapali && r.ogt_id == ogt.id)
                                  : (r.ogretmen.trimmed() == kKapali && r.ogr_id == ogr.id);
        if (!mine) continue;
        Cell& c = grid(side).at(sec_gun, sec_saat);
        c.state = CellState::ClosedWeek;
        // The key lets openHour find the row to delete.
        c.tag = QString::number(r.rec_no);
        // Set although the closing succeeded: the message describes the hour now, and while it
        // stands saveChecks refuses to book it without a new selection.
        hata = teacher ? QStringLiteral("Öğretmenin ders saati bu hafta için müsait değil")
                       : QStringLiteral("Öğrencinin ders saati bu hafta için müsait değil");
        break;
    }
    return true;
}

bool BookingModel::openHour(Side side, int day, int slot)
{
    if (cellNumber(day, slot) == 0) return false;
    Cell& c = grid(side).at(day, slot);
    const qint64 key = c.tag.toLongLong();
    // No stored row stands behind the cell, so there is nothing to delete and the call counts as
    // done.
    if (key <= 0) return true;
    if (!deleteRow(key)) return false;
    // The loaded rows follow, as after "Sil" and "Kapalı": the week copy, the ticket and the
    // day sheet read them. Read the week again; the reopened row goes whatever the read gives.
    readBirey();
    birebir.erase(std::remove_if(birebir.begin(), birebir.end(), [key](const LessonRow& r) { return r.rec_no == key; }),
                  birebir.end());
    // The reference leads into the grid, not into birebir, so it is still valid after the rows
    // were replaced.
    c = Cell();
    return true;
}

bool BookingModel::deleteLessons(Side side)
{
    const bool teacher = side == Side::Teacher;
    const qint64 id = teacher ? ogt.id : ogr.id;
    if (id <= 0 || !box.date.isValid()) return false;
    int done = 0, failed = 0;
    for (const LessonRow& r : birebir) {
        if (r.derstar < aktifptesi || r.derstar >= aktifptesi.addDays(7)) continue;
        // On the teacher's side this can match several students of the same hour, and each of
        // their rows is deleted.
        if ((teacher ? r.ogt_id : r.ogr_id) != id || r.derstar != box.date || r.saat1 != sec_saat) continue;
        deleteRow(r.rec_no) ? ++done : ++failed;
    }
    // Waits for the end of the loop because it replaces birebir, over which the loop runs. It also
    // clears the selection.
    if (done > 0) kutucuklar(true, true);
    // True needs at least one deletion and no failure; after a partial failure the grids are
    // repainted but the result is false.
    return failed == 0 && done > 0;
}

QString BookingModel::weekCaption(QDate monday, int weeks)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    // Seven days from Monday to Sunday: with `weeks` at 2 the caption runs from day 14 to day 20
    // after `monday`.
    return monday.addDays(7 * weeks).toString(f) + QStringLiteral(" - ") + monday.addDays(7 * weeks + 6).toString(f);
}

bool BookingModel::hafta_aktar(Side side, int weeks, QString* error)
{
    const bool teacher = side == Side::Teacher;
    const qint64 id = teacher ? ogt.id : ogr.id;
    if (id <= 0) {
        hata = teacher ? QStringLiteral("Öğretmen Seçimi Yapılmadı") : QStringLiteral("Öğrenci Seçimi Yapılmadı");
        if (error) *error = hata;
        return false;
    }
    platform::Connection* c = opf::db();
    // These refusals set no message, so a caller should not count on `error` here.
    if (!c || weeks < 1 || weeks > 6) return false;
    auto& G = g();
    const QString table = G.sql_birebir.toString();
    // The target week is half open: with `weeks` at 2 it takes in the days from 14 up to but not
    // including 21 after the current Monday.
    const QDate from = aktifptesi.addDays(7 * weeks);
    const qint64 kurum = G.ak_kurum_a.toLongLong();
    // Opened before the first write, so that clearing the target week and filling it succeed or
    // fail together.
    opf::WriteBatch batch;
    // The target week is emptied first by negating darum_a, which keeps the rows but takes them
    // out of the institution's data. Only the chosen person's rows of this season are touched, and
    // the column name is one of two fixed texts.
    const QString sql = QStringLiteral("UPDATE %1 SET darum_a = :eksi WHERE %2 = :kim AND derstar >= :ilk AND derstar < :son "
                                       "AND darum_a = :kurum AND sezon = :sezon")
                            .arg(c->dialect().quote(table), teacher ? QStringLiteral("ogt_id") : QStringLiteral("ogr_id"));
    if (c->exec(sql, {{QStringLiteral("eksi"), -kurum},
                      {QStringLiteral("kim"), id},
                      {QStringLiteral("ilk"), from},
                      {QStringLiteral("son"), from.addDays(7)},
                      {QStringLiteral("kurum"), kurum},
                      {QStringLiteral("sezon"), G.ak_sezon}}) < 1) {
        if (error) *error = QStringLiteral("SQL bağlantı hatası (102)");
        return false;
    }
    auto s = [](const char* n, const QVariant& v) { return qMakePair(QString::fromLatin1(n), v); };
    // The source is the week in memory, so it must have been loaded for aktifptesi before the
    // copy.
    for (const LessonRow& r : birebir) {
        // Rows with derstur 9 or more are not carried over.
        if ((teacher ? r.ogt_id : r.ogr_id) != id || r.derstur >= 9) continue;
        if (r.derstar < aktifptesi || r.derstar >= aktifptesi.addDays(7)) continue;
        // Only the date moves: with `weeks` at 2 a Wednesday lesson lands on the Wednesday 14 days
        // later. sonuc starts again at 1.
        G.alanlar = {s("derstar", r.derstar.addDays(7 * weeks)),
                     s("saat1", r.saat1),
                     s("saat2", r.saat2),
                     s("ogrenci", r.ogrenci),
                     s("ogretmen", r.ogretmen),
                     s("sinif", r.sinif),
                     s("seviye", r.seviye),
                     s("ders", r.ders),
                     s("ogno", r.ogno),
                     s("mekan", r.mekan),
                     s("ogr_id", r.ogr_id),
                     s("ogt_id", r.ogt_id),
                     s("ders_id", r.ders_id),
                     s("konu", r.konu),
                     s("konu_id", r.konu_id),
                     s("derstur", r.derstur),
                     s("ucret1", r.ucret1),
                     s("ucret2", r.ucret2),
                     s("aciklama", r.aciklama),
                     s("sonuc", 1)};
        // The copy must become a new row; the key of the source row would move the lesson instead.
        G.sql_yer = 0;
        opf::sql_yaz(table);
        if (G.hata != u"0") {
            if (error) *error = G.hata;
            return false;  // the batch is undone: the target week stays as it was
        }
    }
    // Nothing lasts until this succeeds. The grids need no repaint, because the target is at least
    // one week after the week shown.
    if (!batch.commit()) {
        if (error) *error = batch.error().isEmpty() ? QStringLiteral("SQL bağlantı hatası (102)") : batch.error();
        return false;
    }
    return true;
}

}  // namespace one_to_one
