#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sheet;

namespace {

ResultSet list()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::numeric(QStringLiteral("tutar"), 10, 2),
                  ColumnDef::integer(QStringLiteral("no")), ColumnDef::date(QStringLiteral("kayittar")),
                  ColumnDef::logical(QStringLiteral("aktif")), ColumnDef::memo(QStringLiteral("aciklama"))});
    auto add = [&](const QString& name, const char* amount, int no, QDate d, bool active, const QVariant& note) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, name);
        rs.setValue(r, 1, QVariant::fromValue(*Decimal::parse(QString::fromLatin1(amount))));
        rs.setValue(r, 2, no);
        rs.setValue(r, 3, d);
        rs.setValue(r, 4, active);
        rs.setValue(r, 5, note);
        return r;
    };
    add(QStringLiteral("Şükrü Öğüt          "), "1250.75", 12, QDate(2023, 9, 4), true, QStringLiteral("İlk taksit ödendi"));
    add(QStringLiteral("Çiğdem Işıkgün"), "-300.5", 7, QDate(2022, 12, 31), false, QVariant());
    const int gone = add(QStringLiteral("Silinen Öğrenci"), "1", 1, QDate(2023, 1, 1), true, QVariant());
    add(QStringLiteral("Ayşe Ünal"), "0", 3, QDate(), true, QStringLiteral("ığüşöçİĞÜŞÖÇ"));
    rs.removeRow(gone);
    rs.defineOrder(QStringLiteral("no"), {QStringLiteral("no")});
    rs.setOrder(QStringLiteral("no"));
    return rs;
}

class Excel : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& n) { return dir.filePath(n); }
};

TEST_F(Excel, Excel5WorkbookReadsBackWithTurkishTextNumbersAndColumnNames)
{
    ResultSet rs = list();
    QString err;
    const QString path = file(QStringLiteral("liste.xls"));
    ASSERT_TRUE(writeExcel5(rs, path, &err, QStringLiteral("Öğrenciler"))) << err.toStdString();
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 5);
    ASSERT_EQ(wb->sheetCount(), 1);
    const Sheet& s = wb->sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Öğrenciler"));
    ASSERT_EQ(s.rowCount(), 4);
    ASSERT_EQ(s.columnCount(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(s.cell(0, c).toString(), rs.column(c).name);
    // In the list's order (by "no"), the removed row left out.
    EXPECT_EQ(s.cell(1, 0), QVariant(QStringLiteral("Ayşe Ünal")));
    EXPECT_EQ(s.cell(2, 0), QVariant(QStringLiteral("Çiğdem Işıkgün")));
    EXPECT_EQ(s.cell(3, 0), QVariant(QStringLiteral("Şükrü Öğüt")));   // trailing blanks dropped
    EXPECT_EQ(s.cell(1, 5), QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ")));
    EXPECT_FALSE(s.cell(2, 5).isValid());                                 // null stays empty
    EXPECT_DOUBLE_EQ(s.cell(3, 1).toDouble(), 1250.75);
    EXPECT_DOUBLE_EQ(s.cell(2, 1).toDouble(), -300.5);
    EXPECT_DOUBLE_EQ(s.cell(1, 1).toDouble(), 0);
    EXPECT_TRUE(s.cell(3, 1).metaType().id() == QMetaType::Double || s.cell(3, 1).metaType().id() == QMetaType::LongLong);
    EXPECT_EQ(s.text(3, 2), QStringLiteral("12"));
    EXPECT_EQ(s.cell(3, 3), QVariant(QStringLiteral("04/09/2023")));
    EXPECT_EQ(s.cell(3, 4).toInt(), 1);
    EXPECT_EQ(s.cell(2, 4).toInt(), 0);

    // Appended back into a table of the same columns, every value returns.
    ResultSet back(rs.columns());
    ASSERT_TRUE(appendFromSheet(back, s, 1, &err)) << err.toStdString();
    ASSERT_EQ(back.rowCount(), 3);
    for (int pos = 0; pos < 3; ++pos) {
        const int row = rs.rowAt(pos);
        for (int c : {0, 1, 2, 3, 4}) EXPECT_EQ(back.text(pos, c).trimmed(), rs.text(row, c).trimmed()) << pos << "," << c;
    }
    EXPECT_EQ(back.text(0, 5), QStringLiteral("ığüşöçİĞÜŞÖÇ"));
}

TEST_F(Excel, AppendRefusesAValueThatDoesNotFitItsColumnAndAppendsNothing)
{
    ResultSet src({ColumnDef::text(QStringLiteral("ad"), 10), ColumnDef::text(QStringLiteral("puan"), 10)});
    for (const char* p : {"12", "on iki"}) {
        const int r = src.appendRow();
        src.setValue(r, 0, QStringLiteral("Öğrenci"));
        src.setValue(r, 1, QString::fromLatin1(p));
    }
    const QString path = file(QStringLiteral("puan.xls"));
    ASSERT_TRUE(writeExcel5(src, path));
    auto wb = Workbook::open(path);
    ASSERT_TRUE(wb);
    ResultSet into({ColumnDef::text(QStringLiteral("ad"), 10), ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    QString err;
    EXPECT_FALSE(appendFromSheet(into, wb->sheet(0), 1, &err));
    EXPECT_EQ(err, QStringLiteral("Excel dosyasının B3 hücresindeki \"on iki\" değeri puan sütununa uymuyor."));
    EXPECT_EQ(into.rowCount(), 0);
}

TEST_F(Excel, WhatTheFormatCannotHoldIsRefusedAndNothingIsWritten)
{
    const QString path = file(QStringLiteral("eski.xls"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    auto unchanged = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "eski";
    };
    auto rowsOf = [](int n) {
        SheetSource s;
        s.columns = {QStringLiteral("no")};
        s.rows = n;
        s.cell = [](int row, int) { return QVariant(row); };
        return s;
    };
    QString err;
    for (Format f : {Format::Excel5, Format::Excel2}) {
        EXPECT_FALSE(writeSheet(rowsOf(kMaxRows), f, path, &err));
        EXPECT_TRUE(err.startsWith(QStringLiteral("Liste Excel"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("en çok 16383 satır"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("16384 satır var"))) << err.toStdString();
        EXPECT_TRUE(unchanged());
    }

    SheetSource wide;
    for (int c = 0; c <= kMaxColumns; ++c) wide.columns << QStringLiteral("s%1").arg(c);
    EXPECT_FALSE(writeSheet(wide, Format::Excel5, path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("en çok 256 sütun"))) << err.toStdString();

    ResultSet texts({ColumnDef::memo(QStringLiteral("not"))});
    const int r = texts.appendRow();
    texts.setValue(r, 0, QString(256, u'ş'));
    EXPECT_FALSE(writeExcel5(texts, path, &err));
    EXPECT_EQ(err, QStringLiteral("1. satırın not sütunundaki metni 256 karakter; Excel 5.0 hücresine en çok 255 karakter yazılabilir."));
    texts.setValue(r, 0, QStringLiteral("Ödev ✓ tamam"));
    EXPECT_FALSE(writeExcel2(texts, path, &err));
    EXPECT_EQ(err, QStringLiteral("1. satırın not sütunundaki metninde Türkçe kod sayfasında (1254) olmayan bir karakter var: \"✓\""));
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.xls")});

    // The largest list that fits is written whole, over the old file.
    ASSERT_TRUE(writeSheet(rowsOf(kMaxRows - 1), Format::Excel5, path, &err)) << err.toStdString();
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->sheet(0).rowCount(), kMaxRows);
    EXPECT_EQ(wb->sheet(0).text(kMaxRows - 1, 0), QStringLiteral("16382"));
}

// The records of a BIFF2 worksheet: id, then the record's bytes.
std::vector<std::pair<quint16, QByteArray>> records(const QByteArray& b)
{
    std::vector<std::pair<quint16, QByteArray>> out;
    qsizetype at = 0;
    while (at + 4 <= b.size()) {
        const quint16 id = qFromLittleEndian<quint16>(b.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(b.constData() + at + 2);
        out.emplace_back(id, b.mid(at + 4, len));
        at += 4 + len;
    }
    return out;
}

TEST_F(Excel, Excel2WorksheetHoldsTheListInCodePage1254)
{
    ResultSet rs = list();
    const QString path = file(QStringLiteral("tum.xls"));
    QString err;
    ASSERT_TRUE(writeExcel2(rs, path, &err)) << err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto recs = records(f.readAll());
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs.front().first, 0x0009);                                 // BOF
    EXPECT_EQ(qFromLittleEndian<quint16>(recs.front().second.constData() + 2), 0x0010);  // worksheet
    EXPECT_EQ(recs.back().first, 0x000A);                                  // EOF
    QStringDecoder cp1254("windows-1254");
    std::map<std::pair<int, int>, QVariant> cells;
    auto at = [&](int row, int col) {
        auto it = cells.find(std::make_pair(row, col));
        return it == cells.end() ? QVariant() : it->second;
    };
    int codepage = 0;
    for (const auto& [id, data] : recs) {
        const char* d = data.constData();
        if (id == 0x0042) codepage = qFromLittleEndian<quint16>(d);
        if (id != 0x0003 && id != 0x0004 && id != 0x0005) continue;
        const std::pair<int, int> pos{qFromLittleEndian<quint16>(d), qFromLittleEndian<quint16>(d + 2)};
        if (id == 0x0004) {
            const int len = quint8(data[7]);
            ASSERT_EQ(data.size(), 8 + len);
            cells[pos] = QString(cp1254.decode(data.mid(8, len)));
        } else if (id == 0x0003) {
            ASSERT_EQ(data.size(), 15);
            double v;
            std::memcpy(&v, d + 7, 8);
            cells[pos] = v;
        } else {
            cells[pos] = bool(data[7]);
        }
    }
    EXPECT_EQ(codepage, 1254);
    EXPECT_EQ(at(0, 0), QVariant(QStringLiteral("adisoyadi")));
    EXPECT_EQ(at(0, 5), QVariant(QStringLiteral("aciklama")));
    EXPECT_EQ(at(1, 0), QVariant(QStringLiteral("Ayşe Ünal")));
    EXPECT_EQ(at(1, 5), QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ")));
    EXPECT_EQ(at(3, 1), QVariant(1250.75));
    EXPECT_EQ(at(2, 1), QVariant(-300.5));
    EXPECT_EQ(at(3, 4), QVariant(true));
    EXPECT_EQ(cells.count(std::make_pair(2, 5)), 0u);                                     // null: no cell
    EXPECT_EQ(cells.count(std::make_pair(1, 3)), 0u);                                     // empty date: no cell
    EXPECT_EQ(cells.size(), 6u + 3u * 6u - 2u);
}

TEST_F(Excel, ReadsAnExcel97WorkbookWithSharedStrings)
{
    QString err;
    auto wb = Workbook::open(QStringLiteral(KURUM_FIXTURES "/sheet/biff8_ogrenciler.xls"), &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 8);
    ASSERT_EQ(wb->sheetCount(), 2);
    const Sheet* s = wb->sheet(QStringLiteral("ÖĞRENCİLER"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text(0, 0), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(s->text(1, 0), QStringLiteral("Gülşen Çakır"));
    EXPECT_EQ(s->text(1, 1), QStringLiteral("1234"));
    EXPECT_DOUBLE_EQ(s->cell(2, 1).toDouble(), 98.25);
    EXPECT_EQ(wb->sheet(1).name(), QStringLiteral("Boş"));
    EXPECT_EQ(wb->sheet(1).rowCount(), 0);

    EXPECT_FALSE(Workbook::open(file(QStringLiteral("yok.xls")), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Excel dosyası açılamadı"))) << err.toStdString();
    QFile text(file(QStringLiteral("metin.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("ad;soyad\n");
    text.close();
    EXPECT_FALSE(Workbook::open(text.fileName(), &err));
    EXPECT_TRUE(err.contains(QStringLiteral(".xls"))) << err.toStdString();
}

}  // namespace
