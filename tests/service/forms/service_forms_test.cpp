// The service screens offscreen, opened from the menu as the program opens them.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/menu.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "service/file_control.h"
#include "service/transfers.h"
#include "support/dbf_writer.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

using core::g;

// Stays in the global namespace, beside QString, so that GoogleTest finds it by argument-dependent
// lookup and prints failed values as readable text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The parentheses at each use make it a call; u8 directly before a quote would be the language's
// literal prefix instead.
QString u8(const char* s) { return QString::fromUtf8(s); }

// What the menu needs in order to open a form: both form calls go on to platform::ui, while
// notices and the printer choice are swallowed. A notice therefore never reaches `messages`.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString&, int) override {}
    void choosePrinter() override {}
};

// Fixture for driving real dialogs without a user. The interaction hook stands in for the person
// answering: it records each message text and returns `answer`. The form hook, set by runMenu,
// gets hold of the dialog as it opens. A test collects what it sees inside the steps and mostly
// checks it after runMenu has returned.
class ServiceForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::menu::mainActivationReset();
        // `answer` is read at the time of each message, not copied here, so a test can switch
        // between Ok and Cancel from one click to the next.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return answer;
        });
    }
    void TearDown() override
    {
        // The hooks live outside the fixture and the interaction hook holds `this`, so both are
        // emptied before the fixture goes away.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
    // Runs menu entry `code` with `steps` driving the form `name`.
    void runMenu(const char* code, const char* name, std::function<void(QDialog*)> steps)
    {
        // Set by the hook and checked at the end. Without it, a form that never opened would skip
        // the steps and their expectations in silence.
        bool ran = false;
        platform::ui::setFormHook([&](const QString& n, QDialog* d) {
            if (n != u8(name)) return false;
            ran = true;
            // The zero timer puts the steps off until the event loop runs again, after the hook
            // has returned. With `d` as context they are dropped if the dialog is destroyed first.
            // `steps` is copied because the timer's lambda outlives this call of the hook.
            QTimer::singleShot(0, d, [d, steps] {
                steps(d);
                // Closes the dialog once the steps are done, so that the menu call that opened it
                // is not left waiting for a user.
                d->reject();
            });
            return true;
        });
        Host host;
        core::menu::run(u8(code), host);
        // The hook refers to locals of this function and must not outlast it.
        platform::ui::setFormHook({});
        EXPECT_TRUE(ran) << name;
    }
    // The display text of one grid column from top to bottom, padding included. The grid name must
    // exist in the dialog, as the result of the lookup is used directly. The service grid is read
    // here with column 1 as table name, 2 as row count and 3 as outcome.
    static QStringList column(QDialog* d, const char* grid, int col)
    {
        auto* view = d->findChild<QTableView*>(u8(grid));
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, col).data().toString();
        return out;
    }
    QStringList messages;
    platform::ui::Answer answer = platform::ui::Answer::Ok;
};

// Goes through the check form in one sitting: create all, find all, then try to drop one table
// with a wrong code, with a cancelled question and with a confirmed one, and lastly create it
// again.
TEST_F(ServiceForms, FileControlCreatesEveryTableOnANewDatabaseAndDropsOneWithBothCodes)
{
    // A database holding only the settings table.
    g().baglanti = platform::Connection::openSqlite(QDir(workdir()).filePath(u8("yeni.db")));
    // Puts the settings table into the fresh database by hand, before the form is opened.
    ASSERT_EQ(g().baglanti->createTable(*platform::schema::find(g().sql_demir), g().sql_demir), 1);
    core::installSettings().fileAccessCode1 = u8("135790");
    core::installSettings().fileAccessCode2 = u8("2468");

    QStringList first, second, counts, afterDrop;
    QString statement, title;
    // Starts at the value the test does not want, so the check after the run fails unless the
    // steps really set it.
    bool backupShown = true;
    // Entries 160300 and 160200 open the same form, 00_dosya3. Here the backup button has to be
    // hidden; under 160200 it is the check button.
    runMenu("160300", "00_dosya3", [&](QDialog* d) {
        title = d->windowTitle();
        backupShown = d->findChild<QPushButton*>(u8("yedekle"))->isVisible();
        testenv::clickButton(d, "olustur");
        first = column(d, "kontrol", 3);
        statement = d->findChild<QPlainTextEdit*>(u8("komut"))->toPlainText();
        // The same button on a complete database: it now reports the tables as found and creates
        // nothing.
        testenv::clickButton(d, "olustur");
        second = column(d, "kontrol", 3);
        counts = column(d, "kontrol", 2);

        auto* name = d->findChild<QLineEdit*>(u8("tabloadi"));
        name->setText(u8("wwfatura"));
        // One code wrong: nothing happens, nothing is asked.
        d->findChild<QLineEdit*>(u8("sifre1"))->setText(u8("135790"));
        // The first code is right and the second wrong, which shows that one matching code is not
        // enough.
        d->findChild<QLineEdit*>(u8("sifre2"))->setText(u8("0"));
        testenv::clickButton(d, "tablosil");
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_TRUE(g().baglanti->tableExists(u8("wwfatura")));
        d->findChild<QLineEdit*>(u8("sifre2"))->setText(u8("2468"));
        // Both codes are right from here on, so the question is asked; Cancel has to leave the
        // table standing.
        answer = platform::ui::Answer::Cancel;
        testenv::clickButton(d, "tablosil");
        EXPECT_TRUE(g().baglanti->tableExists(u8("wwfatura")));
        answer = platform::ui::Answer::Ok;
        testenv::clickButton(d, "tablosil");
        EXPECT_FALSE(g().baglanti->tableExists(u8("wwfatura")));
        testenv::clickButton(d, "olustur");
        afterDrop = column(d, "kontrol", 3);
    });
    EXPECT_EQ(title, u8("Dosya Kontrol İşlemleri"));
    EXPECT_FALSE(backupShown);
    // Stops here if the row count is off, before the lists are compared with thirty expected
    // values and one is read by position.
    ASSERT_EQ(first.size(), 30);
    for (const QString& s : first) EXPECT_TRUE(s.endsWith(u8(" Oluşturuldu"))) << s.toStdString();
    EXPECT_TRUE(statement.startsWith(u8("CREATE TABLE")));
    EXPECT_EQ(second, QStringList(30, u8("Dosya Bulundu")));
    // Counts are shown right-aligned in eight places: seven blanks and the 0.
    EXPECT_EQ(counts, QStringList(30, u8("       0")));
    // Two questions, from the cancelled and the confirmed press, then the result of the drop. The
    // press with the wrong code adds nothing.
    EXPECT_EQ(messages, (QStringList{u8("wwfatura tablosu silinecek, emin misiniz?"), u8("wwfatura tablosu silinecek, emin misiniz?"),
                                     u8("wwfatura         1")}));
    // Position 12 is where wwfatura stands in the grid, counted from 0.
    EXPECT_EQ(afterDrop[12], u8("wwfatura Oluşturuldu"));
    EXPECT_TRUE(g().baglanti->tableExists(u8("wwfatura")));
}

TEST_F(ServiceForms, FileControlWidensOldNarrowReferencesAndSaysWhichTableItCouldNot)
{
    // Two tables of an older layout, their int columns numeric(5,0): the lessons' widen; the
    // interviews hold a text wider than their declaration, so they stay as they are.
    auto oldShape = [&](const QString& name, bool widerText) {
        // Works on a copy of the current definition, so the narrowed columns do not reach the
        // schema the form compares with.
        platform::schema::Table t = *platform::schema::find(name);
        for (auto& c : t.columns) {
            if (c.type == platform::schema::SqlType::Int) c = platform::schema::numeric(c.name, 5);
            // 300 leaves room for the 250 characters stored further down, which the current
            // declaration cannot hold.
            if (widerText && c.type == platform::schema::SqlType::Varchar) c.size = 300;
        }
        ASSERT_EQ(conn().exec(u8("DROP TABLE ") + name), 1);
        ASSERT_EQ(conn().createTable(t, name), 1);
    };
    const QString lessons = g().sql_birebir.toString(), interviews = g().sql_gorusme;
    oldShape(lessons, false);
    oldShape(interviews, true);
    // 99999 is the largest number numeric(5,0) takes. It is read back by rec_no 7 at the end to
    // show that widening kept the row.
    ASSERT_EQ(conn().exec(u8("INSERT INTO ") + lessons + u8(" (rec_no, ogr_id) VALUES (7, 99999)")), 1);
    const platform::schema::Table* t = platform::schema::find(interviews);
    QString wide;
    // Takes the first text column declared shorter than 100, so the choice follows the schema and
    // not a fixed column name.
    for (const auto& c : t->columns)
        if (c.type == platform::schema::SqlType::Varchar && c.size < 100 && wide.isEmpty()) wide = c.name;
    // Table and column names cannot be bound and go into the statement text; the value is bound.
    // Its 250 characters fit the old width of 300 but not the declared one below 100.
    ASSERT_EQ(conn().exec(u8("INSERT INTO %1 (ogrenci_id, %2) VALUES (5, :v)").arg(interviews, wide), {{u8("v"), QString(250, u'Ğ')}}), 1);

    QStringList info;
    runMenu("160300", "00_dosya3", [&](QDialog* d) {
        testenv::clickButton(d, "olustur");
        info = column(d, "kontrol", 3);
    });
    // The grid lists the tables in the order of controlTableNames, so a position in that list is
    // also a row of `info`.
    const QStringList names = service::controlTableNames();
    EXPECT_EQ(info[int(names.indexOf(lessons))], u8("Dosya Bulundu, genişletildi"));
    EXPECT_EQ(info[int(names.indexOf(interviews))], interviews + u8(" genişletilemedi"));
    // The count compares whole strings, so "Dosya Bulundu, genişletildi" is not among them: 30
    // tables less the widened and the refused one leave 28.
    EXPECT_EQ(info.count(u8("Dosya Bulundu")), 28);
    // Only the table that could not be widened raises a message; the successful widening shows in
    // the grid alone.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(interviews + u8(" tablosunun sütunları genişletilemedi"))) << messages[0].toStdString();
    EXPECT_EQ(conn().scalar(u8("SELECT ogr_id FROM ") + lessons + u8(" WHERE rec_no = 7"))->toLongLong(), 99999);
}

// One backup from the form's backup mode: the files, the grid and the closing message must agree,
// and the button must then be off.
TEST_F(ServiceForms, BackupModeWritesOnceAndDisablesItsButton)
{
    // The backup is expected in a folder named after this number, which is also the darum_a of the
    // settings row inserted below.
    g().ak_kurum_a = 3;
    // The program folder inside the test's folder, so that the backup lands beside it.
    const QString program = QDir(workdir()).filePath(u8("program"));
    ASSERT_TRUE(QDir().mkpath(program));
    core::setWorkdir(program);
    // The single row of data, so that one table has to report 1 and the others 0.
    ASSERT_TRUE(conn().insertRow(g().sql_demir, {{u8("kes_sil_ad"), 10}, {u8("darum_a"), 3}}));
    QStringList info, names, counts;
    bool enabledAfter = true, checkShown = true;
    runMenu("160200", "00_dosya3", [&](QDialog* d) {
        checkShown = d->findChild<QPushButton*>(u8("olustur"))->isVisible();
        testenv::clickButton(d, "yedekle");
        info = column(d, "kontrol", 3);
        names = column(d, "kontrol", 1);
        counts = column(d, "kontrol", 2);
        enabledAfter = d->findChild<QPushButton*>(u8("yedekle"))->isEnabled();
    });
    EXPECT_FALSE(checkShown);
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(info, QStringList(30, u8("Yedekleme Yapıldı")));
    // The folder below "3" gets its name during the run. It is looked up here, must be the only
    // one, and serves again to build the expected message.
    const QStringList seconds = QDir(QDir(workdir()).filePath(u8("3"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(seconds.size(), 1);
    EXPECT_EQ(seconds[0].size(), 2);
    EXPECT_EQ(QDir(QDir(workdir()).filePath(u8("3/") + seconds[0])).entryList(QDir::Files).size(), 30);
    // The rows of each table copied, and where the copy went.
    ASSERT_EQ(counts.size(), 30);
    // The names are trimmed because the grid may pad them. A count is then expected by table name,
    // whatever the order of the rows.
    for (int i = 0; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], names[i].trimmed() == g().sql_demir ? u8("       1") : u8("       0")) << names[i].toStdString();
    EXPECT_EQ(messages, QStringList{u8("Yedek dosyalarının klasörü:\n") +
                                    QDir::toNativeSeparators(QDir(workdir()).filePath(u8("3/") + seconds[0]))});
}

// Moves AYLİN from branch 1 to branch 2 and expects the form to stand on BURAK afterwards, with
// the other rows of the table unchanged.
TEST_F(ServiceForms, BranchMoveMovesTheChosenStudentAndStandsOnTheNext)
{
    core::installSettings().transferAccessCode = u8("112233");
    QList<qint64> ids;
    for (const char* name : {"AYLİN", "BURAK"})
        ids << *conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8(name)}, {u8("sezon"), 2023}, {u8("darum_a"), 1}, {u8("kes_sil_ad"), 0}});
    // A third student of another season and branch: the list must still show three rows.
    conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("CEREN")}, {u8("sezon"), 2022}, {u8("darum_a"), 2}, {u8("kes_sil_ad"), 0}});
    // Gives all three students a stored password, so an empty cell on the screen can only come
    // from the form hiding it.
    conn().exec(u8("UPDATE wwogrenciler SET sbh_aks = '4711'"));
    QString nameAfter, idAfter, firstName;
    QStringList passwordsShown;
    runMenu("160900", "subedegis", [&](QDialog* d) {
        // Every branch's and season's rows, the portal password column blank.
        auto* model = d->findChild<QTableView*>(u8("tumogrenciler"))->model();
        // The column is found by its heading, in either case. If there were none, the list would
        // stay empty and fail against the three blanks expected later.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString().compare(u8("sbh_aks"), Qt::CaseInsensitive) == 0)
                for (int r = 0; r < model->rowCount(); ++r) passwordsShown << model->index(r, c).data().toString();
        firstName = d->findChild<QLineEdit*>(u8("ogrenciadi"))->text();
        d->findChild<QLineEdit*>(u8("yenisube"))->setText(u8("2"));
        testenv::clickButton(d, "subedegistir");  // wrong code
        // The new branch typed before stays in its field, so the second press differs from the
        // first only in the code.
        d->findChild<QLineEdit*>(u8("sifre"))->setText(u8("112233"));
        testenv::clickButton(d, "subedegistir");
        nameAfter = d->findChild<QLineEdit*>(u8("ogrenciadi"))->text();
        idAfter = d->findChild<QLineEdit*>(u8("ogrenciid"))->text();
    });
    EXPECT_EQ(firstName, u8("AYLİN"));
    // In order: the refusal for the missing code, the question naming old and new branch, and the
    // success. The refused press asks no question.
    EXPECT_EQ(messages, (QStringList{u8("Yetkili Şifresi"), u8("AYLİN Eski Şube:1 Yeni Şube:2"), u8("İşlem Başarılı")}));
    EXPECT_EQ(nameAfter, u8("BURAK"));
    EXPECT_EQ(idAfter, QString::number(ids[1]));
    EXPECT_EQ(conn().scalar(u8("SELECT darum_a FROM wwogrenciler WHERE rec_no = :r"), {{u8("r"), ids[0]}})->toInt(), 2);
    EXPECT_EQ(conn().scalar(u8("SELECT darum_a FROM wwogrenciler WHERE rec_no = :r"), {{u8("r"), ids[1]}})->toInt(), 1);
    EXPECT_EQ(passwordsShown, QStringList(3, QString()));
    EXPECT_EQ(conn().scalar(u8("SELECT COUNT(*) FROM wwogrenciler WHERE sbh_aks = '4711'"))->toInt(), 3);  // stored ones kept
}

// A student and one ledger row, neither given a kes_sil_ad, are enough to follow the repair by its
// counters and by what it leaves in the ledger.
TEST_F(ServiceForms, AccountsRepairRunsBothPassesAroundTheKeyWait)
{
    const qint64 s = *conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("DEFNE")}, {u8("sezon"), 2023}, {u8("darum_a"), 1}});
    conn().insertRow(g().sql_muh, {{u8("rec_ogr"), s}, {u8("sezon"), 2023}, {u8("darum_a"), 1}});
    QStringList shown;
    runMenu("160500", "00_dosya4", [&](QDialog* d) {
        testenv::clickButton(d, "duzenle");
        // Reads the counters sayac1 to sayac8 in order, to match the list of eight values below.
        for (int i = 1; i <= 8; ++i) shown << d->findChild<QLineEdit*>(QStringLiteral("sayac%1").arg(i))->text();
    });
    // The run raises a single message, which the hook answers with Ok so that the work can go on.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(shown, (QStringList{u8("1"), u8("1"), u8("1"), u8("0"), u8("1"), u8("0"), u8("0"), u8("0")}));
    // The ledger row inserted without a kes_sil_ad must hold 2 after the repair.
    EXPECT_EQ(conn().scalar(u8("SELECT kes_sil_ad FROM wwmuhasebe"))->toInt(), 2);
}

TEST_F(ServiceForms, TransferScreenCarriesInterviewsOnceAndShowsTheMarkedTable)
{
    core::installSettings().transferAccessCode = u8("777777");
    conn().insertRow(g().sql_ogrenci, {{u8("adisoyadi"), u8("GÜL SU")}, {u8("sezon"), 2023}, {u8("darum_a"), 1}, {u8("kes_sil_ad"), 0}});
    const QString folder = QDir(workdir()).filePath(u8("2023"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The first row names the stored student and can be carried; the second names nobody in the
    // database and must come out marked "yok".
    testing_support::DbfWriter w({{u8("ADISOYADI"), 'C', 30}, {u8("ACIKLAMA"), 'C', 50}, {u8("TARIH"), 'D', 8}});
    w.row({u8("GÜL SU"), u8("veli görüşmesi"), u8("20231001")}).row({u8("KİMSE"), u8("not"), u8("20231002")});
    ASSERT_TRUE(w.save(folder, u8("v_ogrenci")));
    QStringList shownMarks;
    bool enabledAfter = true, notesEnabled = false;
    QString missing;
    runMenu("160400", "00_dosya", [&](QDialog* d) {
        // Takes the place of runMenu's hook, which has already done its work for the main form. It
        // catches the table window the carry opens and copies its marks from the last column.
        platform::ui::setFormHook([&](const QString& n, QDialog* window) {
            if (n != u8("tablogoster")) return false;
            auto* view = window->findChild<QTableView*>(u8("tablo"));
            const int last = view->model()->columnCount() - 1;
            for (int r = 0; r < view->model()->rowCount(); ++r) shownMarks << view->model()->index(r, last).data().toString();
            return false;
        });
        testenv::clickButton(d, "gorusmeaktar");  // code 0: refused
        d->findChild<QLineEdit*>(u8("sifre"))->setText(u8("777777"));
        testenv::clickButton(d, "gorusmeaktar");
        enabledAfter = d->findChild<QPushButton*>(u8("gorusmeaktar"))->isEnabled();
        // Interviews and guidance notes have separate buttons; carrying the one must not lock the
        // other.
        notesEnabled = d->findChild<QPushButton*>(u8("rehberlikaktar"))->isEnabled();
        // No muhodeme2 table was written to the folder, so this press has to report the missing
        // file in the form's own field.
        testenv::clickButton(d, "dbfmuhodeme");
        missing = d->findChild<QLineEdit*>(u8("dosya"))->text();
        platform::ui::setFormHook({});
    });
    // One message in all, from the press without a code. Neither the carry nor the missing file
    // raises another.
    EXPECT_EQ(messages, QStringList{service::TransferRun::refusal()});
    EXPECT_EQ(shownMarks, (QStringList{u8("Aktarıldı"), u8("yok")}));
    EXPECT_FALSE(enabledAfter);
    EXPECT_TRUE(notesEnabled);
    EXPECT_EQ(missing, u8("2023\\muhodeme2 dosyası bulunamadı"));
    EXPECT_EQ(conn().scalar(u8("SELECT COUNT(*) FROM v_gorusme WHERE ogrenci = 'GÜL SU'"))->toInt(), 1);
}

}  // namespace
