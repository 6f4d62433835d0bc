/*
 * Sends SMS batches and balance queries to a local HTTP server and checks what was posted, what
 * was stored and what the user was told. A test fills the cursor cur_mesaj34 and calls smsGonder
 * or sendBatch; the reply then goes into the batch, into the log table wwmesaj34 and, for some
 * values of mesajkim, back to the list and server row each message came from. Settings, globals
 * and named cursors are shared with the code under test, so the fixture sets them before each
 * test. bos_mesaj34 has to open an empty batch before rows are added, and again before the next
 * batch.
 */
#include "core/sms.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "core/sms_fake_gateway.h"
#include "core/write_faults.h"
#include "support/test_env.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;
using testenv::FakeGateway;

namespace {

// Stands in for the screen: the callbacks opf would use to inform the user count calls or collect
// texts in the fields at the end, where the tests read them.
class SmsTransport : public testenv::DbBothTest {
protected:
    void SetUp() override
    {
        // Has to run first: bos_mesaj34 below needs the database with its wwmesaj34 table and
        // fails without it.
        testenv::DbBothTest::SetUp();
        auto& G = g();
        G.mskullan = QStringLiteral("kullanici");
        // The ampersand makes missing XML escaping visible: the document must contain s3cr&amp;t.
        G.mssifre = QStringLiteral("s3cr&t");
        G.msbaslik = QStringLiteral("ABCDE KURS");
        G.mesajkim = QStringLiteral("genel");
        G.sql_konusoru = QStringLiteral("konusoru2023");
        // Appended to the user name on the wire, so kullanici is sent as kullanici_bayi.
        core::installSettings().smsDealerSuffix = QStringLiteral("_bayi");
        core::installSettings().smsTimeoutSeconds = 5;
        opf::SmsScreen s;
        s.sendFailed = [this](const QString& t) { failures << t; };
        s.saveFailed = [this](const QString& t) { saveFailures << t; };
        // The rows are counted during the call, so shownRows tells what the list could show at
        // that moment, whatever happens to the batch later.
        s.showResults = [this] {
            ++resultLists;
            shownRows = platform::cursor(QStringLiteral("cur_mesaj34")).count();
        };
        s.waiting = [this](qint64, qint64) { ++waits; };
        opf::setSmsScreen(s);
        ASSERT_GE(opf::bos_mesaj34(), 1);
    }
    void TearDown() override
    {
        // The callbacks hold a pointer to this fixture, which is destroyed after the test, so they
        // must not stay registered.
        opf::setSmsScreen({});
        testenv::DbTest::TearDown();
    }

    // The system picks the server's port when it starts listening, so the address has to be taken
    // from the running object. That object must outlive the send.
    void useGateway(const FakeGateway& gw) { core::installSettings().smsGatewayUrl = gw.url().toString(); }

    ResultSet& batch() { return platform::cursor(QStringLiteral("cur_mesaj34")); }
    // dbfyer is the row in the source list counted from 1, and sqlyer the rec_no of the server
    // row; 0 means there is none. Date, time and websonuc stay empty for the send to fill.
    void add(const QString& tel, const QString& m1, const QString& m2 = {}, int dbfyer = 0, qint64 sqlyer = 0)
    {
        ResultSet& b = batch();
        b.appendRow();
        b.setField(u"m_telefon", tel);
        b.setField(u"m_mesaj1", m1);
        b.setField(u"m_mesaj2", m2);
        b.setField(u"gonderilen", QStringLiteral("Ayşe Şahin"));
        b.setField(u"kime", QStringLiteral("VELI"));
        b.setField(u"mesajtur", QStringLiteral("Serbest Mesaj"));
        b.setField(u"dbfyer", dbfyer);
        b.setField(u"sqlyer", sqlyer);
    }
    // The rows are chosen for their edge cases: Turkish letters, characters XML must escape,
    // blanks around message parts and a blank after the second phone number. LogRowsAreOneBatch
    // also relies on the second and third numbers to trigger its database failures.
    void addGoldenBatch()
    {
        add(QStringLiteral("5321112233"), QStringLiteral("Sayın veli, Ödev & proje"), QStringLiteral(" teslim <yarın>"));
        add(QStringLiteral("5332223344 "), QStringLiteral("Öğrenci: Ayşe Şahin"));
        add(QStringLiteral("5443334455"), QStringLiteral("  Sınav 1<2 "), QStringLiteral("Başarılar üç "));
    }

    // Reads the table itself, not the cursor. Ordering by rec_no gives the order of insertion, so
    // row r can be compared with row r of the batch. An empty log is also a successful query.
    ResultSet log()
    {
        ResultSet rs;
        EXPECT_EQ(conn().query(QStringLiteral("SELECT * FROM wwmesaj34 ORDER BY rec_no"), {}, rs), 1);
        return rs;
    }
    static QString col(const ResultSet& rs, int row, const char* name)
    {
        return rs.text(row, rs.columnIndex(QString::fromLatin1(name)));
    }
    // The old value "eski" shows later whether a write-back reached the row. A failed insert is
    // recorded and gives 0, the value that means no server row.
    qint64 insertSource(const QString& table, const QString& column)
    {
        auto key = conn().insertRow(table, {{column, QStringLiteral("eski")}, {QStringLiteral("sezon"), 2023}});
        EXPECT_TRUE(key) << conn().lastError().toStdString();
        return key.value_or(0);
    }
    // Table and column names cannot be bound as parameters, so they are put into the text; the key
    // is bound. A missing row gives an empty string, which differs from "eski".
    QString serverValue(const QString& table, const QString& column, qint64 key)
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :k").arg(column, table), {{QStringLiteral("k"), key}})
            .value_or(QVariant())
            .toString();
    }

    QStringList failures, saveFailures;
    // shownRows starts at -1 to tell a list that was never shown from one shown with no rows.
    int resultLists = 0, shownRows = -1, waits = 0;
};

// Each message part is trimmed before the two are joined, so "proje" and " teslim" become
// "projeteslim" with no blank between. Letters are folded to plain ones, and &, < and > become
// entities.
const QString kGoldenSend = QStringLiteral(
    "<MultiTextSMS><UserName>kullanici_bayi</UserName><PassWord>s3cr&amp;t</PassWord><Action>1</Action><Messages>"
    "<Message><Mesgbody>Sayin veli, Odev &amp; projeteslim &lt;yarin&gt;</Mesgbody><Number>5321112233</Number></Message>"
    "<Message><Mesgbody>Ogrenci: Ayse Sahin</Mesgbody><Number>5332223344</Number></Message>"
    "<Message><Mesgbody>Sinav 1&lt;2Basarilar uc</Mesgbody><Number>5443334455</Number></Message>"
    "</Messages><Originator>ABCDE KURS</Originator><SDate> </SDate><ExDate></ExDate></MultiTextSMS>");

}  // namespace

TEST_P(SmsTransport, EmptyBatchHasTheLogsColumnsAndTypes)
{
    const ResultSet& b = batch();
    EXPECT_EQ(b.count(), 0);
    QStringList names;
    for (const auto& c : b.columns()) names << c.name;
    // Checked against both batchColumns and a written-out list, so changing the function and the
    // cursor together still fails here.
    EXPECT_EQ(names, opf::batchColumns());
    EXPECT_EQ(names.join(u','), QStringLiteral("m_tarih,m_saat,m_telefon,gonderilen,mesajtur,websonuc,m_mesaj1,m_mesaj2,"
                                               "kime,m_baslik,mmm1,mmm2,mmm3,rec_no,dbfyer,sqlyer,id16,sezon"));
    EXPECT_EQ(b.column(b.columnIndex(u"websonuc")).width, 40);
    EXPECT_EQ(b.column(b.columnIndex(u"m_mesaj2")).width, 250);
    EXPECT_TRUE(b.column(b.columnIndex(u"dbfyer")).isNumeric());
    EXPECT_TRUE(b.column(b.columnIndex(u"sqlyer")).isNumeric());

    // The batch takes its structure from the log table; once that is gone, opening one must report
    // failure with a value below 1.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwmesaj34")), 1);
    EXPECT_LT(opf::bos_mesaj34(), 1);
}

TEST_P(SmsTransport, GoldenBatchIsSentOnceLoggedAndShown)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:998877");
    useGateway(gw);
    addGoldenBatch();

    EXPECT_EQ(opf::smsGonder(), QStringLiteral("ID:998877"));
    // The three messages travel in one document, so one request is expected, not three.
    ASSERT_EQ(gw.requests(), 1);
    EXPECT_EQ(QString::fromUtf8(gw.lastBody()), kGoldenSend);
    EXPECT_GE(waits, 1);
    EXPECT_EQ(resultLists, 1);
    EXPECT_EQ(shownRows, 3);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(saveFailures.isEmpty());
    EXPECT_EQ(g().smspanel, 2);

    const ResultSet& b = batch();
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")), time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(col(b, r, "websonuc"), QStringLiteral("ID:998877"));
        EXPECT_TRUE(date.match(col(b, r, "m_tarih")).hasMatch()) << col(b, r, "m_tarih").toStdString();
        EXPECT_TRUE(time.match(col(b, r, "m_saat")).hasMatch());
        EXPECT_EQ(col(b, r, "m_baslik"), QStringLiteral("ABCDE KURS"));
        EXPECT_EQ(col(b, r, "rec_no"), QStringLiteral("0"));  // not read from the log
    }
    // Sending also changes the batch: letters are folded and outer blanks removed, but the
    // ampersand stays a plain character.
    EXPECT_EQ(col(b, 0, "m_mesaj1"), QStringLiteral("Sayin veli, Odev & proje"));
    EXPECT_EQ(col(b, 2, "m_mesaj2"), QStringLiteral("Basarilar uc"));

    const ResultSet l = log();
    ASSERT_EQ(l.rowCount(), 3);
    // The second number was added with a trailing blank and is expected back from the log without
    // it.
    const char* phones[] = {"5321112233", "5332223344", "5443334455"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(col(l, r, "m_telefon"), QLatin1String(phones[r]));
        EXPECT_EQ(col(l, r, "websonuc"), QStringLiteral("ID:998877"));
        // Folding applies to the message texts; the recipient's name keeps its Turkish letters.
        EXPECT_EQ(col(l, r, "gonderilen"), QStringLiteral("Ayşe Şahin"));
        EXPECT_EQ(col(l, r, "kime"), QStringLiteral("VELI"));
        // The log must carry the same date as the batch row, not one taken separately.
        EXPECT_EQ(col(l, r, "m_tarih"), col(b, r, "m_tarih"));
        // The batch has no darum_a column, so the institution number is added when the log row is
        // written.
        EXPECT_EQ(col(l, r, "darum_a"), QStringLiteral("1"));
        EXPECT_EQ(col(l, r, "sezon"), QStringLiteral("2023"));
        EXPECT_FALSE(col(l, r, "id16").trimmed().isEmpty());
    }
    // Logged as typed (entities are only for the wire), letters folded.
    EXPECT_EQ(col(l, 0, "m_mesaj1"), QStringLiteral("Sayin veli, Odev & proje"));
    EXPECT_EQ(col(l, 0, "m_mesaj2"), QStringLiteral("teslim <yarin>"));
    EXPECT_EQ(col(l, 1, "m_mesaj1"), QStringLiteral("Ogrenci: Ayse Sahin"));
}

TEST_P(SmsTransport, LongValuesAreCutToTheirColumns)
{
    // Five bytes replace five, so the length stays 60; the first 40 are OK-01 and 35 times R.
    const QByteArray reply = QByteArray(60, 'R').replace(0, 5, "OK-01");
    FakeGateway gw(FakeGateway::Mode::Reply, reply);
    useGateway(gw);
    g().msbaslik = QStringLiteral("UZUN BİR GÖNDEREN ADI");
    add(QStringLiteral("5321112233"), QString(300, u'a'));

    // The caller gets all 60 characters; the cut to 40 applies to the stored websonuc.
    EXPECT_EQ(opf::smsGonder(), QString::fromLatin1(reply));
    EXPECT_TRUE(saveFailures.isEmpty()) << saveFailures.join(u'|').toStdString();
    EXPECT_EQ(col(batch(), 0, "websonuc"), QString::fromLatin1(reply.left(40)));
    const ResultSet l = log();
    ASSERT_EQ(l.rowCount(), 1);
    EXPECT_EQ(col(l, 0, "websonuc"), QString::fromLatin1(reply.left(40)));
    EXPECT_EQ(col(l, 0, "m_mesaj1").size(), 250);
    // The cut counts characters, not bytes: 11 of the 21 are kept, although İ and Ö take two bytes
    // each in UTF-8.
    EXPECT_EQ(col(l, 0, "m_baslik"), QStringLiteral("UZUN BİR GÖ"));
    // The gateway gets the title in force; only the log column is narrower.
    EXPECT_TRUE(QString::fromUtf8(gw.lastBody()).contains(QStringLiteral("<Originator>UZUN BİR GÖNDEREN ADI</Originator>")));
}

TEST_P(SmsTransport, ReplyIsWrittenBackByKind)
{
    // What one value of mesajkim should lead to: the open list and the server table that receive
    // the reply, the column in both, and its width.
    struct Kind {
        const char* mesajkim;
        const char* cursor;
        const char* column;
        QString table;
        int width;
    };
    // The widths run from 20 to 40, so the same reply has to be cut to a different length
    // depending on the target. DEVAM20 is in capitals on purpose beside the lower-case kinds.
    const Kind kinds[] = {
        {"devam7", "sill", "smsid1", QStringLiteral("wwdev2023"), 30},
        {"DEVAM20", "sill", "smsid1", QStringLiteral("wwdevam"), 40},
        {"ogrenci", "silbirebir", "smsid1", QStringLiteral("birebir02023"), 25},
        {"ogretmen", "silbirebir", "smsid1", QStringLiteral("birebir02023"), 25},
        {"soru", "cur_odev", "ks_smsid", QStringLiteral("konusoru2023"), 20},
        {"odev1", "cur_odev", "ks_smsid", QStringLiteral("konusoru2023"), 20},
    };
    // 3 + 42 = 45 characters, longer than the widest column, so the cut shows for each kind.
    const QString reply = QStringLiteral("ID:") + QString(42, u'7');
    FakeGateway gw(FakeGateway::Mode::Reply, reply.toUtf8());
    useGateway(gw);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.mesajkim);
        const QString column = QLatin1String(k.column);
        const qint64 keyA = insertSource(k.table, column);
        // This row exists on the server, but its key is not given to the message below, so it has
        // to keep its old value.
        const qint64 keyB = insertSource(k.table, column);
        ResultSet& source = platform::cursor(QLatin1String(k.cursor));
        source.setColumns({platform::ColumnDef::text(column, k.width), platform::ColumnDef::integer(QStringLiteral("rec_no"))});
        for (qint64 key : {keyA, keyB}) {
            source.appendRow();
            source.setField(column, QStringLiteral("eski"));
            source.setField(u"rec_no", key);
        }

        ASSERT_GE(opf::bos_mesaj34(), 1);
        add(QStringLiteral("5321112233"), QStringLiteral("a"), {}, 1, keyA);
        add(QStringLiteral("5321112234"), QStringLiteral("b"), {}, 2, 0);  // no server row: logged, not written back
        g().mesajkim = QLatin1String(k.mesajkim);
        // The log is not emptied between kinds, so the growth is checked instead of a total.
        const int logBefore = log().rowCount();
        EXPECT_EQ(opf::smsGonder(), reply);

        EXPECT_EQ(source.text(0, 0), reply.left(k.width));
        // Row 2 of the list is named by dbfyer, yet without a server key even the list is left
        // alone.
        EXPECT_EQ(source.text(1, 0), QStringLiteral("eski"));
        EXPECT_EQ(serverValue(k.table, column, keyA), reply.left(k.width));
        EXPECT_EQ(serverValue(k.table, column, keyB), QStringLiteral("eski"));
        EXPECT_EQ(log().rowCount(), logBefore + 2);
    }
    EXPECT_TRUE(saveFailures.isEmpty()) << saveFailures.join(u'|').toStdString();
}

TEST_P(SmsTransport, KindsWithoutWriteBackTouchNothing)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:1");
    useGateway(gw);
    const qint64 key = insertSource(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"));
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({platform::ColumnDef::text(QStringLiteral("smsid1"), 30)});
    sill.appendRow();
    for (const char* kind : {"genel", "gorusme", "sinav", "DOGUMGUNU", "*"}) {
        ASSERT_GE(opf::bos_mesaj34(), 1);
        // The row names a valid list row and server key, so the kind alone has to prevent the
        // write-back.
        add(QStringLiteral("5321112233"), QStringLiteral("x"), {}, 1, key);
        g().mesajkim = QLatin1String(kind);
        EXPECT_EQ(opf::smsGonder(), QStringLiteral("ID:1")) << kind;
    }
    EXPECT_EQ(serverValue(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"), key), QStringLiteral("eski"));
    EXPECT_EQ(sill.text(0, 0), QString());
    // Without write-back the messages are still logged, one for each of the five kinds.
    EXPECT_EQ(log().rowCount(), 5);
}

TEST_P(SmsTransport, GatewayFailureLosesNothingAndSavesNothing)
{
    struct Case {
        const char* name;
        // A factory rather than a server: each gateway is created when its case runs and closed at
        // the end of that pass. An empty pointer stands for an installation without an address.
        std::function<std::unique_ptr<FakeGateway>()> gateway;
        const char* messagePart;
    };
    // Keeps the wait for the silent gateway short and gives the "1 saniye" expected in its
    // message.
    core::installSettings().smsTimeoutSeconds = 1;
    const Case cases[] = {
        {"error status", [] { return std::make_unique<FakeGateway>(FakeGateway::Mode::Reply, "hata", 500); }, "HTTP 500"},
        {"no answer", [] { return std::make_unique<FakeGateway>(FakeGateway::Mode::Silent); }, "1 saniye"},
        {"no address", [] { return std::unique_ptr<FakeGateway>(); }, "tanımlı değil"},
    };
    const qint64 key = insertSource(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"));
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({platform::ColumnDef::text(QStringLiteral("smsid1"), 30)});
    sill.appendRow();
    sill.setField(u"smsid1", QStringLiteral("eski"));
    g().mesajkim = QStringLiteral("devam7");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's records add up over the whole test, so they are cleared before each case.
        failures.clear();
        resultLists = 0;
        auto gw = c.gateway();
        core::installSettings().smsGatewayUrl = gw ? gw->url().toString() : QString();
        ASSERT_GE(opf::bos_mesaj34(), 1);
        add(QStringLiteral("5321112233"), QStringLiteral("Ödev & ş"), {}, 1, key);

        EXPECT_EQ(opf::smsGonder(), QStringLiteral("hatalı gönderim"));
        if (gw) {
            // The silent gateway records a request before it declines to answer, so the count
            // holds there too. Exactly one means the send is not repeated after a failure.
            EXPECT_EQ(gw->requests(), 1);
        }
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].contains(QString::fromUtf8(c.messagePart))) << failures[0].toStdString();
        // The message is shown to the user and kept in hata, so no part of the password may appear
        // in it.
        EXPECT_FALSE(failures[0].contains(QStringLiteral("s3cr")));
        EXPECT_EQ(g().hata, failures[0]);
        EXPECT_EQ(resultLists, 0);

        // The batch is as the composer left it, ready to be sent again.
        const ResultSet& b = batch();
        ASSERT_EQ(b.count(), 1);
        // Folded texts, date and time may reach the batch only after a successful reply; here the
        // letters are still as typed.
        EXPECT_EQ(col(b, 0, "m_mesaj1"), QStringLiteral("Ödev & ş"));
        EXPECT_EQ(col(b, 0, "websonuc"), QString());
        EXPECT_EQ(col(b, 0, "m_tarih"), QString());
        EXPECT_EQ(log().rowCount(), 0);
        EXPECT_EQ(sill.text(0, 0), QStringLiteral("eski"));
        EXPECT_EQ(serverValue(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"), key), QStringLiteral("eski"));
    }
}

TEST_P(SmsTransport, EmptyBatchSendsNothing)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:1");
    useGateway(gw);
    // Returns the same text as a failed send, but sendFailed is not called, so the caller alone
    // learns of it.
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("hatalı gönderim"));
    EXPECT_EQ(gw.requests(), 0);
    EXPECT_EQ(resultLists, 0);
    EXPECT_TRUE(failures.isEmpty());

    add(QStringLiteral("5321112233"), QStringLiteral("x"));
    batch().removeRow(0);  // a removed row is no message
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("hatalı gönderim"));
    EXPECT_EQ(gw.requests(), 0);
}

TEST_P(SmsTransport, FailedLogAndWriteBackAreCountedAndReported)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:5");
    useGateway(gw);
    const qint64 key = insertSource(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"));
    add(QStringLiteral("5321112233"), QStringLiteral("a"), {}, 1, key);      // source list "sill" is not open
    add(QStringLiteral("5321112234"), QStringLiteral("b"), {}, 0, 999999);   // no such server row
    g().mesajkim = QStringLiteral("devam7");
    // Dropped only now, because the batch could not have been opened without the table.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwmesaj34")), 1);

    // sendBatch is called directly because its report holds the counts, while smsGonder returns
    // just a text.
    const opf::SmsSendReport r = opf::sendBatch();
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(r.logFailures, 2);
    // One for each message: the first lacks its open list, the second its server row.
    EXPECT_EQ(r.writeBackFailures, 2);
    // Log and write-back failures are put together in one message to the user.
    ASSERT_EQ(saveFailures.size(), 1);
    EXPECT_TRUE(saveFailures[0].startsWith(QStringLiteral("SMS sonuçları SQL dosyaya yazdırılamadı (104)")));
    EXPECT_EQ(g().hata, saveFailures[0]);
    EXPECT_EQ(resultLists, 1);  // the messages went out: the list still shows them
    // The missing list does not stop the other half of the write-back: the server row of the first
    // message still gets the reply.
    EXPECT_EQ(serverValue(QStringLiteral("wwdev2023"), QStringLiteral("smsid1"), key), QStringLiteral("ID:5"));
}

TEST_P(SmsTransport, LogRowsAreOneBatch)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:7");
    useGateway(gw);
    addGoldenBatch();
    // A log row the database refuses fails alone; the others are stored.
    testenv::refuseRows(conn(), QStringLiteral("wwmesaj34"), QStringLiteral("m_telefon"), QStringLiteral("5332223344"));
    opf::SmsSendReport r = opf::sendBatch();
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.logFailures, 1);
    ASSERT_EQ(saveFailures.size(), 1);
    EXPECT_TRUE(saveFailures[0].contains(QStringLiteral("1 mesajın kaydı"))) << saveFailures[0].toStdString();
    ResultSet l = log();
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(col(l, 0, "m_telefon"), QStringLiteral("5321112233"));
    EXPECT_EQ(col(l, 1, "m_telefon"), QStringLiteral("5443334455"));

    // A batch that cannot commit stores none of its rows and counts every one of them.
    ASSERT_EQ(conn().exec(QStringLiteral("DELETE FROM wwmesaj34")), 1);
    testenv::failCommitAfter(conn(), QStringLiteral("wwmesaj34"), QStringLiteral("m_telefon"), QStringLiteral("5443334455"));
    ASSERT_GE(opf::bos_mesaj34(), 1);
    addGoldenBatch();
    // Drops the message of the first send, so the size checked below belongs to the second.
    saveFailures.clear();
    r = opf::sendBatch();
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.logFailures, 3);  // the refused row and the two the commit lost
    ASSERT_EQ(saveFailures.size(), 1);
    EXPECT_TRUE(saveFailures[0].contains(QStringLiteral("3 mesajın kaydı"))) << saveFailures[0].toStdString();
    // Two inserts were accepted before the commit failed, but none of them may remain.
    EXPECT_EQ(log().rowCount(), 0);
    EXPECT_EQ(resultLists, 2);
}

TEST_P(SmsTransport, BalanceDocumentAndReply)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "Kalan: 1234");
    useGateway(gw);
    // Set to another value first, so the 2 below has to come from the balance query.
    g().smspanel = 1;
    EXPECT_EQ(opf::bakiyesor(), QStringLiteral("Kalan: 1234"));
    EXPECT_EQ(g().smspanel, 2);
    EXPECT_EQ(QString::fromUtf8(gw.lastBody()),
              QStringLiteral("<UserControl><UserName>kullanici_bayi</UserName><PassWord>s3cr&amp;t</PassWord>"
                             "<Action>4</Action></UserControl>"));

    FakeGateway down(FakeGateway::Mode::Reply, "", 503);
    useGateway(down);
    // On failure the error text itself is the return value, and hata holds the same text.
    const QString answer = opf::bakiyesor();
    EXPECT_TRUE(answer.contains(QStringLiteral("HTTP 503")));
    EXPECT_EQ(g().hata, answer);
    // A balance query sends no message: its failures say nothing of messages.
    core::installSettings().smsGatewayUrl.clear();
    // Covers two failures: the 503 from above and a new query without an address. Leaving out the
    // first letter matches both "Mesaj" and "mesaj".
    for (const QString& text : {answer, opf::bakiyesor()})
        EXPECT_FALSE(text.contains(QStringLiteral("esaj"))) << text.toStdString();
}

TEST_P(SmsTransport, LogOfTheInstitutionAndSeason)
{
    // An ASSERT inside a lambda leaves the lambda only, so a failed insert is recorded while the
    // test continues.
    auto put = [&](int kurum, int sezon, const char* tel) {
        ASSERT_TRUE(conn().insertRow(QStringLiteral("wwmesaj34"), {{QStringLiteral("m_telefon"), QLatin1String(tel)},
                                                                   {QStringLiteral("darum_a"), kurum},
                                                                   {QStringLiteral("sezon"), sezon}}));
    };
    put(1, 2023, "5320000001");
    put(1, 2022, "5320000002");
    put(2, 2023, "5320000003");
    put(1, 2023, "5320000004");
    // Loads into the cursor that also holds the batch, replacing what was there. Of the four rows,
    // the first and the last match institution 1 and season 2023.
    ASSERT_GE(opf::smsLogYukle(), 1);
    const ResultSet& l = batch();
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(col(l, 0, "m_telefon"), QStringLiteral("5320000001"));
    EXPECT_EQ(col(l, 1, "m_telefon"), QStringLiteral("5320000004"));
    EXPECT_EQ(col(l, 0, "dbfyer"), QStringLiteral("0"));
    EXPECT_FALSE(l.hasColumn(u"sqlyer"));
    EXPECT_TRUE(l.hasColumn(u"rec_no"));

    g().ak_sezon = 2024;
    opf::sezonislem();
    // A season without messages still counts as a successful load, just with no rows.
    ASSERT_GE(opf::smsLogYukle(), 1);
    EXPECT_EQ(batch().count(), 0);
}

// TEST_P bodies run only once the suite is instantiated; this does it, so the tests above run for
// both database drivers.
KURUM_BOTH_DRIVERS(SmsTransport);
