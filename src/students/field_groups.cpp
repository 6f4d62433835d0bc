/*
 * Serves a popup that edits a few columns of one student: one table maps a mode to its columns,
 * and reading and saving both go by it. Values travel as texts keyed by column name: groupValues()
 * takes them from a row, and saveFieldGroup() puts them into g().alanlar and hands over to
 * opf::sql_yaz. The shared state sits in core::g(): the record key, the pending columns, and hata
 * for the outcome. The labels of the user-defined fields go another way, through an UPDATE of
 * their own.
 */
#include "students/field_groups.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/formats.h"
#include "students/register.h"

#include <algorithm>

using platform::ResultSet;

namespace students {

namespace {

const QMap<QString, QList<GroupField>>& modes()
{
    // Built once, on the first call. The order inside a list is kept, so the sinif columns do not
    // run from 1 to 5. A column added here is read and saved without further code, as plain text
    // unless saveFieldGroup() treats it apart.
    static const QMap<QString, QList<GroupField>> m{
        {QStringLiteral("sifre"), {{QStringLiteral("hihs"), 8}, {QStringLiteral("sbh_aks"), 4}}},
        {QStringLiteral("danisman"), {{QStringLiteral("danisman"), 30}}},
        {QStringLiteral("burs"), {{QStringLiteral("bursoran"), 3}}},
        {QStringLiteral("servis"), {{QStringLiteral("servisplk"), 10}, {QStringLiteral("servis"), 40}}},
        {QStringLiteral("pelu"),
         {{QStringLiteral("sinif2"), 15}, {QStringLiteral("sinif3"), 15}, {QStringLiteral("sinif1"), 15},
          {QStringLiteral("sinif5"), 15}, {QStringLiteral("sinif4"), 15}}},
        {QStringLiteral("okul"),
         {{QStringLiteral("okul"), 8}, {QStringLiteral("gelokul2"), 20}, {QStringLiteral("gelokulsin"), 10},
          {QStringLiteral("gelokulno"), 10}}},
        {QStringLiteral("yurt"), {{QStringLiteral("yurtblok"), 10}, {QStringLiteral("yurtkat"), 10}, {QStringLiteral("yurtoda"), 10}}},
        {QStringLiteral("bilgi"),
         {{QStringLiteral("hax1"), 20}, {QStringLiteral("hax2"), 20}, {QStringLiteral("hax3"), 20},
          {QStringLiteral("hax4"), 20}, {QStringLiteral("gelokul"), 20}}},
        {QStringLiteral("aytar"), {{QStringLiteral("aytar"), 10}}},
    };
    return m;
}

}  // namespace

QList<GroupField> groupFields(const QString& mode) { return modes().value(mode); }

QString fieldCaption(int n)
{
    // n counts from 0, the caption from 1: n = 2 without a label gives "Soru - 3". The range test
    // comes first, so an index outside the five labels does not touch the array.
    const QString label = n >= 0 && n < 5 ? core::g().sorucevap[size_t(n)][0].toString().trimmed() : QString();
    return label.isEmpty() ? QStringLiteral("Soru - %1").arg(n + 1) : label;
}

// "xbilgi" has no entry in the table, so groupFields() is empty for it; its texts are saved by
// saveFieldLabels().
bool hasFieldPage(const QString& mode) { return modes().contains(mode) || mode == u"xbilgi"; }

QMap<QString, QString> groupValues(const ResultSet& list, int row, const QString& mode)
{
    QMap<QString, QString> out;
    for (const GroupField& f : groupFields(mode)) {
        const int c = list.columnIndex(f.column);
        QString v;
        // A missing column, a negative row and a null all give an empty text, and the column still
        // gets its entry in the map.
        if (c >= 0 && row >= 0 && !list.isNull(row, c)) {
            if (list.column(c).isNumeric()) v = QString::number(list.number(row, c).wholePart());
            // As stored, blanks and all: a group saved untouched writes back what it read.
            else v = list.text(row, c);
        }
        out.insert(f.column, v);
    }
    return out;
}

int clampScholarship(int value) { return std::clamp(value, 0, 100); }

QDate shownLeavingDate(const QString& stored, const QDate& today)
{
    const QDate d = platform::parseDateText(stored);
    // The year alone decides: 2019 gives today, 2020 is shown as stored.
    return d.isValid() && d.year() >= 2020 ? d : today;
}

QString toggleExemption(const QString& name)
{
    QString out;
    if (name.startsWith(u"** ")) out = name.mid(3);
    else if (name.startsWith(u"* ")) out = QStringLiteral("** ") + name.mid(2);
    else out = QStringLiteral("* ") + name;
    // The mark counts towards the 15 characters: "11-A" becomes "* 11-A", then "** 11-A", then
    // "11-A" again.
    return out.left(15);
}

QPair<QString, QString> loginFromPrefix(const QString& source)
{
    const QString s = source.trimmed();
    return {s.left(8), s.left(4)};
}

QString saveFieldGroup(const QString& mode, const QMap<QString, QString>& values)
{
    auto& G = core::g();
    const QList<GroupField> fields = groupFields(mode);
    if (fields.isEmpty()) {
        G.hata = QStringLiteral("0");
        return G.hata;
    }
    const qint64 key = G.ogr_sql_yer.toLongLong();
    ResultSet& list = platform::cursor(kStudents);
    // The student has to be current before the save is mirrored. When the list lacks him no row is
    // current, so another student's row does not take the values.
    if (currentRecNo(list) != key && !goToRecNo(list, key)) list.setCurrent(-1);

    auto& a = G.alanlar;
    a.clear();
    for (const GroupField& f : fields) {
        const QString v = values.value(f.column);
        if (f.column == u"bursoran") {
            // Text that is no number becomes 0, and 130 is stored as 100.
            a.append({f.column, clampScholarship(v.trimmed().toInt())});
        } else if (f.column == u"aytar") {
            const QDate d = platform::parseDateText(v);
            if (!d.isValid()) {
                // The columns gathered so far are dropped, so no half-built set stays behind in
                // g().
                a.clear();
                G.hata = QStringLiteral("Hatalı tarih girişi");
                return G.hata;
            }
            a.append({f.column, platform::dateText(d)});
        } else {
            a.append({f.column, v});
        }
    }
    G.sql_yer = key;
    opf::sql_yaz(G.sql_ogrenci, kStudents);
    return G.hata;
}

bool saveFieldLabels(const QStringList& labels)
{
    auto& G = core::g();
    platform::Connection* c = opf::db();
    if (!c || G.sc_sql_yer.toLongLong() <= 0) return false;
    platform::Params p;
    QStringList sets;
    for (int n = 0; n < 5; ++n) {
        sets << QStringLiteral("uu%1 = :e%1").arg(n + 1);
        p.append({QStringLiteral("e%1").arg(n + 1), labels.value(n)});
    }
    p.append({QStringLiteral("rec"), G.sc_sql_yer.toLongLong()});
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rec_no = :rec")
                            .arg(c->dialect().quote(G.sql_demir), sets.join(QStringLiteral(", ")));
    // An update that touches no row counts as failed. The labels in memory change after this test,
    // so they keep step with the table.
    if (c->exec(sql, p) < 1 || c->rowsAffected() < 1) return false;
    for (int n = 0; n < 5; ++n) G.sorucevap[size_t(n)][0] = labels.value(n);
    return true;
}

QStringList secondClassList(const ResultSet& classes, const QString& current)
{
    QStringList names;
    const int c = classes.columnIndex(u"sinifadi");
    for (int i = 0; c >= 0 && i < classes.count(); ++i) names << platform::rtrim(classes.text(classes.rowAt(i), c));
    ResultSet& copy = platform::cursor(kClassList2);
    copy.setColumns({platform::ColumnDef::text(QStringLiteral("sinifadi"), 15)});
    if (current.startsWith(u'*') && !names.contains(current)) names << current;
    for (const QString& n : names) copy.setValue(copy.appendRow(), 0, n);
    return names;
}

bool teacherNames(QStringList& out)
{
    out.clear();
    auto& G = core::g();
    if (!platform::CursorRegistry::instance().exists(kTeacherList)) {
        if (opf::sql_oku(QStringLiteral("adisoyadi"), G.sql_ogretmen, kTeacherList, QStringLiteral("adisoyadi"),
                         {G.ak_kosul_c}) < 1) {
            // Closed again because the next call takes an existing cursor for a list already read.
            platform::CursorRegistry::instance().close(kTeacherList);
            return false;
        }
    }
    const ResultSet& rs = platform::cursor(kTeacherList);
    const int c = rs.columnIndex(u"adisoyadi");
    for (int i = 0; c >= 0 && i < rs.count(); ++i) out << platform::rtrim(rs.text(rs.rowAt(i), c));
    return true;
}

}  // namespace students
