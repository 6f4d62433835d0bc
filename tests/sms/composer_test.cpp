// The composer's computations on fixture lists of every batch kind: the message list with
// its texts and numbers, the batch with its recipients, the stored prefix and suffix, and a
// large batch through the fake gateway.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "core/sms.h"
#include "core/sms_fake_gateway.h"
#include "sms/common.h"
#include "sms/composer.h"
#include "sms/sms_rows.h"
#include "support/test_env.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;
using smstest::cell;
using smstest::makeList;
using smstest::u8;

namespace {

// One expected line of the message list. The four numbers are compared with kendi_gsm, veli_gsm,
// anne_gsm and baba_gsm, so mother stands before father here, whatever order a fixture's columns
// have.
struct Msg {
    QString name, text, own, guardian, mother, father;
};
// One expected recipient. The two references stay 0 for kinds whose caller list has no dbfyer and
// sqlyer columns.
struct Row {
    QString phone, kime;
    int dbfyer = 0;
    int sqlyer = 0;
};
// One message kind with everything expected of it. setup leaves behind what the caller would have
// left, a list or globals, and runs after the register has been made.
struct Case {
    const char* kind;
    std::function<void()> setup;
    QList<Msg> messages;
    QList<Row> batch;
    // Compared with mesajtur on each batch row; empty for the kinds that carry no log label.
    QString logKind;
    // Numbers the batch turned down as unusable. Empty numbers and the not-found mark do not
    // count, as the muhasebe and girmedi cases show with 0.
    int invalid = 0;
};

const QString kPre = u8("Sayın veli");
const QString kPost = u8("İyi günler");
// Exactly one blank stands on either side of the body, which also proves that the blank second
// halves stored in SetUp add nothing.
QString framed(const QString& body) { return kPre + u' ' + body + u' ' + kPost; }

// All fixture dates fall in February 2023, which the expected texts show as ŞUB or 02/2023.
QDateTime at(int day, int hour) { return QDateTime(QDate(2023, 2, day), QTime(hour, 0)); }

// Fixture with a database whose settings rows already hold a prefix and suffix, so composed texts
// come out framed without each test storing them.
class Composer : public testenv::DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the inserts below need its connection.
        DbTest::SetUp();
        // Stored texts for every kind but odev2 (64), whose row the composer creates.
        for (int kind = 53; kind <= 63; ++kind)
            ASSERT_TRUE(conn().insertRow(QStringLiteral("wwdemirbas"), {{QStringLiteral("uu1"), kPre},
                                                                        {QStringLiteral("uu2"), QStringLiteral(" ")},
                                                                        {QStringLiteral("uu3"), kPost},
                                                                        {QStringLiteral("uu4"), QStringLiteral(" ")},
                                                                        {QStringLiteral("kes_sil_ad"), kind},
                                                                        {QStringLiteral("darum_a"), 1}}));
    }
    void open(const QString& kind)
    {
        // The composer takes its kind from this global, so it must be set before the call. An
        // empty return means the composer opened without a message.
        g().mesajkim = kind;
        EXPECT_EQ(sms::openComposer(), QString());
    }
    static QList<ColumnDef> attendanceColumns()
    {
        // smsid1 stands last so that fixture rows can leave it out: they give eight values for
        // nine columns, and the field stays empty until a reply is written back.
        return {ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                ColumnDef::text(QStringLiteral("sinif"), 15),   ColumnDef::text(QStringLiteral("no"), 10),
                ColumnDef::text(QStringLiteral("sms"), 250),    ColumnDef::numeric(QStringLiteral("dbfyer"), 5),
                ColumnDef::numeric(QStringLiteral("sqlyer"), 6), ColumnDef::numeric(QStringLiteral("ogr_id"), 5),
                ColumnDef::text(QStringLiteral("smsid1"), 30)};
    }
    static void attendance()
    {
        // Mehmet has secim 0 and must not appear among the messages. The register row is found
        // through the last value, ogr_id.
        makeList(QStringLiteral("sill"), attendanceColumns(),
                 {{1, u8("Ayşe Kaya"), QStringLiteral("9-A"), QStringLiteral("101"), u8("bugün gelmedi"), 1, 77, 1},
                  {0, u8("Mehmet Öz"), QStringLiteral("10-B"), QStringLiteral("102"), u8("bugün gelmedi"), 2, 78, 2}});
    }
    static QList<ColumnDef> homeworkColumns()
    {
        // Shared by soru and odev1, which read ks_saat1 differently: a start time for the first, a
        // number of days for the second.
        return {ColumnDef::integer(QStringLiteral("rec_no")),   ColumnDef::numeric(QStringLiteral("dbfyer"), 5),
                ColumnDef::numeric(QStringLiteral("ks_oid"), 5), ColumnDef::text(QStringLiteral("ks_oad"), 30),
                ColumnDef::text(QStringLiteral("ks_ders"), 20),  ColumnDef::dateTime(QStringLiteral("ks_tar")),
                ColumnDef::text(QStringLiteral("ks_saat1"), 5),  ColumnDef::text(QStringLiteral("ks_saat2"), 5),
                ColumnDef::text(QStringLiteral("ks_mekan"), 20), ColumnDef::text(QStringLiteral("ks_konu"), 100),
                ColumnDef::numeric(QStringLiteral("ks_adet"), 5), ColumnDef::numeric(QStringLiteral("ks_puan"), 5, 1),
                ColumnDef::text(QStringLiteral("ks_tel1"), 15),  ColumnDef::text(QStringLiteral("ks_smsid"), 20)};
    }
};

// Shared by the two lesson kinds. The student kind groups by student and leaves adisoyadi empty;
// the teacher kind carries the teacher's name there.
const QList<ColumnDef> kLessonColumns{
    ColumnDef::numeric(QStringLiteral("ogr_id"), 5), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
    ColumnDef::text(QStringLiteral("ogrenci"), 30),  ColumnDef::text(QStringLiteral("ogretmen"), 30),
    ColumnDef::text(QStringLiteral("ders"), 20),     ColumnDef::dateTime(QStringLiteral("derstar")),
    ColumnDef::text(QStringLiteral("saat2"), 5),     ColumnDef::text(QStringLiteral("konu"), 50),
    ColumnDef::numeric(QStringLiteral("dbfyer"), 5), ColumnDef::numeric(QStringLiteral("sqlyer"), 6)};

}  // namespace

// Every kind of the table and one outside it, on a fixture list: the messages the list shows
// and the batch all four boxes tick.
TEST_F(Composer, EveryKindBuildsItsMessagesAndBatch)
{
    // Three recipients although four boxes are ticked: the father's number in the register equals
    // the guardian's, 5332223344, so no BABA row follows.
    const QList<Row> ayseAll{{QStringLiteral("5321112233"), QStringLiteral("KENDISI")},
                             {QStringLiteral("5332223344"), QStringLiteral("VELI")},
                             {QStringLiteral("5443334455"), QStringLiteral("ANNE")}};
    const Msg ayseNumbers{u8("Ayşe Kaya"), {}, QStringLiteral("5321112233"), QStringLiteral("5332223344"),
                          QStringLiteral("5443334455"), QStringLiteral("5332223344")};
    // Takes the message by value, so the shared ayseNumbers keeps its empty text for the other
    // cases.
    auto withText = [](Msg m, const QString& text) {
        m.text = text;
        return m;
    };
    // Stamps the same pair of references on a copy of the rows, since every recipient of one
    // message points back to the same source row.
    auto refs = [](QList<Row> rows, int dbf, int sql) {
        for (Row& r : rows) r.dbfyer = dbf, r.sqlyer = sql;
        return rows;
    };

    // The cases run in this order against one database. The last one, devam, lies outside the
    // table of kinds, and the checks after the loop depend on it being last.
    const QList<Case> cases{
        {"muhasebe",
         [] {
             // This list brings its own numbers, so Ali Can needs no register row. 1250.5 is
             // rounded to 1251 and gets an extra blank in front, while 123456 follows a single
             // blank uncut. The number written with blanks goes into the batch as it is. The
             // father differs from the guardian here, so a BABA row appears.
             makeList(QStringLiteral("sill"),
                      {ColumnDef::text(QStringLiteral("ogrenci"), 30), ColumnDef::numeric(QStringLiteral("kalan"), 12, 2),
                       ColumnDef::text(QStringLiteral("ogrtel2"), 20), ColumnDef::text(QStringLiteral("akratel2"), 20),
                       ColumnDef::text(QStringLiteral("babatel2"), 20), ColumnDef::text(QStringLiteral("annetel2"), 20),
                       ColumnDef::numeric(QStringLiteral("rec_ogr"), 10)},
                      {{u8("Ayşe Kaya   "), 1250.5, QStringLiteral("0532 111 22 33"), QStringLiteral("5332223344"),
                        QStringLiteral("5554443322"), QStringLiteral("5443334455"), 1},
                       {u8("Ali Can"), 123456, QString(), QStringLiteral("5551230000"), QString(), QString(), 9}});
         },
         {{u8("Ayşe Kaya"), framed(u8("Ögrencimiz Ayşe Kaya in  1251 TL gecikmis ödemesi bulunmaktadir.")),
           QStringLiteral("0532 111 22 33"), QStringLiteral("5332223344"), QStringLiteral("5443334455"),
           QStringLiteral("5554443322")},
          {u8("Ali Can"), framed(u8("Ögrencimiz Ali Can in 123456 TL gecikmis ödemesi bulunmaktadir.")), QString(),
           QStringLiteral("5551230000"), QString(), QString()}},
         {{QStringLiteral("0532 111 22 33"), QStringLiteral("KENDISI")},
          {QStringLiteral("5332223344"), QStringLiteral("VELI")},
          {QStringLiteral("5443334455"), QStringLiteral("ANNE")},
          {QStringLiteral("5554443322"), QStringLiteral("BABA")},
          {QStringLiteral("5551230000"), QStringLiteral("VELI")}},
         u8("GECİKMİŞ ÖDEME")},
        {"devam7", attendance, {withText(ayseNumbers, framed(u8("bugün gelmedi")))}, refs(ayseAll, 1, 77),
         QStringLiteral("DEVAMSIZLIK7")},
        {"devam20", attendance, {withText(ayseNumbers, framed(u8("bugün gelmedi")))}, refs(ayseAll, 1, 77),
         QStringLiteral("DEVAMSIZLIK")},
        {"sinav",
         [] {
             // The own number comes from the list, 5009998877, not from the register; the other
             // three are looked up by ogr_id. sms and sms2 are joined without the leading blank of
             // sms2, giving "Net: 12Puan: 300". Mehmet's mother and father numbers are unusable
             // and make up the 2 invalid ones; his empty own number is not counted.
             makeList(QStringLiteral("sill"),
                      {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("kendi_gsm"), 15),
                       ColumnDef::text(QStringLiteral("sms"), 250), ColumnDef::text(QStringLiteral("sms2"), 200),
                       ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
                      {{u8("Ayşe Kaya"), QStringLiteral("5009998877"), QStringLiteral("Net: 12"), QStringLiteral(" Puan: 300"), 1},
                       {u8("Mehmet Öz"), QString(), QStringLiteral("Net: 3"), QString(), 2}});
         },
         {{u8("Ayşe Kaya"), framed(QStringLiteral("Net: 12Puan: 300")), QStringLiteral("5009998877"),
           QStringLiteral("5332223344"), QStringLiteral("5443334455"), QStringLiteral("5332223344")},
          {u8("Mehmet Öz"), framed(QStringLiteral("Net: 3")), QString(), QStringLiteral("5551112233"), u8("hatalı tel"),
           QStringLiteral("000")}},
         {{QStringLiteral("5009998877"), QStringLiteral("KENDISI")},
          {QStringLiteral("5332223344"), QStringLiteral("VELI")},
          {QStringLiteral("5443334455"), QStringLiteral("ANNE")},
          {QStringLiteral("5551112233"), QStringLiteral("VELI")}},
         QStringLiteral("SINAV SONUCU"), 2},
        {"girmedi",
         [] {
             // Date and name of the exam reach the text through globals, and the trailing blanks
             // of the name must be gone from it.
             g().ak_sinav_tar = QStringLiteral("12/03/2023");
             g().ak_sinav_ad = QStringLiteral("TYT Deneme 3  ");
             // Three outcomes in one list: Ayşe is selected and found, Mehmet is left out by secim
             // 0, and Zeki's id 99 is not in the register. Zeki still gets a message, but with the
             // not-found mark on three numbers and nothing in the batch.
             makeList(QStringLiteral("sill"),
                      {ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                       ColumnDef::text(QStringLiteral("no"), 10), ColumnDef::text(QStringLiteral("sinif"), 15),
                       ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
                      {{1, u8("Ayşe Kaya"), QStringLiteral("x"), QStringLiteral("y"), 1},
                       {0, u8("Mehmet Öz"), QString(), QString(), 2},
                       {1, u8("Zeki Yok"), QString(), QString(), 99}});
         },
         {withText(ayseNumbers, framed(u8("Ögrencimiz Ayşe Kaya 12/03/2023 tarihli TYT Deneme 3 Sinavina katilmamistir."))),
          {u8("Zeki Yok"), framed(u8("Ögrencimiz Zeki Yok 12/03/2023 tarihli TYT Deneme 3 Sinavina katilmamistir.")),
           QString(), sms::kNotFound, sms::kNotFound, sms::kNotFound}},
         ayseAll, u8("SINAVA GİRMEYEN")},
        {"genel",
         [] {
             // The caller's own text becomes the body. Of Mehmet's numbers only the guardian's is
             // usable, so one recipient remains and two numbers are invalid.
             makeList(QStringLiteral("sill"),
                      {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sms"), 250),
                       ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
                      {{u8("Mehmet Öz   "), u8("Veli toplantısı cuma"), 2}});
         },
         {{u8("Mehmet Öz"), framed(u8("Veli toplantısı cuma")), QString(), QStringLiteral("5551112233"), u8("hatalı tel"),
           QStringLiteral("000")}},
         {{QStringLiteral("5551112233"), QStringLiteral("VELI")}}, u8("ÖZEL MESAJ"), 2},
        {"gorusme",
         [] {
             // This kind has no sill list. It writes to the student on the register's current row,
             // so the position matters: the first row is Ayşe.
             smstest::makeRegister().goFirst();
             g().degisken4 = u8("Görüşme notu");
         },
         {withText(ayseNumbers, framed(u8("Görüşme notu")))}, ayseAll, QString()},
        {"ogrenci",
         [] {
             // Ayşe's five lessons split after the fourth, and the fifth starts a second message.
             // The topic is cut to its first 30 characters, "Türev ve integral uygulamaları". A
             // blank subject leaves no gap, and a missing date leaves "-10:00". Each message
             // refers to its first lesson, 1/101 and 5/105.
             makeList(QStringLiteral("sill"), kLessonColumns,
                      {{1, QString(), u8("Ayşe Kaya"), QStringLiteral("Ali Veli  "), QStringLiteral("Matematik"), at(5, 9),
                        QStringLiteral("09:00"), u8("Türev ve integral uygulamaları ileri seviye"), 1, 101},
                       {1, QString(), u8("Ayşe Kaya"), QStringLiteral("Ali Veli"), QStringLiteral(" "), at(6, 9),
                        QStringLiteral("09:00"), QString(), 2, 102},
                       {1, QString(), u8("Ayşe Kaya"), QStringLiteral("Ali Veli"), QString(), at(7, 9), QStringLiteral("09:00"),
                        QString(), 3, 103},
                       {1, QString(), u8("Ayşe Kaya"), QStringLiteral("Ali Veli"), QString(), at(8, 9), QStringLiteral("09:00"),
                        QString(), 4, 104},
                       {1, QString(), u8("Ayşe Kaya"), QStringLiteral("Ali Veli"), QStringLiteral("Fizik"), at(9, 9),
                        QStringLiteral("09:00"), QString(), 5, 105},
                       {2, QString(), u8("Mehmet Öz"), QStringLiteral("Ali Veli"), QString(), QVariant(), QStringLiteral("10:00"),
                        QString(), 6, 106}});
         },
         {withText(ayseNumbers, framed(u8("Ayşe Kaya: (05ŞUB-09:00 Ali Veli Matematik Türev ve integral uygulamaları) "
                                          "(06ŞUB-09:00 Ali Veli) (07ŞUB-09:00 Ali Veli) (08ŞUB-09:00 Ali Veli)"))),
          withText(ayseNumbers, framed(u8("Ayşe Kaya: (09ŞUB-09:00 Ali Veli Fizik)"))),
          {u8("Mehmet Öz"), framed(u8("Mehmet Öz: (-10:00 Ali Veli)")), QString(), QStringLiteral("5551112233"),
           u8("hatalı tel"), QStringLiteral("000")}},
         refs(ayseAll, 1, 101) + refs(ayseAll, 5, 105) + refs({{QStringLiteral("5551112233"), QStringLiteral("VELI")}}, 6, 106),
         u8("BİREBİR-ÖĞRENCİ"), 2},
        {"ogretmen",
         [this] {
             // Bora Can is stored first so that a lookup which took the first teacher instead of
             // matching the name would return the wrong number.
             conn().insertRow(QStringLiteral("wwogretmen"), {{QStringLiteral("adisoyadi"), QStringLiteral("Bora Can")},
                                                             {QStringLiteral("ogrtel1"), QStringLiteral("5309998877")},
                                                             {QStringLiteral("darum_a"), 1},
                                                             {QStringLiteral("sezon"), 2023}});
             conn().insertRow(QStringLiteral("wwogretmen"), {{QStringLiteral("adisoyadi"), QStringLiteral("Ali Veli")},
                                                             {QStringLiteral("ogrtel1"), QStringLiteral("5301112233")},
                                                             {QStringLiteral("darum_a"), 1},
                                                             {QStringLiteral("sezon"), 2023}});
             // Rows are grouped by teacher, not by ogr_id, so Ali Veli gets two students in one
             // message that refers to the first lesson, 1/201. Zeynep Ak has no teacher row: her
             // message is listed with an empty number and yields no recipient.
             makeList(QStringLiteral("sill"), kLessonColumns,
                      {{1, QStringLiteral("Ali Veli"), u8("Ayşe Kaya  "), QStringLiteral("Ali Veli"), QString(), at(5, 9),
                        QStringLiteral("09:00"), QString(), 1, 201},
                       {2, QStringLiteral("Ali Veli"), u8("Mehmet Öz"), QStringLiteral("Ali Veli"), QString(), at(6, 10),
                        QStringLiteral("10:00"), QString(), 2, 202},
                       {1, QStringLiteral("Zeynep Ak"), u8("Ayşe Kaya"), QStringLiteral("Zeynep Ak"), QString(), at(7, 11),
                        QStringLiteral("11:00"), QString(), 3, 203}});
         },
         {{QStringLiteral("Ali Veli"), framed(u8("(05ŞUB-09:00 Ayşe Kaya) (06ŞUB-10:00 Mehmet Öz)")),
           QStringLiteral("5301112233"), QString(), QString(), QString()},
          {QStringLiteral("Zeynep Ak"), framed(u8("(07ŞUB-11:00 Ayşe Kaya)")), QString(), QString(), QString(), QString()}},
         {{QStringLiteral("5301112233"), QStringLiteral("KENDISI"), 1, 201}}, u8("BİREBİR-ÖĞRETMEN")},
        {"odeme",
         [] {
             // Name, id and text come from globals alone; no list is made. The numbers are still
             // looked up in the register through ak_oid.
             g().ak_oad = u8("Ayşe Kaya");
             g().ak_oid = 1;
             g().degisken1 = u8("Ödemeniz alındı");
         },
         {withText(ayseNumbers, framed(u8("Ödemeniz alındı")))}, ayseAll, QString()},
        {"soru",
         [this] {
             // ks_smsid decides who is written to: the row holding "id:555" gets no message, the
             // one holding "HATA 12" does. Trailing blanks of name, place and end time must vanish
             // from the sentence, and 72.5 is shown rounded up as %73.
             makeList(QStringLiteral("cur_odevm"), homeworkColumns(),
                      {{301, 1, 1, u8("Ayşe Kaya"), QStringLiteral("Fizik"), at(10, 0), QStringLiteral("14:00"),
                        QStringLiteral("15:30"), QStringLiteral("Etüt 2"), QStringLiteral("Kuvvet"), 25, 84.6,
                        QString(), QStringLiteral("id:555")},
                       {302, 2, 2, u8("Mehmet Öz "), QStringLiteral("Kimya"), at(11, 0), QStringLiteral("09:00"),
                        QStringLiteral("10:00 "), QStringLiteral("Lab "), QStringLiteral("Mol"), 40, 72.5, QString(),
                        QStringLiteral("HATA 12")}});
         },
         {{u8("Mehmet Öz"),
           framed(u8("Öğrencimiz Mehmet Öz, Lab Sınıfında 11/02/2023 tarihinde 09:00-10:00 saatleri arasında Kimya "
                     "dersinden Mol konusunda 40 soruyu %73 başarı ile tamamlamıştır.")),
           QString(), QStringLiteral("5551112233"), u8("hatalı tel"), QStringLiteral("000")}},
         {{QStringLiteral("5551112233"), QStringLiteral("VELI"), 2, 302}}, u8("SORU ÇÖZÜM"), 2},
        {"odev1",
         [this] {
             // ks_saat1 holds the days allowed: 10/02/2023 plus 7 gives the 17/02/2023 of the
             // text. The null ks_smsid counts as not yet sent.
             makeList(QStringLiteral("cur_odevm"), homeworkColumns(),
                      {{303, 3, 1, u8("Ayşe Kaya"), u8("Türkçe"), at(10, 0), QStringLiteral("7"), QString(), QString(),
                        QString(), 0, 0, QString(), QVariant()}});
         },
         {withText(ayseNumbers, framed(u8("Öğrencimiz Ayşe Kaya in, 17/02/2023 tarihine kadar bitirmesi gereken Türkçe "
                                          "dersinden ödevi bulunmaktadır.")))},
         refs(ayseAll, 3, 303), u8("ÖDEV BİLGİSİ")},
        {"odev2", [] {}, {}, {}, u8("ÖDEV BİLGİSİ")},
        {"devam", [] {}, {}, {}, QString()},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Closing the cursors keeps one kind's list from feeding the next; odev2 and devam rely on
        // it to end up with no message. Then the order matters: the register, the caller's data,
        // and last the composer that reads both. Database rows are not reset between kinds.
        platform::CursorRegistry::instance().closeAll();
        smstest::makeRegister();
        c.setup();
        open(QString::fromLatin1(c.kind));

        const ResultSet& list = platform::cursor(sms::kMesaj33);
        // Fatal, because the loop below uses the expected index on the list.
        ASSERT_EQ(list.count(), c.messages.size());
        for (int i = 0; i < c.messages.size(); ++i) {
            // rowAt turns a position in the list into the row number that the cell functions take.
            const int r = list.rowAt(i);
            const Msg& m = c.messages[i];
            EXPECT_EQ(cell(list, r, "adisoyadi"), m.name) << i;
            EXPECT_EQ(sms::composedText(list, r), m.text) << i;
            EXPECT_EQ(cell(list, r, "kendi_gsm"), m.own) << i;
            EXPECT_EQ(cell(list, r, "veli_gsm"), m.guardian) << i;
            EXPECT_EQ(cell(list, r, "anne_gsm"), m.mother) << i;
            EXPECT_EQ(cell(list, r, "baba_gsm"), m.father) << i;
        }

        // All four boxes are ticked, and the last argument asks for every message instead of the
        // current one.
        const sms::BatchResult b = sms::buildBatch({true, true, true, true}, true);
        ASSERT_TRUE(b.opened);
        EXPECT_EQ(b.invalid, c.invalid);
        const ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
        // Batch order is part of the expectation: message by message, and within one the own
        // number, guardian, mother, father.
        ASSERT_EQ(batch.count(), c.batch.size());
        EXPECT_EQ(b.rows, c.batch.size());
        for (int i = 0; i < c.batch.size(); ++i) {
            const int r = batch.rowAt(i);
            EXPECT_EQ(cell(batch, r, "m_telefon"), c.batch[i].phone) << i;
            EXPECT_EQ(cell(batch, r, "kime"), c.batch[i].kime) << i;
            EXPECT_EQ(cell(batch, r, "mesajtur"), c.logKind) << i;
            EXPECT_EQ(batch.number(r, batch.columnIndex(u"dbfyer")).wholePart(), c.batch[i].dbfyer) << i;
            EXPECT_EQ(batch.number(r, batch.columnIndex(u"sqlyer")).wholePart(), c.batch[i].sqlyer) << i;
        }
    }
    // odev2's settings row was created like the others; a kind outside the table has none.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwdemirbas WHERE kes_sil_ad = 64")).value_or(0).toInt(), 1);
    // State left by devam, the last case: a kind without settings has no row position and no
    // prefix, so nothing of odev2 lingers.
    EXPECT_EQ(g().mesajyer, 0);
    EXPECT_TRUE(g().mesajbas.isEmpty());
}

// The tick boxes against equal numbers: each number at most once a message, a number shared
// by two messages twice, the current message alone on request.
TEST_F(Composer, RecipientTicksAndEqualNumbers)
{
    // Each student shows another clash. A has one number four times, B shares the own number with
    // the father, and C has the same number for mother and father. B and C also have the same
    // guardian number, which must survive once per message.
    ResultSet& reg = makeList(QStringLiteral("cur_ogrenci"), smstest::registerColumns(),
                              {{QString(), QString(), QStringLiteral("A"), QStringLiteral("5301000001"),
                                QStringLiteral("5301000001"), QStringLiteral("5301000001"), QStringLiteral("5301000001"), 1},
                               {QString(), QString(), QStringLiteral("B"), QStringLiteral("5302000002"),
                                QStringLiteral("5309999999"), QStringLiteral("5303000003"), QStringLiteral("5302000002"), 2},
                               {QString(), QString(), QStringLiteral("C"), QStringLiteral("5304000004"),
                                QStringLiteral("5309999999"), QStringLiteral("5305000005"), QStringLiteral("5305000005"), 3}});
    (void)reg;
    makeList(QStringLiteral("sill"),
             {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sms"), 250),
              ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
             {{QStringLiteral("A"), QStringLiteral("a"), 1}, {QStringLiteral("B"), QStringLiteral("b"), 2},
              {QStringLiteral("C"), QStringLiteral("c"), 3}});
    // Opened once for all tick combinations: the batch is built anew from the same message list
    // each time.
    open(QStringLiteral("genel"));

    // One combination of boxes, in the order own, guardian, mother, father, with the rows it must
    // give.
    struct T {
        sms::Recipients to;
        bool all;
        QStringList rows;  // "phone kime"
    };
    const QList<T> table{
        // All four equal: the own number once.
        {{true, true, true, true}, true,
         {"5301000001 KENDISI", "5302000002 KENDISI", "5309999999 VELI", "5303000003 ANNE", "5304000004 KENDISI",
          "5309999999 VELI", "5305000005 ANNE"}},
        // Mother not ticked, father ticked: C's father equals the unticked mother's number and goes.
        {{true, true, false, true}, true,
         {"5301000001 KENDISI", "5302000002 KENDISI", "5309999999 VELI", "5304000004 KENDISI", "5309999999 VELI",
          "5305000005 BABA"}},
        // Own not ticked: B's father equals only the unticked own number and goes.
        {{false, false, false, true}, true, {"5301000001 BABA", "5302000002 BABA", "5305000005 BABA"}},
        {{false, true, false, false}, false, {"5301000001 VELI"}},
    };
    for (const T& t : table) {
        // Puts A's message in the current position, which decides the result when all is false:
        // the last combination then gives A's guardian and nobody else.
        platform::cursor(sms::kMesaj33).goFirst();
        sms::buildBatch(t.to, t.all);
        const ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
        QStringList got;
        // Walks the batch in view order, so a wrong order fails as well as a wrong number.
        for (int r : batch.view()) got << cell(batch, r, "m_telefon") + u' ' + cell(batch, r, "kime");
        EXPECT_EQ(got, t.rows);
    }
}

// A student missing from the register list: class and number ".", the mark on the three other
// numbers, none of them in the batch; the own number the caller handed stays.
TEST_F(Composer, StudentMissingFromTheRegisterKeepsOnlyItsOwnNumber)
{
    smstest::makeRegister();
    // Id 50 has no register row. The sinav kind is used because its list brings kendi_gsm, the one
    // number that does not depend on the register.
    makeList(QStringLiteral("sill"),
             {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("kendi_gsm"), 15),
              ColumnDef::text(QStringLiteral("sms"), 250), ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
             {{QStringLiteral("Yok"), QStringLiteral("5441230000"), QStringLiteral("x"), 50}});
    open(QStringLiteral("sinav"));
    const ResultSet& list = platform::cursor(sms::kMesaj33);
    const int r = list.rowAt(0);
    EXPECT_EQ(cell(list, r, "sinif"), QStringLiteral("."));
    EXPECT_EQ(cell(list, r, "no"), QStringLiteral("."));
    EXPECT_EQ(cell(list, r, "baba_gsm"), sms::kNotFound);
    // With every box ticked, the three marks are offered as recipients too and have to be dropped,
    // which leaves one row.
    sms::buildBatch({true, true, true, true}, true);
    const ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
    ASSERT_EQ(batch.count(), 1);
    EXPECT_EQ(cell(batch, batch.rowAt(0), "m_telefon"), QStringLiteral("5441230000"));
}

// A composed text of 300 characters is counted whole and cut at 250 in the batch.
TEST_F(Composer, LongTextIsCutInTheBatchOnly)
{
    smstest::makeRegister();
    makeList(QStringLiteral("sill"),
             {ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sms"), 250),
              ColumnDef::numeric(QStringLiteral("ogr_id"), 5)},
             {{QStringLiteral("A"), QString(240, u'x'), 1}});
    g().mesajkim = QStringLiteral("genel");
    sms::openComposer();
    // Set after opening, because opening loads the stored prefix and suffix over these globals.
    // The lengths add up to 300: 29 + 1 + 240 + 1 + 29.
    g().mesajbas = QString(29, u'p');
    g().mesajson = QString(29, u's');
    const ResultSet& list = platform::cursor(sms::kMesaj33);
    // The text is put together when asked for, so it already uses the prefix and suffix changed
    // above.
    EXPECT_EQ(sms::composedText(list, list.rowAt(0)).size(), 300);
    sms::buildBatch({true, false, false, false}, true);
    const ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
    // The cut keeps the prefix, a blank and 220 characters of the body; the suffix falls away
    // completely.
    EXPECT_EQ(cell(batch, batch.rowAt(0), "m_mesaj1"), sms::composedText(list, list.rowAt(0)).left(250));
}

// Prefix and suffix halves: 100 characters with a blank at position 50 come back whole; a
// failing write empties that text only; a kind outside the table clears both.
TEST_F(Composer, StoredTextsInTwoHalves)
{
    // The kind must be set and its settings read before storing, since that read finds the row
    // which storeText updates.
    g().mesajkim = QStringLiteral("genel");
    ASSERT_EQ(sms::readSettings(), QString());
    // The first half is 49 letters and a blank, the second 50 letters. Trimming the first half
    // when joining would lose the blank and bring back 99 characters.
    const QString text = QString(49, u'a') + u' ' + QString(50, u'b');
    // The first argument picks the text: true for the prefix, false for the suffix.
    EXPECT_EQ(sms::storeText(true, text), sms::StoreResult::Stored);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT uu2 FROM wwdemirbas WHERE kes_sil_ad = 57")).value_or(QVariant()).toString(),
              QString(50, u'b'));
    // Read again from the database, so the comparison does not rest on what storeText left in the
    // global. The suffix must still be the one from SetUp.
    EXPECT_EQ(sms::readSettings(), QString());
    EXPECT_EQ(g().mesajbas, text);
    EXPECT_EQ(g().mesajson, kPost);

    // Without the table the update fails. The row is still known from the last read, so the result
    // is Failed and not NoRow.
    ASSERT_EQ(conn().exec(QStringLiteral("DROP TABLE wwdemirbas")), 1);
    EXPECT_EQ(sms::storeText(false, QStringLiteral("yeni son")), sms::StoreResult::Failed);
    EXPECT_EQ(g().hata, QStringLiteral("SQL bağlantı hatası (103)"));
    // The text that could not be stored is emptied, neither kept at its old value nor set to the
    // new one; the other text is left alone.
    EXPECT_TRUE(g().mesajson.isEmpty());
    EXPECT_EQ(g().mesajbas, text);

    // The settings cannot be read: the message, no row made, and "Kaydet" has no row to update.
    EXPECT_FALSE(sms::readSettings().isEmpty());
    // The failed read has also forgotten the row, so the same call that gave Failed above now
    // gives NoRow.
    EXPECT_EQ(sms::storeText(true, QStringLiteral("x")), sms::StoreResult::NoRow);

    // The table is still missing, yet reading gives no error: a kind without a number does not
    // need the database.
    g().mesajkim = QStringLiteral("gunbaz");
    EXPECT_EQ(sms::readSettings(), QString());
    EXPECT_EQ(sms::storeText(true, QStringLiteral("x")), sms::StoreResult::Cleared);
}

// A caller that left no list gives no message.
TEST_F(Composer, MissingCallerListGivesAnEmptyList)
{
    // Kinds that differ in where their data comes from: sill for genel and muhasebe, cur_odevm for
    // soru, the register itself for gorusme.
    for (const char* kind : {"genel", "soru", "gorusme", "muhasebe"}) {
        platform::CursorRegistry::instance().closeAll();
        // For gorusme the register is the caller's list, so it is the thing left out. The others
        // get it, so that only their own list is missing.
        if (QByteArray(kind) != "gorusme") smstest::makeRegister();
        open(QString::fromLatin1(kind));
        EXPECT_EQ(platform::cursor(sms::kMesaj33).count(), 0) << kind;
    }
}

// A genel batch of 5,000 students goes to the gateway in one request and every message is
// logged; a daily-attendance batch gets the reply back into sill and its server row.
TEST_F(Composer, LargeBatchInOneRequestAndAttendanceWriteBack)
{
    // Answers requests with this fixed text, which later serves as the message id to look for in
    // the list and in the database.
    testenv::FakeGateway gw(testenv::FakeGateway::Mode::Reply, "ID:4242");
    // Must be set before the first send, so that the batch goes to the fake gateway.
    core::installSettings().smsGatewayUrl = gw.url().toString();
    opf::setSmsScreen({});
    {
        ResultSet& reg = platform::cursor(QStringLiteral("cur_ogrenci"));
        reg.setColumns(smstest::registerColumns());
        ResultSet& sill = platform::cursor(QStringLiteral("sill"));
        sill.setColumns({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sms"), 250),
                         ColumnDef::numeric(QStringLiteral("ogr_id"), 5)});
        // Ids and phone numbers run in step, 5300000001 to 5300005000, so no two are equal and
        // each message keeps its recipient. The LL suffix is needed because the base exceeds 32
        // bits.
        for (int i = 1; i <= 5000; ++i) {
            const int r = reg.appendRow();
            reg.setValue(r, reg.columnIndex(u"adisoyadi"), QStringLiteral("Ogrenci %1").arg(i));
            reg.setValue(r, reg.columnIndex(u"ogrtel2"), QString::number(5300000000LL + i));
            reg.setValue(r, reg.columnIndex(u"rec_no"), i);
            const int s = sill.appendRow();
            // Set by position in the order declared above: name, text, ogr_id.
            sill.setValue(s, 0, QStringLiteral("Ogrenci %1").arg(i));
            sill.setValue(s, 1, QStringLiteral("Mesaj %1").arg(i));
            sill.setValue(s, 2, i);
        }
    }
    open(QStringLiteral("genel"));
    // Only the own number is ticked, which gives one recipient per student.
    ASSERT_EQ(sms::buildBatch({true, false, false, false}, true).rows, 5000);
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("ID:4242"));
    EXPECT_EQ(gw.requests(), 1);
    // One request alone would not prove that the batch went whole, so the messages in its body are
    // counted too.
    EXPECT_EQ(QString::fromUtf8(gw.lastBody()).count(QStringLiteral("<Message>")), 5000);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwmesaj34")).value_or(0).toInt(), 5000);

    // The second half starts with fresh cursors, since its sill has other columns. The database
    // and the gateway stay the same.
    platform::CursorRegistry::instance().closeAll();
    smstest::makeRegister();
    // The server row the reply must reach. Its key goes into sqlyer of the list row below.
    const auto key = conn().insertRow(g().sql_devam7, {{QStringLiteral("smsid1"), QStringLiteral(" ")},
                                                       {QStringLiteral("sezon"), 2023}});
    ASSERT_TRUE(key);
    // Ayşe stands second, with dbfyer 2, while hers is the first and only batch row. Writing back
    // by batch position would therefore hit Mehmet, who is not selected.
    makeList(QStringLiteral("sill"), attendanceColumns(),
             {{0, u8("Mehmet Öz"), QString(), QString(), QStringLiteral("x"), 1, 0, 2},
              {1, u8("Ayşe Kaya"), QString(), QString(), QStringLiteral("gelmedi"), 2, *key, 1}});
    open(QStringLiteral("devam7"));
    ASSERT_EQ(sms::buildBatch({true, false, false, false}, true).rows, 1);
    EXPECT_EQ(opf::smsGonder(), QStringLiteral("ID:4242"));
    const ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    // Row numbers start at 0 here, so dbfyer 2 is row 1. The next check shows that the unselected
    // row stays untouched.
    EXPECT_EQ(cell(sill, 1, "smsid1"), QStringLiteral("ID:4242"));
    EXPECT_EQ(cell(sill, 0, "smsid1"), QString());
    // The same id must also replace the blank stored on the server, in the row that sqlyer points
    // to.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT smsid1 FROM %1 WHERE rec_no = :k").arg(g().sql_devam7),
                          {{QStringLiteral("k"), *key}})
                  .value_or(QVariant())
                  .toString(),
              QStringLiteral("ID:4242"));
}
