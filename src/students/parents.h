#pragma once
// The father, mother and guardian of one student as the parents popup edits them: three
// blocks of the same nine fields, who the guardian is, and the live mirroring between the
// guardian and the parent who is the guardian.

#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace students {

// Who the guardian is: the father, the mother, or another person.
enum class Kin { Baba, Anne, Diger };
enum class Block { Baba = 0, Anne = 1, Veli = 2 };
// The nine mirrored fields, in the order a save writes them.
enum class PField { Adi, Tc, Cep, Is, Mail, Meslek, DogumYeri, DogumTarihi, Egitim };
inline constexpr int kParentFields = 9;
inline constexpr int kBlocks = 3;

// "Baba", "Anne", "Diğer": the entries of "Velisi :".
const QStringList& kinNames();
// The stored relation trimmed and in capitals: "BABA" the father, "ANNE" the mother, empty
// or missing the father too; any other text another person.
Kin kinFromStored(const QVariant& akrayakin);
// Column of one field of one block ("babatel2", "akraadi", ...).
QString parentColumn(Block b, PField f);
// The mirroring rule: typing into `typedIn` also changes the returned block.
std::optional<Block> mirrorTarget(Kin kin, Block typedIn);
// The parent who is the guardian; none with another person.
std::optional<Block> guardianParent(Kin kin);

struct ParentsState {
    std::array<std::array<QString, kParentFields>, kBlocks> text{};  // DogumTarihi unused
    std::array<QDate, kBlocks> date{};
    std::array<std::array<QString, kParentFields>, kBlocks> stored{};
    std::array<QDate, kBlocks> storedDate{};
    Kin kin = Kin::Baba;
    QString yakinlik;            // relation text shown with "Diğer"
    QString adres, storedAdres;  // guardian's address
    bool babaoz = false, babasag = false, anneoz = false, annesag = false, evliler = false;
    bool storedEvliler = false;
    std::array<QString, 3> studentAddress{};  // ogradr1..ogradr3 as stored

    static ParentsState fromRow(const platform::ResultSet& rs, int row);

    // A change typed into one of the eight text fields; returns the block that received it.
    std::optional<Block> editText(Block b, PField f, const QString& value);
    // Leaving a birth-date field: the date goes to the mirrored block, if any.
    std::optional<Block> leaveDate(Block b);
    // A new choice in "Velisi :": the guardian takes the parent's present values, or with
    // another person the stored guardian values again.
    void setKin(Kin k);
    // The copy button: guardian's nine fields into the guardian parent's block.
    void copyGuardianToParent();
    // "Veli bilgisini güncelle": the guardian parent's nine fields into the guardian block.
    void copyParentToGuardian();
    // "Öğrenci adres bilgisini al": the three address lines trimmed, joined by single
    // blanks, cut to the guardian address column.
    void takeStudentAddress();

    // Change marks: the stored value (trailing blanks removed) does not begin with the
    // typed one (trailing blanks removed).
    bool marked(Block b, PField f) const;
    bool addressMarked() const;
    bool evlilerMarked() const { return evliler != storedEvliler; }

    // akrayakin as stored: "BABA", "ANNE" or the relation text.
    QString relation() const;
    // The columns a save writes, in the writer's order.
    platform::Params columns(const QString& stamp) const;
    // "" when every value fits its column, otherwise the message naming the field.
    QString check() const;
};

// Saves the parents popup's state into the row g().ogr_sql_yer, mirrored into the current
// row of cur_ogrenci. Returns g().hata ("0" on success).
QString saveParents(const ParentsState& s, const QDate& today);

}  // namespace students
