/*
 * Runs opf::dosyaac, optikTabloKaydet and optikTablePath against real table files in a temporary
 * directory. A first dosyaac call creates the file with default rows and opens it as a cursor in
 * the shared CursorRegistry; later calls find that cursor or, once it is closed, read the file
 * again. Field edits live in the cursor until optikTabloKaydet writes them, so the tests choose
 * between saving, closing and deleting to show which copy a call uses. Outcomes are read from the
 * returned pointer and from the global hata text, where "0" stands for success.
 */
#include "core/optik_tables.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::CursorRegistry;

namespace {

class OptikTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // directory.
        ASSERT_TRUE(dir_.isValid());
        core::resetGlobals();
        // The registry outlives a single test: a velmora cursor left open would be handed back by
        // dosyaac and the new directory would stay empty.
        CursorRegistry::instance().closeAll();
        core::setWorkdir(dir_.path());
    }
    // Runs before dir_ is destroyed, so the cursors are closed while their directory still exists.
    void TearDown() override { CursorRegistry::instance().closeAll(); }
    QString file() const { return QDir(dir_.path()).filePath(QStringLiteral("optikform/velmora.for")); }
    QTemporaryDir dir_;
};

// Looks the column up by name, so callers need not follow the column order of the table; row is
// counted from 0.
QString cell(const platform::ResultSet& rs, int row, const char* col)
{
    return rs.text(row, rs.columnIndex(QString::fromLatin1(col)));
}

}  // namespace

TEST_F(OptikTables, FirstCallCreatesTheNineDefaultRows)
{
    platform::ResultSet* rs = opf::dosyaac(QStringLiteral("velmora"), 6);
    ASSERT_NE(rs, nullptr) << core::g().hata.toStdString();
    EXPECT_EQ(core::g().hata, QStringLiteral("0"));
    EXPECT_TRUE(QFile::exists(file()));
    // Compares addresses: the caller gets the registry's own object, so edits through rs are edits
    // to the named cursor.
    EXPECT_EQ(rs, &platform::cursor(QStringLiteral("velmora")));

    QStringList names;
    for (const auto& c : rs->columns()) names << c.name;
    EXPECT_EQ(names.join(u','), QStringLiteral("ALANAKTIF,aciklama,alanadi,ALAN_X1,ALAN_Y1,ALAN_X2,ALAN_Y2,ALANHARF,"
                                               "ALANYON,OZELLIK,OZELLIKN,UST_BOSLUK,SOL_BOSLUK,ARALIKLAR"));
    // Fatal, because the loop below reads rows 0 to 8.
    ASSERT_EQ(rs->count(), 9);
    // row: ALANAKTIF alanadi aciklama ALAN_X1 ALAN_Y1 ALAN_X2 ALAN_Y2 OZELLIK OZELLIKN
    const char* expected[9][9] = {
        {"1", "ADiSOYADi", "Adı Soyadı", "2", "3", "25", "29", "Yatay Nokta", "50"},
        {"0", "OGRAD", "Adı", "3", "4", "10", "29", "Yatay aralık", "500"},
        {"0", "OGRSOY", "Soyadı", "20", "4", "10", "29", "Sol Boşluk", "2520"},
        {"1", "NO", "Öğrenci No", "2", "53", "5", "10", "Dikey Nokta", "70"},
        {"1", "SINIF", "Sınıfı", "29", "3", "1", "10", "Dikey Aralık", "1000"},
        {"1", "OKUL", "Okul Kodu", "5", "39", "5", "10", "Üst Boşluk", "9890"},
        {"1", "OGRTEL2", "Öğrenci Tel", "12", "39", "11", "10", "", "0"},
        {"1", "OGKIMNO", "T.C. Kimlik", "12", "53", "11", "10", "", "0"},
        {"1", "SUBE", "Sınıf Şubesi", "31", "3", "1", "8", "", "0"},
    };
    const char* cols[9] = {"ALANAKTIF", "alanadi", "aciklama", "ALAN_X1", "ALAN_Y1", "ALAN_X2", "ALAN_Y2", "OZELLIK", "OZELLIKN"};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(cell(*rs, r, cols[c]), QString::fromUtf8(expected[r][c])) << "row " << r + 1 << " " << cols[c];
        EXPECT_EQ(cell(*rs, r, "ALANYON"), QStringLiteral("1"));
        // ALAN_Y2 has to equal the number of characters in ALANHARF: 29 for the letters of row 0,
        // 10 for the digits of row 3, 8 for A to H in row 8.
        EXPECT_EQ(cell(*rs, r, "ALAN_Y2").toInt(), cell(*rs, r, "ALANHARF").size());
        for (const char* zero : {"UST_BOSLUK", "SOL_BOSLUK", "ARALIKLAR"}) EXPECT_EQ(cell(*rs, r, zero), QStringLiteral("0"));
    }
    EXPECT_EQ(cell(*rs, 0, "ALANHARF"), QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"));
    EXPECT_EQ(cell(*rs, 3, "ALANHARF"), QStringLiteral("0123456789"));
    EXPECT_EQ(cell(*rs, 8, "ALANHARF"), QStringLiteral("ABCDEFGH"));
}

TEST_F(OptikTables, ExistingTableIsNeverChanged)
{
    platform::ResultSet* rs = opf::dosyaac(QStringLiteral("velmora"), 6);
    ASSERT_NE(rs, nullptr);
    rs->goFirst();
    // Written to the current row, hence goFirst before it.
    rs->setField(u"ALAN_X1", 7);
    // Row 8 is not the edited one, so the count drops from nine to eight and row 0 keeps its 7.
    rs->removeRow(8);
    ASSERT_TRUE(opf::optikTabloKaydet(QStringLiteral("velmora")));
    // Closing after the save forces the next dosyaac to read the file instead of finding the open
    // cursor.
    CursorRegistry::instance().closeAll();

    // Capitals name the same file; the edited rows come back as they were saved.
    rs = opf::dosyaac(QStringLiteral("VELMORA"), 6);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->count(), 8);
    EXPECT_EQ(cell(*rs, 0, "ALAN_X1"), QStringLiteral("7"));
    // On a case-sensitive file system, a name kept in capitals would show up here as a second
    // file.
    EXPECT_EQ(QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("velmora.for")});
}

TEST_F(OptikTables, OpenTableIsOnlyMadeCurrent)
{
    platform::ResultSet* rs = opf::dosyaac(QStringLiteral("velmora"), 6);
    ASSERT_NE(rs, nullptr);
    rs->goFirst();
    rs->setField(u"aciklama", QStringLiteral("düzenlendi"));  // not saved
    // With the file gone, the unsaved text can only come from the open cursor, and a call that
    // went to disk would have to create the file anew.
    ASSERT_TRUE(QFile::remove(file()));
    EXPECT_EQ(opf::dosyaac(QStringLiteral("Velmora"), 6), rs);
    EXPECT_EQ(cell(*rs, 0, "aciklama"), QStringLiteral("düzenlendi"));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(OptikTables, FailuresAreReported)
{
    EXPECT_EQ(opf::dosyaac(QStringLiteral("ogrenci"), 1), nullptr);
    EXPECT_NE(core::g().hata, QStringLiteral("0"));
    EXPECT_EQ(opf::dosyaac(QStringLiteral("../disari"), 6), nullptr);

    // No call has succeeded yet to create the folder, and QFile::open does not make missing parent
    // directories.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("optikform")));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bozuk");
    f.close();
    // A damaged file must give null, not a fresh set of default rows.
    EXPECT_EQ(opf::dosyaac(QStringLiteral("velmora"), 6), nullptr);
    EXPECT_TRUE(core::g().hata.contains(QStringLiteral("açılamadı")));
    // A cursor left behind by the failed open would be returned as a valid table by the next call.
    EXPECT_FALSE(CursorRegistry::instance().exists(QStringLiteral("velmora")));
    EXPECT_FALSE(opf::optikTabloKaydet(QStringLiteral("velmora")));
}

namespace {

// Layout names fold as institution codes do, whatever the locale's rules for "I".
TEST_F(OptikTables, ALayoutNameInCapitalsNamesTheSameFile)
{
    EXPECT_EQ(opf::optikTablePath(QStringLiteral("OPTIK")), opf::optikTablePath(QStringLiteral("optik")));
    EXPECT_EQ(opf::optikTablePath(QString::fromUtf8("ÖZEL")), opf::optikTablePath(QString::fromUtf8("özel")));
    EXPECT_TRUE(opf::optikTablePath(QStringLiteral("OPTIK")).endsWith(QStringLiteral("optikform/optik.for")));
    EXPECT_TRUE(opf::optikTablePath(QString::fromUtf8("OPTİK")).endsWith(QStringLiteral("optikform/optik.for")));
}

}  // namespace
