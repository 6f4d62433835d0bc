/*
 * Prepares what the printouts of one fee group need and hands it to a renderer. Settings and texts
 * travel through globals, above all the cells of muhsabit, and rows through named cursors.
 * readSettings has to fill muhsabit before notes and reports are made, and hesap must hold the
 * statement while zuv stands on the group to print. A prepare function then fills its cursor, a
 * layout function names the template, and report joins the two.
 */
#include "accounting/documents.h"

#include "accounting/fee_rows.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/report/layout.h"

namespace accounting::documents {

using platform::ResultSet;

namespace {

QString cell(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// Fractions are cut; text that is no number or lies outside 1 to high becomes 1. With high 20,
// "20.9" gives 20 and "21" gives 1.
int bounded(const QString& text, int high)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);  // compared before the conversion: "1e12" stays a number
    return ok && d >= 1 && d < high + 1 ? int(d) : 1;
}

// Copies by place, so `to` must already have the columns of `from`.
void copyRow(const ResultSet& from, int row, ResultSet& to)
{
    const int o = to.appendRow();
    for (int c = 0; c < from.columnCount(); ++c) to.setValue(o, c, from.value(row, c));
}

}  // namespace

// The place in the list, counted from 1, is the contract number in muhsabit[11] and
// contractLayout: "Özel-1" is the 10th and starts the custom contracts. Reordering would change
// what stored numbers mean.
const QStringList& contracts()
{
    static const QStringList c{QStringLiteral("Özel Kolej - 1"), QStringLiteral("Özel Kurs - 1"), QStringLiteral("Form Türü - 3"),
                               QStringLiteral("Özel Kurslar-1"), QStringLiteral("Özel Kurslar-2"), QStringLiteral("Özel Yurtlar"),
                               QStringLiteral("öğrenci-Veli isim"), QStringLiteral("Özel Okul"), QStringLiteral("Form Türü - 9"),
                               QStringLiteral("Özel-1"), QStringLiteral("Özel-2"), QStringLiteral("Özel-3"), QStringLiteral("Özel-4"),
                               QStringLiteral("Özel-5"), QStringLiteral("Özel-6"), QStringLiteral("Özel-7"), QStringLiteral("Özel-8"),
                               QStringLiteral("Özel-9"), QStringLiteral("Özel-10"), QStringLiteral("Özel-11")};
    return c;
}

void readSettings()
{
    auto& G = core::g();
    const ResultSet& d = platform::cursor(QStringLiteral("curdemir2"));
    // Falls back to the first row when none is current; with an empty cursor the texts become
    // empty and the numbers 1.
    const int row = d.hasCurrent() ? d.current() : (d.rowCount() > 0 ? 0 : -1);
    for (int n : {1, 2, 3, 4, 5, 7}) G.muhsabit[n] = cell(d, row, QStringLiteral("uu%1").arg(n)).trimmed();
    G.muhsabit[11] = bounded(cell(d, row, u"uu11"), 20);
    G.muhsabit[12] = bounded(cell(d, row, u"uu12"), 3);
    G.muhsabit[13] = bounded(cell(d, row, u"uu13"), 2);
}

QString storedSetting(int n)
{
    const ResultSet& d = platform::cursor(QStringLiteral("curdemir2"));
    const int row = d.hasCurrent() ? d.current() : (d.rowCount() > 0 ? 0 : -1);
    return cell(d, row, QStringLiteral("uu%1").arg(n));
}

bool writeSettings(const QStringList& columns)
{
    auto& G = core::g();
    ResultSet& d = platform::cursor(QStringLiteral("curdemir2"));
    if (!d.hasCurrent()) d.goFirst();
    const int key = d.columnIndex(u"rec_no");
    if (!d.hasCurrent() || key < 0) {
        G.hata = QStringLiteral("SQL bağlantı hatası (103)");
        return false;
    }
    QList<QPair<QString, QVariant>> a;
    // The digits after "uu" are the cell number: "uu11" takes muhsabit[11].
    for (const QString& c : columns) a.append({c, G.muhsabit[c.mid(2).toInt()]});
    // sql_yaz gets its fields and the record key through the globals alanlar and sql_yer, so both
    // must be set before the call; hata reads "0" after a good write.
    G.alanlar = a;
    G.sql_yer = d.value(d.current(), key);
    opf::sql_yaz(G.sql_demir, QStringLiteral("curdemir2"));
    return G.hata == u"0";
}

void prepareStatement(bool paymentPlan)
{
    auto& G = core::g();
    const ResultSet& hesap = platform::cursor(QStringLiteral("hesap"));
    ResultSet& out = platform::cursor(QStringLiteral("silextre"));
    out.setColumns(hesap.columns());
    for (int p = 0; p < hesap.count(); ++p) {
        const int r = hesap.rowAt(p);
        if (QString::number(groupNumber(hesap.value(r, hesap.columnIndex(u"ucret_id")))) != G.ak_uid.trimmed()) continue;
        const QString kind = cell(hesap, r, u"islem").trimmed();
        if (paymentPlan && kind != u"PESIN" && kind != u"TAXIT") continue;
        copyRow(hesap, r, out);
    }
    out.goFirst();
    const ResultSet& zuv = platform::cursor(QStringLiteral("zuv"));
    // The totals come from the current row of zuv, not from a search for ak_uid, so the caller
    // must have placed it on the same group.
    const int z = zuv.hasCurrent() ? zuv.current() : -1;
    G.degisken3 = QVariant::fromValue(z >= 0 ? amountAt(zuv, z, u"toplam") : Decimal());
    G.degisken4 = QVariant::fromValue(z >= 0 ? amountAt(zuv, z, u"odenen") : Decimal());
}

void prepareNotes(const QDate& today)
{
    auto& G = core::g();
    const ResultSet& hesap = platform::cursor(QStringLiteral("hesap"));
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    QDate last = today;
    int count = 0;
    const bool single = G.muhsabit[12].toInt() == 3;
    sill.setColumns(hesap.columns());
    for (int p = 0; p < hesap.count(); ++p) {
        const int r = hesap.rowAt(p);
        if (QString::number(groupNumber(hesap.value(r, hesap.columnIndex(u"ucret_id")))) != G.ak_uid.trimmed()) continue;
        const int due = hesap.columnIndex(u"extarih1");
        // Stands before the TAXIT test, so the due date of a PESIN row counts too. last starts at
        // today and moves only forward.
        if (due >= 0 && hesap.date(r, due).isValid() && hesap.date(r, due) > last) last = hesap.date(r, due);
        if (cell(hesap, r, u"islem").trimmed() != u"TAXIT" || amountAt(hesap, r, u"miktar") <= Decimal()) continue;
        copyRow(hesap, r, sill);
        // "3. Taksit" gives "3." and then 3, "12. Taksit" gives 12. Text without a number keeps
        // the former count.
        const int n = cell(hesap, r, u"taksit").left(2).trimmed().remove(u'.').toInt();
        if (n > 0) count = n;
    }
    // Done after the loop, which still has to find count and last from the instalments; the single
    // note then replaces the copied rows by one.
    if (single) {
        sill.setColumns({platform::ColumnDef::text(QStringLiteral("x"), 1)});
        sill.appendRow();
    }
    sill.goFirst();
    G.degisken5 = count;
    G.sontar = last;
}

void prepareReceipt()
{
    const ResultSet& hesap = platform::cursor(QStringLiteral("hesap"));
    ResultSet& out = platform::cursor(QStringLiteral("makbuz"));
    out.setColumns(hesap.columns());
    // makbuzyer counts from 1 along the positions of hesap, so 1 becomes position 0. A place out
    // of range leaves makbuz without rows.
    const int pos = core::g().makbuzyer - 1;
    if (pos >= 0 && pos < hesap.count()) copyRow(hesap, hesap.rowAt(pos), out);
    out.goFirst();
}

void readContractText(int number)
{
    auto& G = core::g();
    // Cleared ahead of the read, so neither a failed read nor a missing contract leaves the text
    // of another one.
    G.degisken1 = QString();
    if (opf::sql_oku(QString(), QStringLiteral("mplan2"), QStringLiteral("cursozles"), QStringLiteral("rec_no"),
                     {G.ak_kosul_a, QStringLiteral("kes_sil_ad = :no")}, {{QStringLiteral("no"), number}}) < 1)
        return;
    const ResultSet& c = platform::cursor(QStringLiteral("cursozles"));
    if (c.rowCount() > 0) G.degisken1 = cell(c, 0, u"aciklama");
}

bool saveContractText(int number, const QString& name, const QString& text)
{
    auto& G = core::g();
    // Looks the row up first: its key in sql_yer makes the write an update, 0 an insert. This also
    // puts the former text into degisken1.
    readContractText(number);
    const ResultSet& c = platform::cursor(QStringLiteral("cursozles"));
    G.sql_yer = c.rowCount() > 0 ? c.value(0, c.columnIndex(u"rec_no")) : QVariant(0);
    G.alanlar = {{QStringLiteral("planadi"), name.left(15)}, {QStringLiteral("aciklama"), text},
                 {QStringLiteral("kes_sil_ad"), number}};
    opf::sql_yaz(QStringLiteral("mplan2"));
    // Reset so that a later write does not aim at this row.
    G.sql_yer = 0;
    return G.hata == u"0";
}

// Numbers 10 to 20 share one template; 3 and 5 to 9 have none and give an empty name, to be tested
// before report is called.
QString contractLayout(int number)
{
    switch (number) {
    case 1: return QStringLiteral("webyazici1\\mplan1");
    case 2: return QStringLiteral("webyazici1\\mplan2");
    case 4: return QStringLiteral("webyazici1\\mplan_kurs_1");
    default: return number >= 10 && number <= 20 ? QStringLiteral("webyazici1\\mplan_ozel") : QString();
    }
}

QString noteLayout(int type)
{
    return type == 1 ? QStringLiteral("webyazici3\\senet10")
         : type == 2 ? QStringLiteral("webyazici3\\senet20")
                     : QStringLiteral("webyazici3\\senet30");
}

std::unique_ptr<platform::report::Renderer> report(const QString& layout, const QString& cursor, QString* error)
{
    auto l = platform::report::Layout::open(core::workdir(), layout, error);
    if (!l) return nullptr;
    auto r = std::make_unique<platform::report::Renderer>(std::move(*l));
    r->setDataSource(cursor);
    r->setBasePath(core::workdir());
    const auto& G = core::g();
    for (int i = 1; i <= 13; ++i) r->setVariable(QStringLiteral("muhsabit%1").arg(i), G.muhsabit.value(i));
    // The price parts are taken from the current zuv row at this moment, so it must stand on the
    // group before the call; without a row they are 0.
    const ResultSet& zuv = platform::cursor(QStringLiteral("zuv"));
    const int z = zuv.hasCurrent() ? zuv.current() : -1;
    for (int i = 1; i <= 9; ++i) {
        const int c = zuv.columnIndex(QStringLiteral("parca%1").arg(i));
        r->setVariable(QStringLiteral("par%1").arg(i), z >= 0 && c >= 0 ? zuv.value(z, c) : QVariant(0));
    }
    return r;
}

}  // namespace accounting::documents
