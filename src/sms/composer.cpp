/*
 * Prepares the text messages of one batch kind and turns them into the rows of cur_mesaj34.
 * openComposer reads the stored prefix and suffix, builds one list row a message in kMesaj33, and
 * then fills in phone numbers by student or by teacher where the kind asks for it. buildBatch
 * later wraps each row's text with composedText and adds a batch row for each ticked recipient
 * with a usable number. The steps share their state through g() and named cursors, so the list
 * must be built before numbers are filled in. storeText relies on the settings row that
 * readSettings left current in kCurdemir4.
 */
#include "sms/composer.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/sms.h"
#include "core/text_routines.h"
#include "platform/text/formats.h"
#include "sms/common.h"

#include <QHash>
#include <QRegularExpression>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sms {

namespace {

const QString kSill = QStringLiteral("sill");
const QString kCurOgrenci = QStringLiteral("cur_ogrenci");
const QString kCurOdevm = QStringLiteral("cur_odevm");
const QString kCurOgretmen = QStringLiteral("cur_ogretmen");

bool isOpen(const QString& name) { return platform::CursorRegistry::instance().exists(name); }

// A stored half of 50 characters, blanks at its end given back.
QString half(const ResultSet& rs, int row, const char* column)
{
    return cellText(rs, row, QLatin1String(column));
}

QString joined(const ResultSet& rs, int row, const char* first, const char* second)
{
    // The first half is padded back to exactly 50 characters because its end blanks may be gone.
    // If character 50 of the stored text was a blank, joining without the padding would run two
    // words together. A row holding just blanks comes out empty.
    return (half(rs, row, first).leftJustified(50, u' ', true) + half(rs, row, second)).trimmed();
}

// The date of a lesson or homework cell, whatever the column holds.
QDate dateOf(const ResultSet& rs, int row, QStringView column)
{
    const int col = rs.columnIndex(column);
    if (col < 0 || rs.isNull(row, col)) return {};
    switch (rs.column(col).type) {
    case platform::ColumnType::Date: return rs.date(row, col);
    case platform::ColumnType::DateTime: {
        const QDateTime dt = rs.dateTime(row, col);
        return dt.isValid() ? dt.date() : QDate();
    }
    case platform::ColumnType::Text: case platform::ColumnType::Memo:
        return platform::parseDateText(rs.text(row, col).trimmed());
    default: return {};
    }
}

// Day and the month's first three letters: "05MAR"; nothing for a lesson without a date.
QString dayAndMonth(const QDate& d)
{
    if (!d.isValid()) return QString();
    const QStringList& months = g().aylar;
    // A month list shorter than the month number gives the day alone, which keeps the index inside
    // the list.
    const QString month = d.month() <= months.size() ? months[d.month() - 1].trimmed().left(3) : QString();
    return QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0')) + month;
}

// Rounds before taking the whole part, so 79.6 reads "80" and not "79".
QString whole(platform::Decimal d) { return QString::number(d.rounded(0).wholePart()); }

// Copies the columns of `from` that the message list has, by name.
void copyByName(const ResultSet& from, int row, ResultSet& to, int target)
{
    for (int c = 0; c < to.columnCount(); ++c) {
        const int src = from.columnIndex(to.column(c).name);
        if (src < 0) continue;
        if (from.isNull(row, src)) continue;
        const QVariant v = from.value(row, src);
        if (to.column(c).type == platform::ColumnType::Text && v.metaType().id() != QMetaType::QString)
            putText(to, target, to.column(c).name, cellText(from, row, src));
        else put(to, target, to.column(c).name, v);
    }
}

bool ticked(const ResultSet& rs, int row) { return cellNumber(rs, row, u"secim").wholePart() == 1; }

// Makes one message from one overdue row. The numbers come from the row itself, and they stay,
// because this kind has no refresh and openComposer therefore does not run telguncelle over them.
void addOverdue(ResultSet& list, const ResultSet& sill, int row)
{
    const int m = list.appendRow();
    const QString name = platform::rtrim(cellText(sill, row, u"ogrenci"));
    putText(list, m, u"adisoyadi", name);
    putText(list, m, u"kendi_gsm", cellText(sill, row, u"ogrtel2"));
    putText(list, m, u"veli_gsm", cellText(sill, row, u"akratel2"));
    putText(list, m, u"baba_gsm", cellText(sill, row, u"babatel2"));
    putText(list, m, u"anne_gsm", cellText(sill, row, u"annetel2"));
    put(list, m, u"ogr_id", cellNumber(sill, row, u"rec_ogr").wholePart());
    // The debt is rounded to whole lira and set right-aligned in five places, so 1250 appears as "
    // 1250".
    const platform::Decimal amount = cellNumber(sill, row, u"kalan").rounded(0);
    putText(list, m, u"sms",
            QStringLiteral("Ögrencimiz ") + name + QStringLiteral(" in ") + platform::rightAligned(amount.wholePart(), 5) +
                QStringLiteral(" TL gecikmis ödemesi bulunmaktadir."));
}

// Gathers neighbouring lessons of one person into messages of at most four. Six lessons of one
// student give two messages, with four and two lessons. Only the previous row's key is remembered,
// so the view must keep a person's rows together; a person who turns up again after someone else
// starts a new message.
void addLessons(ResultSet& list, const ResultSet& sill, bool byTeacher)
{
    int message = -1, lessons = 0;
    QString previous;
    // Needed because an empty key on the first row equals the empty `previous`; without the flag
    // no message would be started and `message` would still be -1.
    bool first = true;
    for (int row : sill.view()) {
        const QString key = byTeacher ? platform::rtrim(cellText(sill, row, u"adisoyadi"))
                                      : cellNumber(sill, row, u"ogr_id").toString();
        if (first || key != previous || lessons >= 4) {
            message = list.appendRow();
            lessons = 0;
            if (byTeacher) {
                putText(list, message, u"adisoyadi", cellText(sill, row, u"ogretmen"));
                putText(list, message, u"sms", QString());
            } else {
                put(list, message, u"ogr_id", cellNumber(sill, row, u"ogr_id").wholePart());
                putText(list, message, u"adisoyadi", cellText(sill, row, u"ogrenci"));
                putText(list, message, u"sms", cellText(sill, row, u"ogrenci").trimmed() + QStringLiteral(":"));
            }
            // These two come from the lesson that opened the message; the lessons added to it
            // later do not change them.
            put(list, message, u"dbfyer", cellNumber(sill, row, u"dbfyer").wholePart());
            put(list, message, u"sqlyer", cellNumber(sill, row, u"sqlyer").wholePart());
        }
        first = false;
        previous = key;
        ++lessons;
        QString text;
        if (byTeacher) {
            text = platform::rtrim(cellText(sill, row, u"ogrenci"));
        } else {
            text = platform::rtrim(cellText(sill, row, u"ogretmen"));
            const QString ders = cellText(sill, row, u"ders").trimmed();
            if (!ders.isEmpty()) text += u' ' + ders;
            const QString konu = cellText(sill, row, u"konu").left(30).trimmed();
            if (!konu.isEmpty()) text += u' ' + konu;
        }
        // With derstar on 5 March, saat2 "14:30", teacher "A B" and ders "FEN", and no konu, the
        // group is " (05MAR-14:30 A B FEN)". It carries its own leading blank, so groups can
        // simply be appended.
        const QString group = QStringLiteral(" (") + dayAndMonth(dateOf(sill, row, u"derstar")) + u'-' +
                              platform::rtrim(cellText(sill, row, u"saat2")) + u' ' + text + u')';
        // The cell itself collects the text, so the column's width of 250 applies at each step and
        // characters beyond it are cut.
        putText(list, message, u"sms", cellText(list, message, u"sms") + group);
    }
}

void addHomework(ResultSet& list, const ResultSet& rows, bool questions)
{
    for (int row : rows.view()) {
        // A row whose ks_smsid begins with "ID", in either case, gets no message. An empty or NULL
        // ks_smsid does not match, so that row is kept.
        if (cellText(rows, row, u"ks_smsid").left(2).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) continue;
        const int m = list.appendRow();
        const QString name = cellText(rows, row, u"ks_oad").trimmed();
        putText(list, m, u"adisoyadi", name);
        put(list, m, u"ogr_id", cellNumber(rows, row, u"ks_oid").wholePart());
        // Holds only until telguncelle runs: both homework kinds ask for the refresh, which
        // overwrites veli_gsm from the register.
        putText(list, m, u"veli_gsm", cellText(rows, row, u"ks_tel1"));
        put(list, m, u"sqlyer", cellNumber(rows, row, u"rec_no").wholePart());
        put(list, m, u"dbfyer", cellNumber(rows, row, u"dbfyer").wholePart());
        const QString ders = cellText(rows, row, u"ks_ders").trimmed();
        const QString konu = cellText(rows, row, u"ks_konu").left(50).trimmed();
        const QDate tar = dateOf(rows, row, u"ks_tar");
        QString text;
        if (questions) {
            text = QStringLiteral("Öğrencimiz ") + name + QStringLiteral(", ") + cellText(rows, row, u"ks_mekan").trimmed() +
                   QStringLiteral(" Sınıfında ") + platform::dateText(tar) + QStringLiteral(" tarihinde ") +
                   cellText(rows, row, u"ks_saat1") + u'-' + cellText(rows, row, u"ks_saat2").trimmed() +
                   QStringLiteral(" saatleri arasında ") + ders + QStringLiteral(" dersinden ") + konu +
                   QStringLiteral(" konusunda ") + whole(cellNumber(rows, row, u"ks_adet")) + QStringLiteral(" soruyu %") +
                   whole(cellNumber(rows, row, u"ks_puan")) + QStringLiteral(" başarı ile tamamlamıştır.");
        } else {
            // In this branch ks_saat1 is a number of days, although the question text above prints
            // the same column as a starting time. ks_tar 28 March with 5 gives 2 April. Without a
            // valid ks_tar no days are added and the due date stays invalid.
            const qint64 days = cellNumber(rows, row, u"ks_saat1").wholePart();
            const QDate due = tar.isValid() ? tar.addDays(days) : QDate();
            text = QStringLiteral("Öğrencimiz ") + name + QStringLiteral(" in, ") + platform::dateText(due) +
                   QStringLiteral(" tarihine kadar bitirmesi gereken ") + ders + QStringLiteral(" dersinden ") +
                   (konu.isEmpty() ? QString() : konu + QStringLiteral(" konusundan ")) +
                   QStringLiteral("ödevi bulunmaktadır.");
        }
        putText(list, m, u"sms", text);
    }
}

QString textValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    if (v.metaType().id() == QMetaType::QDate) return platform::dateText(v.toDate());
    return v.toString();
}

// True for the text "hatalı tel" and for a number made of zeros alone, such as "000". An empty
// text is not invalid here, because the pattern needs at least one zero; buildBatch leaves empty
// numbers out before asking.
bool isInvalidNumber(const QString& number)
{
    const QString t = number.trimmed();
    if (t == u"hatalı tel") return true;
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    return zeros.match(t).hasMatch();
}

// The digit text of a number is below 999999999.
bool belowNineNines(const QString& number)
{
    // Compared by length first, so no conversion can overflow. leadingDigits drops leading zeros:
    // "05321112233" has ten digits left and fails, while an empty text becomes "0" and passes.
    const QString d = leadingDigits(number);
    return d.size() < 9 || (d.size() == 9 && d != u"999999999");
}

}  // namespace

// The table that steers the whole composer. Names must be in lower case, since batchKind lowers
// the name it looks for. The number is the kes_sil_ad of the settings row, so devam7 and devam20,
// both 54, share one prefix and suffix. The flag asks openComposer for telguncelle, and the last
// text goes into mesajtur of the batch rows. "odev2" has no source, so its list opens empty.
const QList<BatchKind>& batchKinds()
{
    static const QList<BatchKind> kinds{
        {QStringLiteral("muhasebe"), 53, Source::Overdue, false, QStringLiteral("GECİKMİŞ ÖDEME")},
        {QStringLiteral("devam7"), 54, Source::SillTicked, true, QStringLiteral("DEVAMSIZLIK7")},
        {QStringLiteral("devam20"), 54, Source::SillTicked, true, QStringLiteral("DEVAMSIZLIK")},
        {QStringLiteral("sinav"), 55, Source::SillCopyAll, true, QStringLiteral("SINAV SONUCU")},
        {QStringLiteral("girmedi"), 56, Source::SillTicked, true, QStringLiteral("SINAVA GİRMEYEN")},
        {QStringLiteral("genel"), 57, Source::SillAll, true, QStringLiteral("ÖZEL MESAJ")},
        {QStringLiteral("gorusme"), 58, Source::Interview, false, QString()},
        {QStringLiteral("ogrenci"), 59, Source::Lessons, true, QStringLiteral("BİREBİR-ÖĞRENCİ")},
        {QStringLiteral("ogretmen"), 60, Source::TeacherLessons, false, QStringLiteral("BİREBİR-ÖĞRETMEN")},
        {QStringLiteral("odeme"), 61, Source::Payment, true, QString()},
        {QStringLiteral("soru"), 62, Source::Homework, true, QStringLiteral("SORU ÇÖZÜM")},
        {QStringLiteral("odev1"), 63, Source::Homework, true, QStringLiteral("ÖDEV BİLGİSİ")},
        {QStringLiteral("odev2"), 64, Source::None, false, QStringLiteral("ÖDEV BİLGİSİ")},
    };
    return kinds;
}

// The result points into the static table and stays valid for the program's life. An unknown name
// gives null, which callers must test.
const BatchKind* batchKind(const QString& mesajkim)
{
    const QString k = mesajkim.trimmed().toLower();
    for (const BatchKind& b : batchKinds())
        if (b.name == k) return &b;
    return nullptr;
}

// The names matter as much as the widths: copyByName carries over just the columns named here, and
// putText cuts each text at the width given here. A new field in a source list reaches the
// messages only once it has a column of the same name.
QList<ColumnDef> messageColumns()
{
    return {
        ColumnDef::numeric(QStringLiteral("harf"), 3),       ColumnDef::text(QStringLiteral("adisoyadi"), 25),
        ColumnDef::text(QStringLiteral("kendi_gsm"), 15),    ColumnDef::text(QStringLiteral("veli_gsm"), 15),
        ColumnDef::text(QStringLiteral("baba_gsm"), 15),     ColumnDef::text(QStringLiteral("anne_gsm"), 15),
        ColumnDef::text(QStringLiteral("sms"), 250),         ColumnDef::text(QStringLiteral("sms2"), 200),
        ColumnDef::text(QStringLiteral("sinif"), 12),        ColumnDef::text(QStringLiteral("no"), 10),
        ColumnDef::numeric(QStringLiteral("dbfyer"), 5),     ColumnDef::text(QStringLiteral("m_id1"), 20),
        ColumnDef::text(QStringLiteral("m_id2"), 20),        ColumnDef::text(QStringLiteral("m_id3"), 20),
        ColumnDef::text(QStringLiteral("m_id4"), 20),        ColumnDef::numeric(QStringLiteral("secim"), 1),
        ColumnDef::numeric(QStringLiteral("ogr_id"), 10),     ColumnDef::text(QStringLiteral("SMSDURUM1"), 15),
        ColumnDef::numeric(QStringLiteral("sqlyer"), 6),
    };
}

// Sets mesajyer, mesajbas and mesajson for the kind in mesajkim and returns the error text, empty
// on success. Both texts are cleared first, so a failed read or an unknown kind never leaves the
// previous batch's prefix or suffix in force.
QString readSettings()
{
    auto& G = g();
    const BatchKind* kind = batchKind(G.mesajkim);
    G.mesajyer = kind ? kind->settingsRow : 0;
    G.mesajbas.clear();
    G.mesajson.clear();
    ResultSet& demir = platform::cursor(kCurdemir4);
    if (G.mesajyer <= 0) {
        demir.setColumns({});
        return QString();
    }
    const int rc = opf::sql_oku(QString(), G.sql_demir, kCurdemir4, QString(),
                                {G.ak_kosul_a.trimmed().isEmpty() ? QStringLiteral("darum_a = :ak_kurum_a") : G.ak_kosul_a,
                                 QStringLiteral("kes_sil_ad = :mesajyer")},
                                {{QStringLiteral("mesajyer"), G.mesajyer}});
    if (rc < 1) {
        // A failed read is not "no row": nothing is written, and nothing can be stored later.
        const QString error = G.hata;
        demir.setColumns({});
        return error;
    }
    // The first use of a kind creates its settings row with four blank halves. sql_yer is 0 for
    // this new row, whereas storeText sets it to the rec_no of the row it changes. alanlar is
    // shared, so it is emptied before the fields are added.
    if (demir.count() == 0) {
        G.alanlar.clear();
        for (const char* c : {"uu1", "uu2", "uu3", "uu4"}) G.alanlar.append({QLatin1String(c), QStringLiteral(" ")});
        G.alanlar.append({QStringLiteral("kes_sil_ad"), G.mesajyer});
        G.sql_yer = 0;
        opf::sql_yaz(G.sql_demir, kCurdemir4);
        if (G.hata != u"0") return G.hata;
    } else if (!demir.hasCurrent()) {
        demir.goFirst();
    }
    const int row = demir.current();
    // Checked again after the write or the move: the texts are taken only from a current row that
    // really belongs to this kind, and otherwise both stay empty.
    if (demir.hasCurrent() && cellNumber(demir, row, u"kes_sil_ad").wholePart() == G.mesajyer) {
        G.mesajbas = joined(demir, row, "uu1", "uu2");
        G.mesajson = joined(demir, row, "uu3", "uu4");
    }
    return QString();
}

// Fills kMesaj33 from the source of the kind in force. The columns are set before the checks, so
// an early return still leaves a list that later steps can walk and read by name.
void buildMessageList()
{
    auto& G = g();
    ResultSet& list = platform::cursor(kMesaj33);
    list.setColumns(messageColumns());
    const BatchKind* kind = batchKind(G.mesajkim);
    if (!kind) return;
    // A caller that left no list, or no register list for a refresh, gives no message.
    const bool needsSill = kind->source == Source::SillAll || kind->source == Source::SillTicked ||
                           kind->source == Source::SillCopyAll || kind->source == Source::Overdue ||
                           kind->source == Source::Lessons || kind->source == Source::TeacherLessons;
    if (needsSill && !isOpen(kSill)) return;
    if (kind->source == Source::Homework && !isOpen(kCurOdevm)) return;
    if ((kind->refresh || kind->source == Source::Interview) && !isOpen(kCurOgrenci)) return;

    switch (kind->source) {
    // A single message, built from globals alone. It carries no number yet; telguncelle finds the
    // student through ogr_id.
    case Source::Payment: {
        const int m = list.appendRow();
        putText(list, m, u"adisoyadi", textValue(G.ak_oad));
        put(list, m, u"ogr_id", platform::Decimal::fromVariant(G.ak_oid).wholePart());
        putText(list, m, u"sms", textValue(G.degisken1));
        break;
    }
    case Source::SillAll: {
        const ResultSet& sill = platform::cursor(kSill);
        for (int row : sill.view()) {
            const int m = list.appendRow();
            putText(list, m, u"adisoyadi", platform::rtrim(cellText(sill, row, u"adisoyadi")));
            putText(list, m, u"sms", cellText(sill, row, u"sms"));
            put(list, m, u"ogr_id", cellNumber(sill, row, u"ogr_id").wholePart());
        }
        break;
    }
    case Source::SillCopyAll: case Source::SillTicked: {
        const ResultSet& sill = platform::cursor(kSill);
        for (int row : sill.view()) {
            if (kind->source == Source::SillTicked && !ticked(sill, row)) continue;
            copyByName(sill, row, list, list.appendRow());
        }
        // This kind ignores whatever sms text the copy brought along and writes the same sentence
        // for each ticked student, with the exam's date and name from the globals.
        if (kind->name == u"girmedi") {
            for (int m : list.view())
                putText(list, m, u"sms",
                        QStringLiteral("Ögrencimiz ") + cellText(list, m, u"adisoyadi").trimmed() + u' ' +
                            textValue(G.ak_sinav_tar) + QStringLiteral(" tarihli ") + textValue(G.ak_sinav_ad).trimmed() +
                            QStringLiteral(" Sinavina katilmamistir."));
        }
        break;
    }
    case Source::Overdue: {
        const ResultSet& sill = platform::cursor(kSill);
        for (int row : sill.view()) addOverdue(list, sill, row);
        break;
    }
    // One message for the register's current student, or none without a current row. This kind is
    // not refreshed afterwards, so the numbers pass through TELNOYAP here instead of in
    // telguncelle.
    case Source::Interview: {
        const ResultSet& o = platform::cursor(kCurOgrenci);
        if (!o.hasCurrent()) break;
        const int row = o.current();
        const int m = list.appendRow();
        putText(list, m, u"adisoyadi", cellText(o, row, u"adisoyadi"));
        put(list, m, u"ogr_id", cellNumber(o, row, u"rec_no").wholePart());
        auto phone = [&](const char* column) {
            const int c = o.columnIndex(QString::fromLatin1(column));
            return c < 0 ? QString() : opf::TELNOYAP(o.value(row, c));
        };
        putText(list, m, u"kendi_gsm", phone("ogrtel2"));
        putText(list, m, u"veli_gsm", phone("akratel2"));
        putText(list, m, u"baba_gsm", phone("babatel2"));
        putText(list, m, u"anne_gsm", phone("annetel2"));
        putText(list, m, u"sms", textValue(G.degisken4));
        break;
    }
    case Source::Lessons: addLessons(list, platform::cursor(kSill), false); break;
    case Source::TeacherLessons: addLessons(list, platform::cursor(kSill), true); break;
    case Source::Homework: addHomework(list, platform::cursor(kCurOdevm), kind->name == u"soru"); break;
    case Source::None: break;
    }
}

// Copies the register's view into kOgrenci5, indexes it by rec_no and looks up each message by its
// ogr_id. A column the register lacks is left out of the copy and reads as empty later. It walks
// the rows of kMesaj33, so it has to run after buildMessageList.
void telguncelle()
{
    const ResultSet& reg = platform::cursor(kCurOgrenci);
    const QStringList wanted{QStringLiteral("no"),       QStringLiteral("sinif"),    QStringLiteral("adisoyadi"),
                             QStringLiteral("ogrtel2"),  QStringLiteral("akratel2"), QStringLiteral("annetel2"),
                             QStringLiteral("babatel2"), QStringLiteral("rec_no")};
    QList<ColumnDef> defs;
    QList<int> from;
    for (const QString& w : wanted) {
        const int c = reg.columnIndex(w);
        if (c < 0) continue;
        defs << reg.column(c);
        from << c;
    }
    ResultSet& copy = platform::cursor(kOgrenci5);
    copy.setColumns(defs);
    QHash<qint64, int> byRecNo;
    const int keyCol = copy.columnIndex(u"rec_no");
    for (int row : reg.view()) {
        const int r = copy.appendRow();
        for (int i = 0; i < from.size(); ++i)
            if (!reg.isNull(row, from[i])) copy.setValue(r, i, reg.value(row, from[i]));
        if (keyCol >= 0) {
            const qint64 key = copy.number(r, keyCol).wholePart();
            // When a rec_no occurs twice, the first row in view order wins.
            if (!byRecNo.contains(key)) byRecNo.insert(key, r);
        }
    }

    auto phone = [&](int row, const char* column) {
        const int c = copy.columnIndex(QString::fromLatin1(column));
        return c < 0 ? QString() : opf::TELNOYAP(copy.value(row, c));
    };
    auto plain = [&](int row, const char* column) {
        // Only text columns are taken over; a `sinif` or `no` of another type gives an empty text.
        const int c = copy.columnIndex(QString::fromLatin1(column));
        return c >= 0 && copy.column(c).type == platform::ColumnType::Text ? cellText(copy, row, c) : QString();
    };

    ResultSet& list = platform::cursor(kMesaj33);
    for (int m : list.view()) {
        const auto it = byRecNo.constFind(cellNumber(list, m, u"ogr_id").wholePart());
        QString own, guardian, father, mother, sinif, no;
        if (it != byRecNo.cend()) {
            const int r = *it;
            own = phone(r, "ogrtel2");
            guardian = phone(r, "akratel2");
            father = phone(r, "babatel2");
            mother = phone(r, "annetel2");
            sinif = plain(r, "sinif");
            no = plain(r, "no");
        } else {
            // The mark keeps the message in the list while buildBatch passes over its numbers.
            own = guardian = father = mother = kNotFound;
            sinif = no = QStringLiteral(".");
        }
        // The student's own number is replaced only if the new one has more than eight characters
        // and the present one is below 999999999. A present 5321112233 therefore stays, and the
        // not-found mark, one character once trimmed, never gets in here. The other three numbers
        // are overwritten regardless.
        if (own.trimmed().size() > 8 && belowNineNines(cellText(list, m, u"kendi_gsm"))) putText(list, m, u"kendi_gsm", own);
        putText(list, m, u"veli_gsm", guardian);
        putText(list, m, u"anne_gsm", mother);
        putText(list, m, u"baba_gsm", father);
        putText(list, m, u"sinif", sinif);
        putText(list, m, u"no", no);
    }
}

// Fills kendi_gsm by name, as these messages carry no teacher id. A failed query, an empty name or
// a name without a match writes an empty number, which buildBatch then leaves out.
void teacherNumbers()
{
    auto& G = g();
    ResultSet& list = platform::cursor(kMesaj33);
    const int rc = opf::sql_oku(QStringLiteral("adisoyadi, ogrtel1"), G.sql_ogretmen, kCurOgretmen, QString(), {G.ak_kosul_c});
    const ResultSet& teachers = platform::cursor(kCurOgretmen);
    for (int m : list.view()) {
        const QString name = cellText(list, m, u"adisoyadi").trimmed();
        QString number;
        if (rc >= 1 && !name.isEmpty()) {
            for (int t : teachers.view()) {
                // Compared as a beginning because adisoyadi in the message list is cut at 25
                // characters: of a 30-character name only the first 25 are there to match. The
                // first match in view order is taken.
                if (cellText(teachers, t, u"adisoyadi").trimmed().startsWith(name)) {
                    number = cellText(teachers, t, u"ogrtel1");
                    break;
                }
            }
        }
        putText(list, m, u"kendi_gsm", number);
    }
}

// Runs the opening steps in their required order. An error from the settings does not stop it: the
// list is still built, only without prefix and suffix, and the error text is returned. The closing
// goFirst gives buildBatch a current row for a single send.
QString openComposer()
{
    const QString error = readSettings();
    buildMessageList();
    const BatchKind* kind = batchKind(g().mesajkim);
    if (kind && kind->refresh && platform::CursorRegistry::instance().exists(kCurOgrenci)) telguncelle();
    if (kind && kind->source == Source::TeacherLessons) teacherNumbers();
    platform::cursor(kMesaj33).goFirst();
    return error;
}

// Joins prefix, sms, sms2 and suffix. sms and sms2 are joined without a blank, and the outer trim
// removes the blank an empty prefix or suffix leaves: prefix "X", sms "A", sms2 "B" and no suffix
// give "X AB". A row out of range gives an empty text.
QString composedText(const ResultSet& messages, int row)
{
    if (row < 0 || row >= messages.rowCount()) return QString();
    const auto& G = g();
    return (G.mesajbas + u' ' + cellText(messages, row, u"sms").trimmed() + cellText(messages, row, u"sms2").trimmed() + u' ' +
            G.mesajson)
        .trimmed();
}

StoreResult storeText(bool prefix, const QString& text)
{
    auto& G = g();
    if (G.mesajyer == 0) {
        G.mesajbas.clear();
        G.mesajson.clear();
        return StoreResult::Cleared;
    }
    ResultSet& demir = platform::cursor(kCurdemir4);
    // Without a current settings row, as after a failed read, the key stays 0 and nothing is
    // written.
    const qint64 key = demir.hasCurrent() ? cellNumber(demir, demir.current(), u"rec_no").wholePart() : 0;
    if (key <= 0) return StoreResult::NoRow;
    // The counterpart of `joined`: of 120 characters the first 100 are kept, 1 to 50 in the first
    // column and 51 to 100 in the second. Only this pair is put into alanlar, so storing the
    // prefix does not write the suffix.
    const QString t = text.trimmed().left(100);
    G.alanlar = {{QLatin1String(prefix ? "uu1" : "uu3"), t.left(50)}, {QLatin1String(prefix ? "uu2" : "uu4"), t.mid(50, 50)}};
    G.sql_yer = key;
    opf::sql_yaz(G.sql_demir, kCurdemir4);
    QString& inForce = prefix ? G.mesajbas : G.mesajson;
    if (G.hata == u"0") {
        inForce = t;
        return StoreResult::Stored;
    }
    // After a failed write the text in force is empty rather than the old or the new one, so
    // messages composed from then on go without it.
    inForce.clear();
    return StoreResult::Failed;
}

// Starts from a fresh cur_mesaj34 and handles either the whole view or just the current message.
// `opened` false means the batch table could not be prepared; `opened` with zero rows means there
// was no number to send to.
BatchResult buildBatch(const Recipients& to, bool all)
{
    BatchResult result;
    if (opf::bos_mesaj34() < 1) return result;
    result.opened = true;
    const BatchKind* kind = batchKind(g().mesajkim);
    const QString logKind = kind ? kind->logKind : QString();
    ResultSet& list = platform::cursor(kMesaj33);
    ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));

    std::vector<int> rows;
    if (all) rows = list.view();
    else if (list.hasCurrent()) rows.push_back(list.current());

    for (int m : rows) {
        // The cut comes after joining, so a long text loses its end first. A prefix of 100
        // characters and its blank leave 149 for the message and the suffix together.
        const QString text = composedText(list, m).left(250);
        const QString own = platform::rtrim(cellText(list, m, u"kendi_gsm"));
        const QString guardian = platform::rtrim(cellText(list, m, u"veli_gsm"));
        const QString mother = platform::rtrim(cellText(list, m, u"anne_gsm"));
        const QString father = platform::rtrim(cellText(list, m, u"baba_gsm"));
        auto add = [&](const QString& number, const char* whom) {
            // The mark begins with blanks, so the numbers above may be trimmed only on the right;
            // a full trim would break this comparison. A marked number is neither added nor
            // counted as invalid.
            if (number == kNotFound) return;
            if (isInvalidNumber(number)) {
                ++result.invalid;
                return;
            }
            const int b = batch.appendRow();
            putText(batch, b, u"m_telefon", number);
            putText(batch, b, u"m_mesaj1", text);
            putText(batch, b, u"gonderilen", cellText(list, m, u"adisoyadi"));
            putText(batch, b, u"kime", QLatin1String(whom));
            putText(batch, b, u"mesajtur", logKind);
            put(batch, b, u"dbfyer", cellNumber(list, m, u"dbfyer").wholePart());
            put(batch, b, u"sqlyer", cellNumber(list, m, u"sqlyer").wholePart());
            ++result.rows;
        };
        // A number is compared only with the numbers of ticked boxes before it.
        QStringList before;
        // Stops one number from getting the same message twice. If guardian and mother share a
        // number and both are ticked, one row goes out with kime "VELI"; with only the mother
        // ticked it is "ANNE". Invalid numbers are remembered too, so a shared one counts once.
        // `before` starts empty for each message, so two students with the same parent number each
        // get a row.
        auto consider = [&](bool tick, const QString& number, const char* whom) {
            if (!tick) return;
            if (!number.trimmed().isEmpty() && !before.contains(number)) add(number, whom);
            before << number;
        };
        // The order decides which recipient is named when ticked boxes share a number: the
        // earliest one here wins.
        consider(to.own, own, "KENDISI");
        consider(to.guardian, guardian, "VELI");
        consider(to.mother, mother, "ANNE");
        consider(to.father, father, "BABA");
    }
    batch.goFirst();
    return result;
}

QString invalidNotice(int count) { return QStringLiteral("%1 hatalı numara çıkarıldı").arg(count); }

}  // namespace sms
