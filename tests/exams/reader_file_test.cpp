// The reader file's cutter and the reader layouts: line ends, blanks, undefined bytes, short
// lines, fillers, the name pair, the width cap, slot swaps; a small file cut and transferred
// whole; the default layout; creating, picking and deleting layouts on the database.

#include "core/globals.h"
#include "core/opf.h"
#include "exam_sets.h"
#include "exams/model.h"
#include "exams/reader_file.h"
#include "platform/text/codepage.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace examtest;
using core::g;
using platform::ResultSet;

namespace {

// Fills the slots from the front; those after the last one given keep their default. The list must
// not be longer than a layout, since the index is not checked.
sinav::ReaderLayout layout(std::initializer_list<sinav::Slot> slots)
{
    sinav::ReaderLayout l;
    int i = 0;
    for (const auto& s : slots) l[size_t(i++)] = s;
    return l;
}

// Reads by row number up to rowCount(), so the texts come in the order the lines were cut and no
// filter plays a part.
QStringList column(const ResultSet& rs, const char16_t* name)
{
    QStringList out;
    const int c = rs.columnIndex(QStringView(name));
    for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, c);
    return out;
}

struct CutCase {
    const char* what;
    QByteArray bytes;
    QStringList a;  // field "a" (3 wide) of each line
};

TEST(ReaderCutter, LineEndsEmptyLinesBytesAndShortLines)
{
    // A single field 3 wide, so a longer line loses its tail ("abcdef" gives "abc") and a shorter
    // one is filled with blanks ("a" gives "a  ").
    const auto fields = sinav::readFields(layout({{QStringLiteral("a"), QStringLiteral("A"), 3}}));
    const QString fffd(QChar(0xFFFD));
    // The length 3 is passed in the last case because QByteArray would otherwise end at the NUL
    // and lose the 0x9E behind it. In "abc\n\rdef" the LF closes the first line and the CR then
    // closes an empty one, which comes out as three blanks.
    const std::vector<CutCase> cases = {
        {"no file, no line", "", {}},
        {"a final line end adds no line", "abc\r\n", {"abc"}},
        {"no final line end", "abc", {"abc"}},
        {"CR LF, LF and CR", "abc\r\ndef\nghi\rjkl", {"abc", "def", "ghi", "jkl"}},
        {"LF CR is two line ends", "abc\n\rdef", {"abc", "   ", "def"}},
        {"an empty line is a sheet of blanks", "abc\n\ndef\n", {"abc", "   ", "def"}},
        {"a short line is padded", "a\nabcdef\n", {"a  ", "abc"}},
        {"code page 1254", QByteArray("\xDE\xD0\xDD"), {QStringLiteral("ŞĞİ")}},
        {"undefined codes and NUL", QByteArray("\x81\x00\x9E", 3), {fffd + u' ' + fffd}},
    };
    for (const CutCase& c : cases) {
        ResultSet lines;
        sinav::cutLines(c.bytes, fields, lines);
        EXPECT_EQ(column(lines, u"a"), c.a) << c.what;
        // A freshly cut line is not chosen: secim starts false, and whoever wants lines
        // transferred has to set it.
        for (int r = 0; r < lines.rowCount(); ++r) EXPECT_FALSE(lines.logical(r, lines.columnIndex(u"secim"))) << c.what;
    }
    // The plain decoder maps 0x81 to U+0081, so the U+FFFD expected above is the cutter's own
    // treatment of undefined codes.
    EXPECT_EQ(platform::decode1254(QByteArray("\x81", 1)), QString(QChar(0x81))) << "the plain decoder is unchanged";
}

// Lines beyond one block of the cutter, with every kind of line end and length mixed, the
// name pair built on each; the progress grows to the file's size, and stopping it leaves no row.
TEST(ReaderCutter, ManyLinesProgressAndStop)
{
    // The three fields make a line of 4 + 6 + 5 = 15 characters. The surname stands before the
    // first name, while isim is built the other way round.
    const auto fields = sinav::readFields(layout({{QStringLiteral("ogno"), QString(), 4},
                                                  {QStringLiteral("soyadi"), QString(), 6},
                                                  {QStringLiteral("adi"), QString(), 5}}));
    QByteArray bytes;
    QStringList ogno, isim;
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 9000; ++i) {
        // With 9000 lines the four digits never repeat, so a lost, doubled or displaced line shows
        // up in the ogno column.
        const QByteArray no = QByteArray::number(i % 10000).rightJustified(4, '0');
        const QByteArray sur = i % 11 == 0 ? QByteArray() : "YIL" + QByteArray::number(i % 100);
        QByteArray line = no + sur.leftJustified(6, ' ') + "ALI";
        if (i % 13 == 0) line = no.left(2);  // short: the rest blank
        // Each line has at least two characters, so the CR of one line never meets the LF of
        // another and the number of lines stays exactly 9000.
        bytes += line + ends[i % 3];
        // The expected values are computed from the line padded to 15 characters, apart from the
        // cutter. A short line such as "00" thus gives two digits and two blanks for ogno.
        const QString l = QString::fromLatin1(line).leftJustified(15, u' ');
        ogno << l.mid(0, 4);
        isim << (l.mid(10, 5).trimmed() + u' ' + l.mid(4, 6)).left(25);
    }
    std::vector<std::pair<qint64, qint64>> calls;
    ResultSet lines;
    ASSERT_TRUE(sinav::cutLines(bytes, fields, lines, [&](qint64 done, qint64 total) {
        calls.emplace_back(done, total);
        return true;
    }));
    EXPECT_EQ(column(lines, u"ogno"), ogno);
    EXPECT_EQ(column(lines, u"isim"), isim);
    // The cut ends with the first line as the current row, not the last one appended.
    EXPECT_EQ(lines.current(), 0);
    // Three calls at least mean the start and two blocks; with fewer, the test would not cross a
    // block boundary.
    ASSERT_GE(calls.size(), 3u) << "the start and each block";
    EXPECT_EQ(calls.front().first, 0);
    EXPECT_EQ(calls.back().first, bytes.size());
    for (size_t i = 1; i < calls.size(); ++i) {
        // Strictly greater: a position is not reported twice, not even at the end of the file.
        EXPECT_GT(calls[i].first, calls[i - 1].first);
        EXPECT_EQ(calls[i].second, bytes.size());
    }
    // With 1 the very first call, made at position 0, says stop; with 2 the start passes and the
    // call after it stops, when lines may already have been cut.
    for (int stopAt : {1, 2}) {
        int n = 0;
        EXPECT_FALSE(sinav::cutLines(bytes, fields, lines, [&](qint64, qint64) { return ++n < stopAt; }));
        // The set still held the 9000 rows of the full cut, so a stopped cut drops the earlier
        // rows too and leaves just the columns of these fields.
        EXPECT_EQ(lines.rowCount(), 0) << stopAt;
        EXPECT_EQ(lines.columns(), sinav::lineColumns(fields)) << stopAt;
    }
}

TEST(ReaderCutter, FieldsFillersNamePairAndWidthCap)
{
    // Widths 0 take nothing; a filler is read but named bos<n> and headed "...".
    auto fields = sinav::readFields(layout({{QStringLiteral("ogno"), QStringLiteral("Numara"), 2},
                                            {QStringLiteral("isim"), QStringLiteral("Adı Soyadı"), 0},
                                            {QString(), QString(), 3},
                                            {QStringLiteral("soyadi"), QStringLiteral("Soyadı"), 6},
                                            {QStringLiteral("adi"), QStringLiteral("Adı"), 5},
                                            {QStringLiteral("ca"), QStringLiteral("Kit"), 1}}));
    // Six slots give five fields, because the isim slot is 0 wide. From there on field numbers and
    // slot numbers differ: ca is slot 5 but field 4.
    ASSERT_EQ(fields.fields.size(), 5u);
    EXPECT_EQ(fields.fields[1].name, QStringLiteral("bos2"));
    EXPECT_EQ(fields.fields[1].heading, QStringLiteral("..."));
    // The start is the sum of the widths before it: 2 + 3 + 6 + 5 = 16.
    EXPECT_EQ(fields.fields[4].start, 16);
    // soyadi and adi are both read, and the isim slot with width 0 does not count as a name read.
    EXPECT_TRUE(fields.namePair);
    ResultSet lines;
    sinav::cutLines("12xxxYILMAZ  ALI B\n", fields, lines);
    // The built isim and the mark secim come after the fields read from the line, so field numbers
    // and column numbers agree for the fields.
    const QStringList names{"ogno", "bos2", "soyadi", "adi", "ca", "isim", "secim"};
    ASSERT_EQ(lines.columnCount(), names.size());
    for (int c = 0; c < names.size(); ++c) EXPECT_EQ(lines.column(c).name, names[c]);
    // The adi field holds "  ALI": its leading blanks are trimmed before the surname is joined on.
    EXPECT_EQ(lines.text(0, 5), QStringLiteral("ALI YILMAZ"));
    EXPECT_EQ(lines.column(5).width, 25);

    // With an isim slot read there is no pair.
    EXPECT_FALSE(sinav::readFields(layout({{QStringLiteral("isim"), QString(), 4},
                                           {QStringLiteral("adi"), QString(), 2},
                                           {QStringLiteral("soyadi"), QString(), 2}}))
                     .namePair);
    // A width above 200 counts as 200.
    fields = sinav::readFields(layout({{QStringLiteral("testcev1"), QString(), 201}, {QStringLiteral("ca"), QString(), 1}}));
    // The cap also shifts what follows: ca starts at 200, not 201, and the line is 200 + 1 = 201
    // wide.
    EXPECT_EQ(fields.fields[0].width, 200);
    EXPECT_EQ(fields.fields[1].start, 200);
    EXPECT_EQ(fields.lineWidth, 201);
}

TEST(ReaderCutter, SlotSwapMovesNameCaptionAndWidth)
{
    ResultSet txt(declared(QStringLiteral("wwtxtdosya")));
    const int row = txt.appendRow();
    // The default layout depends on the exam type held in the globals, so they are reset before it
    // is built and no earlier test can change it.
    core::resetGlobals();
    sinav::setLayout(txt, row, sinav::defaultReaderLayout());
    // Slots are numbered from 1 to 22 here, while a layout is indexed from 0. The first cannot go
    // up nor the last down; the call then answers false.
    EXPECT_FALSE(sinav::swapSlot(txt, row, 1, -1));
    EXPECT_FALSE(sinav::swapSlot(txt, row, 22, 1));
    ASSERT_TRUE(sinav::swapSlot(txt, row, 2, -1));
    const auto l = sinav::layoutOf(txt, row);
    EXPECT_EQ(l[0], (sinav::Slot{QStringLiteral("ogno"), QStringLiteral("Numara"), 5}));
    EXPECT_EQ(l[1], (sinav::Slot{QStringLiteral("isim"), QStringLiteral("Adı Soyadı"), 20}));
    const auto fields = sinav::readFields(l);
    ResultSet lines;
    // After the swap the number takes characters 0 to 4 and the name the 20 after them. The line
    // is shorter than the layout, so the name comes back padded and is trimmed before comparing.
    sinav::cutLines("12345AHMET YILMAZ", fields, lines);
    EXPECT_EQ(lines.text(0, lines.columnIndex(u"ogno")), QStringLiteral("12345"));
    EXPECT_EQ(lines.text(0, lines.columnIndex(u"isim")).trimmed(), QStringLiteral("AHMET YILMAZ"));
}

class ReaderRoad : public testenv::DbTest {
protected:
    // r_atama() works from the type and class in the globals, so they are set first. Call this
    // before defaultReaderLayout(), whose tests follow the type loaded.
    void loadType(int type)
    {
        g().ak_sinav = type;
        g().ak_sinif = 0;
        sinav::r_atama();
    }
};

TEST_F(ReaderRoad, DefaultLayoutOfTheType)
{
    loadType(1);
    const auto l = sinav::defaultReaderLayout();
    EXPECT_EQ(l[8], (sinav::Slot{QStringLiteral("testcev1"), QStringLiteral("Türkçe"), 30}));
    EXPECT_EQ(l[13].name, QStringLiteral("testcev6"));
    EXPECT_EQ(l[14], sinav::Slot{});
    // soyadi and adi wait at the end with width 0, so a reader that delivers them separately only
    // needs widths for them.
    EXPECT_EQ(l[20], (sinav::Slot{QStringLiteral("soyadi"), QStringLiteral("Soyadı"), 0}));
    EXPECT_EQ(l[21], (sinav::Slot{QStringLiteral("adi"), QStringLiteral("Adı"), 0}));
    const auto f = sinav::readFields(l);
    EXPECT_EQ(f.fields[8].start, 59) << "answers start at character 60";
    // Six tests of 30 characters: 59 + 5 * 30 = 209, counted from 0.
    EXPECT_EQ(f.fields[13].start, 209) << "test 6 takes characters 210 to 239";
    loadType(2);
    const auto tyt = sinav::defaultReaderLayout();
    EXPECT_EQ(tyt[11], (sinav::Slot{QStringLiteral("testcev4"), QStringLiteral("Fen Blm-1"), 50}));
    EXPECT_EQ(tyt[12], sinav::Slot{});
}

// A small reader file of a six-test exam and its layout in, the rows of cur_sele1 out.
TEST_F(ReaderRoad, GoldenFileCutAndTransferred)
{
    loadType(1);
    const QString dir = QStringLiteral(KURUM_FIXTURES "/exams/reader");
    QFile in(dir + QStringLiteral("/sheets.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    sinav::ReaderLayout l = sinav::defaultReaderLayout();
    // A filler of 3 between the booklet and the answers; okul read 10 wide.
    for (int s = 21; s > 8; --s) l[size_t(s)] = l[size_t(s - 1)];
    // The loop above runs from the last slot down, so each slot is copied before it is
    // overwritten. The former last slot, adi with width 0, falls out, and the answers now start 3
    // characters later.
    l[8] = {QString(), QString(), 3};
    l[3].width = 10;
    const auto fields = sinav::readFields(l);
    ResultSet lines;
    sinav::cutLines(in.readAll(), fields, lines);
    // Lines are cut unchosen, so they are marked here. Row 1 is left out to show that
    // transferLines() passes over it, hence one row fewer below.
    for (int r = 0; r < lines.rowCount(); ++r) lines.setValue(r, lines.columnIndex(u"secim"), r != 1);

    ResultSet sele1;
    makeResultSet(sele1);
    EXPECT_EQ(sinav::transferLines(lines, fields, sele1), lines.rowCount() - 1);
    const Tsv expected = readTsv(dir + QStringLiteral("/expected.tsv"));
    // Stops before the loop, which would read past the expected rows if more had been transferred.
    ASSERT_EQ(size_t(sele1.rowCount()), expected.rows.size());
    for (int r = 0; r < sele1.rowCount(); ++r) {
        // Only the columns named in the header of expected.tsv are compared; a cell with the text
        // NULL asks for a real null, not for an empty text.
        for (int c = 0; c < expected.header.size(); ++c) {
            const QString& name = expected.header[c];
            const int ci = sele1.columnIndex(name);
            ASSERT_GE(ci, 0) << name.toStdString();
            const QString want = expected.rows[size_t(r)].value(c);
            if (want == u"NULL") EXPECT_TRUE(sele1.isNull(r, ci)) << name.toStdString() << " row " << r;
            else EXPECT_EQ(sele1.text(r, ci).trimmed(), want) << name.toStdString() << " row " << r;
        }
    }
    // Transferring again doubles the rows.
    sinav::transferLines(lines, fields, sele1);
    EXPECT_EQ(sele1.rowCount(), 2 * int(expected.rows.size()));
}

TEST_F(ReaderRoad, CreatePickWriteAndDeleteLayouts)
{
    loadType(3);
    ResultSet& txt = platform::cursor(QStringLiteral("cur_txt"));
    g().baslik4 = QStringLiteral("A");
    sinav::yenioptikform(3);
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    g().baslik4 = QStringLiteral("İkinci");
    sinav::yenioptikform(3);
    ASSERT_EQ(g().hata, QStringLiteral("0"));
    ASSERT_EQ(txt.rowCount(), 2);
    EXPECT_EQ(sinav::layoutInUse(), 1) << "the new layout is the only one in use";
    // Reads the marks from the table rather than from the cursor, so it shows what was really
    // stored.
    auto marks = [&] {
        ResultSet rs;
        conn().query(QStringLiteral("SELECT seciliform FROM wwtxtdosya WHERE txt_sistem = 3 ORDER BY rec_no"), {}, rs);
        QStringList m;
        for (int r = 0; r < rs.rowCount(); ++r) m << rs.text(r, 0);
        return m.join(u',');
    };
    EXPECT_EQ(marks(), QStringLiteral("0,1"));

    // An empty text means success; a failure comes back as the message to show.
    EXPECT_TRUE(sinav::pickLayout(0).isEmpty());
    EXPECT_EQ(marks(), QStringLiteral("1,0"));
    EXPECT_EQ(g().form_yeri, 0);
    EXPECT_EQ(sinav::layoutInUse(), 0);

    // Slots are written with widths at most 200.
    txt.setValue(0, txt.columnIndex(u"txt_uz9"), 250);
    // The 250 above stands only in the cursor. The cap is applied on the way to the table, which
    // gets 200.
    ASSERT_TRUE(sinav::writeSlots(0));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT txt_uz9 FROM wwtxtdosya WHERE rec_no = 1"))->toInt(), 200);

    ASSERT_TRUE(sinav::deleteLayout(1));
    // Deleting keeps the stored row but changes its txt_sistem from 3 to 53, so marks(), which
    // asks for 3, no longer sees it. In the cursor the row is flagged as removed.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT txt_sistem FROM wwtxtdosya WHERE rec_no = 2"))->toInt(), 53);
    EXPECT_TRUE(txt.isRemoved(1));

    // A picking that fails at its second update changes no mark.
    txt.setValue(0, txt.columnIndex(u"rec_no"), 999);
    // No stored row has the key 999, so the picked row cannot be updated. One layout is left under
    // txt_sistem 3, and its mark must still be 1: a cleared mark that stayed would give 0.
    EXPECT_EQ(sinav::pickLayout(0), QStringLiteral("İşaretle hata"));
    EXPECT_EQ(marks(), QStringLiteral("1"));
}

TEST_F(ReaderRoad, UnreadableFileIsNamed)
{
    const auto fields = sinav::readFields(layout({{QStringLiteral("a"), QString(), 3}}));
    ResultSet lines;
    sinav::cutLines("abc", fields, lines);
    QString error;
    // The file is never created, so opening it fails before any line is cut.
    const QString path = QDir(workdir()).filePath(QStringLiteral("yok.txt"));
    EXPECT_FALSE(sinav::readLines(path, fields, lines, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(lines.rowCount(), 1) << "the lines read before stay";
    // A stopped read is no failure of the file: no message.
    QFile file(QDir(workdir()).filePath(QStringLiteral("var.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc\ndef\n");
    file.close();
    // Filled beforehand to show that a stopped read empties the message instead of leaving an old
    // one standing.
    error = QStringLiteral("x");
    EXPECT_FALSE(sinav::readLines(file.fileName(), fields, lines, &error, [](qint64, qint64) { return false; }));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(ReaderRoad, FilesNoReaderGivesAreRefusedNamedAndTheLinesBeforeStay)
{
    // 25 + 200 = 225 characters a line, the length of the real lines written at the end of the
    // test.
    const auto fields = sinav::readFields(layout({{QStringLiteral("isim"), QString(), 25}, {QStringLiteral("testcev1"), QString(), 200}}));
    ResultSet lines;
    sinav::cutLines("abc", fields, lines);
    struct Case {
        const char* what;
        qint64 size;  // bytes of line ends; a sparse file when `sparse`
        bool sparse;
        const char* says;
    };
    // Each file breaks a different rule: the size in bytes, the number of lines (4 MB of CR is
    // over four million of them), and the share of empty lines. A size of exactly kMaxReaderBytes
    // is already refused.
    const Case cases[] = {
        {"64 MB", sinav::kMaxReaderBytes, true, "en çok 64 MB"},
        {"4 MB of CR", 4 * 1024 * 1024, false, "satır var"},
        {"300,000 empty lines", 300'000, false, "çoğu boş"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QDir(workdir()).filePath(QStringLiteral("okuyucu.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // resize() sets the length without writing the bytes, which keeps the largest case quick.
        if (c.sparse) ASSERT_TRUE(f.resize(c.size));
        else ASSERT_EQ(f.write(QByteArray(c.size, '\r')), c.size);
        f.close();
        QString error;
        EXPECT_FALSE(sinav::readLines(path, fields, lines, &error));
        EXPECT_TRUE(error.startsWith(path + QStringLiteral(" dosyası okunamadı: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_EQ(lines.rowCount(), 1) << "the lines read before stay";
    }
    // A file of real lines with a few empty ones at its end is read.
    QByteArray ok;
    for (int i = 0; i < 1000; ++i) ok += QByteArray(225, 'A') + "\r\n";
    ok += "\r\n\r\n";
    const QString path = QDir(workdir()).filePath(QStringLiteral("iyi.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ok);
    f.close();
    QString error;
    ASSERT_TRUE(sinav::readLines(path, fields, lines, &error)) << error.toStdString();
    // 1000 full lines and the two empty ones; the line end after the last text only closes its
    // line.
    EXPECT_EQ(lines.rowCount(), 1002);
    EXPECT_EQ(sinav::countLines(ok), 1002);
    // a, b, c, an empty line and d: CR LF counts once, and d counts without a line end.
    EXPECT_EQ(sinav::countLines("a\r\nb\rc\n\nd"), 5);
}

}  // namespace
