// The per-lesson attendance table: the entry's list and save, the hub's message list, the
// season reports, one student's editor and the teacher's day.

#include "attendance/attendance.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QHash>
#include <QMap>
#include <QSet>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace attendance {

namespace {

constexpr int kHours = 20;
constexpr int kReportHours = 12;

QString col(const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n); }

const QString kDayCondition = QStringLiteral("derstar >= :gun AND derstar < :gun2");

platform::Params dayParams(const QDate& d)
{
    return {{QStringLiteral("gun"), d}, {QStringLiteral("gun2"), d.addDays(1)}};
}

QString startTime(int hour)
{
    return hour >= 1 && hour <= kHours ? g()._derssaat[size_t(hour - 1)][0].trimmed() : QString();
}

int maxHour() { return std::clamp(g().maxsaat, 1, kHours); }

}  // namespace

bool hourInUse(int hour) { return hour >= 1 && hour <= maxHour(); }

int teacherLines() { return std::max(12, maxHour()); }

int readLessonClassDay(const QString& sinif, const QDate& d)
{
    platform::Params p = dayParams(d);
    p.append({QStringLiteral("sinif"), platform::rtrim(sinif)});
    return opf::sql_oku(QString(), g().sql_devam, kCurDevam, QStringLiteral("rec_no"),
                        {g().ak_kosul_c, kDayCondition, QStringLiteral("sinif = :sinif")}, p);
}

ResultSet lessonEntryList(const ResultSet& students, const QString& sinif, const ResultSet& curDevam, int hour)
{
    const int hours = maxHour();
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("no"), 12), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                          ColumnDef::text(QStringLiteral("sinif"), 15)};
    for (int h = 1; h <= hours; ++h) cols << ColumnDef::text(col("sa", h), h == hour ? 12 : 1);
    cols << ColumnDef::numeric(QStringLiteral("kaydet"), 1) << ColumnDef::numeric(QStringLiteral("ogr_id"), 6)
         << ColumnDef::numeric(QStringLiteral("devam_id"), 7) << ColumnDef::text(QStringLiteral("akratel2"), 15)
         << ColumnDef::text(QStringLiteral("babatel2"), 15) << ColumnDef::text(QStringLiteral("annetel2"), 15);
    ResultSet rs(cols);
    const QString wanted = platform::rtrim(sinif);
    std::vector<int> picked;
    for (int r : students.view()) {
        if (number(students, r, u"kes_sil_ad") != 0) continue;
        bool member = false;
        for (const char16_t* c : {u"sinif", u"sinif2", u"sinif3", u"sinif4", u"sinif5"})
            if (platform::rtrim(text(students, r, c)) == wanted) member = true;
        if (member) picked.push_back(r);
    }
    std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) {
        return text(students, a, u"no").compare(text(students, b, u"no")) < 0;
    });
    QHash<qint64, int> rowOf;
    for (int s : picked) {
        const int r = rs.appendRow();
        put(rs, r, u"no", text(students, s, u"no"));
        put(rs, r, u"adisoyadi", text(students, s, u"adisoyadi"));
        put(rs, r, u"sinif", wanted);
        for (int h = 1; h <= hours; ++h) put(rs, r, col("sa", h), QString());
        put(rs, r, u"kaydet", 0);
        const qint64 id = number(students, s, u"rec_no");
        put(rs, r, u"ogr_id", id);
        put(rs, r, u"devam_id", 0);
        for (const char16_t* p : {u"akratel2", u"babatel2", u"annetel2"}) put(rs, r, p, text(students, s, p));
        rowOf.insert(id, r);
    }
    for (int d : curDevam.view()) {
        const auto it = rowOf.constFind(number(curDevam, d, u"ogr_id"));
        if (it == rowOf.constEnd()) continue;
        put(rs, *it, u"devam_id", number(curDevam, d, u"rec_no"));
        for (int h = 1; h <= hours; ++h)
            put(rs, *it, col("sa", h), text(curDevam, d, col("dev", h)).left(h == hour ? 12 : 1));
    }
    rs.goFirst();
    return rs;
}

namespace {

// The student's row of the day and class on the server now: rec_no, 0 when none, -1 on failure.
qint64 lookUpLesson(qint64 ogrId, const QString& sinif, const QDate& d)
{
    platform::Connection* c = opf::db();
    if (!c) return -1;
    platform::Params p = dayParams(d);
    p.append({QStringLiteral("ogr_id"), ogrId});
    p.append({QStringLiteral("sinif"), sinif});
    p.append(opf::globalParams());
    ResultSet rs;
    const QString sql =
        QStringLiteral("SELECT rec_no FROM %1 WHERE (%2) AND ogr_id = :ogr_id AND sinif = :sinif AND %3 ORDER BY rec_no")
            .arg(c->dialect().quote(g().sql_devam), g().ak_kosul_c, kDayCondition);
    if (c->query(sql, p, rs) < 1) return -1;
    return rs.rowCount() > 0 ? number(rs, 0, u"rec_no") : 0;
}

int rowWithKey(const ResultSet& rs, qint64 recNo)
{
    for (int r : rs.view())
        if (number(rs, r, u"rec_no") == recNo) return r;
    return -1;
}

}  // namespace

SaveOutcome saveLesson(ResultSet& gecici, const LessonChoice& ch)
{
    SaveOutcome out;
    auto& G = g();
    if (!hourInUse(ch.hour)) {
        out.failed = 1;
        out.lastError = QStringLiteral("Saat seçimi yapılmadı");
        G.hata = out.lastError;
        return out;
    }
    const QString kindCol = col("dev", ch.hour), teacherCol = col("hoca", ch.hour), lessonCol = col("ders", ch.hour);
    const QString hourField = col("sa", ch.hour);
    const QString lesson = ch.lesson.left(15);
    const QString sinif = platform::rtrim(ch.sinif).left(15);
    ResultSet& mirror = platform::cursor(kCurDevam);
    for (int r : gecici.view()) {
        if (number(gecici, r, u"kaydet") != 1) continue;
        qint64 key = number(gecici, r, u"devam_id");
        QString phone;
        for (const char16_t* p : {u"akratel2", u"babatel2", u"annetel2"}) {
            phone = text(gecici, r, p).trimmed();
            if (!phone.isEmpty()) break;
        }
        if (phone.isEmpty()) phone = key > 0 ? QStringLiteral(".. ") : QStringLiteral("...  ");
        const qint64 student = number(gecici, r, u"ogr_id");
        if (key <= 0) {
            const qint64 found = lookUpLesson(student, sinif, ch.day);
            if (found < 0) {
                ++out.failed;
                out.lastError = QStringLiteral("SQL bağlantı hatası (102)");
                continue;
            }
            key = found;
        }
        const QString kind = text(gecici, r, hourField).trimmed();
        QVariant cursorName;
        if (key > 0) {
            G.alanlar = {{QStringLiteral("adisoyadi"), text(gecici, r, u"adisoyadi").left(30)},
                         {QStringLiteral("no"), text(gecici, r, u"no").left(12)},
                         {QStringLiteral("smstel"), phone.left(15)},
                         {kindCol, kind},
                         {teacherCol, ch.teacherId},
                         {lessonCol, lesson}};
            const int m = rowWithKey(mirror, key);
            if (m >= 0) {
                mirror.setCurrent(m);
                cursorName = kCurDevam;
            }
        } else {
            G.alanlar = {{QStringLiteral("adisoyadi"), text(gecici, r, u"adisoyadi").left(30)},
                         {QStringLiteral("no"), text(gecici, r, u"no").left(12)},
                         {QStringLiteral("sinif"), sinif},
                         {QStringLiteral("derstar"), QDateTime(ch.day, QTime(0, 0))},
                         {QStringLiteral("sinif_id"), ch.sinifId},
                         {QStringLiteral("ogr_id"), student},
                         {QStringLiteral("smstel"), phone.left(15)},
                         {kindCol, kind},
                         {teacherCol, ch.teacherId},
                         {lessonCol, lesson}};
            if (mirror.columnCount() > 0) cursorName = kCurDevam;
        }
        G.sql_yer = key > 0 ? key : 0;
        opf::sql_yaz(G.sql_devam, cursorName, true);
        if (G.hata != u"0") {
            ++out.failed;
            out.lastError = G.hata;
            continue;
        }
        ++out.written;
        put(gecici, r, u"kaydet", 0);
        put(gecici, r, u"devam_id", key > 0 ? key : opf::lastInsertKey());
    }
    G.hata = out.failed ? out.lastError : QStringLiteral("0");
    return out;
}

int readLessonDay(const QDate& d, const QString& sinif, ResultSet& out)
{
    platform::Connection* c = opf::db();
    if (!c) return -1;
    platform::Params p = dayParams(d);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2) AND %3").arg(c->dialect().quote(g().sql_devam), g().ak_kosul_c, kDayCondition);
    if (!sinif.isEmpty()) {
        sql += QStringLiteral(" AND sinif = :sinif");
        p.append({QStringLiteral("sinif"), platform::rtrim(sinif)});
    }
    sql += QStringLiteral(" ORDER BY rec_no");
    p.append(opf::globalParams());
    ResultSet fresh;
    const int rc = c->query(sql, p, fresh, platform::schema::find(g().sql_devam));
    if (rc >= 1) out = std::move(fresh);
    return rc;
}

ResultSet lessonSmsList(const ResultSet& rows, const QDate& d)
{
    QList<ColumnDef> cols{ColumnDef::logical(QStringLiteral("secim")),     ColumnDef::numeric(QStringLiteral("sira"), 4),
                          ColumnDef::text(QStringLiteral("nox"), 10),       ColumnDef::text(QStringLiteral("adisoyadix"), 25),
                          ColumnDef::text(QStringLiteral("sinifx"), 12),    ColumnDef::text(QStringLiteral("dv_2"), 20),
                          ColumnDef::text(QStringLiteral("smsid1x"), 30),   ColumnDef::text(QStringLiteral("sms"), 250)};
    const int first = int(cols.size());
    cols << rows.columns();
    cols << ColumnDef::numeric(QStringLiteral("dbfyer"), 5) << ColumnDef::numeric(QStringLiteral("sqlyer"), 6)
         << ColumnDef::numeric(QStringLiteral("dv_1"), 1) << ColumnDef::text(QStringLiteral("ogrtel2"), 15)
         << ColumnDef::text(QStringLiteral("annetel2"), 15) << ColumnDef::text(QStringLiteral("babatel2"), 15)
         << ColumnDef::text(QStringLiteral("akratel2"), 15);
    ResultSet rs(cols);
    const QCollator& coll = platform::turkishCollator();
    std::vector<int> order = rows.view();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int c = coll.compare(platform::rtrim(text(rows, a, u"sinif")), platform::rtrim(text(rows, b, u"sinif")));
        if (c == 0) c = coll.compare(platform::rtrim(text(rows, a, u"adisoyadi")), platform::rtrim(text(rows, b, u"adisoyadi")));
        return c < 0;
    });
    const int hours = maxHour();
    int n = 0;
    for (int s : order) {
        QStringList parts;
        for (int h = 1; h <= hours; ++h)
            if (!text(rows, s, col("dev", h)).trimmed().isEmpty())
                parts << startTime(h) + QStringLiteral(" ") + text(rows, s, col("ders", h)).trimmed();
        if (parts.isEmpty()) continue;
        const QString message = (QStringLiteral("Sayın Velimiz, Ögrencimiz ") + platform::rtrim(text(rows, s, u"adisoyadi")) +
                                 QStringLiteral(" ") + platform::dateText(d) + QStringLiteral(" tarihinde ") +
                                 parts.join(u',') + QStringLiteral(" dersine gelmemistir. Bilgilerinize.."))
                                    .left(250);
        const int r = rs.appendRow();
        ++n;
        for (int c = 0; c < rows.columnCount(); ++c) rs.setValue(r, first + c, rows.value(s, c));
        put(rs, r, u"secim", true);
        put(rs, r, u"sira", n);
        put(rs, r, u"nox", text(rows, s, u"no").left(10));
        put(rs, r, u"adisoyadix", text(rows, s, u"adisoyadi").left(25));
        put(rs, r, u"sinifx", text(rows, s, u"sinif").left(12));
        put(rs, r, u"dv_2", QStringLiteral("Toplam %1 ders").arg(parts.size()));
        put(rs, r, u"smsid1x", text(rows, s, u"smsid1").left(30));
        put(rs, r, u"sms", message);
        put(rs, r, u"dbfyer", n);
        put(rs, r, u"sqlyer", number(rows, s, u"rec_no"));
        put(rs, r, u"dv_1", 0);
        for (const char16_t* p : {u"ogrtel2", u"annetel2", u"babatel2", u"akratel2"}) put(rs, r, p, QString());
    }
    rs.goFirst();
    return rs;
}

// ---- Reports -------------------------------------------------------------------------------

bool readLessonReport(LessonReportData& data)
{
    const QString students = QStringLiteral("cur_ogr");
    if (opf::sql_oku(QStringLiteral("rec_no, no, adisoyadi, sinif"), g().sql_ogrenci, students, QString(), {g().ak_kosul_c}) < 1)
        return false;
    ResultSet season;
    platform::Connection* c = opf::db();
    if (!c) return false;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2)").arg(c->dialect().quote(g().sql_devam), g().ak_kosul_c);
    if (c->query(sql, opf::globalParams(), season, platform::schema::find(g().sql_devam)) < 1) return false;
    prepareLessonReport(data, std::move(season), platform::cursor(students));
    return true;
}

void prepareLessonReport(LessonReportData& data, ResultSet season, const ResultSet& students)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("rec_no"), 10), ColumnDef::dateTime(QStringLiteral("derstar")),
                          ColumnDef::text(QStringLiteral("no"), 12),        ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                          ColumnDef::text(QStringLiteral("sinif"), 15),     ColumnDef::text(QStringLiteral("asinif"), 15),
                          ColumnDef::numeric(QStringLiteral("ogr_id"), 6)};
    for (int h = 1; h <= kHours; ++h) cols << ColumnDef::text(col("dev", h), 10);
    for (int h = 1; h <= kHours; ++h) cols << ColumnDef::text(col("ders", h), 15);
    ResultSet rs(cols);
    QHash<qint64, int> studentOf;
    for (int r : students.view()) studentOf.insert(number(students, r, u"rec_no"), r);
    int sDev[kHours + 1], sDers[kHours + 1];
    for (int h = 1; h <= kHours; ++h) {
        sDev[h] = season.columnIndex(col("dev", h));
        sDers[h] = season.columnIndex(col("ders", h));
    }
    const int sRec = season.columnIndex(u"rec_no"), sDate = season.columnIndex(u"derstar"),
              sSinif = season.columnIndex(u"sinif"), sOgr = season.columnIndex(u"ogr_id");
    const int sNo = students.columnIndex(u"no"), sName = students.columnIndex(u"adisoyadi"),
              sCls = students.columnIndex(u"sinif");
    QSet<QString> classes, lessons;
    rs.reserve(season.rowCount());
    for (int r = 0; r < season.rowCount(); ++r) {
        if (season.isRemoved(r)) continue;
        bool marked = false;
        for (int h = 1; h <= kHours && !marked; ++h)
            marked = sDev[h] >= 0 && !season.isNull(r, sDev[h]) && !season.text(r, sDev[h]).trimmed().isEmpty();
        if (!marked) continue;
        const qint64 id = sOgr >= 0 && !season.isNull(r, sOgr) ? season.number(r, sOgr).wholePart() : 0;
        const auto it = studentOf.constFind(id);
        if (it == studentOf.constEnd()) continue;
        const int to = rs.appendRow();
        rs.setValue(to, 0, season.value(r, sRec));
        rs.setValue(to, 1, season.value(r, sDate));
        rs.setValue(to, 2, students.value(*it, sNo));
        rs.setValue(to, 3, students.value(*it, sName));
        const QString rowClass = sSinif >= 0 && !season.isNull(r, sSinif) ? season.text(r, sSinif) : QString();
        rs.setValue(to, 4, rowClass);
        rs.setValue(to, 5, students.value(*it, sCls));
        rs.setValue(to, 6, id);
        classes.insert(rowClass.trimmed());
        for (int h = 1; h <= kHours; ++h) {
            if (sDev[h] >= 0 && !season.isNull(r, sDev[h])) rs.setValue(to, 6 + h, season.text(r, sDev[h]));
            if (sDers[h] >= 0 && !season.isNull(r, sDers[h])) {
                const QString l = season.text(r, sDers[h]);
                rs.setValue(to, 6 + kHours + h, l);
                if (!l.trimmed().isEmpty()) lessons.insert(l.trimmed());
            }
        }
    }
    const QCollator& coll = platform::turkishCollator();
    auto sorted = [&](const QSet<QString>& s) {
        QStringList l(s.begin(), s.end());
        std::sort(l.begin(), l.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
        return l;
    };
    data.classes = sorted(classes);
    data.lessons = sorted(lessons);
    data.rows = std::move(rs);
}

ResultSet lessonReportList(const LessonReportData& data, const LessonFilter& f)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sira"), 5),     ColumnDef::date(QStringLiteral("derstar")),
                          ColumnDef::text(QStringLiteral("no"), 10),          ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                          ColumnDef::text(QStringLiteral("sinif"), 15),       ColumnDef::text(QStringLiteral("secmeli"), 15)};
    for (int h = 1; h <= 15; ++h) cols << ColumnDef::text(col("dev", h), 10);
    for (int h = 1; h <= 15; ++h) cols << ColumnDef::text(col("ders", h), 10);
    for (int k = 1; k <= 6; ++k) cols << ColumnDef::numeric(col("maz", k), 4);
    cols << ColumnDef::numeric(QStringLiteral("ogr_id"), 6);
    ResultSet out(cols);
    const ResultSet& rows = data.rows;
    const QString cls = f.sinif.trimmed(), lesson = platform::rtrim(f.lesson);
    const int dev0 = rows.columnIndex(u"dev1"), ders0 = rows.columnIndex(u"ders1");
    const int oDev = out.columnIndex(u"dev1"), oDers = out.columnIndex(u"ders1"), oMaz = out.columnIndex(u"maz1");
    for (int r : rows.view()) {
        const QDate d = day(rows, r, u"derstar");
        if (f.from.isValid() && (!d.isValid() || d < f.from)) continue;
        if (f.to.isValid() && (!d.isValid() || d > f.to)) continue;
        const QString rowClass = platform::rtrim(text(rows, r, u"sinif"));
        if (!cls.isEmpty() && rowClass != cls) continue;
        if (!lesson.isEmpty()) {
            bool has = false;
            for (int h = 0; h < kHours && !has; ++h) has = !rows.isNull(r, ders0 + h) && platform::rtrim(rows.text(r, ders0 + h)) == lesson;
            if (!has) continue;
        }
        const int to = out.appendRow();
        out.setValue(to, 1, d);
        out.setValue(to, 2, text(rows, r, u"no"));
        out.setValue(to, 3, text(rows, r, u"adisoyadi"));
        const QString own = platform::rtrim(text(rows, r, u"asinif"));
        out.setValue(to, 4, own);
        out.setValue(to, 5, rowClass != own ? rowClass : QString());
        int maz[7] = {0, 0, 0, 0, 0, 0, 0};
        for (int h = 0; h < 15; ++h) {
            out.setValue(to, oDev + h, QString());
            out.setValue(to, oDers + h, QString());
        }
        for (int h = 0; h < kReportHours; ++h) {
            const QString kind = rows.isNull(r, dev0 + h) ? QString() : rows.text(r, dev0 + h);
            if (kind.trimmed().isEmpty()) continue;
            out.setValue(to, oDev + h, kind);
            out.setValue(to, oDers + h, rows.isNull(r, ders0 + h) ? QString() : rows.text(r, ders0 + h).left(10));
            ++maz[kindIndex(kind)];
        }
        for (int k = 1; k <= 6; ++k) out.setValue(to, oMaz + k - 1, maz[k]);
        out.setValue(to, oMaz + 6, number(rows, r, u"ogr_id"));
    }
    const QCollator& coll = platform::turkishCollator();
    std::vector<int> order = out.view();
    const int cDate = 1, cName = 3;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QDate da = out.date(a, cDate), db = out.date(b, cDate);
        const int byName = coll.compare(out.text(a, cName), out.text(b, cName));
        if (f.byName) return byName != 0 ? byName < 0 : da < db;
        return da != db ? da < db : byName < 0;
    });
    ResultSet sorted(cols);
    sorted.reserve(int(order.size()));
    int n = 0;
    for (int r : order) {
        const int to = sorted.appendRow();
        for (int c = 1; c < out.columnCount(); ++c) sorted.setValue(to, c, out.value(r, c));
        sorted.setValue(to, 0, ++n);
    }
    sorted.goFirst();
    return sorted;
}

ResultSet lessonReportCounts(const ResultSet& list)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("SIRA"), 5), ColumnDef::text(QStringLiteral("no"), 10),
                          ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15)};
    for (int k = 1; k <= 6; ++k) cols << ColumnDef::numeric(col("maz", k), 6);
    cols << ColumnDef::numeric(QStringLiteral("ogr_id"), 6);
    struct Line {
        QString no, name, cls;
        qint64 id = 0;
        qint64 maz[7] = {0, 0, 0, 0, 0, 0, 0};
    };
    QList<Line> lines;
    QHash<QString, int> at;
    for (int r : list.view()) {
        Line l{text(list, r, u"no"), text(list, r, u"adisoyadi"), text(list, r, u"sinif"), number(list, r, u"ogr_id")};
        const QString key = QString::number(l.id) + u'\x1f' + l.no + u'\x1f' + l.name + u'\x1f' + l.cls;
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, int(lines.size()));
            lines << l;
        }
        for (int k = 1; k <= 6; ++k) lines[*it].maz[k] += number(list, r, col("maz", k));
    }
    const QCollator& coll = platform::turkishCollator();
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) { return coll.compare(a.name, b.name) < 0; });
    ResultSet rs(cols);
    int n = 0;
    for (const Line& l : lines) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, ++n);
        rs.setValue(r, 1, l.no);
        rs.setValue(r, 2, l.name);
        rs.setValue(r, 3, l.cls);
        for (int k = 1; k <= 6; ++k) rs.setValue(r, 3 + k, l.maz[k]);
        rs.setValue(r, 10, l.id);
    }
    rs.goFirst();
    return rs;
}

// ---- One student's editor ------------------------------------------------------------------

bool saveEditorRow(ResultSet& rows, int row, const QStringList& kinds)
{
    auto& G = g();
    const qint64 key = number(rows, row, u"rec_no");
    if (row < 0 || key <= 0) return false;
    const int hours = maxHour();
    G.alanlar = {{QStringLiteral("no"), G.ak_ono.toString()},
                 {QStringLiteral("sinif"), G.ak_osin.toString().left(15)},
                 {QStringLiteral("adisoyadi"), G.ak_oad.toString().left(30)}};
    for (int h = 1; h <= hours; ++h) G.alanlar.append({col("dev", h), h <= kinds.size() ? kinds[h - 1] : QString()});
    const auto values = G.alanlar;
    G.sql_yer = key;
    opf::sql_yaz(G.sql_devam, QVariant(), true);
    if (G.hata != u"0") return false;
    for (const auto& [name, value] : values) put(rows, row, name, value);
    return true;
}

// ---- The teacher's day ---------------------------------------------------------------------

int readTeacherDay(qint64 teacherId, int weekday)
{
    return opf::sql_oku(QString(), g().sql_dersprog, QStringLiteral("cur_dersprog"), QStringLiteral("rec_no"),
                        {g().ak_kosul_c, QStringLiteral("ogret_id = :ogret_id"), QStringLiteral("dersgun = :dersgun")},
                        {{QStringLiteral("ogret_id"), teacherId}, {QStringLiteral("dersgun"), weekday}});
}

QList<HourLine> teacherHours(const ResultSet& rows, int count)
{
    QList<HourLine> lines(count + 1);
    for (int r : rows.view()) {
        const qint64 dayNo = number(rows, r, u"dersgun"), hour = number(rows, r, u"saat2");
        if (dayNo <= 0 || hour <= 0 || hour > count) continue;
        HourLine& l = lines[int(hour)];
        l.enabled = true;
        const QString cls = platform::rtrim(text(rows, r, u"sinifadi")), lesson = platform::rtrim(text(rows, r, u"dersadi"));
        l.caption += (l.caption.isEmpty() ? QString() : QStringLiteral("  ")) + cls + QStringLiteral("  ") + lesson;
        l.sinif = cls;
        l.sinifId = number(rows, r, u"sinif_id");
        l.lesson = lesson;
        l.lessonId = int(number(rows, r, u"ders_id"));
    }
    return lines;
}

}  // namespace attendance
