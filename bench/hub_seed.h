/*
 * Fills the student, exam and result tables inside one transaction, with values worked out from
 * the loop counters, so equal sizes give equal data. Students and exams go in first; the result
 * rows then point to them by position, as st + 1 and x + 1, without reading any key back. The
 * tables must therefore be empty and number their rows from 1.
 */
#pragma once
// The hub's data for the benchmarks: a level of students, exams of one type and level, and
// a result row of every student in every exam, written into tables already made.

#include <QChar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace bench {

inline void seedHub(QSqlDatabase raw, int students, int exams)
{
    // The first failed insert ends the program, before the commit, so no partly filled set is
    // kept.
    auto run = [](QSqlQuery& q) {
        if (q.exec()) return;
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    };
    // One transaction for the whole fill, as a commit for each row would make large sizes very
    // slow.
    raw.transaction();
    QSqlQuery s(raw);
    s.prepare(QStringLiteral("INSERT INTO wwogrenciler (no, adisoyadi, sinif, seviye, darum_a, sezon, sezon23, kes_sil_ad) "
                             "VALUES (?,?,?,7,1,2023,1,0)"));
    for (int i = 0; i < students; ++i) {
        // The result rows build number, name and class by these same formulas, so a change here
        // has to be made there too.
        s.bindValue(0, QString::number(1000 + i));
        s.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(i));
        s.bindValue(2, QStringLiteral("7-%1").arg(QChar(u'A' + i % 5)));
        run(s);
    }
    QSqlQuery e(raw);
    e.prepare(QStringLiteral("INSERT INTO sinavlar2023 (tarih, sinavadi, ak_sinav_, ak_sinif_, darum_a, sezon, test1a, test2a, "
                             "test3a, test4a, test5a, test6a) VALUES (?,?,1,7,1,2023,?,?,?,?,?,?)"));
    for (int x = 0; x < exams; ++x) {
        // The day runs from 01 to 28 and then starts again, so exam 30 has 03.03.2023.
        e.bindValue(0, QStringLiteral("%1.03.2023").arg(1 + x % 28, 2, 10, QChar(u'0')));
        e.bindValue(1, QStringLiteral("DENEME SINAVI %1").arg(x + 1));
        // Keys are 20, 19 or 18 letters long by x % 3, the same for the six tests of an exam.
        for (int t = 0; t < 6; ++t) e.bindValue(2 + t, QStringLiteral("ABCDABCDABCDABCDABCD").left(20 - x % 3));
        run(e);
    }
    // This order is the order of binding below, where k simply counts up; a column added or moved
    // here needs the same change there.
    QStringList cols{QStringLiteral("isim"), QStringLiteral("sinif"), QStringLiteral("okul"), QStringLiteral("ogno"),
                     QStringLiteral("ca"), QStringLiteral("sinav_id"), QStringLiteral("ogr_id"), QStringLiteral("ak_sinav_"),
                     QStringLiteral("darum_a"), QStringLiteral("sezon")};
    // The closing 0 is added after arg, because %10 in the text would be read as place marker 10.
    for (int t = 1; t <= 6; ++t)
        cols << QStringLiteral("testd%1").arg(t) + u'0' << QStringLiteral("testy%1").arg(t) + u'0'
             << QStringLiteral("testnet%1").arg(t);
    for (int p = 1; p <= 6; ++p) cols << QStringLiteral("puan%1").arg(p) + u'0' << QStringLiteral("sira%1").arg(p) + u'0';
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery q(raw);
    q.prepare(QStringLiteral("INSERT INTO sele_1_2023 (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
    for (int x = 0; x < exams; ++x)
        for (int st = 0; st < students; ++st) {
            int k = 0;
            q.bindValue(k++, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(st));
            q.bindValue(k++, QStringLiteral("7-%1").arg(QChar(u'A' + st % 5)));
            q.bindValue(k++, QStringLiteral("MERKEZ"));
            q.bindValue(k++, QString::number(1000 + st));
            q.bindValue(k++, QStringLiteral("A"));
            q.bindValue(k++, x + 1);
            q.bindValue(k++, st + 1);
            q.bindValue(k++, 1);
            q.bindValue(k++, 1);
            q.bindValue(k++, 2023);
            // Student 7 in test 2 has 9 right and 14 % 5 = 4 wrong, a net of 9 - 4 / 3 = 7.67. The
            // exam number plays no part, so a student's results repeat from exam to exam.
            for (int t = 1; t <= 6; ++t) {
                q.bindValue(k++, (st + t) % 20);
                q.bindValue(k++, (st * t) % 5);
                q.bindValue(k++, double((st + t) % 20) - double((st * t) % 5) / 3.0);
            }
            for (int p = 1; p <= 6; ++p) {
                // Points run from 200.125 to 499.125; the fraction .125 is exact in binary.
                q.bindValue(k++, 200.0 + (st * p) % 300 + 0.125);
                // A made-up rank, not worked out from the points but kept within 1 to students:
                // student 7, kind 2, among 100 gives 1 + 51 = 52.
                q.bindValue(k++, 1 + (st * 7 + p) % students);
            }
            run(q);
        }
    raw.commit();
}

}  // namespace bench
