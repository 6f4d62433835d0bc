/*
 * Turns the rows of the shared cursor "cur_mesaj34" into one XML request, posts it, and spreads
 * the reply over three places: the batch rows, the SMS log and the source rows of some kinds.
 * bos_mesaj34 must have opened the cursor and the caller filled it before sendBatch runs, since
 * the column table here decides which columns a send demands and how long their text may be.
 * Values are prepared in memory first and reach the batch after the gateway has answered, so a
 * failed post changes no row. Errors travel through g().hata and the installed screen callbacks,
 * which may be absent. Balance queries share the posting path but touch neither cursor nor
 * database.
 */
#include "core/sms.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/http/post.h"
#include "platform/table/resultset.h"
#include "platform/text/codepage.h"
#include "platform/text/fold.h"
#include "platform/text/formats.h"

#include <QDateTime>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>
#include <optional>

using core::g;
using platform::ResultSet;

namespace opf {

namespace {

const QString kBatch = QStringLiteral("cur_mesaj34");
const QString kFailedSend = QStringLiteral("hatalı gönderim");

// The width serves twice: it types the column when the batch is opened and it is the limit that
// sendBatch cuts text to. A new text column therefore needs its real log width here, and a 0 makes
// it a number.
struct BatchColumn {
    const char* name;
    int width;  // text width; 0 = a number
};
// The batch: the SMS log's columns as the log is read, then the two source references.
constexpr BatchColumn kColumns[] = {
    {"m_tarih", 15}, {"m_saat", 10},   {"m_telefon", 15}, {"gonderilen", 25}, {"mesajtur", 20}, {"websonuc", 40},
    {"m_mesaj1", 250}, {"m_mesaj2", 250}, {"kime", 10}, {"m_baslik", 11},   {"mmm1", 25},     {"mmm2", 20},
    {"mmm3", 20},    {"rec_no", 0},    {"dbfyer", 0},     {"sqlyer", 0},      {"id16", 16},     {"sezon", 0},
};
// The columns each log row takes from its batch row.
const char* const kLogColumns[] = {"m_telefon", "m_saat", "m_tarih", "gonderilen", "mesajtur", "websonuc", "m_mesaj1",
                                   "m_mesaj2",  "kime",   "m_baslik", "mmm1",      "mmm2",     "mmm3"};

// Gives 0 both for a number column and for an unknown name, and cut treats 0 as no limit, so a
// misspelt name silently leaves the text uncut.
int widthOf(const QString& column)
{
    for (const BatchColumn& c : kColumns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.width;
    return 0;
}

// Column types of the batch for the query that opens it (dbfyer and sqlyer are whole
// numbers wide enough for any rec_no).
const platform::schema::Table& batchHint()
{
    using namespace platform::schema;
    // Built on the first call and kept, because the queries receive its address and the column
    // list never changes while the program runs.
    static const Table t = [] {
        Table h;
        h.name = QStringLiteral("cur_mesaj34");
        for (const BatchColumn& c : kColumns) {
            const QString n = QLatin1String(c.name);
            if (c.width > 0) h.columns << varchar(n, c.width);
            else if (n == u"sezon") h.columns << numeric(n, 4, 0);
            else h.columns << integer(n);
        }
        return h;
    }();
    return t;
}

// The one set of callbacks behind setSmsScreen. Until it is called the functions are empty, which
// is why callers test them before use.
SmsScreen& screen()
{
    static SmsScreen s;
    return s;
}

// A width of 0 or less means no limit; otherwise the first characters stay, so with width 11 a
// 14-character title loses its last three.
QString cut(const QString& s, int width) { return width > 0 && s.size() > width ? s.left(width) : s; }

// The width is that of the reply in this kind's server column. It differs between kinds, so the
// same reply may be stored at 20, 25, 30 or 40 characters.
struct WriteBack {
    QString cursor;
    QString column;
    QString table;
    int width;
};

// Where a batch kind's reply goes; nothing for the kinds that keep no reply.
std::optional<WriteBack> writeBackFor(const QString& kind)
{
    // Blanks and letter case in the batch kind do not matter. An unlisted kind falls through to
    // nullopt, and sendBatch then skips the write-back without counting a failure.
    const QString k = kind.trimmed().toLower();
    const auto& G = g();
    if (k == u"soru" || k == u"odev1") return WriteBack{QStringLiteral("cur_odev"), QStringLiteral("ks_smsid"), G.sql_konusoru, 20};
    if (k == u"devam7") return WriteBack{QStringLiteral("sill"), QStringLiteral("smsid1"), G.sql_devam7, 30};
    if (k == u"devam20") return WriteBack{QStringLiteral("sill"), QStringLiteral("smsid1"), G.sql_devam, 40};
    if (k == u"ogrenci" || k == u"ogretmen")
        return WriteBack{QStringLiteral("silbirebir"), QStringLiteral("smsid1"), G.sql_birebir.toString(), 25};
    return std::nullopt;
}

// The suffix from the installation settings follows the user name directly, with no separator; an
// empty suffix leaves the name as it is.
QString gatewayUserName()
{
    return g().mskullan.toString().trimmed() + core::installSettings().smsDealerSuffix.trimmed();
}
QString gatewayPassword() { return g().mssifre.toString().trimmed(); }

// The gateway's answer as text: UTF-8 when it is valid UTF-8, otherwise code page 1254.
QString replyText(const QByteArray& body)
{
    // hasError reports on what was decoded before it, so the decode must come first. A single
    // invalid byte sequence discards the UTF-8 result and the whole body is decoded again as 1254.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(body);
    if (utf8.hasError()) s = platform::decode1254(body);
    return s;
}

// Why the gateway gave no reply. A send adds that the messages did not go out; a balance
// query sends no message and says nothing of them.
QString failureText(const platform::http::Response& r, int timeoutSeconds, bool sending)
{
    using platform::http::Outcome;
    switch (r.outcome) {
    case Outcome::BadAddress:
        return sending ? QStringLiteral("SMS sunucu adresi geçersiz. Mesajlar gönderilmedi.")
                       : QStringLiteral("SMS sunucu adresi geçersiz.");
    case Outcome::HttpError:
        return (sending ? QStringLiteral("SMS sunucusu isteği kabul etmedi (HTTP %1). Mesajlar gönderilmedi.")
                        : QStringLiteral("SMS sunucusu isteği kabul etmedi (HTTP %1)."))
            .arg(r.status);
    // After a timeout the gateway may already have taken the messages, so unlike the other cases
    // this text does not say they were not sent; it tells the user to check the account before
    // sending again.
    case Outcome::Timeout:
        return (sending ? QStringLiteral("SMS sunucusu %1 saniye içinde yanıt vermedi. Gönderim doğrulanamadığı için "
                                         "mesajlar kaydedilmedi; tekrar göndermeden önce SMS hesabınızı kontrol ediniz.")
                        : QStringLiteral("SMS sunucusu %1 saniye içinde yanıt vermedi."))
            .arg(timeoutSeconds);
    case Outcome::NetworkError:
        return sending ? QStringLiteral("SMS sunucusuna bağlanılamadı. Mesajlar gönderilmedi; bağlantıyı kontrol edip "
                                        "tekrar deneyiniz.")
                       : QStringLiteral("SMS sunucusuna bağlanılamadı; bağlantıyı kontrol ediniz.");
    case Outcome::Ok: break;
    }
    return QString();
}

// Posts a document to the gateway with the wait indicator; the reply, or nullopt and the
// reason in `error`. `sending`: the document carries messages (not a balance query).
std::optional<QString> postToGateway(const QString& document, QString* error, bool sending)
{
    const auto& settings = core::installSettings();
    const QString address = settings.smsGatewayUrl.trimmed();
    // Returns before any waiting starts, so waitOver is not called on this path. Callers must pass
    // a valid `error`, as it is written without a null test.
    if (address.isEmpty()) {
        *error = sending ? QStringLiteral("SMS sunucu adresi kurulum ayarlarında tanımlı değil. Mesajlar gönderilmedi.")
                         : QStringLiteral("SMS sunucu adresi kurulum ayarlarında tanımlı değil.");
        return std::nullopt;
    }
    // A limit of 0 or a negative one in the settings becomes 1 second.
    const int timeout = std::max(settings.smsTimeoutSeconds, 1);
    const SmsScreen& s = screen();
    platform::http::Response r = platform::http::post(QUrl(address), document.toUtf8(),
                                                      QByteArrayLiteral("text/xml; charset=utf-8"), timeout, s.waiting);
    // Runs before the result is examined, so that the wait indicator is closed after a failed post
    // as well as after a good one.
    if (s.waitOver) s.waitOver();
    if (!r.ok()) {
        *error = failureText(r, timeout, sending);
        return std::nullopt;
    }
    return replyText(r.body);
}

}  // namespace

QStringList batchColumns()
{
    QStringList out;
    for (const BatchColumn& c : kColumns) out << QLatin1String(c.name);
    return out;
}

// Works character by character, so an ampersand that belongs to a new entity is not escaped again:
// "A&B <5" becomes "A&amp;B &lt;5". Quotes stay as they are, which suits element content but not
// attribute values.
QString xmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&') out += QStringLiteral("&amp;");
        else if (c == u'<') out += QStringLiteral("&lt;");
        else if (c == u'>') out += QStringLiteral("&gt;");
        else out += c;
    }
    return out;
}

QString smsSendDocument(const QString& userName, const QString& password, const QList<SmsMessage>& messages,
                        const QString& originator)
{
    // Both values go into one arg call, which fills the places in a single pass. With chained
    // calls a message text containing "%1" would itself be taken for a place to fill.
    auto el = [](const char* name, const QString& value) {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), xmlText(value));
    };
    QString doc = QStringLiteral("<MultiTextSMS>") + el("UserName", userName) + el("PassWord", password) +
                  el("Action", QStringLiteral("1")) + QStringLiteral("<Messages>");
    for (const SmsMessage& m : messages)
        doc += QStringLiteral("<Message>") + el("Mesgbody", m.text) + el("Number", m.number) + QStringLiteral("</Message>");
    // SDate carries one blank while ExDate is an empty element; both are present in every send
    // document.
    doc += QStringLiteral("</Messages>") + el("Originator", originator) + el("SDate", QStringLiteral(" ")) +
           el("ExDate", QString()) + QStringLiteral("</MultiTextSMS>");
    return doc;
}

QString smsBalanceDocument(const QString& userName, const QString& password)
{
    return QStringLiteral("<UserControl><UserName>%1</UserName><PassWord>%2</PassWord><Action>4</Action></UserControl>")
        .arg(xmlText(userName), xmlText(password));
}

void setSmsScreen(SmsScreen s) { screen() = std::move(s); }

// On failure the cursor is left without columns, so nothing of an earlier batch can be taken for
// the new one, and g().hata names the table.
int bos_mesaj34()
{
    platform::Connection* c = db();
    ResultSet& batch = platform::cursor(kBatch);
    if (!c) {
        batch.setColumns({});
        g().hata = g().sql_mesaj34 + QStringLiteral(" Dosyası açılamadı");
        return -1;
    }
    QStringList fields;
    for (const BatchColumn& col : kColumns) {
        const QString n = QLatin1String(col.name);
        // dbfyer and sqlyer are selected as constants because they are references of the batch,
        // not columns read from the log; the alias gives the composer a column to fill.
        fields << (n == u"dbfyer" || n == u"sqlyer" ? QStringLiteral("0 AS ") + n : n);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                            .arg(fields.join(QStringLiteral(", ")), c->dialect().quote(g().sql_mesaj34));
    const int rc = c->query(sql, {}, batch, &batchHint());
    if (rc < 1) {
        batch.setColumns({});
        g().hata = g().sql_mesaj34 + QStringLiteral(" Dosyası açılamadı");
    }
    return rc;
}

// Replaces the content of the same cursor that a batch uses, so a batch still being composed is
// lost. Without a connection it returns -1 and leaves both the cursor and g().hata alone.
int smsLogYukle()
{
    platform::Connection* c = db();
    ResultSet& log = platform::cursor(kBatch);
    if (!c) return -1;
    QStringList fields;
    for (const BatchColumn& col : kColumns) {
        const QString n = QLatin1String(col.name);
        // Without sqlyer a loaded log does not pass the column check in sendBatch, so its rows
        // cannot be sent again as they stand.
        if (n == u"sqlyer") continue;
        fields << (n == u"dbfyer" ? QStringLiteral("0 AS dbfyer") : n);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                            .arg(fields.join(QStringLiteral(", ")), c->dialect().quote(g().sql_mesaj34), g().ak_kosul_c);
    const int rc = c->query(sql, globalParams(), log, &batchHint());
    if (rc < 1) g().hata = g().sql_mesaj34 + QStringLiteral(" Dosyası açılamadı");
    return rc;
}

SmsSendReport sendBatch()
{
    auto& G = g();
    G.smspanel = 2;
    SmsSendReport report;
    report.reply = kFailedSend;
    const SmsScreen& scr = screen();
    // Common exit for a send that did not happen: `sent` stays false and `reply` keeps the failure
    // text set above, while the reason goes to the report, to g().hata and to the screen.
    auto fail = [&](const QString& text) {
        report.error = text;
        G.hata = text;
        if (scr.sendFailed) scr.sendFailed(text);
        return report;
    };

    ResultSet& batch = platform::cursor(kBatch);
    // A copy of the row numbers, taken once. The prepared values are matched to it by position
    // later, so the order must not change between preparing and stamping.
    const std::vector<int> rows = batch.view();
    report.rows = int(rows.size());
    // An empty batch ends quietly: no error text, no change to g().hata and no window.
    if (rows.empty()) return report;

    QHash<QString, int> col;
    for (const BatchColumn& c : kColumns) {
        const QString name = QLatin1String(c.name);
        // rec_no, id16 and sezon may be missing, since no log row is built from them; the map then
        // holds -1 for them. Any other missing column stops the send before the gateway is
        // contacted.
        const int i = batch.columnIndex(name);
        if (i < 0 && name != u"rec_no" && name != u"id16" && name != u"sezon")
            return fail(QStringLiteral("SMS listesi eksik: %1 sütunu yok. Mesajlar gönderilmedi.").arg(name));
        col.insert(name, i);
    }
    auto text = [&](int row, const char* name) {
        const int c = col.value(QLatin1String(name));
        return batch.isNull(row, c) ? QString() : batch.text(row, c);
    };

    // Everything the rows will hold once the gateway has taken them; nothing is changed
    // before that, so a failed send leaves the batch as it was. The gateway gets the
    // sender title in force; the rows keep what their column holds of it.
    const QString originator = G.msbaslik.toString().trimmed();
    const QString title = cut(originator, widthOf(QStringLiteral("m_baslik")));
    struct Prepared {
        QString mesaj1, mesaj2, telefon;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(rows.size());
    QList<SmsMessage> messages;
    for (int row : rows) {
        Prepared p;
        // Folding comes before cutting, so the limit counts the folded text. The log thus holds
        // the same characters that go out, and two full parts give a message of at most 500.
        p.mesaj1 = cut(platform::foldTurkishLetters(text(row, "m_mesaj1").trimmed()), widthOf(QStringLiteral("m_mesaj1")));
        p.mesaj2 = cut(platform::foldTurkishLetters(text(row, "m_mesaj2").trimmed()), widthOf(QStringLiteral("m_mesaj2")));
        p.telefon = cut(text(row, "m_telefon").trimmed(), widthOf(QStringLiteral("m_telefon")));
        messages << SmsMessage{p.mesaj1.trimmed() + p.mesaj2.trimmed(), p.telefon};
        prepared.push_back(p);
    }

    // Taken before the post, so the rows carry the moment the request was started, one and the
    // same for the whole batch, however long the gateway took.
    const QDateTime sentAt = QDateTime::currentDateTime();
    QString error;
    std::optional<QString> reply =
        postToGateway(smsSendDocument(gatewayUserName(), gatewayPassword(), messages, originator), &error, true);
    if (!reply) return fail(error);
    // From here the messages count as sent, whatever the reply says: its text is passed on without
    // being interpreted. Later database failures are reported separately and do not reset this.
    report.sent = true;
    report.reply = *reply;

    // Stamp the rows with what was sent and what came back.
    const QString websonuc = cut(*reply, widthOf(QStringLiteral("websonuc")));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        batch.setValue(row, col.value(QStringLiteral("m_tarih")), platform::dateText(sentAt.date()));
        batch.setValue(row, col.value(QStringLiteral("m_saat")), platform::timeText(sentAt.time()));
        batch.setValue(row, col.value(QStringLiteral("m_baslik")), title);
        batch.setValue(row, col.value(QStringLiteral("m_mesaj1")), prepared[i].mesaj1);
        batch.setValue(row, col.value(QStringLiteral("m_mesaj2")), prepared[i].mesaj2);
        batch.setValue(row, col.value(QStringLiteral("m_telefon")), prepared[i].telefon);
        batch.setValue(row, col.value(QStringLiteral("websonuc")), websonuc);
        for (const char* name : {"gonderilen", "mesajtur", "kime", "mmm1", "mmm2", "mmm3"}) {
            const int c = col.value(QLatin1String(name));
            // A null stays null instead of turning into an empty text; other values are cut to the
            // width of their log column.
            if (!batch.isNull(row, c)) batch.setValue(row, c, cut(batch.text(row, c), widthOf(QLatin1String(name))));
        }
        // A number the composer left empty reads 0 (rec_no of a row not read from the log).
        for (const char* name : {"rec_no", "dbfyer", "sqlyer"}) {
            const int c = col.value(QLatin1String(name), -1);
            if (c >= 0 && batch.isNull(row, c)) batch.setValue(row, c, 0);
        }
    }

    // One log row a message, all in one batch: a refused row fails alone, a failed commit
    // fails every row the batch had taken.
    {
        WriteBatch logRows;
        for (int row : rows) {
            // The field list and sql_yer are globals that sql_yaz works from, so they must be set
            // again for each row. A sql_yer of 0 asks for a new row, whereas the write-back below
            // passes the rec_no of an existing one.
            G.alanlar.clear();
            for (const char* name : kLogColumns) G.alanlar.append({QLatin1String(name), batch.value(row, col.value(QLatin1String(name)))});
            G.sql_yer = 0;
            sql_yaz(G.sql_mesaj34);
            if (G.hata != u"0") ++report.logFailures;
        }
        // Refused rows are already counted, so the rows the batch took are added to them: with 10
        // messages, 1 refused and a failed commit, the result is 1 + 9 = 10. The enclosing block
        // ends this batch before the next one starts.
        if (!logRows.commit()) report.logFailures += logRows.rows();
    }

    // The reply into the source rows of the kinds that keep it.
    if (const std::optional<WriteBack> wb = writeBackFor(G.mesajkim)) {
        WriteBatch sourceRows;
        int taken = 0;  // server rows that took the reply, stored at the commit
        const QString value = cut(*reply, wb->width);
        for (int row : rows) {
            const qint64 sqlyer = batch.number(row, col.value(QStringLiteral("sqlyer"))).wholePart();
            // Without a server row the local list is left alone too, even when dbfyer is set.
            if (sqlyer == 0) continue;
            const qint64 dbfyer = batch.number(row, col.value(QStringLiteral("dbfyer"))).wholePart();
            if (dbfyer > 0) {
                auto& registry = platform::CursorRegistry::instance();
                ResultSet* source = registry.exists(wb->cursor) ? &registry.cursor(wb->cursor) : nullptr;
                const int c = source ? source->columnIndex(wb->column) : -1;
                // dbfyer counts from 1: in a list of 3 rows, 3 is accepted and writes physical row
                // 2, while 4 counts as a failure. A closed cursor or a missing column counts the
                // same way.
                if (c >= 0 && dbfyer <= source->rowCount()) {
                    const int width = source->column(c).width;
                    // The narrower limit wins: a local column of 15 against a kind width of 20
                    // stores 15 characters. A local column that states no width takes the kind's.
                    source->setValue(int(dbfyer - 1), c, cut(value, width > 0 ? std::min(width, wb->width) : wb->width));
                } else {
                    ++report.writeBackFailures;
                }
            }
            G.alanlar = {{wb->column, value}};
            G.sql_yer = sqlyer;
            // Local and server failures are counted apart, so one message can add 2 to
            // writeBackFailures. Those that succeed go into `taken`, which keeps a failed commit
            // from counting a row twice.
            sql_yaz(wb->table);
            // An update that found no row has not stored the reply either.
            if (G.hata != u"0" || (db() && db()->rowsAffected() < 1)) ++report.writeBackFailures;
            else ++taken;
        }
        if (!sourceRows.commit()) report.writeBackFailures += taken;
    }

    // Each sql_yaz call may have changed g().hata, so the summary is written after all of them.
    // The text states that the messages did go out, so that the user does not send them again.
    if (report.logFailures > 0 || report.writeBackFailures > 0) {
        QString msg = QStringLiteral("SMS sonuçları SQL dosyaya yazdırılamadı (104)");
        QStringList parts;
        if (report.logFailures > 0) parts << QStringLiteral("%1 mesajın kaydı").arg(report.logFailures);
        if (report.writeBackFailures > 0) parts << QStringLiteral("%1 kaynak satırın sonucu").arg(report.writeBackFailures);
        msg += QStringLiteral("\nMesajlar gönderildi; ") + parts.join(QStringLiteral(" ve ")) + QStringLiteral(" yazılamadı.");
        G.hata = msg;
        if (scr.saveFailed) scr.saveFailed(msg);
    }

    // The list is shown even when saving failed, starting at the first row.
    batch.goFirst();
    if (scr.showResults) scr.showResults();
    return report;
}

QString smsGonder()
{
    const SmsSendReport r = sendBatch();
    return r.sent ? r.reply : kFailedSend;
}

// The reply and the reason of a failure come back through the same string, so the return value
// alone does not tell them apart.
QString bakiyesor()
{
    g().smspanel = 2;
    QString error;
    std::optional<QString> reply =
        postToGateway(smsBalanceDocument(gatewayUserName(), gatewayPassword()), &error, false);
    if (!reply) {
        g().hata = error;
        return error;
    }
    return *reply;
}

}  // namespace opf
