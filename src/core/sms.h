#pragma once
// The SMS transport: every message of the program leaves through smsGonder.
//
// A composing screen opens the empty batch with bos_mesaj34, appends one row to the
// result set "cur_mesaj34" a message (at least m_telefon and m_mesaj1; as needed
// gonderilen, kime, mesajtur, mmm1..mmm3, dbfyer and sqlyer), sets g().mesajkim to the
// batch kind and calls smsGonder. The whole batch goes to the gateway in one request; the
// reply is stored on every row, each message is logged in the SMS log, the reply is written
// back into the source rows of the kinds that keep it, and the result list is shown.
//
// dbfyer is the source row's record number in the caller's local list, counted from 1
// (physical row + 1; 0 = none); sqlyer is the source row's rec_no on the server (0 = none).

#include <QList>
#include <QString>
#include <functional>

namespace opf {

// The batch's column names in their order.
QStringList batchColumns();

// Opens the empty batch "cur_mesaj34" by reading no row of the SMS log, so the connection
// and the table are known to work. Returns the query's result code (below 1: failure).
int bos_mesaj34();

// Sends the batch. Returns the gateway's reply, or "hatalı gönderim" when the batch is
// empty or could not be sent (then g().hata holds the message that was shown).
QString smsGonder();

// Asks the gateway for the account's remaining balance; the reply text unchanged. When the
// gateway cannot be asked, the reason (also left in g().hata).
QString bakiyesor();

// What one send did.
struct SmsSendReport {
    int rows = 0;              // messages in the batch
    bool sent = false;         // the gateway answered the request
    QString reply;             // its answer
    QString error;             // why nothing was sent (empty when sent or empty batch)
    int logFailures = 0;       // log rows that could not be written
    int writeBackFailures = 0; // source rows (local or server) that did not take the reply
};
// smsGonder's work, reported in full.
SmsSendReport sendBatch();

// Loads the season's SMS log of the institution into "cur_mesaj34" (menu "SMS Raporları").
// Returns the query's result code.
int smsLogYukle();

// The documents posted to the gateway. Values are XML character data; no blanks or line
// breaks between elements, no declaration.
struct SmsMessage {
    QString text;
    QString number;
};
QString smsSendDocument(const QString& userName, const QString& password, const QList<SmsMessage>& messages,
                        const QString& originator);
QString smsBalanceDocument(const QString& userName, const QString& password);
// & < > as their XML entities.
QString xmlText(const QString& text);

// What the transport needs of the screen. The forms library installs the real windows;
// without them a send runs silently (the messages stay in g().hata).
struct SmsScreen {
    std::function<void(qint64 elapsedMs, qint64 limitMs)> waiting;  // repeatedly while the post waits
    std::function<void()> waitOver;                                 // the post has ended
    std::function<void(const QString& text)> sendFailed;            // nothing was sent or logged
    std::function<void(const QString& text)> saveFailed;            // log rows or write-backs failed
    std::function<void()> showResults;                              // the list over cur_mesaj34
};
void setSmsScreen(SmsScreen screen);

}  // namespace opf
