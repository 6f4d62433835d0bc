// The SMS forms offscreen: typed numbers sent from the main menu, the composer's preview,
// stored prefix, export and send, the overdue list's window and hand-off, birthdays, and the
// spreadsheet templates with the names read from a workbook.

#include "core/forms/00_aaa.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/sms_fake_gateway.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/save_dialog.h"
#include "sms/birthdays.h"
#include "sms/common.h"
#include "sms/composer.h"
#include "sms/forms/sms4.h"
#include "sms/forms/sms_doggun.h"
#include "sms/forms/sms_excel.h"
#include "sms/forms/sms_excel2.h"
#include "sms/forms/sms_excel3.h"
#include "sms/forms/sms_muh1.h"
#include "sms/forms/smsogretmen.h"
#include "sms/overdue.h"
#include "sms/sms_rows.h"
#include "sms/templates.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;
using platform::ui::Answer;
using platform::ui::Message;
using smstest::cell;
using smstest::makeList;
using smstest::u8;

namespace {

// findChild() searches the whole widget tree by object name. A missing widget is recorded as a
// failure and returned as null, so callers that use the result directly rely on the name being
// right.
template <class W>
W* child(QWidget* f, const char* name)
{
    W* w = f->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// QPushButton::click() runs the connected slots before it returns, including any dialog they open,
// so results can be checked on the next line. A disabled button ignores the call.
void click(QWidget* f, const char* name)
{
    if (auto* b = child<QPushButton>(f, name)) b->click();
}

// Runs the real forms with their three ways out to the user replaced by hooks: messages are
// recorded and answered, opened forms go to a driver, and save dialogs get a ready path. The tests
// steer the hooks through the fields at the end of the class.
class SmsForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything installed here lives
        // within its lifetime.
        DbTest::SetUp();
        auto& G = g();
        G.msbaslik = QStringLiteral("ABCDE KURS");
        G.mskullan = QStringLiteral("k");
        G.mssifre = QStringLiteral("s");
        for (int i = 2; i <= 50; ++i) G.matfen[i] = 1;
        core::installSettings().smsTimeoutSeconds = 5;
        // Only questions get the answer chosen by the test; notices and errors get Ok. The field
        // is read at each message, so a test can change `answer` between two clicks on the same
        // form.
        platform::ui::setInteractionHook([this](const Message& m) {
            messages.push_back(m);
            if (m.kind == platform::ui::MessageKind::Question) return answer;
            return Answer::Ok;
        });
        // A driver that needs the dialog's event loop returns true through drive(); one that only
        // looks at the state at the moment of opening returns false, as does a form with no
        // driver.
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            // find() is used instead of operator[], which would insert an empty std::function for
            // an unknown form, and calling that throws.
            auto it = drivers.find(name);
            return it != drivers.end() ? it->second(d) : false;
        });
        // `savePath` is read when the save dialog would appear, so it has to be set before the
        // click that starts the export.
        platform::ui::setSaveDialogHook([this](const platform::ui::SaveRequest& r) {
            saveTitles << r.title;
            return savePath;
        });
    }
    void TearDown() override
    {
        // The hooks capture `this`. They must be emptied before the fixture is destroyed, or the
        // next message or form would call into a dead object.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setSaveDialogHook({});
        sms::forms::Form_sms_excel::setWorkbookPicker({});
        sms::setTodaySource({});
        // A default-constructed InstallSettings undoes both the timeout from SetUp() and the
        // address set by useGateway(), so no later test can reach a gateway that has gone.
        core::installSettings() = core::InstallSettings{};
        DbTest::TearDown();
    }
    void useGateway(const testenv::FakeGateway& gw) { core::installSettings().smsGatewayUrl = gw.url().toString(); }
    // Runs `steps` once the dialog's own loop runs.
    static bool drive(QDialog* d, std::function<void()> steps)
    {
        // A zero timer fires on the first pass of the event loop, so the steps wait until the
        // dialog is running. With `d` as the context object, the steps are dropped if the dialog
        // is destroyed first.
        QTimer::singleShot(0, d, std::move(steps));
        return true;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : messages) out << m.text;
        return out;
    }
    // Walks view() and not the raw rows, so the result follows the order and the selection of rows
    // that the cursor currently shows.
    static QStringList column(const ResultSet& rs, const char* name)
    {
        QStringList out;
        for (int r : rs.view()) out << cell(rs, r, name);
        return out;
    }
    // The widget that has the focus once the form is shown.
    static QString firstFocus(QDialog* d)
    {
        // Focus is settled only once the window is shown and its events are handled. The form is
        // hidden again so that the test can go on to run it. With nothing focused the name is
        // empty, which fails the comparison instead of crashing.
        d->show();
        QApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        const QString name = w ? w->objectName() : QString();
        d->hide();
        return name;
    }

    // Filled for the whole test and not emptied between steps, so texts().contains() proves that a
    // message appeared at some point, not that the last click caused it.
    std::vector<Message> messages;
    QStringList opened, saveTitles;
    // Keyed by the form name that the hook receives. Drivers often capture locals by reference, so
    // those locals must outlive the click that opens the form.
    std::map<QString, std::function<bool(QDialog*)>> drivers;
    Answer answer = Answer::Ok;
    QString savePath;
};

}  // namespace

// Menu 070300: two typed numbers and a text go in one request; the result list shows both.
TEST_F(SmsForms, FreeSmsFromTheMenuReachesTheResultList)
{
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:77");
    useGateway(gw);
    QStringList shown;
    QString focus;
    drivers["smsserbest"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Serbest SMS "));
        focus = firstFocus(d);
        // `d` is captured by value because it is a parameter of the driver, which has returned by
        // the time the steps run. The test's own locals are still alive then, so references are
        // enough for them.
        return drive(d, [&, d] {
            // Blanks, brackets, hyphens and a leading zero are dropped: "0532 111 22 33" becomes
            // 5321112233 and "(533) 222-3344" becomes 5332223344. "12345" is too short for a
            // number and is missing from the result list.
            child<QPlainTextEdit>(d, "numaralar")->setPlainText(QStringLiteral("0532 111 22 33\n(533) 222-3344\n12345"));
            auto* text = child<QPlainTextEdit>(d, "mesaj");
            text->setPlainText(u8(" Yarın kurs kapalıdır. "));
            // The text is 23 characters with its outer blanks and 21 without, so the counter shows
            // the trimmed length.
            EXPECT_EQ(child<QLineEdit>(d, "sayac")->text(), QStringLiteral("21"));
            click(d, "gonder");
            // Closes the form from inside its own loop, so that runEntry() can return to the test.
            d->reject();
        });
    };
    // Copies the numbers at the moment the result list opens, the point at which the user would
    // see them.
    drivers["smssonuc"] = [&](QDialog*) {
        shown = column(platform::cursor(QStringLiteral("cur_mesaj34")), "m_telefon");
        return false;
    };
    Form_00_aaa main;
    // Does not return until the form opened by the menu entry has been driven and closed, so the
    // checks below see the finished state.
    main.runEntry(QStringLiteral("070300"));
    EXPECT_EQ(focus, QStringLiteral("numaralar"));
    EXPECT_EQ(gw.requests(), 2);  // the balance at opening, then the send
    EXPECT_TRUE(QString::fromUtf8(gw.lastBody()).contains(QStringLiteral("<Number>5332223344</Number>")));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("5321112233"), QStringLiteral("5332223344")}));
    EXPECT_TRUE(texts().contains(sms::kConfirm));
}

// The composer over a genel list: caption, preview and count, a stored prefix, the export
// read back, an empty choice that keeps the form open, and the send.
TEST_F(SmsForms, ComposerPreviewsStoresExportsAndSends)
{
    // The list below holds names, texts and `ogr_id` but no phone numbers, so the numbers in the
    // export have to be found through the student ids 1 and 2.
    smstest::makeRegister();
    makeList(QStringLiteral("sill"),
             {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sms"), 250),
              ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
             {{u8("Ayşe Kaya"), u8("Karneler cuma günü"), 1}, {u8("Mehmet Öz"), u8("Karneler cuma günü"), 2}});
    // Both globals are set before the form is built, because the caption and the preview are
    // checked right after construction.
    g().mesajkim = QStringLiteral("genel");
    g().baslik = u8("GENEL SMS İŞLEMLERİ");
    sms::forms::Form_sms4 f;
    EXPECT_EQ(f.windowTitle(), u8("GENEL SMS İŞLEMLERİ"));
    EXPECT_EQ(firstFocus(&f), QStringLiteral("grid"));
    EXPECT_EQ(f.preview(), u8("Karneler cuma günü"));
    // "Karneler cuma günü" is 8 + 1 + 4 + 1 + 4 = 18 characters. Each "ü" counts once, although it
    // takes two bytes in UTF-8.
    EXPECT_EQ(child<QLineEdit>(&f, "sayac")->text(), QStringLiteral("18"));

    testenv::typeInto(&f, "mesajbas", u8("Sayın veli,"));
    click(&f, "kaydetBas");
    // The prefix and the list's own text are joined by a single blank, and saving also puts the
    // prefix into the global.
    EXPECT_EQ(f.preview(), u8("Sayın veli, Karneler cuma günü"));
    EXPECT_EQ(g().mesajbas, u8("Sayın veli,"));

    // Nobody chosen: the notice, and the form goes on.
    child<QCheckBox>(&f, "ogrenci")->setChecked(false);
    child<QCheckBox>(&f, "veli")->setChecked(false);
    click(&f, "gonder");
    EXPECT_TRUE(texts().contains(sms::kNoNumber));
    // The form is never run with exec(); its buttons are clicked directly. A result of 0 is both
    // the initial value and QDialog::Rejected, so here it only shows that the form was not
    // accepted.
    EXPECT_EQ(f.result(), 0);

    child<QCheckBox>(&f, "ogrenci")->setChecked(true);
    child<QCheckBox>(&f, "veli")->setChecked(true);
    child<QCheckBox>(&f, "anne")->setChecked(true);
    child<QCheckBox>(&f, "excel")->setChecked(true);
    // With "excel" ticked the same "gonder" button writes a workbook instead of sending.
    savePath = QDir(workdir()).filePath(QStringLiteral("liste.xls"));
    click(&f, "gonder");
    EXPECT_EQ(saveTitles, QStringList{QStringLiteral("Excel Dosya Adı")});
    // The invalid number is reported by count, and the export still goes ahead with the valid
    // ones.
    EXPECT_TRUE(texts().contains(sms::invalidNotice(1)));
    const auto book = platform::sheet::Workbook::open(savePath);
    // ASSERT and not EXPECT: the lines below dereference the workbook, which is absent if nothing
    // was written.
    ASSERT_TRUE(book);
    const platform::sheet::Sheet& sheet = book->sheet(0);
    // Row 0 holds the column names, so the data starts at row 1. Sheet columns count from 0: the
    // phone is column 2, the message text column 6.
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("m_telefon"));
    ASSERT_EQ(sheet.rowCount(), 5);  // names and four numbers: Ayşe's three, Mehmet's guardian
    EXPECT_EQ(sheet.text(1, 2), QStringLiteral("5321112233"));
    EXPECT_EQ(sheet.text(4, 2), QStringLiteral("5551112233"));
    // The exported text is the final one, with the stored prefix already in front.
    EXPECT_EQ(sheet.text(1, 6), u8("Sayın veli, Karneler cuma günü"));

    // No gateway: the failure is shown and the composer stays open for another try.
    child<QCheckBox>(&f, "excel")->setChecked(false);
    click(&f, "gonder");
    EXPECT_EQ(f.result(), 0);
    EXPECT_FALSE(opened.contains(QStringLiteral("smssonuc")));

    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:1");
    useGateway(gw);
    // The user declines the confirmation: nothing reaches the gateway and the form stays open. The
    // count of 0 also holds because the composer was built before this gateway existed.
    answer = Answer::Cancel;
    click(&f, "gonder");
    EXPECT_EQ(gw.requests(), 0);
    EXPECT_EQ(f.result(), 0);
    answer = Answer::Ok;
    click(&f, "gonder");
    // All the numbers travel in one request, not one request for each number.
    EXPECT_EQ(gw.requests(), 1);
    EXPECT_TRUE(opened.contains(QStringLiteral("smssonuc")));
    // Only a successful send accepts the composer. The failed and the cancelled attempts above
    // both left the result at 0.
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // Four rows, one for each number, are what the single successful send accounts for. The failed
    // and the cancelled attempts have added no further rows of this kind.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwmesaj34 WHERE mesajtur = :k"),
                            {{QStringLiteral("k"), u8("ÖZEL MESAJ")}})
                  .value_or(0)
                  .toInt(),
              4);
}

// The overdue list with today fixed: the window's steps and colours, "Uygula", the hand-off to
// the composer and the export of every row.
TEST_F(SmsForms, OverdueListWindowHandOffAndExport)
{
    const QDate today(2023, 3, 20);
    // The date is captured by value because the source stays installed until TearDown(), after
    // this local has gone.
    sms::setTodaySource([today] { return today; });
    // The form works on this same cursor, so the reference shows the ticks as the form changes
    // them.
    ResultSet& sil3 = platform::cursor(sms::kSil3);
    sil3.setColumns({ColumnDef::numeric(QStringLiteral("SECIM"), 1), ColumnDef::text(QStringLiteral("OGRENCI"), 30),
                     ColumnDef::date(QStringLiteral("VADETAR")), ColumnDef::text(QStringLiteral("TAKSIT"), 10),
                     ColumnDef::numeric(QStringLiteral("kalan"), 12, 2), ColumnDef::text(QStringLiteral("odemetur"), 10),
                     ColumnDef::text(QStringLiteral("akraadi"), 30), ColumnDef::text(QStringLiteral("ogrtel2"), 20),
                     ColumnDef::text(QStringLiteral("akratel2"), 20), ColumnDef::text(QStringLiteral("babatel2"), 20),
                     ColumnDef::text(QStringLiteral("annetel2"), 20), ColumnDef::text(QStringLiteral("sinif"), 15),
                     ColumnDef::text(QStringLiteral("no"), 10), ColumnDef::text(QStringLiteral("ucret_grup"), 20),
                     ColumnDef::numeric(QStringLiteral("rec_ogr"), 10)});
    // Values go in by column position: 1 name, 2 due date, 4 amount left, 7 phone, 14 student.
    // Ayşe's instalments are 19 and 5 days late. Can Ak's is the oldest but has nothing left to
    // pay.
    for (const auto& [name, due, amount, student] :
         {std::tuple{"Ayşe Kaya", QDate(2023, 3, 1), 100.0, 1}, {"Ayşe Kaya", QDate(2023, 3, 15), 100.0, 1},
          {"Can Ak", QDate(2023, 2, 1), 0.0, 2}}) {
        const int r = sil3.appendRow();
        sil3.setValue(r, 1, QString::fromUtf8(name));
        sil3.setValue(r, 2, due);
        sil3.setValue(r, 4, amount);
        sil3.setValue(r, 7, QStringLiteral("5321112233"));
        sil3.setValue(r, 14, student);
    }
    // Built only after the rows are in place, since the opening ticks and the start date are
    // worked out from them.
    sms::forms::Form_sms_muh1 f;
    EXPECT_EQ(f.windowTitle(), u8("GECİKMİŞ ÖDEMELER"));
    EXPECT_EQ(firstFocus(&f), QStringLiteral("grid"));
    auto* grid = child<QTableView>(&f, "grid");
    // The cursor has fifteen columns and the grid fourteen: the last one, `rec_ogr`, is needed for
    // grouping but is not shown.
    ASSERT_EQ(grid->model()->columnCount(), 14);
    EXPECT_EQ(grid->model()->headerData(13, Qt::Horizontal).toString(), u8("Ücret Grubu"));
    // Due on 1 March, 19 days before the fixed date, so it is ticked at opening. The second row,
    // only 5 days late, has to wait for "uygula".
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(201, 211, 211));
    // The window starts at the earliest due date in the list, which is Can Ak's, even though that
    // row has nothing left to pay.
    EXPECT_EQ(child<QDateEdit>(&f, "baslama")->date(), QDate(2023, 2, 1));
    EXPECT_EQ(f.windowColour(), QColor(100, 100, 100));

    child<QDateEdit>(&f, "bitis")->setDate(QDate(2023, 3, 19));
    // Changing a date does not touch the ticks by itself. The window colour shows that the dates
    // and the ticks no longer agree, and goes back to grey once "uygula" has run.
    EXPECT_EQ(f.windowColour(), QColor(253, 17, 40));
    // The end date may not pass yesterday: with today at 20 March, a step forward from the 19th
    // stays on the 19th.
    click(&f, "bitisIleri");
    EXPECT_EQ(child<QDateEdit>(&f, "bitis")->date(), QDate(2023, 3, 19));
    click(&f, "uygula");
    EXPECT_EQ(f.windowColour(), QColor(100, 100, 100));
    // The window 1 February to 19 March now takes in the instalment of 15 March as well. Can Ak's
    // date is inside it too, but an amount of 0 keeps the row unticked.
    EXPECT_EQ(column(sil3, "SECIM"), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));

    int handed = -1;
    drivers["sms4"] = [&](QDialog*) {
        // Counted while the composer is opening: Ayşe's two ticked instalments have become one
        // row, so she would get one message and not two.
        handed = platform::cursor(QStringLiteral("sill")).count();
        EXPECT_EQ(g().mesajkim, QStringLiteral("muhasebe"));
        return false;
    };
    click(&f, "smsGonder");
    EXPECT_EQ(handed, 1);
    // The grouping goes into a separate cursor, so the ticks in the list are the same after the
    // hand-off.
    EXPECT_EQ(column(sil3, "SECIM"), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));

    child<QRadioButton>(&f, "excel")->setChecked(true);
    savePath = QDir(workdir()).filePath(QStringLiteral("geciken.xls"));
    click(&f, "cikti");
    const auto book = platform::sheet::Workbook::open(savePath);
    ASSERT_TRUE(book);
    // One row of names and three instalments. Can Ak is unticked and still exported, so ticks
    // decide who gets a message, not what is put out.
    EXPECT_EQ(book->sheet(0).rowCount(), 4);
    EXPECT_EQ(book->sheet(0).text(3, 1), QStringLiteral("Can Ak"));
}

// Birthdays with today fixed: the caption, today's counts, editing with "İptal" and "Kaydet",
// and today's greetings sent.
TEST_F(SmsForms, BirthdayGreetingsEditedAndSent)
{
    // 29 February is a strict choice: only an exact match of day and month finds the student.
    sms::setTodaySource([] { return QDate(2024, 2, 29); });
    // One record yields two birthdays: the student's own, which is today, and the mother's on 1
    // January, which appears only in the full list.
    ASSERT_TRUE(conn().insertRow(QStringLiteral("wwogrenciler"),
                                 {{QStringLiteral("adisoyadi"), u8("Ayşe Kaya")}, {QStringLiteral("dogtar"), QStringLiteral("29/02/2008")},
                                  {QStringLiteral("ogrtel2"), QStringLiteral("5321112233")},
                                  {QStringLiteral("annedt"), QStringLiteral("01/01/1980")},
                                  {QStringLiteral("darum_a"), 1}, {QStringLiteral("sezon23"), 1}}));
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:9");
    useGateway(gw);
    sms::forms::Form_sms_doggun f;
    EXPECT_EQ(f.windowTitle(), u8("29  ŞUBAT  Doğum Günü SMS işlemleri"));
    EXPECT_EQ(child<QLineEdit>(&f, "sayi1")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(&f, "sayi2")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QTableView>(&f, "grid")->model()->rowCount(), 1);
    child<QRadioButton>(&f, "tumListe")->setChecked(true);
    EXPECT_EQ(child<QTableView>(&f, "grid")->model()->rowCount(), 2);

    auto* text = child<QLineEdit>(&f, "metin1");
    // One button has two roles: the first click on "duzenle" unlocks the texts, the next one
    // stores them and locks them again. "iptal" leaves editing without storing.
    EXPECT_TRUE(text->isReadOnly());
    click(&f, "duzenle");
    EXPECT_FALSE(text->isReadOnly());
    // The form is never shown in this test, so isVisible() would be false for every child.
    // isVisibleTo() asks whether the button would appear along with the form.
    EXPECT_TRUE(child<QPushButton>(&f, "iptal")->isVisibleTo(&f));
    text->setText(QStringLiteral("Bu gidecek değil"));
    click(&f, "iptal");
    // Nothing had been stored, so cancelling brings back the default text for the student's
    // greeting.
    EXPECT_EQ(text->text(), sms::defaultGreeting(1));
    click(&f, "duzenle");
    text->setText(u8("İyi ki doğdun!"));
    click(&f, "duzenle");
    EXPECT_EQ(child<QPushButton>(&f, "duzenle")->text(), u8("SMS metnini düzenle"));
    // The greetings live in `wwdemirbas` in rows of their own. Row 101 holds the student's, and
    // the Turkish letters are stored unchanged.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu1 FROM wwdemirbas WHERE kes_sil_ad = 101")).value_or(QVariant()).toString(),
              u8("İyi ki doğdun!"));

    // The full list is still showing here. Sending switches back to today's rows first, so the
    // mother, whose birthday is in January, gets no greeting.
    click(&f, "gonder");
    EXPECT_TRUE(child<QRadioButton>(&f, "bugun")->isChecked());
    EXPECT_EQ(gw.requests(), 1);
    // The gateway gets the text without Turkish letters: "İ" goes out as "I" and "ğ" as "g", while
    // the stored greeting keeps them.
    EXPECT_TRUE(QString::fromUtf8(gw.lastBody()).contains(QStringLiteral("<Mesgbody>Iyi ki dogdun!</Mesgbody>")));
}

// Templates: a new one through the header editor, its parts through the parts editor, and the
// names of a workbook's "Sayfa1".
TEST_F(SmsForms, TemplatesAndSheetNames)
{
    drivers["sms_excel3"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u8("Yeni Şablon Kaydı"));
        EXPECT_EQ(firstFocus(d), QStringLiteral("sablonAdi"));
        return drive(d, [d] {
            testenv::typeInto(d, "sablonAdi", u8("Deneme sonuçları"));
            // Combo indexes count from 0, so 2 is column C. In the parts editor below, index 51 is
            // the 52nd column, AZ.
            child<QComboBox>(d, "ex_isim")->setCurrentIndex(2);
            // Clears the guardian's column, so `ex_veli` is saved empty.
            click(d, "ex_veli_yok");
            click(d, "kaydet");
        });
    };
    sms::forms::Form_sms_excel f;
    EXPECT_EQ(f.windowTitle(), u8("Excel Dosyasından SMS Gönderme İşlemleri"));
    // The editor opens, is filled in by the driver and closes within this click, so the new
    // template is already the current row on the next line.
    click(&f, "yeni");
    ResultSet& list = platform::cursor(sms::kCurSablon);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(cell(list, list.current(), "ex_isim"), QStringLiteral("< C  >"));
    EXPECT_EQ(cell(list, list.current(), "ex_veli"), QString());
    EXPECT_EQ(child<QLineEdit>(&f, "ex_sablon")->text(), u8("Deneme sonuçları"));

    drivers["sms_excel2"] = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u8("Deneme sonuçları"));
        return drive(d, [d] {
            // The button for saving all changes stays hidden until a part has been changed. Taking
            // over one part with "parcaKaydet" makes it appear.
            EXPECT_FALSE(child<QPushButton>(d, "degisiklikleriKaydet")->isVisibleTo(d));
            click(d, "duzenle");
            child<QComboBox>(d, "veriTuru")->setCurrentIndex(1);
            child<QComboBox>(d, "sutun")->setCurrentIndex(51);
            click(d, "parcaKaydet");
            EXPECT_TRUE(child<QPushButton>(d, "degisiklikleriKaydet")->isVisibleTo(d));
            click(d, "degisiklikleriKaydet");
        });
    };
    click(&f, "yapi");
    EXPECT_EQ(cell(list, list.current(), "ex_1"), QStringLiteral("< AZ >"));
    // The preview puts a blank after each part, the last one included.
    EXPECT_EQ(child<QPlainTextEdit>(&f, "cumle")->toPlainText(), QStringLiteral("< AZ > "));

    // A workbook with names in column C from row 3.
    platform::sheet::SheetSource s;
    s.columns = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    s.rows = 4;
    // The writer puts the column names in sheet row 1, so source row 0 lands in sheet row 2 and
    // row 1 in sheet row 3. The first source row is blank and the other three give "Ad 1" to "Ad
    // 3".
    s.cell = [](int row, int col) -> QVariant { return col == 2 && row >= 1 ? QVariant(QStringLiteral("Ad %1").arg(row)) : QVariant(); };
    const QString book = QDir(workdir()).filePath(QStringLiteral("sonuc.xls"));
    ASSERT_TRUE(platform::sheet::writeSheet(s, platform::sheet::Format::Excel5, book, nullptr, QStringLiteral("Sayfa1")));
    // Stands in for the file dialog. It returns `book` by reference capture, which holds because
    // the picker is replaced below while `book` is still alive.
    sms::forms::Form_sms_excel::setWorkbookPicker([&](QWidget*) { return book; });
    QStringList names;
    drivers["sonexcel"] = [&](QDialog*) {
        names = column(platform::cursor(sms::kSonexcel), "adsoy");
        return false;
    };
    click(&f, "excelDosya");
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ad 1"), QStringLiteral("Ad 2"), QStringLiteral("Ad 3")}));

    // A picker without a path means that the user cancelled. `opened` is emptied first because it
    // still lists the forms from the steps above.
    sms::forms::Form_sms_excel::setWorkbookPicker([](QWidget*) { return QString(); });
    opened.clear();
    click(&f, "excelDosya");
    EXPECT_TRUE(opened.isEmpty());
}

// Teachers: every one ticked, one number corrected in the list for this send only.
TEST_F(SmsForms, TeacherSmsUsesTheCorrectedNumberOnce)
{
    // Ali's number has blanks inside, which the teacher screen does not accept as it stands.
    // Bora's can be used directly.
    for (const auto& [name, phone] : {std::pair{"Ali Veli", "532 111 22 33"}, {"Bora Can", "5699990000"}})
        ASSERT_TRUE(conn().insertRow(g().sql_ogretmen, {{QStringLiteral("adisoyadi"), QString::fromUtf8(name)},
                                                        {QStringLiteral("ogrtel1"), QString::fromUtf8(phone)},
                                                        {QStringLiteral("darum_a"), 1},
                                                        {QStringLiteral("sezon"), 2023}}));
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:5");
    useGateway(gw);
    sms::forms::Form_smsogretmen f;
    EXPECT_EQ(f.windowTitle(), u8("Öğretmen SMS "));
    EXPECT_EQ(firstFocus(&f), QStringLiteral("grid"));
    QAbstractItemModel* m = child<QTableView>(&f, "grid")->model();
    EXPECT_EQ(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    click(&f, "tumuIsaretli");
    EXPECT_EQ(m->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Edits the phone cell through the model, as typing in the grid would. The leading zero is
    // dropped when the number is sent.
    ASSERT_TRUE(m->setData(m->index(0, 3), QStringLiteral("05321112233"), Qt::EditRole));

    click(&f, "gonder");
    EXPECT_TRUE(texts().contains(sms::kNoText));
    // The gateway was set before the form was built, so a count of 0 shows that neither opening
    // the screen nor the refused send contacted it.
    EXPECT_EQ(gw.requests(), 0);
    child<QPlainTextEdit>(&f, "mesaj")->setPlainText(QStringLiteral("Toplanti 15:00"));
    click(&f, "gonder");
    EXPECT_EQ(gw.requests(), 1);
    const QString body = QString::fromUtf8(gw.lastBody());
    EXPECT_TRUE(body.contains(QStringLiteral("<Number>5321112233</Number>")));
    EXPECT_TRUE(body.contains(QStringLiteral("<Number>5699990000</Number>")));
    // The correction lives only in the screen's list; the teacher's record keeps the number as it
    // was entered.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ogrtel1 FROM wwogretmen WHERE adisoyadi = 'Ali Veli'")).value_or(QVariant()).toString(),
              QStringLiteral("532 111 22 33"));
    EXPECT_EQ(f.result(), 0);  // the screen stays open
}
