/*
 * Opens the SMS result list through the form machinery and checks what it would show, without
 * letting the dialog run. The fixture installs two hooks on the test database: one copies the
 * opened list's heading, size and first row into a record, the other collects message boxes. The
 * tests reach the list by a direct opening, by a send through a fake gateway and by the menu.
 * Heading and rows depend on globals and on the cursor cur_mesaj34, so both are set before the
 * opening that is inspected.
 */
#include "core/forms/smssonuc.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/sms.h"
#include "core/sms_fake_gateway.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/test_env.h"

#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;

namespace {

// Starts with values no opening yields: a grid without a current cell reports row -1, so -2 still
// means that nothing was looked at.
struct Seen {
    int opened = 0;
    QString subtitle, title;
    int rows = -1, columns = -1, currentRow = -2;
    QStringList firstRow;
    bool editable = true;
};

// Within one test, opened adds up over all openings, while the other fields of seen describe the
// last one.
class SmsResultList : public testenv::DbTest {
protected:
    void SetUp() override
    {
        testenv::DbTest::SetUp();
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            if (name != u"smssonuc") return false;
            auto* f = qobject_cast<Form_smssonuc*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return false;
            ++seen.opened;
            seen.subtitle = f->subtitle();
            seen.title = f->windowTitle();
            auto* grid = f->findChild<QTableView*>(QStringLiteral("grid"));
            seen.rows = grid->model()->rowCount();
            seen.columns = grid->model()->columnCount();
            seen.currentRow = grid->currentIndex().row();
            seen.editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers;
            // Entries have the form header=value, such as m_telefon=5321112233, so a test can look
            // for a column by name. With no rows the list stays empty.
            seen.firstRow.clear();
            for (int c = 0; c < seen.columns && seen.rows > 0; ++c)
                seen.firstRow << grid->model()->headerData(c, Qt::Horizontal).toString() + u'=' +
                                     grid->model()->index(0, c).data().toString();
            return false;  // looked at, not run
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.title + u'|' + m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they must be gone before it is destroyed.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        testenv::DbTest::TearDown();
    }
    // Needs the cursor that bos_mesaj34 prepares. The dotless ı in the text matters to the
    // transport test, which expects a plain i after sending.
    void putBatchRow(const QString& tel)
    {
        ResultSet& b = platform::cursor(QStringLiteral("cur_mesaj34"));
        b.appendRow();
        b.setField(u"m_telefon", tel);
        b.setField(u"m_mesaj1", QStringLiteral("Sınav sonucu"));
    }
    Seen seen;
    QStringList messages;
};

}  // namespace

TEST_F(SmsResultList, SubtitleIsTheStudentOnlyForTheStudentPage)
{
    ASSERT_GE(opf::bos_mesaj34(), 1);
    putBatchRow(QStringLiteral("5321112233"));
    putBatchRow(QStringLiteral("5321112234"));
    g().degisken1 = QStringLiteral("Ayşe Şahin");
    g().degisken2 = QStringLiteral("ogrencivar");
    platform::ui::doForm(QStringLiteral("smssonuc"), nullptr);
    EXPECT_EQ(seen.subtitle, QStringLiteral("Ayşe Şahin"));
    EXPECT_EQ(seen.title, QStringLiteral("SMS Gönderim Raporu"));
    EXPECT_EQ(seen.rows, 2);
    EXPECT_EQ(seen.columns, 18);
    EXPECT_EQ(seen.currentRow, 0);
    EXPECT_FALSE(seen.editable);
    EXPECT_EQ(seen.firstRow.value(2), QStringLiteral("m_telefon=5321112233"));

    g().degisken2 = QStringLiteral("baska");
    platform::ui::doForm(QStringLiteral("smssonuc"), nullptr);
    EXPECT_EQ(seen.subtitle, QStringLiteral("..."));

    // The transport and the menu list no one student even while the flag is still set.
    g().degisken2 = QStringLiteral("ogrencivar");
    // Holds for the next opening only: the first doForm below shows "...", the second shows the
    // student again.
    core::smssonucGenelListe();
    platform::ui::doForm(QStringLiteral("smssonuc"), nullptr);
    EXPECT_EQ(seen.subtitle, QStringLiteral("..."));
    platform::ui::doForm(QStringLiteral("smssonuc"), nullptr);  // one opening only
    EXPECT_EQ(seen.subtitle, QStringLiteral("Ayşe Şahin"));
}

// The student flag is set on purpose here: the list opened by smsGonder must still carry the
// neutral heading. The gateway's reply has to appear in websonuc of the batch.
TEST_F(SmsResultList, TransportShowsTheSentBatchWithTheReply)
{
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:31337");
    core::installSettings().smsGatewayUrl = gw.url().toString();
    g().degisken1 = QStringLiteral("Eski Öğrenci");
    g().degisken2 = QStringLiteral("ogrencivar");
    ASSERT_GE(opf::bos_mesaj34(), 1);
    for (int i = 0; i < 5; ++i) putBatchRow(QStringLiteral("532111223%1").arg(i));
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("ID:31337"));
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.rows, 5);
    EXPECT_EQ(seen.subtitle, QStringLiteral("..."));
    EXPECT_TRUE(seen.firstRow.contains(QStringLiteral("websonuc=ID:31337")));
    EXPECT_TRUE(seen.firstRow.contains(QStringLiteral("m_mesaj1=Sinav sonucu")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SmsResultList, GatewayDownShowsAClearMessageAndNoList)
{
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "", 502);
    core::installSettings().smsGatewayUrl = gw.url().toString();
    ASSERT_GE(opf::bos_mesaj34(), 1);
    putBatchRow(QStringLiteral("5321112233"));
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("hatalı gönderim"));
    EXPECT_EQ(seen.opened, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SMS Gönderimi|SMS sunucusu isteği kabul etmedi (HTTP 502)")))
        << messages[0].toStdString();
    // The unsent message stays in the batch after the refusal.
    EXPECT_EQ(platform::cursor(QStringLiteral("cur_mesaj34")).count(), 1);
}

TEST_F(SmsResultList, MenuShowsTheSeasonsLog)
{
    core::openSmsRaporlari(nullptr);  // a season without messages: an empty list
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.rows, 0);

    ASSERT_TRUE(conn().insertRow(QStringLiteral("wwmesaj34"), {{QStringLiteral("m_telefon"), QStringLiteral("5320000001")},
                                                               {QStringLiteral("websonuc"), QStringLiteral("ID:1")},
                                                               {QStringLiteral("darum_a"), 1},
                                                               {QStringLiteral("sezon"), 2023}}));
    // The flag is set again to show that the menu's opening ignores it too. This list has 17
    // columns, the batch above 18.
    g().degisken2 = QStringLiteral("ogrencivar");
    core::openSmsRaporlari(nullptr);
    EXPECT_EQ(seen.opened, 2);
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(seen.columns, 17);
    EXPECT_EQ(seen.subtitle, QStringLiteral("..."));
    EXPECT_TRUE(seen.firstRow.contains(QStringLiteral("dbfyer=0")));

    // With the table gone the count must stay at 2.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwmesaj34")), 1);
    core::openSmsRaporlari(nullptr);  // unreadable log: nothing opens, nothing shown
    EXPECT_EQ(seen.opened, 2);
    EXPECT_TRUE(messages.isEmpty());
}
