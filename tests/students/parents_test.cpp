// Parents and guardian: who the guardian is, the mirroring between the guardian and the
// parent chosen, the copy buttons, the address take-over, the change marks and the save.

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "students/parents.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using core::g;
using platform::ResultSet;
using namespace students;

namespace {

// Fixed saving date, so the stamp written by saveParents can be compared literally as 05/03/2023.
const QDate kToday(2023, 3, 5);

// The stored relation is trimmed and compared without regard to case, and NULL or an empty text
// reads as the father. The whole word has to match: ANNEANNE begins with ANNE and BABAANNE with
// BABA, yet both are Kin::Diger, so a test on the beginning of the text would break this.
TEST(Parents, RelationAsStored)
{
    struct Case {
        QVariant stored;
        Kin kin;
    } cases[] = {
        {QVariant(), Kin::Baba},         {QString(), Kin::Baba},         {QStringLiteral("  baba "), Kin::Baba},
        {QStringLiteral("BABA"), Kin::Baba}, {QStringLiteral("anne"), Kin::Anne}, {QStringLiteral("ANNEANNE"), Kin::Diger},
        {QStringLiteral("BABAANNE"), Kin::Diger}, {QStringLiteral("Dayı"), Kin::Diger},
    };
    for (const Case& c : cases) EXPECT_EQ(kinFromStored(c.stored), c.kin) << c.stored.toString().toStdString();
}

// The table covers the nine pairs of relation and block. The guardian and the chosen parent mirror
// each other in both directions; typing in the parent not chosen, or in any block under
// Kin::Diger, has no target.
TEST(Parents, MirroringTable)
{
    using B = std::optional<Block>;
    struct Case {
        Kin kin;
        Block typedIn;
        B target;
    } cases[] = {
        {Kin::Baba, Block::Baba, Block::Veli}, {Kin::Baba, Block::Veli, Block::Baba}, {Kin::Baba, Block::Anne, B()},
        {Kin::Anne, Block::Anne, Block::Veli}, {Kin::Anne, Block::Veli, Block::Anne}, {Kin::Anne, Block::Baba, B()},
        {Kin::Diger, Block::Baba, B()},        {Kin::Diger, Block::Anne, B()},        {Kin::Diger, Block::Veli, B()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mirrorTarget(c.kin, c.typedIn), c.target) << int(c.kin) << "/" << int(c.typedIn);
        // The same rule through the state: every other block keeps its value.
        ParentsState s;
        s.kin = c.kin;
        // The state is built anew for each case, so the texts start empty and a number found in a
        // block can only come from this one edit.
        s.editText(c.typedIn, PField::Cep, "5551234");
        for (Block b : {Block::Baba, Block::Anne, Block::Veli}) {
            const bool changed = b == c.typedIn || (c.target && b == *c.target);
            EXPECT_EQ(s.text[size_t(b)][size_t(PField::Cep)], changed ? "5551234" : "") << int(c.kin) << int(b);
        }
    }
}

// Builds a one-row result set whose columns follow from the values passed: a QVariant holding an
// int becomes numeric(n, 1), anything else text(n, 100). Flags such as evliler must therefore be
// given as 0 or 1, not as a bool, which would turn the column into text.
ResultSet studentRow(const QList<QPair<QString, QVariant>>& values)
{
    QList<platform::ColumnDef> cols{platform::ColumnDef::integer("rec_no")};
    for (const auto& [n, v] : values)
        cols << (v.metaType().id() == QMetaType::Int ? platform::ColumnDef::numeric(n, 1)
                                                      : platform::ColumnDef::text(n, 100));
    ResultSet rs(cols);
    const int r = rs.appendRow();
    rs.setValue(r, 0, 9);
    for (const auto& [n, v] : values) rs.setValue(r, rs.columnIndex(n), v);
    return rs;
}

// The steps build on one state and their order matters: the phone and date typed under Kin::Baba
// are what the later changes of relation discard or keep.
TEST(Parents, PickCopiesAndAddress)
{
    ResultSet rs = studentRow({{"babaadi", "KEMAL ÖZ"},
                               {"babatel2", "5320000001"},
                               {"babadt", "01/02/1970"},
                               {"anneadi", "AYLA ÖZ"},
                               {"akraadi", "HASAN DAYI"},
                               {"akratel2", "5329999999"},
                               {"akrayakin", ""},
                               {"evliler", 0},
                               {"ogradr1", " Bağdat Cad. 5 "},
                               {"ogradr2", ""},
                               {"ogradr3", ""}});
    ParentsState s = ParentsState::fromRow(rs, 0);
    EXPECT_EQ(s.kin, Kin::Baba);  // empty relation reads as the father
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Adi)], "HASAN DAYI");  // nothing copied at opening
    EXPECT_EQ(s.date[size_t(Block::Baba)], QDate(1970, 2, 1));

    // The relation is the father, so this edit also replaces the guardian's 5329999999 from the
    // row.
    s.editText(Block::Baba, PField::Cep, "5320000002");
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Cep)], "5320000002");
    // The date is put straight into the array, so nothing is mirrored until leaveDate carries it
    // to the father, the guardian's counterpart here.
    s.date[size_t(Block::Veli)] = QDate(1971, 3, 4);
    s.leaveDate(Block::Veli);
    EXPECT_EQ(s.date[size_t(Block::Baba)], QDate(1971, 3, 4));

    // The guardian goes back to the values of the row: his phone turns from the mirrored
    // 5320000002 into 5329999999 again, while the father keeps the typed number.
    s.setKin(Kin::Diger);  // the guardian's typed changes are discarded
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Adi)], "HASAN DAYI");
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Cep)], "5329999999");
    EXPECT_EQ(s.text[size_t(Block::Baba)][size_t(PField::Cep)], "5320000002");
    s.copyParentToGuardian();  // does nothing with another person
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Adi)], "HASAN DAYI");

    s.setKin(Kin::Anne);  // the guardian takes the mother's present values
    EXPECT_EQ(s.text[size_t(Block::Veli)][size_t(PField::Adi)], "AYLA ÖZ");
    // Writing to the array bypasses editText and its mirroring, so it is copyGuardianToParent that
    // brings the text to the mother. The father's field stays empty because he is not the chosen
    // parent.
    s.text[size_t(Block::Veli)][size_t(PField::Meslek)] = "ÖĞRETMEN";
    s.copyGuardianToParent();
    EXPECT_EQ(s.text[size_t(Block::Anne)][size_t(PField::Meslek)], "ÖĞRETMEN");
    EXPECT_EQ(s.text[size_t(Block::Baba)][size_t(PField::Meslek)], "");
    EXPECT_EQ(s.relation(), "ANNE");

    s.takeStudentAddress();
    // The three lines are trimmed and then joined with one space each: "Bağdat Cad. 5" + " " + ""
    // + " " + "" ends in two spaces.
    EXPECT_EQ(s.adres, "Bağdat Cad. 5  ");  // empty lines joined too
}

// A text is not marked as long as the value read at opening begins with it: "KEM" and the empty
// text leave "KEMAL ÖZ  " unmarked, while "KEMAL ÖZTÜRK" departs from it at the ninth character
// and is marked.
TEST(Parents, ChangeMarks)
{
    ResultSet rs = studentRow({{"babaadi", "KEMAL ÖZ  "}, {"evliler", 1}});
    ParentsState s = ParentsState::fromRow(rs, 0);
    struct Case {
        const char* typed;
        bool marked;
    } cases[] = {{"KEMAL ÖZ", false}, {"KEM", false}, {"", false}, {"KEMAL ÖZ  ", false}, {"KEMAL ÖZTÜRK", true}, {"X", true}};
    for (const Case& c : cases) {
        s.editText(Block::Baba, PField::Adi, QString::fromUtf8(c.typed));
        EXPECT_EQ(s.marked(Block::Baba, PField::Adi), c.marked) << c.typed;
    }
    // The row holds evliler = 1, so the untouched state equals the opening value and clearing the
    // flag is the change.
    EXPECT_FALSE(s.evlilerMarked());
    s.evliler = false;
    EXPECT_TRUE(s.evlilerMarked());
}

// Fixes the order of the saved columns, their number and the way flags, dates and the relation are
// written. No database is needed, since columns() only returns the name and value pairs.
TEST(Parents, ColumnsOfTheSave)
{
    ParentsState s;
    s.kin = Kin::Diger;
    s.yakinlik = "ANNEANNE";
    s.babasag = true;
    s.date[size_t(Block::Anne)] = QDate(1975, 6, 7);
    const platform::Params p = s.columns("stamp");
    // 10 guardian columns, 9 for each parent and 7 closing ones make 35. The guardian has one more
    // than a parent because of akraadres.
    ASSERT_EQ(p.size(), 35);
    QStringList names;
    for (const auto& [n, v] : p) names << n;
    EXPECT_EQ(names.mid(0, 10), (QStringList{"akraadi", "akratc", "akratel2", "akratel1", "akramail", "akrames", "akrady",
                                             "akradt", "akraadres", "akraegt"}));
    EXPECT_EQ(names.mid(10, 9), (QStringList{"babaadi", "babatc", "babatel2", "babatel1", "babamail", "babames",
                                             "babady", "babadt", "babaegt"}));
    // Position 28 is where the closing columns start: 10 + 9 + 9.
    EXPECT_EQ(names.mid(28), (QStringList{"kayitalan", "akrayakin", "babaoz", "babasag", "anneoz", "annesag", "evliler"}));
    // Under Kin::Diger the free text of yakinlik is what goes into akrayakin.
    EXPECT_EQ(p[names.indexOf("akrayakin")].second.toString(), "ANNEANNE");
    EXPECT_EQ(p[names.indexOf("babasag")].second.toInt(), 1);
    EXPECT_EQ(p[names.indexOf("annedt")].second.toString(), "07/06/1975");
    // A date not given is written as the blank dd/mm/yyyy mask: two spaces, slash, two spaces,
    // slash, four spaces.
    EXPECT_EQ(p[names.indexOf("babadt")].second.toString(), "  /  /    ");
}

class ParentsSave : public testenv::DbTest {};

// Runs the whole path: open the register, build the state from the current row, edit, save, then
// compare both the table and the open list.
TEST_F(ParentsSave, WritesTheRowAndTheList)
{
    const qint64 rec = testrows::addStudent(conn(), "ELİF ÖZ", {{"babaadi", "KEMAL ÖZ"}, {"akrayakin", "BABA"}});
    g().mf_adsoy = QStringLiteral("Deniz");
    // The list condition has to be set before loadRegister, which fails on an empty one.
    g().ak_kosul_a_s = testrows::kRegistered;
    ASSERT_EQ(loadRegister(), "*");
    ResultSet& list = platform::cursor(kStudents);
    ParentsState s = ParentsState::fromRow(list, list.current());
    s.editText(Block::Baba, PField::Cep, "5321112233");
    s.babasag = true;
    // saveParents receives no record number as an argument, so the record being edited is named
    // here before the call.
    g().ogr_sql_yer = rec;
    ASSERT_EQ(saveParents(s, kToday), "0");
    ResultSet stored;
    conn().query(QStringLiteral("SELECT * FROM wwogrenciler WHERE rec_no = :r"), {{"r", rec}}, stored);
    // The number was typed once, in the father's block; with the relation BABA it reaches both
    // babatel2 and akratel2.
    EXPECT_EQ(stored.field(u"babatel2").toString(), "5321112233");
    EXPECT_EQ(stored.field(u"akratel2").toString(), "5321112233");
    EXPECT_EQ(stored.field(u"babasag").toInt(), 1);
    EXPECT_EQ(stored.field(u"akrayakin").toString(), "BABA");
    // The stamp is the name from mf_adsoy padded to 20 characters, followed by the date given to
    // saveParents.
    EXPECT_EQ(stored.field(u"kayitalan").toString(), "Deniz               05/03/2023");
    // A date never given stays NULL when the box is saved empty.
    EXPECT_TRUE(stored.isNull(0, stored.columnIndex(u"babadt")));
    // The save also updates the row in the open list, with no second loadRegister.
    EXPECT_EQ(list.field(u"akratel2").toString(), "5321112233");

    // Another person with an empty relation is stored empty and reads back as the father.
    s.setKin(Kin::Diger);
    s.yakinlik.clear();
    ASSERT_EQ(saveParents(s, kToday), "0");
    EXPECT_EQ(kinFromStored(list.field(u"akrayakin")), Kin::Baba);

    // 13 characters are one more than the limit, so the save answers with the message instead of
    // "0".
    s.yakinlik = QString(13, u'x');
    EXPECT_EQ(saveParents(s, kToday), "\"Yakınlık Derecesi\" en fazla 12 karakter olabilir");
}

}  // namespace
