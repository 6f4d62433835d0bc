// Server tables of exam set-up and scoring: exam rows, result rows and question-topic rows
// of each season (a six-test and a twelve-test set), the topic bank and the optical-reader
// layouts.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

QString numbered(const QString& prefix, int n, const QString& suffix = {})
{
    return prefix + QString::number(n) + suffix;
}

// Exam row. The key columns of the four booklets come first, booklet by booklet, then the
// sub-lesson columns; their widths shrink in the twelve-test set.
QList<Column> examColumns(int tests, int keyWidth, int subLessonWidth)
{
    QList<Column> c{
        numeric(u"secim"_s, 1, 0), varchar(u"tarih"_s, 12), varchar(u"sinavadi"_s, 30),
        numeric(u"katilim"_s, 5, 0), datetime(u"saat1"_s), datetime(u"saat2"_s),
        datetime(u"saat3"_s), datetime(u"saat4"_s), varchar(u"saat5"_s, 5),
    };
    for (const char16_t* booklet : {u"a", u"b", u"c", u"d"})
        for (int t = 1; t <= tests; ++t)
            c << varchar(numbered(u"test"_s, t, QString::fromUtf16(booklet)), keyWidth);
    for (int t = 1; t <= tests; ++t) c << varchar(numbered(u"test"_s, t, u"ss"_s), subLessonWidth);
    c << numeric(u"ak_sinav_"_s, 2, 0) << numeric(u"renk"_s, 1, 0) << varchar(u"aciklama"_s, 30)
      << varchar(u"kontrol"_s, 20) << numeric(u"ak_sinif_"_s, 2, 0) << identity(u"rec_no"_s)
      << numeric(u"dogyan"_s, 1, 0) << numeric(u"konuno"_s, 3, 0) << numeric(u"au1no"_s, 3, 0)
      << numeric(u"au2no"_s, 3, 0) << varchar(u"au1a"_s, 15) << varchar(u"au2a"_s, 15)
      << varchar(u"au1b"_s, 15) << varchar(u"au2b"_s, 15) << varchar(u"sinavlinka"_s, 150)
      << varchar(u"sinavlinkb"_s, 150) << varchar(u"id16"_s, 16) << numeric(u"sezon"_s, 4, 0)
      << numeric(u"darum_a"_s, 5, 0) << numeric(u"darum_b"_s, 3, 0) << varchar(u"rez1"_s, 30);
    return c;
}

// Result row: per test the answers, correct, wrong and net, then correct and wrong of the
// four sub-lessons alternating; then six point kinds, their ranks and the group sizes.
QList<Column> resultColumns(int tests, int answerWidth)
{
    QList<Column> c{
        varchar(u"sinif"_s, 15), varchar(u"ogno"_s, 12),     varchar(u"isim"_s, 25),
        varchar(u"ca"_s, 1),     varchar(u"okul"_s, 8),      varchar(u"kimlikno"_s, 11),
        identity(u"rec_no"_s),   numeric(u"skayit"_s, 1, 0), varchar(u"bolum"_s, 5),
    };
    for (int t = 1; t <= tests; ++t) {
        const QString n = QString::number(t);
        c << varchar(u"testcev"_s + n, answerWidth) << numeric(u"testd"_s + n + u'0', 3, 0)
          << numeric(u"testy"_s + n + u'0', 3, 0) << numeric(u"testnet"_s + n, 6, 2);
        for (int s = 1; s <= 4; ++s)
            c << numeric(u"testd"_s + n + QString::number(s), 3, 0)
              << numeric(u"testy"_s + n + QString::number(s), 3, 0);
    }
    for (int p = 1; p <= 6; ++p)
        for (int k = 0; k <= 5; ++k) c << numeric(numbered(u"puan"_s, p, QString::number(k)), 8, 3);
    // Ranks, group sizes and the student reference are whole numbers without a width of
    // their own: an exam of 100,000 sheets and a student rec_no past 99,999 both fit.
    for (int p = 1; p <= 6; ++p)
        for (int k = 0; k <= 5; ++k) c << integer(numbered(u"sira"_s, p, QString::number(k)));
    for (int k = 0; k <= 5; ++k) c << integer(numbered(u"kat_"_s, k));
    c << varchar(u"gelokul2"_s, 30) << varchar(u"resimyer"_s, 30) << varchar(u"kolej"_s, 20)
      << varchar(u"cinsiyet"_s, 5) << numeric(u"oobp"_s, 7, 3) << numeric(u"renk"_s, 1, 0)
      << varchar(u"telefon"_s, 11) << varchar(u"telefon2"_s, 11) << varchar(u"ililce"_s, 6)
      << numeric(u"iii"_s, 1, 0) << numeric(u"ak_sinif_"_s, 2, 0) << numeric(u"ak_sinav_"_s, 2, 0)
      << integer(u"sinav_id"_s) << integer(u"ogr_id"_s) << varchar(u"id16"_s, 16)
      << numeric(u"sezon"_s, 4, 0) << numeric(u"darum_a"_s, 5, 0) << numeric(u"darum_b"_s, 3, 0);
    return c;
}

// Question-topic row, the same in both sets.
QList<Column> questionTopicColumns()
{
    return {
        numeric(u"secim"_s, 1, 0),
        numeric(u"a_kit"_s, 3, 0),
        varchar(u"a_cev"_s, 1),
        numeric(u"b_kit"_s, 3, 0),
        varchar(u"b_cev"_s, 1),
        varchar(u"test_ad"_s, 12),
        varchar(u"ders_ad"_s, 15),
        varchar(u"konu_kod"_s, 8),
        varchar(u"konu_ana"_s, 120),
        numeric(u"konuno"_s, 3, 0),
        numeric(u"testno"_s, 2, 0),
        numeric(u"dersno"_s, 1, 0),
        numeric(u"c_kit"_s, 3, 0),
        numeric(u"d_kit"_s, 3, 0),
        numeric(u"ak_sinif_"_s, 2, 0),
        varchar(u"id16"_s, 16),
        integer(u"sinav_id"_s),
        numeric(u"ak_sinav_"_s, 2, 0),
        identity(u"rec_no"_s),
        numeric(u"sezon"_s, 4, 0),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        varchar(u"lazim1"_s, 10),
    };
}

QList<Column> topicColumns()
{
    return {
        identity(u"rec_no"_s),
        numeric(u"ders_kod"_s, 3, 0),
        varchar(u"konu_kod"_s, 8),
        varchar(u"konu_ad"_s, 150),
        varchar(u"ders_ad"_s, 20),
        varchar(u"rez1"_s, 20),
        numeric(u"kessilad"_s, 3, 0),
        varchar(u"id16"_s, 16),
        numeric(u"darum_a"_s, 5, 0),
        numeric(u"darum_b"_s, 3, 0),
        numeric(u"sezon"_s, 4, 0),
    };
}

// Optical-reader layout: 22 slots of field name, caption and width; rec_no stands last.
QList<Column> readerLayoutColumns()
{
    QList<Column> c{
        numeric(u"seciliform"_s, 1, 0),
        varchar(u"formadi"_s, 15),
        numeric(u"form_uzun"_s, 3, 0),
        numeric(u"txt_sistem"_s, 3, 0),
    };
    for (int s = 1; s <= 22; ++s)
        c << varchar(numbered(u"txt_a"_s, s), 10) << varchar(numbered(u"txt_b"_s, s), 15)
          << numeric(numbered(u"txt_uz"_s, s), 3, 0);
    c << varchar(u"id16"_s, 16) << numeric(u"sezon"_s, 4, 0) << numeric(u"darum_a"_s, 5, 0)
      << numeric(u"darum_b"_s, 3, 0) << identity(u"rec_no"_s);
    return c;
}

[[maybe_unused]] const bool declared =
    declare({u"sinavlar"_s, true, examColumns(6, 100, 200), u"exams"_s}) &&
    declare({u"sele_1_"_s, true, resultColumns(6, 100), u"exams"_s}) &&
    declare({u"sele2_"_s, true, questionTopicColumns(), u"exams"_s}) &&
    declare({u"sinavlar_12"_s, true, examColumns(12, 50, 100), u"exams"_s}) &&
    declare({u"sele_1_12"_s, true, resultColumns(12, 50), u"exams"_s}) &&
    declare({u"sele2_12"_s, true, questionTopicColumns(), u"exams"_s}) &&
    declare({u"konular0"_s, false, topicColumns(), u"exams"_s}) &&
    declare({u"wwtxtdosya"_s, false, readerLayoutColumns(), u"exams"_s});

}  // namespace
