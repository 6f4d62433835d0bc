// Forms that edit a stored row, opened on a row whose texts fill their columns (some wider
// than the form lets anyone type, as a transfer or an import writes them) with a blank at
// both ends, and saved without typing: the row must come back cell by cell as it was, but
// for what the save stamps on purpose (who saved, when).

#include "accounting/forms/33_gg_t.h"
#include "accounting/forms/muh_ana.h"
#include "accounting/ledger.h"
#include "core/forms/program.h"
#include "core/globals.h"
#include "core/opf.h"
#include "exams/exam_setup.h"
#include "exams/exam_sets.h"
#include "exams/exam_tables.h"
#include "exams/forms/sss_dersler.h"
#include "exams/model.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "sms/templates.h"
#include "students/student_rows.h"
#include "students/forms/00_ogrenci_ana.h"
#include "support/stored_row.h"
#include "support/test_env.h"
#include "support/typing.h"
#include "timetable/forms/birebir3.h"
#include "timetable/forms/week_grid.h"
#include "timetable/template_model.h"
#include "timetable/position.h"
#include "accounting/fee_account_rows.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string_view>
#include <memory>

using core::g;
using platform::ResultSet;

namespace {

// A text of exactly `width` characters, Turkish letters in it, no blank at either end.
QString wide(int width, const QString& seed)
{
    // The seed is followed by a tail of 23 characters, so the text is never empty and the doubling
    // below comes to an end. Seed "urun" gives 27 characters; for a width of 50 they are doubled
    // once to 54 and then cut.
    QString s = seed.toUpper() + QStringLiteral("-ÇĞİÖŞÜçğıöşü0123456789");
    while (s.size() < width) s += s;
    // The cut makes the length exact. padded() asks for two characters fewer and puts a blank at
    // each end: a column of 30 gets 28 characters from here plus the two blanks.
    return s.left(width);
}

// As wide, with a blank at both ends (as a transfer or an older version left it).
QString padded(int width, const QString& seed) { return u' ' + wide(width - 2, seed) + u' '; }

using Row = testenv::StoredRow;

// Runs forms without a user. A test stores a row with insertWide, reads it back with stored, puts
// the clicks for each form it expects into drive, and opens the first form. Forms opened from
// there come through the form hook, which runs their entry in drive, so a whole chain of forms is
// worked through before the outermost call returns. The row is then read again and handed to
// differences with the earlier copy.
class UntouchedSave : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        // A message is answered with Ok at once, so none waits for a user. Its text is kept
        // because a refused save would also leave the row as it was; the tests that expect a quiet
        // save check that the list is empty.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
        // The name is noted before the driver runs, so an outer form stands in the list ahead of
        // the forms its driver opens. A form with no entry in drive is noted and nothing more. A
        // driver that never ran fails nothing by itself, which is why the tests look for the
        // editor's name in opened.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            if (auto it = drive.find(name); it != drive.end()) it->second(d);
            return false;
        });
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture, and googletest destroys the fixture after
        // each test. They are emptied here so that no later form or message calls into a fixture
        // that is gone.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }

    // Every text column of `table` as wide as its column, with a blank at both ends (as a
    // transfer or an older version may leave them), but for the columns given.
    qint64 insertWide(const QString& table, const platform::Params& given)
    {
        // The columns come from the program's own schema, so a text column added or widened there
        // is covered by these tests without a change here.
        const platform::schema::Table* t = platform::schema::find(table);
        // EXPECT and an early return take the place of ASSERT, which can only be used in a
        // function returning void. The key 0 tells the caller that nothing was stored.
        EXPECT_TRUE(t) << table.toStdString();
        if (!t) return 0;
        platform::Params p = given;
        for (const platform::schema::Column& c : t->columns) {
            // Only text columns with a stated width are filled. Numbers, dates and the like are
            // not passed to insertRow unless the test gives them, so a test that needs a value or
            // a NULL there has to name the column.
            if (c.type != platform::schema::SqlType::Varchar || c.size <= 0 || c.name == u"id16") continue;
            // A given column is left alone even when its value is an empty QVariant; that is how a
            // test asks for NULL in a text column. It also keeps a column from being listed twice
            // in the insert.
            if (std::any_of(given.begin(), given.end(), [&](const auto& v) { return v.first == c.name; })) continue;
            // The column's own name is the seed, so neighbouring columns hold different texts and
            // a save that writes one field into another's column shows up as a difference.
            p.append({c.name, padded(c.size, c.name)});
        }
        // insertRow gives back an optional key. When the insert fails, the database's message goes
        // into the test output and 0 is returned.
        const auto key = conn().insertRow(table, p);
        EXPECT_TRUE(key) << conn().lastError().toStdString();
        return key.value_or(0);
    }
    Row stored(const QString& table, qint64 key) { return testenv::storedRow(conn(), table, key); }
    // The names in stamped are the columns a save is meant to change. Keep that list as short as
    // the form allows: a column named there no longer proves anything about the save.
    static QStringList differences(const Row& before, const Row& after, const QStringList& stamped)
    {
        return testenv::rowDifferences(before, after, stamped);
    }

    // Both lists grow through a whole test. A test that opens the same form in several passes has
    // to clear opened between them, or the name left by the first pass would satisfy the check of
    // the next.
    QStringList messages, opened;
    // Keyed by the name a form is created under. An entry stays until it is overwritten, and many
    // of them capture locals of the test by reference, so a form must not be opened after those
    // locals have gone.
    std::map<QString, std::function<void(QDialog*)>> drive;
};

// Finds the button by its object name, not by the caption on screen, so blanks and Turkish letters
// in the names used below belong to the name.
void click(QDialog* d, const QString& button)
{
    // ASSERT leaves only this function, not the test that called it. A missing button is reported
    // as a failure, but the caller runs on to its next line.
    auto* b = d->findChild<QPushButton*>(button);
    ASSERT_TRUE(b) << button.toStdString();
    // QPushButton::click does nothing on a disabled button, so a save button that is greyed out
    // leaves no trace here; the checks after the call have to notice it.
    b->click();
}

// Covers a name wider than its edit box, reached through the list form: "duzenle" on the list
// opens the editor, whose driver compares the box with the stored text and presses "kaydet".
TEST_F(UntouchedSave, TheExamDefinitionKeepsItsStoredNameAndDescription)
{
    auto& G = g();
    G.ak_sinav = 2;
    for (int f = 1; f <= 50; ++f) G.matfen[f] = 1;
    sinav::selectTables(2);
    // The name is read from the globals only after selectTables(2) has run. The row stored below
    // carries the same 2 in ak_sinav_.
    const QString table = G.sql_sinav.toString();
    const QDateTime start(QDate(2023, 4, 5), QTime(9, 30));
    // Three cells come from the one start time: the date as the program's own text, saat1 as 09:30
    // and saat2 three hours later, 12:30. The name and description are not given, so insertWide
    // fills them to their full width.
    const qint64 key = insertWide(table, {{"ak_sinav_", 2},
                                          {"ak_sinif_", 0},
                                          {"darum_a", 1},
                                          {"sezon", 2023},
                                          {"tarih", sinav::examDateText(start)},
                                          {"saat1", start},
                                          {"saat2", start.addSecs(3 * 3600)},
                                          {"dogyan", 4},
                                          {"renk", 2},
                                          {"darum_b", 0},
                                          {"konuno", 0}});
    // 30 characters stored, 20 can be typed.
    ASSERT_EQ(stored(table, key)["sinavadi"].size(), 30);
    // The row is read back from the database and not built from the values above, so that both
    // sides of the comparison have been through the same storing and reading.
    const Row before = stored(table, key);
    // A QLineEdit cuts a text set by the program to its maximum length as well. Comparing the box
    // with the whole stored name shows that the 30 characters have reached the form although only
    // 20 can be typed.
    drive[QStringLiteral("sss_yenisnv")] = [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("sinavadi"))->text(), before.at("sinavadi"));
        click(d, QStringLiteral("kaydet"));
    };
    std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("sss_zuv"), nullptr));
    ASSERT_TRUE(list);
    click(list.get(), QStringLiteral("duzenle"));
    // An editor that never opened would leave the row unchanged too, and the comparison below
    // would pass without having tested anything.
    ASSERT_TRUE(opened.contains(QStringLiteral("sss_yenisnv")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // The list of stamped columns is empty: saving an exam definition is expected to leave no mark
    // of its own in the row.
    const QStringList diff = differences(before, stored(table, key), {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// One field is really changed here, so the save cannot be skipped as having nothing to do, and the
// long name beside it has to survive an actual write.
TEST_F(UntouchedSave, TheTopicEditorKeepsAnImportedLongNameWhenOnlyTheCodeChanges)
{
    // A name of 150 characters (the column) where 120 can be typed.
    const qint64 key = insertWide(QStringLiteral("konular0"), {{"ders_kod", 5}, {"konu_kod", "9"}});
    const Row before = stored(QStringLiteral("konular0"), key);
    ASSERT_EQ(before.at("konu_ad").size(), 150);
    g().ak_sinav_tar = QStringLiteral("01.01.2023");
    bool typedCode = false;
    // Two forms are driven one inside the other. openTopics opens the topic list, this driver
    // edits its first row, and that opens the editor driven by the next entry. The cast relies on
    // "sss_derskonu" being registered for this class.
    drive[QStringLiteral("sss_derskonu")] = [&](QDialog* d) {
        static_cast<sinav::forms::Form_sss_derskonu*>(d)->edit(platform::cursor(QStringLiteral("cur_konu")).rowAt(0));
    };
    drive[QStringLiteral("sss_derskonuyeni")] = [&](QDialog* d) {
        auto* code = d->findChild<QLineEdit*>(QStringLiteral("konukodu"));
        ASSERT_TRUE(code);
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("konuadi"))->text(), before.at("konu_ad"));
        // The whole code is selected first, so the key typed next replaces the stored "9" instead
        // of being added to it.
        code->setFocus();
        code->selectAll();
        // A key event is sent in place of setText because Qt treats the two differently: typing
        // marks the field as modified and emits textEdited, while setText does neither. A form
        // that asks whether the user changed a field would not see setText as a change.
        QKeyEvent k(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(code, &k);
        // Noted here and checked after the forms have closed. If the driver stops early because
        // the field is missing, the flag stays false and the test fails there too.
        typedCode = code->text() == u"1";
        click(d, QStringLiteral("  kaydet"));
    };
    sinav::forms::Form_sss_dersler lessons;
    lessons.openTopics(4);
    ASSERT_TRUE(opened.contains(QStringLiteral("sss_derskonuyeni")));
    EXPECT_TRUE(typedCode);
    // Not const, because the one cell changed on purpose is set back below before the rows are
    // compared.
    Row after = stored(QStringLiteral("konular0"), key);
    EXPECT_EQ(after["konu_kod"], QStringLiteral("1"));
    // The new code has been checked exactly on the line above. Putting the old one back lets the
    // whole row be compared, with no column excused.
    after["konu_kod"] = before.at("konu_kod");
    const QStringList diff = differences(before, after, {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// The booking is saved in three passes that differ in its four product keys: keys found in no
// list, keys that are listed under the names the booking carries, and NULL. The lists are empty of
// these products except in the second pass.
TEST_F(UntouchedSave, ALedgerBookingKeepsItsDescriptionAndDocumentNumber)
{
    auto& G = g();
    G.mf_adsoy = QStringLiteral("Kasa");
    // The same -8 goes into kes_sil_ad of the stored row; the two have to agree for the booking to
    // be read into cur_islem.
    G.kessilad_i = -8;
    const QString table = G.sql_gg;
    // The product keys given (of definitions no longer listed, or of the listed ones whose
    // names the booking carries), or never given (NULL) as on a booking without products.
    for (const char* products : {"unlisted", "listed", "NULL"}) {
        SCOPED_TRACE(products);
        // products is a plain character pointer, so comparing it with a literal directly would
        // compare addresses. The string_view makes it a comparison of the text.
        const bool nulls = products == std::string_view("NULL");
        // The booking of the pass before is removed, because cur_islem is expected to hold exactly
        // one row further down.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(table));
        for (const char* list : {"cur_ana", "cur_alt", "cur_cari", "cur_banka"}) {
            ResultSet& rs = platform::cursor(QString::fromLatin1(list));
            // The order of the columns matters: the rows added in the "listed" pass are written by
            // position, 0 for rec_no, 1 for urun and 2 for urun2id.
            rs.setColumns({platform::ColumnDef::integer(QStringLiteral("rec_no")), platform::ColumnDef::text(QStringLiteral("urun"), 50),
                           platform::ColumnDef::integer(QStringLiteral("urun2id"))});
        }
        // An empty QVariant still counts as a given value for insertWide, so the cell is stored as
        // NULL.
        auto product = [nulls](int id) { return nulls ? QVariant() : QVariant(id); };
        // The four names urun to urun4 are not given and so fill their columns. Total and paid
        // amount differ, 1250.5 and 1000, as do the two dates, so a save that mixed them up would
        // show.
        const qint64 key = insertWide(table, {{"kes_sil_ad", -8},
                                              {"darum_a", 1},
                                              {"sezon", 2023},
                                              {"tarih", QDateTime(QDate(2023, 10, 5), QTime())},
                                              {"vadetar", QDateTime(QDate(2023, 11, 5), QTime())},
                                              {"toplam", 1250.5},
                                              {"odenen", 1000},
                                              {"odemetur", G.odeme.value(0)},
                                              {"urunid", product(3)},
                                              {"urun2id", product(4)},
                                              {"urun3id", product(5)},
                                              {"urun4id", product(6)}});
        // The names are taken from the row just stored, blanks included, so that list and booking
        // hold the same text and the form can match on key and name alike.
        if (products == std::string_view("listed")) {
            const Row row = stored(table, key);
            // Ties each list to the key and the name column it serves: key 3 in urunid belongs to
            // cur_ana and urun, key 4 in urun2id to cur_alt and urun2, and so on up to 6.
            const struct {
                const char* list;
                int key;
                const char* name;
            } listed[] = {{"cur_ana", 3, "urun"}, {"cur_alt", 4, "urun2"}, {"cur_cari", 5, "urun3"}, {"cur_banka", 6, "urun4"}};
            for (const auto& l : listed) {
                ResultSet& rs = platform::cursor(QString::fromLatin1(l.list));
                const int r = rs.appendRow();
                rs.setValue(r, 0, l.key);
                rs.setValue(r, 1, row.at(l.name));
                rs.setValue(r, 2, 3);  // the sub heading under the main heading
            }
        }
        // Has to come after the insert, since it is this call that brings the stored booking into
        // cur_islem.
        ASSERT_TRUE(accounting::ledger::readTransactions());
        ResultSet& cur = platform::cursor(QStringLiteral("cur_islem"));
        ASSERT_EQ(cur.count(), 1);
        // The form is created by its name alone, with no argument for the booking. Which one to
        // edit is handed over through the current row of cur_islem and the key in G.sql_yer, so
        // both are set before createForm.
        cur.setCurrent(cur.rowAt(0));
        G.sql_yer = key;
        const Row before = stored(table, key);
        ASSERT_EQ(before.at("aciklama").size(), 100);  // 80 can be typed
        std::unique_ptr<QDialog> f(platform::ui::createForm(QStringLiteral("33_gg_islem_yeni"), nullptr));
        ASSERT_TRUE(f);
        f->show();
        click(f.get(), QStringLiteral("kaydet"));
        // A save that was refused would leave the row unchanged and pass the comparison below. The
        // dialog's result tells the two apart, and G.hata is printed to help when it is not
        // Accepted.
        EXPECT_EQ(f->result(), QDialog::Accepted) << G.hata.toStdString();
        const QStringList diff =
            differences(before, stored(table, key), {QStringLiteral("kayitalan"), QStringLiteral("kayittar")});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
}

// Two kinds of old row are tried: dates that are NULL, and dates in a loose short form. An editor
// that filled in a default date, or rewrote "5/3/2021" as "05/03/2021", would change the cell.
TEST_F(UntouchedSave, TheCustomerEditorLeavesNullDatesAndProductsNull)
{
    // Matches the renk of the row stored in each pass.
    g().ak_renk = 2;
    g().sql_yer = 0;
    // Installation dates and product ticks never given, as rows from the old list come; or
    // the dates in the short form an older version wrote.
    for (const bool shortDates : {false, true}) {
        SCOPED_TRACE(shortDates ? "short dates" : "NULL dates");
        conn().exec(QStringLiteral("DELETE FROM %1").arg(g().sqlmusteri));
        // Both passes open the same forms, so the names of the first pass must go before the
        // second is checked.
        opened.clear();
        const QVariant installed = shortDates ? QVariant(QStringLiteral("5/3/2021")) : QVariant();
        const QVariant updated = shortDates ? QVariant(QStringLiteral(" 6/ 4/2022")) : QVariant();
        const qint64 key = insertWide(g().sqlmusteri, {{"renk", 2}, {"smsfiyat", 5}, {"kayittar", installed}, {"verstar", updated}});
        const Row before = stored(g().sqlmusteri, key);
        // Confirms that a product tick nobody gave is really NULL before the save. StoredRow
        // writes NULL as "<NULL>", which keeps it apart from an empty text.
        ASSERT_EQ(before.at("prog1"), QStringLiteral("<NULL>"));
        // The list form presses "degisiklik", which opens the editor; the entry below then saves
        // it. Both must be in place before doForm, because the whole chain runs inside that call.
        drive[QStringLiteral("00_xmusteri")] = [](QDialog* d) { click(d, QStringLiteral("degisiklik")); };
        drive[QStringLiteral("00_xmusteri_sor1")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
        platform::ui::doForm(QStringLiteral("00_xmusteri"), nullptr);
        ASSERT_TRUE(opened.contains(QStringLiteral("00_xmusteri_sor1")));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        const QStringList diff = differences(before, stored(g().sqlmusteri, key), {});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
}

// The payment is opened from the student's account page. Its receipt number and payer are wider
// than their boxes, and its date is in a short form that must not be rewritten.
TEST_F(UntouchedSave, APaymentKeepsItsReceiptNumberAndPayer)
{
    auto& G = g();
    // The student 7 and the parent 2 are those of rec_ogr and rec_veli in the payment, so the
    // account page built below is this student's.
    G.ak_oid = 7;
    G.ak_oad = QStringLiteral("Ayşe Çınar");
    G.ak_vid = 2;
    G.mf_adsoy = QStringLiteral("Kasa Görevlisi");
    const QString table = G.sql_muh;
    // A fee of 1000 with the number "1"; the payment of 400 names it in ucret_id, so there is
    // something for it to be paid against.
    testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}});
    const qint64 key = insertWide(table, {{"rec_ogr", 7},
                                          {"rec_veli", 2},
                                          {"islem", "ODEME"},
                                          {"ucret_id", "1"},
                                          {"darum_a", 1},
                                          {"sezon", G.ak_sezon},
                                          {"tarih", QStringLiteral("2/10/2023")},  // as an older version wrote it
                                          {"tahsil", 400},
                                          {"borctur", G.odeme.value(1)},
                                          {"banka", QString()}});
    const Row before = stored(table, key);
    // These two checks guard the test itself. If the stored texts fitted their boxes, a form that
    // cut them to the box's length would pass unnoticed.
    ASSERT_GT(before.at("belgeno").size(), 10);    // "Makbuz No" takes 10
    ASSERT_GT(before.at("kayitalan").size(), 20);  // "Ödeme yapan" takes 20
    Form_muh_ana account;
    const ResultSet& hesap = platform::cursor(QStringLiteral("hesap"));
    // The account holds more than the payment, so its place in the grid is looked up by key and
    // not assumed. The -1 stays when the key is not found, and the check after the loop stops the
    // test before it is used as a row.
    int gridRow = -1;
    for (int p = 0; p < hesap.count(); ++p)
        if (hesap.number(hesap.rowAt(p), hesap.columnIndex(u"rec_no")).wholePart() == key) gridRow = p;
    ASSERT_GE(gridRow, 0);
    drive[QStringLiteral("muh_odeme")] = [&](QDialog* d) { click(d, QStringLiteral("kaydet")); };
    account.statementButton(gridRow, 10);
    ASSERT_TRUE(opened.contains(QStringLiteral("muh_odeme")));
    // kayitalan is not excused here, although the ledger tests excuse it: in this table it holds
    // the payer, a field of the form, and has to stay as stored.
    const QStringList diff =
        differences(before, stored(table, key), {QStringLiteral("kullanici2"), QStringLiteral("tarsaat2")});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// No database row is involved. The result row lives in the cursor cur_sele1, the form works on the
// cursor's current row, and the cells are compared before and after in memory.
TEST_F(UntouchedSave, TheManualSheetEntryKeepsItsSchoolAndClassWhenOnlyAnAnswerIsCorrected)
{
    auto& G = g();
    G.ak_sinav = 2;
    G.ak_sinif = 12;
    sinav::r_atama();
    // The result row as the workbench holds it, its texts as wide as their columns: the
    // class "12-SAYISAL-A1" (13) and school where 11 and 6 can be typed.
    ResultSet& rs = platform::cursor(QStringLiteral("cur_sele1"));
    QList<platform::ColumnDef> columns;
    // The cursor gets its columns from the schema of the stored result table, so the widths used
    // for filling it are those of the real columns.
    for (const auto& c : platform::schema::find(QStringLiteral("sele_1_2023"))->columns) columns << platform::schema::localColumn(c);
    rs.setColumns(columns);
    const int row = rs.appendRow();
    // Text columns are filled to their width without blanks at the ends, unlike the rows made by
    // insertWide. Numeric columns and texts with no width are left as appendRow made them.
    for (int c = 0; c < rs.columnCount(); ++c)
        if (!rs.column(c).isNumeric() && rs.column(c).width > 0) rs.setValue(row, c, wide(rs.column(c).width, rs.column(c).name));
    rs.setValue(row, rs.columnIndex(u"sinif"), QStringLiteral("12-SAYISAL-A1"));
    rs.setValue(row, rs.columnIndex(u"okul"), wide(rs.column(rs.columnIndex(u"okul")).width, QStringLiteral("okul")));
    ASSERT_GT(rs.text(row, rs.columnIndex(u"okul")).size(), 6);
    rs.setCurrent(row);
    // Copies the current cells into the same Row type that stored rows use, so the shared
    // comparison works on a cursor as well. NULL gets a mark of its own so that it differs from an
    // empty text. The cursor is held by reference, so each call sees its present state.
    auto cells = [&rs, row] {
        Row out;
        for (int c = 0; c < rs.columnCount(); ++c) out[rs.column(c).name] = rs.isNull(row, c) ? QStringLiteral("<null>") : rs.text(row, c);
        return out;
    };
    const Row before = cells();
    G.gelyer = QStringLiteral("D");
    std::unique_ptr<QDialog> f(platform::ui::createForm(QStringLiteral("sss_manuald2"), nullptr));
    ASSERT_TRUE(f);
    f->show();
    // One answer corrected: the first of test 1.
    auto* answers = f->findChild<QLineEdit*>(QStringLiteral("testcev1"));
    ASSERT_TRUE(answers);
    // home(false) puts the cursor in front of the first answer without selecting anything, and del
    // removes that one character. The key then fills the gap, so the length stays the same and the
    // later answers keep their places. Deleting first also makes room, since a QLineEdit at its
    // maximum length takes no further character.
    answers->setFocus();
    answers->home(false);
    answers->del();
    QKeyEvent k(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("E"));
    QApplication::sendEvent(answers, &k);
    click(f.get(), QStringLiteral("değişiklikleri kaydet"));
    Row after = cells();
    // Only the first answer is checked, then the whole cell is set back, so that the comparison
    // below is about the other columns.
    EXPECT_EQ(after["testcev1"].left(1), QStringLiteral("E"));
    after["testcev1"] = before.at("testcev1");
    // What a manual save marks on purpose: the row was typed in.
    const QStringList diff = differences(before, after, {QStringLiteral("skayit"), QStringLiteral("renk")});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// The same student row goes through seven saves: the student editor, the parent editor and five
// popups of the card.
TEST_F(UntouchedSave, TheStudentAndParentEditorsKeepTheRegistersRow)
{
    auto& G = g();
    testrows::openRegisteredAsEditor();
    // The class is stored first because the student's row refers to it twice, by name in sinif and
    // by key in sinifid.
    const auto classId = conn().insertRow(G.sql_sinif, {{"sinifadi", "10-A"}, {"seviye", 10}, {"bolum", "SAY"}, {"darum_a", 1}, {"sezon", 2023}});
    ASSERT_TRUE(classId);
    // The names with blanks at their ends, the full name their trimmed join as the card writes
    // it; dates as dates (some in the short form an older version wrote), the parents' ticks
    // given; every other text as wide as its column.
    const QString first = wide(14, QStringLiteral("ad")), last = wide(15, QStringLiteral("soyad"));
    // adisoyadi is given because it depends on the two names: 14 characters, one blank and 15
    // characters make 30, without the outer blanks stored in ograd and ogrsoy. Filled by
    // insertWide it would not match its parts, and an editor that joins them again would change
    // it.
    const qint64 key = insertWide(G.sql_ogrenci, {{"darum_a", 1},
                                                  {"kes_sil_ad", 0},
                                                  {"sezon", 2023},
                                                  {"sinif", "10-A"},
                                                  {"sinifid", *classId},
                                                  {"seviye", 10},
                                                  {"sezon23", 1},
                                                  {"no", "         3"},
                                                  {"dogtar", "7/8/2008"},
                                                  {"kayittar", "01/09/2023"},
                                                  {"ograd", u' ' + first + u' '},
                                                  {"ogrsoy", u' ' + last + u' '},
                                                  {"adisoyadi", first + u' ' + last},
                                                  {"akradt", "01/02/1975"},
                                                  {"annedt", "3/4/1976"},
                                                  {"babadt", "05/06/1974"},
                                                  {"anneoz", 0},
                                                  {"annesag", 0},
                                                  {"babaoz", 0},
                                                  {"babasag", 0},
                                                  {"evliler", 0}});
    // Read once, ahead of both loops. Later saves are compared with this first state too, so a
    // change made by any of them cannot become the new normal.
    const Row before = stored(G.sql_ogrenci, key);
    for (const char* editor : {"00_ogrenci_sor1", "00_ogrenci_sor2"}) {
        SCOPED_TRACE(editor);
        drive[QString::fromLatin1(editor)] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
        students::forms::Form_00_ogrenci_ana ana;
        // The card has one button for each editor. The text is turned into a QString for the
        // comparison because editor is a plain pointer. opened need not be cleared in this loop,
        // as each pass looks for a different name.
        click(&ana, QString::fromLatin1(editor) == u"00_ogrenci_sor1" ? QStringLiteral("ogrenciDegis") : QStringLiteral("veliDegis"));
        ASSERT_TRUE(opened.contains(QString::fromLatin1(editor)));
        // Who saved last, and when, is stamped on purpose.
        const QStringList diff = differences(before, stored(G.sql_ogrenci, key), {QStringLiteral("kayitalan")});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }
    // The card's popups of text fields, each opened by its pencil and saved at once.
    for (const char* mode : {"sifre", "okul", "servis", "yurt", "bilgi"}) {
        SCOPED_TRACE(mode);
        // All five modes end in the same form, "00_ogrenci_sifre", so the name left by the mode
        // before has to go.
        opened.clear();
        // Three steps deep: "adButon" opens the card, the card's pencil button for the mode (such
        // as "kalem_okul") opens the popup, and the popup is saved by the entry below. The mode is
        // captured by value, so the entry does not depend on the loop variable.
        drive[QStringLiteral("00_ogrenci_sor3")] = [mode](QDialog* d) { click(d, QStringLiteral("kalem_") + QString::fromLatin1(mode)); };
        drive[QStringLiteral("00_ogrenci_sifre")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
        students::forms::Form_00_ogrenci_ana ana;
        click(&ana, QStringLiteral("adButon"));
        ASSERT_TRUE(opened.contains(QStringLiteral("00_ogrenci_sifre")));
        const QStringList diff = differences(before, stored(G.sql_ogrenci, key), {QStringLiteral("kayitalan")});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }
}

// Saves a class twice, once with its dates, level, lesson days and hour given and once with all of
// them NULL. The editor may neither tidy up a given text nor put a default in place of a NULL.
TEST_F(UntouchedSave, TheClassEditorKeepsItsListsRow)
{
    g().snfgrp = QStringLiteral("SINIF");
    // The same name and key go into ogretmen and ogretmenid of the class, so its teacher is one
    // the editor can find in the list.
    const auto teacher = conn().insertRow(QStringLiteral("wwogretmen"), {{"adisoyadi", wide(30, QStringLiteral("hoca"))}, {"darum_a", 1}});
    ASSERT_TRUE(teacher);
    // Dates, lesson days and hours as the editor writes them (a date in the short form an older
    // version wrote), or never given (NULL, as an older version or a transfer left them); the
    // teacher one of the list.
    const platform::Params given{{"seviye", 10}, {"bastar", "1/9/2023"}, {"bittar", "30/06/2024"},
                                 {"sintar", "15/06/2024"}, {"dersgun", "1010100"}, {"saat", "  2"}};
    for (const bool nulls : {false, true}) {
        SCOPED_TRACE(nulls ? "NULL cells" : "given cells");
        conn().exec(QStringLiteral("DELETE FROM wwsinif1"));
        platform::Params p{{"darum_a", 1}, {"sezon", 2023}, {"ogretmen", wide(30, QStringLiteral("hoca"))}, {"ogretmenid", *teacher}};
        // In the second pass the columns are still named but carry an empty value. Leaving them
        // out would not do: insertWide would fill the text columns among them.
        for (const auto& [column, value] : given) p.append({column, nulls ? QVariant() : value});
        const qint64 key = insertWide(QStringLiteral("wwsinif1"), p);
        const Row before = stored(QStringLiteral("wwsinif1"), key);
        if (nulls) {
            // Makes sure the second pass really starts from NULL; otherwise it would only repeat
            // the first.
            ASSERT_EQ(before.at("bastar"), QStringLiteral("<NULL>"));
        }
        drive[QStringLiteral("00_sinif2")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
        std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("00_sinif"), nullptr));
        ASSERT_TRUE(list);
        click(list.get(), QStringLiteral("degistir"));
        ASSERT_TRUE(opened.contains(QStringLiteral("00_sinif2")));
        const QStringList diff = differences(before, stored(QStringLiteral("wwsinif1"), key), {});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        // Cleared at the end of the pass, so the next one has to open the editor again to satisfy
        // its check.
        opened.clear();
    }
}

TEST_F(UntouchedSave, TheTeacherEditorKeepsItsListsRow)
{
    // The condition asks for the institution and the season, which is why the row below is given
    // darum_a 1 and sezon 2023.
    g().ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    // The branches are picked from the lesson list (none here), the classes taught a row of
    // ticks; every other text as wide as its column.
    platform::Params given{{"darum_a", 1}, {"sezon", 2023}, {"girsinif", QString(13, u'0')}};
    // Given as empty texts so that insertWide does not fill them: a branch has to be one of the
    // lesson list, which is empty here, and a made-up name would have no match there.
    for (const char* b : {"brans", "brans2", "brans3", "brans4"}) given.append({QString::fromLatin1(b), QString()});
    for (const char* n : {"nbrans", "nbrans2", "nbrans3", "nbrans4", "ucret1", "ucret2", "ucret3"}) given.append({QString::fromLatin1(n), 0});
    const qint64 key = insertWide(QStringLiteral("wwogretmen"), given);
    const Row before = stored(QStringLiteral("wwogretmen"), key);
    drive[QStringLiteral("00_ogretmen2")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
    std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("00_ogretmen"), nullptr));
    ASSERT_TRUE(list);
    click(list.get(), QStringLiteral("degistir"));
    ASSERT_TRUE(opened.contains(QStringLiteral("00_ogretmen2")));
    const QStringList diff = differences(before, stored(QStringLiteral("wwogretmen"), key), {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// Two small editors in turn, each with a cell that was never given: the capacity of the hall and
// one flag of the fee groups.
TEST_F(UntouchedSave, TheStudyHallAndFeeGroupEditorsKeepTheirRows)
{
    // A hall whose capacity was never given, its name with blanks at both ends.
    g().kart_no = 1;
    const qint64 hall = insertWide(g().sql_kart, {{"darum_a", 1}, {"sezon", 2023}, {"kessilad", 1}, {"sqln1", QVariant()}});
    // The trailing blank has to survive the storing itself. If it were already lost here, the test
    // could not tell whether the editor trims it.
    ASSERT_EQ(stored(g().sql_kart, hall).at("sqlc1").back(), u' ');
    const Row hallBefore = stored(g().sql_kart, hall);
    drive[QStringLiteral("hazir_kartyeni")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
    {
        std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("hazir_kart"), nullptr));
        ASSERT_TRUE(list);
        click(list.get(), QStringLiteral("degistir"));
    }
    ASSERT_TRUE(opened.contains(QStringLiteral("hazir_kartyeni")));
    QStringList diff = differences(hallBefore, stored(g().sql_kart, hall), {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();

    // The fee groups' settings row: names as wide as their columns, a flag never given.
    const qint64 groups = insertWide(g().sql_demir, {{"darum_a", 1}, {"kes_sil_ad", 22}, {"uu11", 1}, {"uu12", 0}, {"uu13", QVariant()}});
    const Row groupsBefore = stored(g().sql_demir, groups);
    drive[QStringLiteral("muh_tanim2")] = [](QDialog* d) { click(d, QStringLiteral("onayla")); };
    std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("muh_tanim1"), nullptr));
    ASSERT_TRUE(list);
    // Both buttons lead to the same editor, "muh_tanim2", each for another part of the one
    // settings row. The row is compared after both saves, so neither may disturb the part that
    // belongs to the other.
    for (const char* button : {"duzenle1", "duzenle3"}) click(list.get(), QString::fromLatin1(button));
    ASSERT_TRUE(opened.contains(QStringLiteral("muh_tanim2")));
    diff = differences(groupsBefore, stored(g().sql_demir, groups), {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// One column holds two fields of the form here. "İzmir" is filled up with blanks to 15 characters
// and "Karşıyaka" starts at the 16th, so the editor has to split the text and join it again with
// the same filling.
TEST_F(UntouchedSave, TheLedgerCardEditorKeepsACurrentAccount)
{
    auto& G = g();
    // The list shows the kind named in g_kessilad, so it has to equal kes_sil_ad of the stored
    // row.
    G.g_kessilad = accounting::ledger::kCurrentAccount;
    // The town and district share one column, the town in its first 15; one text, the amount
    // and the date never given.
    const qint64 key = insertWide(G.sql_gg, {{"darum_a", 1},
                                             {"sezon", 2023},
                                             {"kes_sil_ad", accounting::ledger::kCurrentAccount},
                                             {"urun3", QStringLiteral("İzmir          Karşıyaka")},
                                             {"urun6", QVariant()},
                                             {"toplam", QVariant()},
                                             {"tarih", QVariant()}});
    const Row before = stored(G.sql_gg, key);
    drive[QStringLiteral("33_gg_ty")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
    Form_33_gg_b accounts;
    // The row stored above is the only one in the list, so position 0 is the current account.
    accounts.edit(0);
    ASSERT_TRUE(opened.contains(QStringLiteral("33_gg_ty")));
    // Who saved last, and when, is stamped on purpose.
    const QStringList diff =
        differences(before, stored(G.sql_gg, key), {QStringLiteral("kayitalan"), QStringLiteral("kayittar")});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// One editor form, "33_gg_ty", serves six kinds of row. For each of them the table is emptied, a
// row stored, the globals set that choose the kind, and the editor reached through the list that
// belongs to it. A last save with typing shows the other half of the rule: what the user types is
// trimmed.
TEST_F(UntouchedSave, EveryPageOfTheLedgerDefinitionEditorKeepsPaddedTexts)
{
    auto& G = g();
    G.kessilad_ana = 1;
    G.kessilad_alt = 11;
    struct Page {
        const char* name;
        // The value stored in kes_sil_ad, which also steers the globals set in the loop.
        int kind;
        int list;  // 0 main headings, 1 sub headings (under the main heading), 2 banks and accounts
        platform::Params given;
    };
    const QDateTime day(QDate(2023, 9, 1), QTime());
    const Page pages[] = {
        {"main heading", 1, 0, {}},
        {"sub heading", 11, 1, {{"toplam", 250}, {"tarih", day}}},
        {"staff card", accounting::ledger::kStaffCard, 0, {}},
        {"staff card with a listed duty", accounting::ledger::kStaffCard, 0, {{"urun3", QStringLiteral(" %1 ").arg(accounting::ledger::duties().value(0))}}},
        {"bank", accounting::ledger::kBank, 2, {}},
        {"current account", accounting::ledger::kCurrentAccount, 2, {}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        // Rows and open cursors of the page before are both dropped, so the list about to open
        // reads this page's rows and not what was left over.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(G.sql_gg));
        platform::CursorRegistry::instance().closeAll();
        opened.clear();
        // The sub heading under a main heading whose name it copies, both with blanks at their ends.
        const qint64 parent =
            insertWide(G.sql_gg, {{"darum_a", 1}, {"sezon", 2023}, {"kes_sil_ad", 1}, {"urun", " Kira "}, {"toplam", QVariant()}, {"tarih", QVariant()}});
        platform::Params p{{"darum_a", 1}, {"sezon", 2023}, {"kes_sil_ad", page.kind}};
        // A column may stand only once in the list that is inserted. So the amount and date are
        // set to NULL for the other pages only; the sub heading brings its own, 250 and 1
        // September 2023, in page.given.
        if (page.kind == 11) p << platform::Params{{"urun2", " Kira "}, {"urun2id", parent}};
        else p << platform::Params{{"toplam", QVariant()}, {"tarih", QVariant()}};
        p << page.given;
        // The main heading page edits the parent row itself. It was stored with the short name "
        // Kira ", so the update below widens that to the 50 characters the other pages get from
        // insertWide.
        const qint64 key = page.kind == 1 ? parent : insertWide(G.sql_gg, p);
        if (page.kind == 1) {
            conn().exec(QStringLiteral("UPDATE %1 SET urun = :u WHERE rec_no = :k").arg(G.sql_gg), {{"u", padded(50, "urun")}, {"k", key}});
        }
        const Row before = stored(G.sql_gg, key);
        ASSERT_EQ(before.at("urun").front(), u' ');
        drive[QStringLiteral("33_gg_ty")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
        // Only the sub heading passes through here: subList opens "33_gg_ta", this entry edits its
        // first row, and that opens "33_gg_ty", which is saved by the entry above.
        drive[QStringLiteral("33_gg_ta")] = [](QDialog* d) { static_cast<Form_33_gg_ta*>(d)->edit(0); };
        // A sub heading is reached from the list of main headings, so the kind listed first is 1
        // for it and the row's own kind for the other pages.
        G.g_kessilad = page.kind == 11 ? 1 : page.kind;
        // Set in both cases, as the staff pages change it and the pages after them need the 1
        // back.
        if (page.kind == accounting::ledger::kStaffCard) G.kessilad_ana = accounting::ledger::kStaffCard;
        else G.kessilad_ana = 1;
        if (page.list == 2) {
            Form_33_gg_b list;
            list.edit(0);
        } else {
            Form_33_gg_t list;
            if (page.list == 1) list.subList(0);
            else list.edit(0);
        }
        ASSERT_TRUE(opened.contains(QStringLiteral("33_gg_ty")));
        // Who saved last, and when, is stamped on purpose.
        const QStringList diff =
            differences(before, stored(G.sql_gg, key), {QStringLiteral("kayitalan"), QStringLiteral("kayittar")});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }

    // The last page again, one field typed with blanks at its ends: that one is saved
    // trimmed, the others as they are stored.
    const qint64 key = conn().scalar(QStringLiteral("SELECT rec_no FROM %1 WHERE kes_sil_ad = 3").arg(G.sql_gg))->toLongLong();
    Row before = stored(G.sql_gg, key);
    drive[QStringLiteral("33_gg_ty")] = [](QDialog* d) {
        // Blanks are typed at both ends on purpose. The other fields hold such blanks as well, but
        // were not typed in, and must keep them.
        testenv::typeInto(d, "urun", QStringLiteral("  Yeni Cari  "));
        click(d, QStringLiteral("kaydet"));
    };
    {
        Form_33_gg_b list;
        list.edit(0);
    }
    // The expected row is the old one with this single cell replaced, so the comparison proves
    // both that the typed text was trimmed and that the other texts were not.
    before["urun"] = QStringLiteral("Yeni Cari");
    const QStringList diff =
        differences(before, stored(G.sql_gg, key), {QStringLiteral("kayitalan"), QStringLiteral("kayittar")});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

// Editors opened from their lists (or settings pages) and saved without typing.
TEST_F(UntouchedSave, TheListAndSettingEditorsKeepTheirRows)
{
    // One line of the table below describes one editor: where its row lives, what the row needs,
    // and how the form is reached. Another editor of this sort can be added as a further line
    // without touching the loop.
    struct Editor {
        const char* name;
        QString table;
        platform::Params given;
        const char* editor;  // the form the list opens, saved at once; empty: the list saves
        const char* save;    // the editor's buttons pressed in turn, the last its save
        std::function<void()> open;
    };
    // Makes the opening step for the common case of a list with one button. The two names are
    // captured as pointers, so they have to be literals or otherwise outlive the table. ASSERT
    // leaves only the inner function; the loop notices a failure when the editor's name is missing
    // from opened.
    auto fromList = [](const char* list, const char* button) {
        return [list, button] {
            std::unique_ptr<QDialog> f(platform::ui::createForm(QString::fromLatin1(list), nullptr));
            ASSERT_TRUE(f);
            click(f.get(), QString::fromLatin1(button));
        };
    };
    const Editor editors[] = {
        // A lesson whose short name was never given.
        {"lesson", g().sql_ders, {{"darum_a", 1}, {"sezon", 2023}, {"derskisaad", QVariant()}}, "00_dersler2", "kaydet", fromList("00_dersler", "degistir")},
        // A user of the institution whose password stays (neither box typed in).
        {"user", g().sql_demir, {{"darum_a", 1}, {"sezon", 2023}, {"kes_sil_ad", 20}}, "00_kullan2", "kaydet", fromList("00_kullan1", "sifre1")},
        // The optical layouts of the exam type, the list read as its opener reads it.
        {"optical layout name", g().sql_txt, {{"darum_a", 1}, {"sezon", 2023}, {"seciliform", 0}}, "ss_txtdosya2", "onayla",
         [] {
             // The reading sits inside the opening step because it has to come after the row is
             // stored, and the loop stores it just before calling open.
             ASSERT_GT(opf::sql_oku(QString(), g().sql_txt, QStringLiteral("cur_txt"), QStringLiteral("formadi"), {}), 0);
             std::unique_ptr<QDialog> f(platform::ui::createForm(QStringLiteral("ss_txtdosya"), nullptr));
             ASSERT_TRUE(f);
             click(f.get(), QStringLiteral("duzenle"));
         }},
        // An SMS template's header, its columns picked from the sheet's letters (one never given).
        {"SMS template header", g().sql_excel,
         {{"darum_a", 1}, {"sezon", 2023}, {"ex_basla", 2}, {"ex_isim", sms::columnLabel(1)}, {"ex_ogr", sms::columnLabel(2)},
          {"ex_anne", sms::columnLabel(3)}, {"ex_baba", QVariant()}, {"ex_veli", sms::columnLabel(52)}},
         "sms_excel3", "kaydet", fromList("sms_excel", "bilgi")},
        // Its sentence parts, the first opened in the part editor and stored unchanged.
        {"SMS template parts", g().sql_excel, {{"darum_a", 1}, {"sezon", 2023}, {"ex_basla", 2}}, "sms_excel2",
         "duzenle parcaKaydet degisiklikleriKaydet", fromList("sms_excel", "yapi")},
        // The institution's address on the constants screen.
        {"institution address", g().sql_demir, {{"darum_a", 1}, {"sezon", 2023}, {"kes_sil_ad", 10}, {"uu13", "1"}}, "", "",
         [] {
             std::unique_ptr<QDialog> f(platform::ui::createForm(QStringLiteral("00_sabit"), nullptr));
             ASSERT_TRUE(f);
             click(f.get(), QStringLiteral("adres_kaydet"));
             // There is no separate editor whose opening could be checked here, so the dialog's
             // result is what shows that the address was saved.
             EXPECT_EQ(f->result(), QDialog::Accepted);
         }},
        // The contract headings and the note texts, each saved with its own button.
        {"document settings", g().sql_demir, {{"darum_a", 1}, {"sezon", 2023}, {"kes_sil_ad", 43}, {"uu11", "1"}, {"uu12", "1"}, {"uu13", "1"}}, "", "",
         [] {
             // Reads the settings row into its cursor before the form is created; 43 is the
             // kes_sil_ad given to the row.
             opf::demirdenal(QStringLiteral("curdemir2"), 43);
             g().degisken1 = QStringLiteral("sen");
             std::unique_ptr<QDialog> f(platform::ui::createForm(QStringLiteral("muh_belge"), nullptr));
             ASSERT_TRUE(f);
             // Both buttons are pressed on the same open form, and the row is compared only after
             // the second.
             for (const char* button : {"kaydet1", "kaydet2"}) click(f.get(), QString::fromLatin1(button));
         }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        // Several lines share a table, for instance the user, the address and the document
        // settings, so the rows of the earlier ones are removed first.
        conn().exec(QStringLiteral("DELETE FROM %1").arg(e.table));
        opened.clear();
        const qint64 key = insertWide(e.table, e.given);
        const Row before = stored(e.table, key);
        // Looks at the first character: an empty name means that open does the saving itself, and
        // no driver is set.
        if (*e.editor)
            drive[QString::fromLatin1(e.editor)] = [&e](QDialog* d) {
                // The names are split at the blanks and pressed in order; "duzenle parcaKaydet
                // degisiklikleriKaydet" makes three clicks. A button whose own name contains a
                // blank therefore cannot be used in this table.
                for (const QString& b : QString::fromLatin1(e.save).split(u' ')) click(d, b);
            };
        e.open();
        if (*e.editor) {
            ASSERT_TRUE(opened.contains(QString::fromLatin1(e.editor)));
        }
        const QStringList diff = differences(before, stored(e.table, key), {});
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    }
}

// The interview's text is spread over two columns, both filled to the end with blanks at the
// edges. The editor has to join them for display and part them again at the same place.
TEST_F(UntouchedSave, TheInterviewEditorKeepsATwoPartText)
{
    auto& G = g();
    G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    G.degisken5 = QStringLiteral("1");
    // The student's number, name, class and school number repeat what the stored row holds, so a
    // save that writes them from the globals writes the same values.
    G.ak_oid = 7;
    G.ak_oad = QStringLiteral("AYŞE ÇINAR");
    G.ak_osin = QStringLiteral("10-A");
    G.ak_ono = QStringLiteral("3");
    G.mf_adsoy = QStringLiteral("Deniz");
    // The text runs on into its second part, both parts as wide as their columns; no phone.
    const qint64 key = insertWide(G.sql_gorusme, {{"darum_a", 1},
                                                  {"sezon", 2023},
                                                  {"kes_sil_ad", 1},
                                                  {"ogrenci_id", 7},
                                                  {"ogrenci", "AYŞE ÇINAR"},
                                                  {"sinif", "10-A"},
                                                  {"no", "3"},
                                                  {"tarih", "5/10/2023"},  // as an older version wrote it
                                                  {"telefon", QVariant()}});
    const Row before = stored(G.sql_gorusme, key);
    drive[QStringLiteral("00_gorusmeyeni")] = [](QDialog* d) { click(d, QStringLiteral("kaydet")); };
    std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("00_gorusme"), nullptr));
    ASSERT_TRUE(list);
    click(list.get(), QStringLiteral("degisiklik"));
    ASSERT_TRUE(opened.contains(QStringLiteral("00_gorusmeyeni")));
    // Who wrote it, and when, is stamped on purpose.
    const QStringList diff = differences(before, stored(G.sql_gorusme, key),
                                         {QStringLiteral("saat"), QStringLiteral("gorusen"), QStringLiteral("bilgi")});
    EXPECT_EQ(stored(G.sql_gorusme, key).at("gorusen"), QStringLiteral("Deniz"));  // it was saved
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}


// The timetable's template editor opened on a teacher and class with a stored hour between
// them (its names as wide as their columns, with blanks at their ends), the hour clicked
// and "Kaydet" pressed without a change: the row stays as it was.
TEST_F(UntouchedSave, TheTimetableTemplateEditorKeepsItsRows)
{
    auto& G = g();
    const auto teacher = conn().insertRow(QStringLiteral("wwogretmen"), {{"adisoyadi", QStringLiteral("Ali Veli")}, {"brans", QStringLiteral("Matematik")},
                                                                          {"nbrans", 3}, {"darum_a", 1}, {"sezon", G.ak_sezon}});
    const auto klass = conn().insertRow(QStringLiteral("wwsinif1"), {{"sinifadi", QStringLiteral("9A")}, {"darum_a", 1}, {"sezon", G.ak_sezon}});
    ASSERT_TRUE(teacher && klass);
    // Day 2 and hour 3 give the position in the grid. The row stores the same 2 and 3 in dersgun
    // and saat2 beside it, and the driver uses the position to find the cell to click.
    const int position = timetable::butonno(2, 3);
    // The row's teacher name has blanks around it while the teacher list has none. The ids connect
    // them, so an editor that copied the name from the list on saving would lose the blanks.
    const qint64 key = insertWide(QStringLiteral("wwdersprog"), {{"ogret_id", *teacher},
                                                                 {"ogretmen", QStringLiteral(" Ali Veli ")},
                                                                 {"sinifadi", QStringLiteral("9A")},
                                                                 {"sinif_id", *klass},
                                                                 {"ders_id", 3},
                                                                 {"butonno", position},
                                                                 {"dersgun", 2},
                                                                 {"saat2", 3},
                                                                 {"saat1", QStringLiteral("10:00")},
                                                                 {"darum_a", 1},
                                                                 {"sezon", G.ak_sezon}});
    const Row before = stored(QStringLiteral("wwdersprog"), key);
    drive[QStringLiteral("birebir3")] = [position](QDialog* d) {
        auto* f = dynamic_cast<timetable::forms::Form_birebir3*>(d);
        ASSERT_TRUE(f);
        // The form has to be on screen before the mouse is used: the grid's visibility is checked,
        // and the cell's rectangle is meaningful only once the form has been laid out.
        f->show();
        for (const char* list : {"ogretmen", "sinif"}) {
            auto* box = d->findChild<QComboBox*>(QString::fromLatin1(list));
            ASSERT_TRUE(box && box->count() > 0) << list;
            box->setCurrentIndex(0);
            // QComboBox emits activated only when a user picks an entry, not for setCurrentIndex,
            // so the signal is sent by hand to make the form react as it would to a choice.
            Q_EMIT box->activated(0);
        }
        // Lets events still waiting be handled first, so that the grid has its size and contents
        // before a cell is read and clicked.
        QApplication::processEvents();
        timetable::forms::WeekGrid* grid = f->grid(timetable::kTeacherGrid);
        ASSERT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->caption(position).trimmed(), QStringLiteral("9A"));  // the stored hour is shown
        // A real click at the middle of the cell selects the hour through the grid's own mouse
        // handling, so "kaydet" acts on the stored hour as it would for a user.
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(position).center());
        click(d, QStringLiteral("kaydet"));
        f->hide();
    };
    G.degisken5 = 2;
    // The driver above runs inside this call, through the form hook; when it returns, the save has
    // been made and the row can be read again.
    platform::ui::doForm(QStringLiteral("birebir3"), nullptr);
    ASSERT_TRUE(opened.contains(QStringLiteral("birebir3")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    const QStringList diff = differences(before, stored(QStringLiteral("wwdersprog"), key), {});
    EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

}  // namespace
