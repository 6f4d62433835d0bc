/*
 * Reads the timetable rows and the lists around them into result sets and named cursors, and
 * writes a picked lesson after checking that its hour is free. Table names, filter conditions and
 * the picked place come from the globals, and a read counts as good when it returns 1 or more.
 * writePickedCell reads the rows afresh, hands them to pickConflict and writes when no message
 * comes back.
 */
#include "timetable/timetable.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "timetable/position.h"

using core::g;
using platform::ResultSet;

namespace timetable {

namespace {

platform::Params scopeParams(platform::Params extra = {})
{
    extra.append(opf::globalParams());
    return extra;
}

void nameOrder(ResultSet& rs, const QString& column)
{
    rs.defineOrder(column, {column});
    rs.setOrder(column);
    rs.goFirst();
}

}  // namespace

// Reads into a local set and moves it over only on success, so a failed read leaves the caller's
// rows, such as the template editor's working copy, as they were. Gives -1 without a connection.
int readAllRows(ResultSet& out)
{
    platform::Connection* c = opf::db();
    if (!c) return -1;
    // The order by rec_no decides which of two rows at one hour comes later, and so which one the
    // class grid shows.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2) ORDER BY rec_no")
                            .arg(c->dialect().quote(g().sql_dersprog), g().ak_kosul_c);
    ResultSet fresh;
    const int rc = c->query(sql, scopeParams(), fresh, platform::schema::find(g().sql_dersprog));
    if (rc >= 1) out = std::move(fresh);
    return rc;
}

int readClassRows(qint64 sinifId)
{
    return opf::sql_oku(QString(), g().sql_dersprog, kCurDersprog, QString(),
                        {g().ak_kosul_c, QStringLiteral("sinif_id = :sinif_id")},
                        {{QStringLiteral("sinif_id"), sinifId}});
}

int readTeachers()
{
    QStringList fields;
    // The field list comes from the declared table so that darum_s can be left out. An undeclared
    // table yields no fields, and the read is given up with -1.
    if (const platform::schema::Table* t = platform::schema::find(g().sql_ogretmen)) {
        for (const auto& col : t->columns)
            if (col.name.compare(u"darum_s", Qt::CaseInsensitive) != 0) fields << col.name;
    }
    if (fields.isEmpty()) return -1;
    const int rc = opf::sql_oku(fields.join(QStringLiteral(", ")), g().sql_ogretmen, kCurOgretmen,
                                QStringLiteral("adisoyadi"), {g().ak_kosul_c});
    if (rc >= 1) {
        nameOrder(platform::cursor(kCurOgretmen), QStringLiteral("adisoyadi"));
    }
    return rc;
}

// Reads classes, students, timetable rows and teachers in that order and stops at the first
// failure, so the failure text names the first list that did not load and the later ones are not
// read at all.
TemplateLists readTemplateLists()
{
    auto& G = g();
    TemplateLists l;
    l.classes = opf::sql_oku(QString(), G.sql_sinif, kCurSinif1, QStringLiteral("sinifadi"), {G.ak_kosul_c}) >= 1;
    if (!l.classes) {
        l.failure = QStringLiteral("Sql Bağlantı Hatası - Sınıf");
        return l;
    }
    nameOrder(platform::cursor(kCurSinif1), QStringLiteral("sinifadi"));
    l.students = opf::sql_oku(QStringLiteral("no, adisoyadi, sinif"), G.sql_ogrenci, kCurOgrenci,
                              QStringLiteral("adisoyadi"), {G.ak_kosul_a_s}) >= 1;
    if (!l.students) {
        l.failure = QStringLiteral("Sql Bağlantı Hatası - Öğrenci");
        return l;
    }
    nameOrder(platform::cursor(kCurOgrenci), QStringLiteral("adisoyadi"));
    l.rows = readAllRows(platform::cursor(kCurBirebirS)) >= 1;
    if (!l.rows) {
        l.failure = QStringLiteral("Sql Bağlantı Hatası - Ders Prog");
        return l;
    }
    l.teachers = opf::sql_oku(QString(), G.sql_ogretmen, kCurTeachers, QStringLiteral("adisoyadi"), {G.ak_kosul_c}) >= 1;
    if (!l.teachers) {
        l.failure = QStringLiteral("Sql Bağlantı Hatası - Öğretmen");
        return l;
    }
    nameOrder(platform::cursor(kCurTeachers), QStringLiteral("adisoyadi"));
    return l;
}

// Gives 0 for a missing column, a row out of range or a null, so callers cannot tell these from a
// stored 0. A fraction is dropped.
qint64 numberAt(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return 0;
    return rs.number(row, c).wholePart();
}

QString textAt(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return QString();
    return rs.text(row, c);
}

Lesson branch(const ResultSet& teachers, int row, int k)
{
    // The first branch has no number in its column names: k = 1 reads brans and nbrans, k = 3
    // reads brans3 and nbrans3.
    const QString suffix = k <= 1 ? QString() : QString::number(k);
    return {textAt(teachers, row, QStringLiteral("brans") + suffix).trimmed(),
            int(numberAt(teachers, row, QStringLiteral("nbrans") + suffix))};
}

QList<Lesson> teacherLessons(const ResultSet& teachers, int row)
{
    QList<Lesson> out;
    for (int k = 1; k <= 4; ++k) {
        Lesson l = branch(teachers, row, k);
        // Blank branches are skipped, so an index in the list is not the branch number: with brans
        // filled and brans2 blank, brans3 comes at index 1.
        if (!l.name.isEmpty()) out << l;
    }
    if (out.isEmpty()) out << Lesson{};
    return out;
}

// Gives the message of the first clash with the class, else of the first with the teacher, else an
// empty text. The class message wins even when a teacher clash stands in an earlier row, so the
// loop runs to the end.
QString pickConflict(const platform::ResultSet& rows, const PickedLesson& pick)
{
    auto& G = g();
    const int day = G.ak_gun.toInt();
    const int slot = G.ak_saat2.toInt();
    const int position = butonno(day, slot);
    const qint64 key = G.sql_yer.toLongLong();
    const QString className = G.a_sinif_a.toString().trimmed();
    const qint64 classId = G.a_sinif_n.toLongLong();
    QString classMessage, teacherMessage;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The row being edited must not clash with itself.
        if (rows.isRemoved(r) || numberAt(rows, r, QStringLiteral("rec_no")) == key) continue;
        // The same hour in either encoding: the position number, or the day and slot.
        const qint64 n = numberAt(rows, r, QStringLiteral("butonno"));
        const qint64 d = numberAt(rows, r, QStringLiteral("dersgun")), h = numberAt(rows, r, QStringLiteral("saat2"));
        // Day 2, slot 3 is position 23. An hour closed in the template editor has butonno 23 but
        // day and slot 0, so only the first test finds it. The tests above 0 keep an unset place
        // from matching cleared rows, whose numbers are all 0.
        if (!((position > 0 && n == position) || (day > 0 && slot > 0 && d == day && h == slot))) continue;
        const QString sinif = textAt(rows, r, QStringLiteral("sinifadi")).trimmed();
        const QString teacher = textAt(rows, r, QStringLiteral("ogretmen")).trimmed();
        const qint64 rowClass = numberAt(rows, r, QStringLiteral("sinif_id"));
        // Closed class hours carry sinif_id 0, so the name is compared as well. An X in the class
        // column marks a teacher's closed hour, not a class.
        const bool sameClass = !isClosedMark(sinif) && ((classId > 0 && rowClass == classId) || (!className.isEmpty() && sinif == className));
        if (sameClass && classMessage.isEmpty()) {
            classMessage = isClosedMark(teacher)
                               ? QStringLiteral("Bu saat %1 sınıfı için kapalı.").arg(className)
                               : QStringLiteral("%1 sınıfının bu saatte dersi var: %2 %3")
                                     .arg(className, teacher, textAt(rows, r, QStringLiteral("dersadi")).trimmed())
                                     .trimmed();
        }
        const bool sameTeacher = pick.teacherId > 0 && numberAt(rows, r, QStringLiteral("ogret_id")) == pick.teacherId;
        if (sameTeacher && teacherMessage.isEmpty()) {
            teacherMessage = isClosedMark(sinif) ? QStringLiteral("Bu saat %1 için kapalı.").arg(pick.teacher.trimmed())
                                                 : QStringLiteral("%1 bu saatte %2 sınıfında derste.").arg(pick.teacher.trimmed(), sinif);
        }
    }
    return !classMessage.isEmpty() ? classMessage : teacherMessage;
}

// Takes the place, the row key and the class from the globals, which must be set before the call.
// refused becomes true for a clash alone, so the caller can tell it from a failed read or write.
bool writePickedCell(const PickedLesson& pick, bool* refused)
{
    auto& G = g();
    if (refused) *refused = false;
    const int day = G.ak_gun.toInt();
    const int slot = G.ak_saat2.toInt();
    const int position = butonno(day, slot);
    const qint64 key = G.sql_yer.toLongLong();
    // Closed hours and lessons held are looked for in every row, whichever editor wrote it.
    {
        platform::ResultSet rows;
        if (readAllRows(rows) < 1) {
            // Unread rows are never taken for a free hour: the save fails as a refused write.
            G.hata = key > 0 ? QStringLiteral("SQL bağlantı hatası (103)") : QStringLiteral("SQL bağlantı hatası (102)");
            return false;
        }
        const QString conflict = pickConflict(rows, pick);
        if (!conflict.isEmpty()) {
            G.hata = conflict;
            if (refused) *refused = true;
            return false;
        }
    }
    // For an existing row the list names teacher, lesson and position; class, label, day and slot
    // are passed for a new row only.
    if (key > 0) {
        G.alanlar = {{QStringLiteral("ogretmen"), pick.teacher},
                     {QStringLiteral("ders_id"), pick.lessonId},
                     {QStringLiteral("dersadi"), pick.lesson},
                     {QStringLiteral("ogret_id"), pick.teacherId},
                     {QStringLiteral("butonno"), position}};
    } else {
        G.sql_yer = 0;
        G.alanlar = {{QStringLiteral("ogretmen"), pick.teacher},
                     {QStringLiteral("ogret_id"), pick.teacherId},
                     {QStringLiteral("dersadi"), pick.lesson},
                     {QStringLiteral("ders_id"), pick.lessonId},
                     {QStringLiteral("sinifadi"), G.a_sinif_a.toString()},
                     {QStringLiteral("sinif_id"), G.a_sinif_n.toLongLong()},
                     {QStringLiteral("saat1"), G.ak_saat1.toString()},
                     {QStringLiteral("saat2"), slot},
                     {QStringLiteral("dersgun"), day},
                     {QStringLiteral("butonno"), position}};
    }
    opf::sql_yaz(G.sql_dersprog);
    return G.hata == u"0";
}

}  // namespace timetable
