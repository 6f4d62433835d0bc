// Forms with drop-downs bound to a stored value, opened on a stored row whose value the list
// no longer offers (a payment kind or institution type renamed since), and on one whose value
// it offers, and on one that holds an entry of the list with blanks at its ends: the user walks every field and grid cell without choosing (focus, Tab, arrow
// keys, clicks into cells) and saves. The drop-down shows the stored value, and the stored row
// must come back cell by cell as it was, but for what the save stamps.

#include "accounting/fee_account_rows.h"
#include "attendance/attendance.h"
#include "attendance/attendance_fixture.h"
#include "accounting/forms/muh_ana.h"
#include "accounting/ledger.h"
#include "core/forms/program.h"
#include "core/globals.h"
#include "core/opf.h"
#include "definitions/forms/00_ogretmen.h"
#include "definitions/forms/00_sinif.h"
#include "exams/exam_setup.h"
#include "exams/exam_tables.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "students/batch.h"
#include "students/field_groups.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/student_entry.h"
#include "students/student_rows.h"
#include "support/stored_row.h"
#include "support/test_env.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using core::g;
using platform::ResultSet;

namespace {

using Row = testenv::StoredRow;

// Stored by the runs whose case names no absent value of its own. It contains Turkish letters, so
// a save that recodes the text would show up as a difference as well.
const QString kGone = QStringLiteral("ESKİ TÜR Ç");

// Every input of the form in turn: focused, then Tab; grids also get a click into their
// first cells, their editable cells opened and left with Tab, and the arrow keys. Nothing is
// picked.
void walkWithoutChoosing(QDialog* d)
{
    d->show();
    d->activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so the focus and Tab steps
    // below would prove nothing before this.
    EXPECT_TRUE(QTest::qWaitForWindowActive(d, 2000));
    // The list is taken once, before the walk, so cell editors created while walking are not
    // visited as inputs of their own.
    const auto inputs = d->findChildren<QWidget*>();
    for (QWidget* w : inputs) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            auto* m = view->model();
            // A view that belongs to a drop-down is its list of entries; a click into it would be
            // a choice, which this walk must not make.
            if (!m || qobject_cast<QComboBox*>(view->parentWidget())) continue;
            view->setFocus();
            // Three rows and 24 columns at most, which bounds the time the walk takes on a large
            // grid.
            for (int r = 0; r < std::min(m->rowCount(), 3); ++r)
                for (int c = 0; c < std::min(m->columnCount(), 24); ++c) {
                    const QModelIndex at = m->index(r, c);
                    const QRect cell = view->visualRect(at);
                    // A cell without a valid rectangle, such as one in a hidden column, has no
                    // place to click.
                    if (!cell.isValid()) continue;
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                    if (!(m->flags(at) & Qt::ItemIsEditable)) continue;
                    // The double click is meant to open the cell's editor. Tab then leaves it the
                    // way a user would, handing the editor's unchanged value back to the model,
                    // which is where a drop-down without a matching entry could overwrite the
                    // stored one.
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                    QApplication::processEvents();
                    if (QWidget* editor = QApplication::focusWidget(); editor && editor != view)
                        QTest::keyClick(editor, Qt::Key_Tab);
                    QApplication::processEvents();
                }
            // Tab may have opened the editor of the next cell. Escape closes it without handing
            // anything over, so the arrow keys below reach the grid and not an editor.
            if (QWidget* editor = QApplication::focusWidget(); editor && editor != view) QTest::keyClick(editor, Qt::Key_Escape);
            view->setFocus();
            // Down, right, up and left lead round a small square, so the current cell ends where
            // it began if the grid has room for each step.
            for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) QTest::keyClick(view, k);
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            // The edit line inside an editable drop-down is left out, since the drop-down itself
            // is visited.
            if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Tab);
        }
        QApplication::processEvents();
    }
}

// The lists the homework scoring offers: one teacher, one hall, one topic; none of them the
// stored entry's.
void homeworkLists()
{
    using platform::ColumnDef;
    // Fills the cursors directly instead of reading tables. The numbers tie in with the homework
    // case: teacher 4, lesson 12 and hall 2 are the ids its row carries when the stored names are
    // listed ones with blanks. In its other run the row has 9, 60 and 5, which these lists lack.
    platform::ResultSet& hoca = platform::cursor(QStringLiteral("cur_hoca"));
    hoca.setColumns({ColumnDef::text("adisoyadi", 30), ColumnDef::text("brans", 25), ColumnDef::numeric("nbrans", 3),
                     ColumnDef::text("brans2", 25), ColumnDef::numeric("nbrans2", 3), ColumnDef::text("brans3", 25),
                     ColumnDef::numeric("nbrans3", 3), ColumnDef::text("brans4", 25), ColumnDef::numeric("nbrans4", 3),
                     ColumnDef::numeric("rec_no", 4)});
    hoca.appendRow();
    hoca.setField(u"adisoyadi", QStringLiteral("Deniz Hoca"));
    hoca.setField(u"brans", QStringLiteral("Fizik"));
    hoca.setField(u"nbrans", 12);
    hoca.setField(u"rec_no", 4);
    platform::ResultSet& kart = platform::cursor(QStringLiteral("cur_kart"));
    kart.setColumns({ColumnDef::text("sqlc1", 30), ColumnDef::numeric("rec_no", 5)});
    kart.appendRow();
    kart.setField(u"sqlc1", QStringLiteral("Etüt Salonu"));
    kart.setField(u"rec_no", 2);
    platform::ResultSet& konu = platform::cursor(QStringLiteral("cur_konu0"));
    konu.setColumns({ColumnDef::text("konu_ad", 60), ColumnDef::numeric("rec_no", 5), ColumnDef::numeric("ders_kod", 3),
                     ColumnDef::numeric("konu_kod", 5)});
    // The one topic on offer is not the stored one in either run, so the form has to keep
    // "Paragraf" without finding it here.
    konu.appendRow();
    konu.setField(u"konu_ad", QStringLiteral("Kuvvet ve Hareket"));
    konu.setField(u"rec_no", 77);
    konu.setField(u"ders_kod", 12);
    // Gets its columns but no rows, so the lesson list is empty.
    platform::cursor(QStringLiteral("cur_ders")).setColumns({ColumnDef::text("dersad", 25), ColumnDef::numeric("dersid", 3)});
}

// Finds the button by object name. A missing button fails the test but ends only this helper; the
// caller carries on.
void click(QDialog* d, const QString& button)
{
    auto* b = d->findChild<QPushButton*>(button);
    ASSERT_TRUE(b) << button.toStdString();
    b->click();
}

// Drives a form from inside the form hook: when the target opens, it is walked, its drop-downs are
// compared with the expected text, and the save button is pressed. Each run sets target, choice
// and shown first, because the hook and the lambdas that lay the rows read them at the time they
// are called.
class StoredChoice : public testatt::AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        core::installUiHandlers();
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            // Reports of success are expected after a save and dropped. Whatever else is kept
            // makes the run fail, so a form that refuses to save cannot pass just because the row
            // stayed unchanged.
            if (!m.text.contains(u"Başarıyla") && !m.text.contains(u"kayıt yapıldı")) messages << m.text;
            return platform::ui::Answer::Ok;
        });
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            // This card is reached from the list 00_xmusteri. Pressing its button here makes the
            // card open while the hook is still running for the list, so the hook is entered a
            // second time with the card's name.
            if (name == u"00_xmusteri" && target == u"00_xmusteri_sor1") click(d, QStringLiteral("degisiklik"));
            if (name == target) {
                walkWithoutChoosing(d);
                // Looked at after the walk and before the save, so it also notices a drop-down
                // that the walk itself has changed. One matching drop-down is enough; blanks at
                // the ends are ignored.
                for (auto* box : d->findChildren<QComboBox*>())
                    if (box->currentText().trimmed() == shown) shownAsStored = true;
                click(d, saveButton);
            }
            return false;
        });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        AttendanceTest::TearDown();
    }
    Row row(const QString& table, qint64 key) { return testenv::storedRow(conn(), table, key); }

    QStringList messages, opened;
    // The button name holds for all cases, as none of them sets another.
    QString target, shown, saveButton = QStringLiteral("kaydet");
    // The stored value of the run: one the list no longer offers, or one it offers.
    QString choice;
    bool shownAsStored = false;
};

// One form with the ways to prepare and open it. The cases below are filled by position, so a
// skipped text is written as {} and the order of these fields must not change. Since lay reads
// choice when called, the same case can lay a missing, a listed or a padded value.
struct Case {
    const char* form;
    // Lays the stored row (its value missing from the list), returns table and key.
    std::function<std::pair<QString, qint64>()> lay;
    // Opens the form on that row the way its user does.
    std::function<void(qint64)> open;
    // Columns the save may change by itself; they are passed to the row comparison as exceptions.
    QStringList stamped;
    // The stored value the list no longer offers (kGone when empty) and what a drop-down
    // shows of it (the value itself when empty).
    QString absent = {}, shown = {};
    // A stored value the list offers, and what a drop-down shows of it; no such run when empty.
    QString present = {}, presentShown = {};
    // An entry of the list stored with blanks at its ends (by a transfer or an older version),
    // shown as that entry; no such run when empty.
    QString padded = {};
};

// Reports a failed insert and returns 0. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value; the lay lambdas do the same.
qint64 insertRow(platform::Connection& c, const QString& table, const platform::Params& p)
{
    const auto key = c.insertRow(table, p);
    EXPECT_TRUE(key) << c.lastError().toStdString();
    return key.value_or(0);
}

// Runs each case once for the missing value, and again for a listed and a padded one where the
// case names them. A run lays the row, reads it back, opens the form on it, and compares the row
// after the save with the one read before.
TEST_F(StoredChoice, SavedWithoutChoosingKeepEveryStoredValue)
{
    // The listed values, such as g().odeme.value(1), are taken while this vector is built, before
    // any row is laid, so the fixture's set-up must already have filled those lists.
    const std::vector<Case> cases{
        // The first case: its picker takes every student of the register.
        {"00_arapor2",
         [this] {
             auto& G = g();
             G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
             G.ak_kosul_a_s = testrows::kRegistered;
             G.ogrencitur = QStringLiteral("kayitli");
             G.sql_konusoru = QStringLiteral("konusoru2023");
             const qint64 ali = testrows::addStudent(conn(), QStringLiteral("Ali Kaya"), {{"sinif", "9-A"}, {"no", "7"}});
             // The teacher, lesson and hall gone from the lists; or the listed ones with
             // blanks at the ends of their stored names, as the topic.
             const bool listed = choice.startsWith(u' ');
             // With choice " Etüt Salonu " the row gets lesson 12, teacher 4 and hall 2, and its
             // names carry blanks at the ends. With the missing value, choice goes into the
             // teacher's name instead, and lesson and hall get names and ids of their own that no
             // list holds.
             const qint64 key = insertRow(
                 conn(), QStringLiteral("konusoru2023"),
                 {{"ks_oad", QStringLiteral("Ali Kaya")}, {"ks_ono", "7"}, {"ks_osinif", "9-A"}, {"ks_oid", ali},
                  {"ks_tar", QDateTime(QDate::currentDate(), QTime())}, {"ks_saat1", "14:00"}, {"ks_saat2", "15:30"},
                  {"ks_adet", 20}, {"ks_puan", 65}, {"ks_did", listed ? 12 : 60}, {"ks_hid", listed ? 4 : 9},
                  {"ks_hoca", listed ? QStringLiteral(" Deniz Hoca ") : choice}, {"ks_mid", listed ? 2 : 5},
                  {"ks_ders", listed ? QStringLiteral("Fizik  ") : QStringLiteral("ESKİ DERS")}, {"ks_kid", 0},
                  {"ks_mekan", listed ? choice : QStringLiteral("Kapanan Salon")}, {"ks_konu", listed ? " Paragraf " : "Paragraf"},
                  {"kessilad", 1}, {"darum_a", 1}, {"sezon", 2023}});
             return std::pair{QStringLiteral("konusoru2023"), key};
         },
         [](qint64 key) {
             using namespace students;
             // The lists come first, then the stored homework is read and its key noted in
             // odev_sqlyer, and only then are the students picked, so that all of it is in place
             // when the form opens.
             homeworkLists();
             ASSERT_GE(opf::sql_oku(QString(), QStringLiteral("konusoru2023"), kHomework, QString(), {}), 1);
             platform::cursor(kHomework).goFirst();
             g().rapor = QStringLiteral("SORU");
             g().odev_sqlyer = key;
             ASSERT_TRUE(openPicker());
             // Ticks every student the picker found. Students added by later cases would be ticked
             // too, which is why this case has to stay in front.
             setTickAll(platform::cursor(kPickerStudents), platform::cursor(kPickerClasses), true);
             buildPicked(platform::cursor(kPickerStudents), platform::cursor(kPicked));
             platform::ui::doForm(QStringLiteral("00_arapor2"), nullptr);
         },
         {}, {}, {}, {}, {}, QStringLiteral(" Etüt Salonu ")},
        {"muh_odeme",
         [this] {
             auto& G = g();
             // Student 7 and guardian 2 are the same numbers as rec_ogr and rec_veli in the
             // payment below; the account form finds the row through them.
             G.ak_oid = 7;
             G.ak_oad = QStringLiteral("Ayşe Çınar");
             G.ak_vid = 2;
             G.mf_adsoy = QStringLiteral("Kasa Görevlisi");
             testrows::addFeeRow(conn(), "TAXIT", "1",
                                 {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}});
             // A payment of 400 against a fee of 1000. The bank name has blanks at both ends in
             // all three runs, so a save that trims the neighbouring text fields is noticed even
             // when the payment kind is a listed one.
             const qint64 key = insertRow(conn(),
                 G.sql_muh, {{"rec_ogr", 7}, {"rec_veli", 2}, {"islem", "ODEME"}, {"ucret_id", "1"},
                             {"darum_a", 1}, {"sezon", G.ak_sezon}, {"tarih", QStringLiteral("02/10/2023")},
                             {"tahsil", 400}, {"borctur", choice}, {"banka", QStringLiteral(" Eski Banka ")},
                             {"belgeno", "A-17"}, {"kayitalan", QStringLiteral("Veli Şükrü")}});
             return std::pair{G.sql_muh, key};
         },
         [](qint64 key) {
             // The payment opens from the account's statement, as for its user. The statement also
             // holds the fee row, so the payment is looked up by its key; gridRow stays -1 if it
             // is absent.
             Form_muh_ana account;
             const ResultSet& hesap = platform::cursor(QStringLiteral("hesap"));
             int gridRow = -1;
             for (int p = 0; p < hesap.count(); ++p)
                 if (hesap.number(hesap.rowAt(p), hesap.columnIndex(u"rec_no")).wholePart() == key) gridRow = p;
             ASSERT_GE(gridRow, 0);
             account.statementButton(gridRow, 10);
         },
         {QStringLiteral("kullanici2"), QStringLiteral("tarsaat2")}, {}, {}, g().odeme.value(1), {}, u' ' + g().odeme.value(1) + u' '},
        {"33_gg_islem_yeni",
         [this] {
             auto& G = g();
             G.mf_adsoy = QStringLiteral("Kasa");
             // Must equal kes_sil_ad of the row below, or the ledger would not find the
             // transaction when it reads.
             G.kessilad_i = -8;
             // The four product ids are all different (3, 4, 5, 6) and the total has a fraction,
             // so swapped ids or a rounded amount would show in the comparison.
             const qint64 key = insertRow(conn(),
                 G.sql_gg, {{"kes_sil_ad", -8}, {"darum_a", 1}, {"sezon", 2023},
                            {"tarih", QDateTime(QDate(2023, 10, 5), QTime())},
                            {"vadetar", QDateTime(QDate(2023, 11, 5), QTime())}, {"toplam", 1250.5},
                            {"odenen", 1000}, {"odemetur", choice}, {"urunid", 3}, {"urun2id", 4}, {"urun3id", 5}, {"urun4id", 6}, {"aciklama", QStringLiteral("Kırtasiye")},
                            {"belgeno", "F-9"}});
             return std::pair{G.sql_gg, key};
         },
         [](qint64 key) {
             ASSERT_TRUE(accounting::ledger::readTransactions());
             ResultSet& cur = platform::cursor(QStringLiteral("cur_islem"));
             // One row exactly: this relies on the row of the previous run having been deleted at
             // the end of the loop.
             ASSERT_EQ(cur.count(), 1);
             cur.setCurrent(cur.rowAt(0));
             // The cursor's current row and sql_yer both have to point to the laid row before the
             // form opens.
             g().sql_yer = key;
             platform::ui::doForm(QStringLiteral("33_gg_islem_yeni"), nullptr);
         },
         {QStringLiteral("kayitalan"), QStringLiteral("kayittar")}, {}, {}, g().odeme.value(0), {}, QStringLiteral("  ") + g().odeme.value(0)},
        {"00_xmusteri_sor1",
         [this] {
             platform::Params p{{"okuladi", QStringLiteral("Çınar Kurs")}, {"kurumtur", choice},
                                {"il", QStringLiteral("İzmir")},           {"renk", 2},
                                {"smsfiyat", 5},                           {"kayittar", QStringLiteral("05/10/2023")},
                                {"verstar", QStringLiteral("06/10/2023")}};
             // Odd numbers get 1 and even ones 0, so prog1 is 1 and prog2 is 0; a flag saved into
             // its neighbour's column changes the row.
             for (int n = 1; n <= 15; ++n) p.append({QStringLiteral("prog%1").arg(n), n % 2});
             const qint64 key = insertRow(conn(), g().sqlmusteri, p);
             return std::pair{g().sqlmusteri, key};
         },
         [](qint64) {
             // Set to the renk of the laid row before the list opens. The key is not needed, since
             // the card is reached from the list.
             g().ak_renk = 2;
             platform::ui::doForm(QStringLiteral("00_xmusteri"), nullptr);
         },
         {}, {}, {}, QStringLiteral("KURS MERKEZİ"), {}, QStringLiteral(" KURS MERKEZİ  ")},
        {"dev_ders_giris",
         [this] {
             auto& G = g();
             G.maxsaat = 10;
             // Only the first student has an entry, in lesson 4, the lesson that ak_saat2 names
             // below. The second one has none, so the grid shows a student with a stored value
             // beside one without.
             const qint64 a = student(QStringLiteral("1"), QStringLiteral("Ali Kaya"), QStringLiteral("9-A"));
             student(QStringLiteral("2"), QStringLiteral("Banu Er"), QStringLiteral("9-A"));
             const qint64 key = lesson(a, QStringLiteral("Ali Kaya"), QStringLiteral("9-A"), {{4, choice}},
                                       testatt::kDay, QStringLiteral("FİZİK"));
             // The students are read after both have been added and before the form opens, which
             // works on what was read here.
             EXPECT_GE(attendance::readStudents(true), 1);
             G.a_sinif_a = QStringLiteral("9-A");
             G.a_sinif_n = 7;
             G.a_ogretmen_n = 3;
             G.a_ogretmen_a = QStringLiteral("Ayşe");
             G.a_ders_a = QStringLiteral("FİZİK");
             G.ak_saat2 = 4;
             return std::pair{QStringLiteral("wwdevam"), key};
         },
         [](qint64) { platform::ui::doForm(QStringLiteral("dev_ders_giris"), nullptr); },
         {}, {}, {}, g().devamsiz.value(1), {}, u' ' + g().devamsiz.value(1) + u' '},
        {"00_devamtek",
         [this] {
             auto& G = g();
             G.maxsaat = 6;
             G.ak_ono = QStringLiteral("1003");
             G.ak_oad = QStringLiteral("Can Su");
             G.ak_osin = QStringLiteral("9-B");
             const qint64 a = student(G.ak_ono.toString(), G.ak_oad.toString(), G.ak_osin.toString());
             // The second lesson carries the value under test and the third an ordinary one, so
             // the comparison also shows whether saving one lesson disturbs the other.
             const qint64 key = insert(QStringLiteral("wwdevam"),
                                       {{QStringLiteral("ogr_id"), a},
                                        {QStringLiteral("no"), G.ak_ono},
                                        {QStringLiteral("adisoyadi"), G.ak_oad},
                                        {QStringLiteral("sinif"), G.ak_osin},
                                        {QStringLiteral("derstar"), QDateTime(testatt::kDay, QTime(0, 0))},
                                        {QStringLiteral("ders2"), QStringLiteral("KİMYA")},
                                        {QStringLiteral("dev2"), choice},
                                        {QStringLiteral("ders3"), QStringLiteral("FİZİK")},
                                        {QStringLiteral("dev3"), QStringLiteral("Geç")}});
             return std::pair{QStringLiteral("wwdevam"), key};
         },
         [](qint64) {
             // Reads the class and day of the laid row; the result 1 is its only entry, as earlier
             // runs have removed theirs.
             EXPECT_EQ(attendance::readLessonClassDay(QStringLiteral("9-B"), testatt::kDay), 1);
             platform::ui::doForm(QStringLiteral("00_devamtek"), nullptr);
         },
         {}, {}, {}, g().devamsiz.value(1), {}, u' ' + g().devamsiz.value(1) + u' '},
        {"33_gg_ty",
         [this] {
             g().mf_adsoy = QStringLiteral("Kasa");
             // The value under test is the third of three texts on the card, urun3. The other two
             // are plain and must survive the save as well.
             const qint64 key = insertRow(conn(), g().sql_gg,
                                          {{"kes_sil_ad", accounting::ledger::kStaffCard}, {"darum_a", 1},
                                           {"urun", QStringLiteral("Selin Ak")}, {"urun2", QStringLiteral("Öğretmen")},
                                           {"urun3", choice}, {"aciklama", QStringLiteral("Yarım gün")}});
             return std::pair{g().sql_gg, key};
         },
         [](qint64 key) {
             ASSERT_TRUE(accounting::ledger::readDefinitions(accounting::ledger::kStaffCard, QStringLiteral("cur_gg")));
             ResultSet& rs = platform::cursor(QStringLiteral("cur_gg"));
             // The current row is set by position 0, which is the laid row only if no other card
             // of this kind is left.
             ASSERT_EQ(rs.count(), 1);
             rs.setCurrent(rs.rowAt(0));
             g().g_kessilad = accounting::ledger::kStaffCard;
             g().sql_yer = key;
             platform::ui::doForm(QStringLiteral("33_gg_ty"), nullptr);
         },
         {QStringLiteral("kayitalan"), QStringLiteral("kayittar")}, {}, {}, accounting::ledger::duties().value(0), {}, accounting::ledger::duties().value(0) + u' '},
        {"00_sinif2",
         [this] {
             auto& G = g();
             G.alanlar = {{QStringLiteral("adisoyadi"), QStringLiteral("Ayşe Kaya")}};
             // With sql_yer at 0 the following sql_yaz writes a new teacher instead of changing an
             // existing one.
             G.sql_yer = 0;
             opf::sql_yaz(G.sql_ogretmen);
             // Has to be read straight after the write, since the inserts below would replace the
             // last key.
             const qint64 teacher = opf::lastInsertKey();
             // For " MATEMATİK " the list gets "MATEMATİK", so the stored text differs from its
             // entry by blanks only. In the run with the missing value nothing is added, and the
             // lesson stays unknown to the list.
             if (choice != kGone) insertRow(conn(), G.sql_ders, {{"dersadi", choice.trimmed()}});  // the lesson list offers it
             // The hour is stored as "  4" with leading blanks and the days as a row of ones and
             // zeros. Both must come back in exactly that form, not only with the same meaning.
             const qint64 key = insertRow(conn(), QStringLiteral("wwsinif1"),
                                          {{"sinifadi", QStringLiteral("10-A")},
                                           {"ogretmen", choice.startsWith(u' ') ? QStringLiteral(" Ayşe Kaya ") : QStringLiteral("Ayşe Kaya")},
                                           {"ogretmenid", teacher}, {"rez1", choice}, {"rez2", QStringLiteral("FİZİK")},
                                           {"bastar", "11/09/2023"}, {"bittar", "14/06/2024"}, {"sintar", "01/06/2024"},
                                           {"dersgun", "1010100"}, {"saat", "  4"}, {"seviye", 10},
                                           {"darum_a", 1}, {"sezon", 2023}});
             // The teacher renamed since: the class keeps its copy of the name.
             conn().exec(QStringLiteral("UPDATE wwogretmen SET adisoyadi = :n WHERE rec_no = :r"),
                         {{QStringLiteral("n"), QStringLiteral("Ayşe Kaya Demir")}, {QStringLiteral("r"), teacher}});
             return std::pair{QStringLiteral("wwsinif1"), key};
         },
         [](qint64) {
             // Set before the list is constructed. The card then opens through the list's own
             // button, on the row the list stands on.
             g().snfgrp = QStringLiteral("SINIF");
             definitions::forms::Form_00_sinif list;
             click(&list, QStringLiteral("degistir"));
         },
         {}, {}, {}, QStringLiteral("MATEMATİK"), {}, QStringLiteral(" MATEMATİK ")},
        {"00_ogretmen2",
         [this] {
             // The only teacher of the list (the class card's teacher left).
             conn().exec(QStringLiteral("UPDATE wwogretmen SET darum_a = -1"));
             // Position 2 in the lesson list goes with the number 3 in nbrans: positions count
             // from 0, lesson numbers from 1.
             const QString lesson = g().adersler.value(2);
             // Here the missing value is "BAY" and the listed one "KIZ", stored plainly in one run
             // and as " KIZ " in another. The empty lesson fields with number 0 must stay empty
             // and not take the first entry of their lists.
             const qint64 key = insertRow(
                 conn(), g().sql_ogretmen,
                 {{"adisoyadi", QStringLiteral("Şükrü Öztürk")}, {"cins", choice}, {"brans", lesson}, {"nbrans", 3},
                  {"brans2", ""}, {"nbrans2", 0}, {"brans3", ""}, {"nbrans3", 0}, {"brans4", ""}, {"nbrans4", 0},
                  {"girsinif", "1111111111111"}, {"ucret1", 0}, {"ucret2", 0}, {"ucret3", 0}, {"darum_a", 1}, {"sezon", 2023}});
             return std::pair{g().sql_ogretmen, key};
         },
         [](qint64) {
             definitions::forms::Form_00_ogretmen list;
             click(&list, QStringLiteral("degistir"));
         },
         {},
         QStringLiteral("BAY"), {}, QStringLiteral("KIZ"), {}, QStringLiteral(" KIZ ")},
        // A student card whose registration kind and class are no longer offered (the first of
        // the register by name, so the card opens on it).
        {"00_ogrenci_sor1",
         [this] {
             auto& G = g();
             testrows::openRegisteredAsEditor();
             // The class on offer is 10-A. The row's class is "11-Ç KAPANDI", also in the run
             // where the registration kind is a listed one; only the padded run stores " 10-A ".
             insertRow(conn(), G.sql_sinif, {{"sinifadi", "10-A"}, {"seviye", 10}, {"darum_a", 1}, {"sezon", 2023}});
             const qint64 key = insertRow(
                 conn(), G.sql_ogrenci,
                 {{"darum_a", 1}, {"kes_sil_ad", 0}, {"sezon", 2023}, {"sezon23", 1},
                  {"sinif", choice.startsWith(u' ') ? QStringLiteral(" 10-A ") : QStringLiteral("11-Ç KAPANDI")},
                  {"sinifid", 99}, {"seviye", 11}, {"no", "         3"}, {"dogtar", "07/08/2008"}, {"kayittar", "01/09/2023"},
                  {"ograd", QStringLiteral("Abbas")}, {"ogrsoy", QStringLiteral("Öztürk")}, {"adisoyadi", QStringLiteral("Abbas Öztürk")},
                  {"kayittur", choice}, {"cins", QStringLiteral("KIZ")}, {"ogrkan", QStringLiteral("0 Rh+")},
                  {"anneoz", 0}, {"annesag", 0}, {"babaoz", 0}, {"babasag", 0}, {"evliler", 0}});
             return std::pair{G.sql_ogrenci, key};
         },
         [](qint64) {
             // The card opens from the student window's own button, on the student the window
             // shows first.
             students::forms::Form_00_ogrenci_ana ana;
             click(&ana, QStringLiteral("ogrenciDegis"));
         },
         {QStringLiteral("kayitalan")}, {}, {}, students::registrationKinds().value(0), {}, u' ' + students::registrationKinds().value(0) + u' '},
        // The parents' popup: the guardian's relation is the father, as the popup writes it.
        {"00_ogrenci_sor2",
         [this] {
             auto& G = g();
             // Stored as "BABA" and shown as "Baba": the drop-down may present the value in
             // another spelling, but the save must not write that spelling back. The guardian and
             // the father have the same name, which fits the relation. This case has a single run.
             const qint64 key = insertRow(
                 conn(), G.sql_ogrenci,
                 {{"darum_a", 1}, {"kes_sil_ad", 0}, {"sezon", 2023}, {"sezon23", 1}, {"sinif", QStringLiteral("10-A")},
                  {"no", "         4"}, {"ograd", QStringLiteral("Aaron")}, {"ogrsoy", QStringLiteral("Çelik")},
                  {"adisoyadi", QStringLiteral("Aaron Çelik")}, {"akrayakin", choice},
                  {"akraadi", QStringLiteral("Murat Çelik")}, {"babaadi", QStringLiteral("Murat Çelik")},
                  {"anneoz", 0}, {"annesag", 0}, {"babaoz", 0}, {"babasag", 0}, {"evliler", 0}});
             return std::pair{G.sql_ogrenci, key};
         },
         [](qint64) {
             students::forms::Form_00_ogrenci_ana ana;
             click(&ana, QStringLiteral("veliDegis"));
         },
         {QStringLiteral("kayitalan")},
         QStringLiteral("BABA"), QStringLiteral("Baba")},
        // The student's adviser (a teacher no longer listed) and second and third classes.
        {"00_ogrenci_sifre",
         [this] {
             auto& G = g();
             insertRow(conn(), G.sql_ogretmen, {{"adisoyadi", QStringLiteral("Zehra Şahin")}, {"darum_a", 1}, {"sezon", 2023}});
             // Closing the cursor drops a teacher list read earlier, so that the form reads it
             // again and finds the teacher just added.
             platform::CursorRegistry::instance().close(students::kTeacherList);
             // The third class follows the adviser's run: missing with the missing adviser, " 10-A
             // " with the padded one and "10-A" with the listed one. The second class is empty and
             // must remain so.
             const qint64 key = insertRow(
                 conn(), G.sql_ogrenci,
                 {{"darum_a", 1}, {"kes_sil_ad", 0}, {"sezon", 2023}, {"sezon23", 1}, {"sinif", QStringLiteral("10-A")},
                  {"no", "         5"}, {"ograd", QStringLiteral("Aaaa")}, {"ogrsoy", QStringLiteral("Ünlü")},
                  {"adisoyadi", QStringLiteral("Aaaa Ünlü")}, {"danisman", choice}, {"sinif2", QString()},
                  {"sinif3", choice == kGone ? kGone : choice.startsWith(u' ') ? QStringLiteral(" 10-A ") : QStringLiteral("10-A")},
                  {"anneoz", 0}, {"annesag", 0}, {"babaoz", 0}, {"babasag", 0}, {"evliler", 0}});
             return std::pair{G.sql_ogrenci, key};
         },
         [](qint64 key) {
             students::forms::Form_00_ogrenci_ana ana;
             // The form opens twice on the same row, once in each mode, and saves both times, so
             // neither mode may touch the fields that belong to the other. The drop-down check is
             // met if one of the two openings shows the value.
             for (const char* mode : {"danisman", "pelu"}) {
                 g().aktifform = QString::fromLatin1(mode);
                 g().ogr_sql_yer = key;
                 platform::ui::doForm(QStringLiteral("00_ogrenci_sifre"), nullptr);
             }
         },
         {QStringLiteral("kayitalan")},
         {},
         {},
         QStringLiteral("Zehra Şahin"),
         {},
         QStringLiteral(" Zehra Şahin ")},
        // A topic-bank exam whose lesson position lies beyond the lesson list.
        {"sss_yenisnv",
         [this] {
             auto& G = g();
             G.ak_sinav = 5;
             for (int f = 1; f <= 50; ++f) G.matfen[f] = 1;
             // Has to come before sql_sinav is read in the next line, as the table name depends on
             // the chosen exam kind.
             sinav::selectTables(5);
             const QString table = G.sql_sinav.toString();
             // The day and both times of the exam derive from this moment: it starts at 9:30 and,
             // three hours later, ends at 12:30.
             const QDateTime start(QDate(2023, 4, 5), QTime(9, 30));
             // konuno is a number, so choice is a text of digits here. 5 is shown as the lesson at
             // position 4 of the list, counted from 0, while 47 lies beyond the list and is shown
             // as the number itself. A number has no padded form, hence no third run.
             const qint64 key = insertRow(conn(), table,
                                          {{"sinavadi", QStringLiteral("Konu Taraması")}, {"aciklama", QStringLiteral("Çalışma")},
                                           {"ak_sinav_", 5}, {"ak_sinif_", 0}, {"darum_a", 1}, {"sezon", 2023},
                                           {"tarih", sinav::examDateText(start)}, {"saat1", start},
                                           {"saat2", start.addSecs(3 * 3600)}, {"dogyan", 3}, {"renk", 1},
                                           {"darum_b", 40}, {"konuno", choice.toInt()}});
             return std::pair{table, key};
         },
         [](qint64) {
             // The list is created but not run, and the pointer frees it at the end. Its button
             // opens the exam card, which the form hook then handles.
             std::unique_ptr<QDialog> list(platform::ui::createForm(QStringLiteral("sss_zuv"), nullptr));
             ASSERT_TRUE(list);
             click(list.get(), QStringLiteral("duzenle"));
         },
         {},
         QString::number(47), {}, QString::number(5), g().adersler.value(4)},
    };
    // Points into cases, which must not be changed or destroyed while the runs are in use.
    struct Run {
        const Case* c;
        QString stored, shown;
    };
    std::vector<Run> runs;
    for (const Case& c : cases) {
        // For 00_ogretmen2 this gives three runs: "BAY" shown as "BAY", "KIZ" shown as "KIZ", and
        // " KIZ " shown as "KIZ". A case that leaves absent empty begins with kGone.
        const QString absent = c.absent.isEmpty() ? kGone : c.absent;
        runs.push_back({&c, absent, c.shown.isEmpty() ? absent : c.shown});
        if (!c.present.isEmpty()) runs.push_back({&c, c.present, c.presentShown.isEmpty() ? c.present : c.presentShown});
        if (!c.padded.isEmpty()) runs.push_back({&c, c.padded, c.padded.trimmed()});
    }
    for (const auto& [cp, stored, shownText] : runs) {
        const Case& c = *cp;
        SCOPED_TRACE(std::string(c.form) + " on \"" + stored.toStdString() + '"');
        target = QString::fromUtf8(c.form);
        choice = stored;
        shown = shownText;
        // Reset for each run, so a form that does not open this time fails the check below even if
        // it opened in an earlier run.
        shownAsStored = false;
        const auto [table, key] = c.lay();
        // Read back from the table and not taken from the inserted values, so column defaults and
        // converted types are the same on both sides of the comparison.
        const Row before = row(table, key);
        c.open(key);
        EXPECT_TRUE(opened.contains(target)) << opened.join(u' ').toStdString() << messages.join(u'\n').toStdString();
        EXPECT_TRUE(shownAsStored) << "the stored value is not the one shown";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        const Row after = row(table, key);
        const QStringList diff = testenv::rowDifferences(before, after, c.stamped);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
        // Otherwise a message from this run would be counted against the next one.
        messages.clear();
        // The next run opens its form on its own row.
        conn().exec(QStringLiteral("DELETE FROM %1 WHERE rec_no = :k").arg(table), {{QStringLiteral("k"), key}});
    }
}

}  // namespace
