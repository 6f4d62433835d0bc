/*
 * Calls report functions by name, as a layout does, and compares their results with the expected
 * texts, dates and paths. The first test passes arguments directly or prepares fields of
 * core::g(). The second points the report engine at one row of a ResultSet, because its functions
 * take their input from the row being printed. Globals and current row are shared by the whole
 * process, so each test resets the globals first and the row test clears the row at its end.
 */
#include "core/layout_functions.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/functions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// An unknown name is recorded as a failure here, since the invalid QVariant returned for it turns
// into an empty text and would satisfy the checks that expect one.
QVariant call(const char* name, const QVariantList& args = {})
{
    const platform::report::Function fn = platform::report::function(QString::fromLatin1(name));
    EXPECT_TRUE(bool(fn)) << name;
    return fn ? fn(args) : QVariant();
}
}  // namespace

TEST(LayoutFunctions, CalledWithWhatLayoutsPass)
{
    core::resetGlobals();
    // Names as the layouts write them, any letter case; numbers arrive as double.
    EXPECT_EQ(call("turkce", {1250.75}).toString(), QStringLiteral("   BİN İKİYÜZELLİ  TL. YETMİŞBEŞ KR"));
    // 0.29 * 100 is 28.999999999999996 as a double, so cutting off the fraction would print 28;
    // the kurus have to be rounded. A zero lira part is left out altogether.
    EXPECT_EQ(call("TURKCE", {0.29}).toString(), QStringLiteral("YİRMİDOKUZ KR"));
    // Beyond twelve digits: an empty text, never words from a number that did not fit.
    for (const QVariant& big : {QVariant(1e13), QVariant(1e16), QVariant(-1e19), QVariant(1e300),
                                QVariant(QStringLiteral("10000000000000"))}) {
        // 1e13 already has fourteen digits. The same number as text must be refused too, so the
        // limit cannot hang on the argument's type.
        EXPECT_EQ(call("sayilar", {big}).toString(), QString()) << big.toString().toStdString();
        EXPECT_EQ(call("TURKCE", {big}).toString(), QString()) << big.toString().toStdString();
    }
    // The trailing blank belongs to the result, and the zero group below the thousands adds no
    // word.
    EXPECT_EQ(call("Sayilar", {101000.0}).toString(), QStringLiteral("YÜZBİR BİN "));
    // One thousand is BİN in Turkish, not BİR BİN, so a lone 1 in this group loses its own word.
    EXPECT_EQ(call("hess", {QStringLiteral("  1"), 2.0}).toString(), QStringLiteral("   BİN "));
    // Blanks and the leading 0 go: eleven digits become ten.
    EXPECT_EQ(call("telnoyap", {QStringLiteral("0532 111 22 33")}).toString(), QStringLiteral("5321112233"));
    EXPECT_EQ(call("TURKCEHARF", {QStringLiteral("Türkçe-1")}).toString(), QStringLiteral("Turkce_1"));
    EXPECT_EQ(call("tarihformat", {QDateTime(QDate(2023, 6, 1), QTime(14, 0))}).toDate(), QDate(2023, 6, 1));
    // Without an argument the result is a null date, not a failure.
    EXPECT_EQ(call("tarihformat").toDate(), QDate());

    // The index counts from 1: 2 picks "B".
    core::g().exc_alan = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_EQ(call("ex_alan_donustur", {2.0, QStringLiteral("nc")}).toString(), QStringLiteral("< B  >"));

    core::g().kutu = QStringList{QStringLiteral("pzt-1"), QStringLiteral("pzt-2")};
    // kutudeger moves on at each call, so the order of the next two lines matters. Both spellings
    // reach the same function and share the counter kutucuk.
    core::g().kutucuk = 0;
    EXPECT_EQ(call("kutudeger").toString(), QStringLiteral("pzt-1"));
    EXPECT_EQ(call("KUTUDEGER").toString(), QStringLiteral("pzt-2"));
}

TEST(LayoutFunctions, RowFunctionsReadThePrintedRow)
{
    QTemporaryDir dir;
    core::resetGlobals();
    core::setWorkdir(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fotograflar")));
    // An empty file is enough, as these checks look at whether the photo exists and at its path.
    QFile photo(QDir(dir.path()).filePath(QStringLiteral("fotograflar/7.jpg")));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();

    platform::ResultSet rows({platform::ColumnDef::integer(QStringLiteral("rec_no")),
                              platform::ColumnDef::text(QStringLiteral("ogretmen"), 30)});
    // Row 0 has a photo named after its rec_no, row 1 (rec_no 8) has none.
    for (int key : {7, 8}) {
        rows.appendRow();
        rows.setField(u"rec_no", key);
        rows.setField(u"ogretmen", QStringLiteral("Öğretmen %1").arg(key));
    }
    // etutgrup takes its column from this global, here the teacher's name.
    core::g().degisken1 = QStringLiteral("ogretmen");

    EXPECT_EQ(call("etutgrup").toString(), QString());  // outside a report run
    platform::report::detail::setCurrent(&rows, 0);
    // Argument 0 asks whether the row has a photo, argument 1 asks for its path.
    EXPECT_TRUE(call("resimbul", {0.0}).toBool());
    EXPECT_TRUE(call("resimbul", {1.0}).toString().endsWith(QStringLiteral("fotograflar/7.jpg")));
    EXPECT_EQ(call("etutgrup").toString(), QStringLiteral("Öğretmen 7"));
    platform::report::detail::setCurrent(&rows, 1);
    EXPECT_FALSE(call("resimbul", {0.0}).toBool());
    EXPECT_EQ(call("etutgrup").toString(), QStringLiteral("Öğretmen 8"));
    // rows is a local, so the engine must let go of its address before the test ends.
    platform::report::detail::setCurrent(nullptr, -1);
}
