/*
 * Keeps an editable copy of a student's father, mother and guardian and writes it back to the
 * student's row. fromRow fills the state together with a snapshot of the stored values; the edit
 * methods then change only the state, passing changes on to the paired block while the guardian is
 * one of the parents. saveParents runs check, turns the state into column values with columns, and
 * hands them to the database layer through the shared globals. The result comes back in hata,
 * where "0" means success.
 */
#include "students/parents.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/turkish.h"
#include "students/register.h"
#include "students/student_entry.h"
#include "platform/text/formats.h"

using core::g;
using platform::ResultSet;

using platform::rtrim;

namespace students {

namespace {

// The guardian's columns begin with "akra" although the block is called Veli, so Veli with Cep
// gives "akratel2".
const char* prefix(Block b)
{
    switch (b) {
    case Block::Baba: return "baba";
    case Block::Anne: return "anne";
    case Block::Veli: return "akra";
    }
    return "";
}

const char* suffix(PField f)
{
    switch (f) {
    case PField::Adi: return "adi";
    case PField::Tc: return "tc";
    // The mobile number is kept in tel2 and the work number in tel1; swapping the two would save
    // each into the other's column.
    case PField::Cep: return "tel2";
    case PField::Is: return "tel1";
    case PField::Mail: return "mail";
    case PField::Meslek: return "mes";
    case PField::DogumYeri: return "dy";
    case PField::DogumTarihi: return "dt";
    case PField::Egitim: return "egt";
    }
    return "";
}

QString blockName(Block b)
{
    switch (b) {
    case Block::Baba: return QStringLiteral("Baba");
    case Block::Anne: return QStringLiteral("Anne");
    case Block::Veli: return QStringLiteral("Veli");
    }
    return {};
}

QString fieldCaption(PField f)
{
    switch (f) {
    case PField::Adi: return QStringLiteral("Adı soyadı");
    case PField::Tc: return QStringLiteral("TC Kimlik");
    case PField::Cep: return QStringLiteral("Telefon Cep");
    case PField::Is: return QStringLiteral("Telefon İş");
    case PField::Mail: return QStringLiteral("Mail adresi");
    case PField::Meslek: return QStringLiteral("Meslek");
    case PField::DogumYeri: return QStringLiteral("Doğum Yeri");
    case PField::DogumTarihi: return QStringLiteral("Doğum Tarihi");
    case PField::Egitim: return QStringLiteral("Eğitim Seviyesi");
    }
    return {};
}

constexpr std::array<Block, 3> kAllBlocks{Block::Baba, Block::Anne, Block::Veli};
constexpr int idx(Block b) { return int(b); }
constexpr int idx(PField f) { return int(f); }

// True only when the whole part of the cell is 1; a missing column or any other number reads as
// false.
bool flagOf(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    return c >= 0 && rs.number(row, c).wholePart() == 1;
}

int widthOf(const QString& column) { return studentColumnWidth(column); }

// Copies the nine mirrored fields of one block into another.
void copyBlock(ParentsState& s, Block from, Block to)
{
    // This loop also copies the unused DogumTarihi text slot; the birth date itself is in the
    // separate date array and needs its own assignment.
    for (int f = 0; f < kParentFields; ++f) s.text[size_t(idx(to))][size_t(f)] = s.text[size_t(idx(from))][size_t(f)];
    s.date[size_t(idx(to))] = s.date[size_t(idx(from))];
}

}  // namespace

const QStringList& kinNames()
{
    static const QStringList k{QStringLiteral("Baba"), QStringLiteral("Anne"), QStringLiteral("Diğer")};
    return k;
}

Kin kinFromStored(const QVariant& akrayakin)
{
    if (!akrayakin.isValid() || akrayakin.isNull()) return Kin::Baba;
    // Trimming and capitals let " anne " match ANNE; a text of blanks only becomes empty and
    // counts as the father.
    const QString t = platform::trUpper(akrayakin.toString().trimmed());
    if (t.isEmpty() || t == u"BABA") return Kin::Baba;
    if (t == u"ANNE") return Kin::Anne;
    return Kin::Diger;
}

QString parentColumn(Block b, PField f) { return QLatin1String(prefix(b)) + QLatin1String(suffix(f)); }

std::optional<Block> guardianParent(Kin kin)
{
    switch (kin) {
    case Kin::Baba: return Block::Baba;
    case Kin::Anne: return Block::Anne;
    case Kin::Diger: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Block> mirrorTarget(Kin kin, Block typedIn)
{
    const auto parent = guardianParent(kin);
    if (!parent) return std::nullopt;
    // The pair works both ways: with Kin::Anne, typing into Anne returns Veli, typing into Veli
    // returns Anne, and typing into Baba returns nothing.
    if (typedIn == *parent) return Block::Veli;
    if (typedIn == Block::Veli) return parent;
    return std::nullopt;
}

ParentsState ParentsState::fromRow(const ResultSet& rs, int row)
{
    ParentsState s;
    // A row outside the list gives an empty state with the father as guardian, not an error.
    if (row < 0 || row >= rs.rowCount()) return s;
    for (Block b : kAllBlocks) {
        for (int f = 0; f < kParentFields; ++f) {
            const int c = rs.columnIndex(parentColumn(b, PField(f)));
            // A column the list does not have leaves its field empty.
            if (c < 0) continue;
            if (PField(f) == PField::DogumTarihi) s.date[size_t(idx(b))] = rs.date(row, c);
            else s.text[size_t(idx(b))][size_t(f)] = rs.text(row, c);
        }
    }
    // The snapshot must be taken before any edit: marked compares against it, and setKin restores
    // the guardian from it.
    s.stored = s.text;
    s.storedDate = s.date;
    const int rel = rs.columnIndex(u"akrayakin");
    const QVariant relation = rel < 0 ? QVariant() : rs.value(row, rel);
    s.kin = kinFromStored(relation);
    // The relation is kept as stored, neither trimmed nor in capitals, so saving it unchanged
    // writes the same text back.
    if (s.kin == Kin::Diger) s.yakinlik = relation.toString();
    if (const int c = rs.columnIndex(u"akraadres"); c >= 0) s.adres = s.storedAdres = rs.text(row, c);
    s.babaoz = flagOf(rs, row, "babaoz");
    s.babasag = flagOf(rs, row, "babasag");
    s.anneoz = flagOf(rs, row, "anneoz");
    s.annesag = flagOf(rs, row, "annesag");
    s.evliler = s.storedEvliler = flagOf(rs, row, "evliler");
    int i = 0;
    for (const char* col : {"ogradr1", "ogradr2", "ogradr3"}) {
        const int c = rs.columnIndex(QString::fromLatin1(col));
        s.studentAddress[size_t(i++)] = c < 0 ? QString() : rs.text(row, c);
    }
    return s;
}

std::optional<Block> ParentsState::editText(Block b, PField f, const QString& value)
{
    // Dates do not go through here: columns reads them from the date array, so a text stored in
    // this slot would never be saved.
    if (f == PField::DogumTarihi) return std::nullopt;
    text[size_t(idx(b))][size_t(idx(f))] = value;
    const auto target = mirrorTarget(kin, b);
    if (target) text[size_t(idx(*target))][size_t(idx(f))] = value;
    return target;
}

std::optional<Block> ParentsState::leaveDate(Block b)
{
    const auto target = mirrorTarget(kin, b);
    // The date is copied even when it is empty, so clearing it in one block clears it in the
    // other.
    if (target) date[size_t(idx(*target))] = date[size_t(idx(b))];
    return target;
}

void ParentsState::setKin(Kin k)
{
    kin = k;
    if (const auto parent = guardianParent(k)) {
        copyBlock(*this, *parent, Block::Veli);
        return;
    }
    // With another person there is no parent to copy from, so the guardian's fields return to the
    // values read from the row, and guardian edits made since then are dropped. The address and
    // yakinlik stay as they are.
    text[size_t(idx(Block::Veli))] = stored[size_t(idx(Block::Veli))];
    date[size_t(idx(Block::Veli))] = storedDate[size_t(idx(Block::Veli))];
}

void ParentsState::copyGuardianToParent()
{
    // With another person as guardian there is no parent block to fill, and nothing changes.
    if (const auto parent = guardianParent(kin)) copyBlock(*this, Block::Veli, *parent);
}

void ParentsState::copyParentToGuardian()
{
    if (const auto parent = guardianParent(kin)) copyBlock(*this, *parent, Block::Veli);
}

void ParentsState::takeStudentAddress()
{
    // Both separators are added even around an empty line: "A", "" and "B" give "A", two blanks
    // and "B".
    QString joined = studentAddress[0].trimmed() + u' ' + studentAddress[1].trimmed() + u' ' +
                     studentAddress[2].trimmed();
    // A width of 0 or less means no limit is applied; check treats widths the same way.
    const int width = widthOf(QStringLiteral("akraadres"));
    if (width > 0 && joined.size() > width) joined.truncate(width);
    adres = joined;
}

bool ParentsState::marked(Block b, PField f) const
{
    // Only the beginning is compared: with "AHMET" stored, "AHM" or an emptied field is not
    // marked, while "AHMED" is.
    return !rtrim(stored[size_t(idx(b))][size_t(idx(f))]).startsWith(rtrim(text[size_t(idx(b))][size_t(idx(f))]));
}

bool ParentsState::addressMarked() const { return !rtrim(storedAdres).startsWith(rtrim(adres)); }

QString ParentsState::relation() const
{
    switch (kin) {
    case Kin::Baba: return QStringLiteral("BABA");
    case Kin::Anne: return QStringLiteral("ANNE");
    case Kin::Diger: return yakinlik;
    }
    return {};
}

platform::Params ParentsState::columns(const QString& stamp) const
{
    platform::Params p;
    auto block = [&](Block b) {
        for (int f = 0; f < kParentFields; ++f) {
            // The address belongs to the guardian only and has no PField, so it is slipped in just
            // before akraegt to keep the writer's column order.
            if (b == Block::Veli && PField(f) == PField::Egitim) p.append({QStringLiteral("akraadres"), adres});
            const QString col = parentColumn(b, PField(f));
            if (PField(f) == PField::DogumTarihi) p.append({col, dateText(date[size_t(idx(b))])});
            else p.append({col, text[size_t(idx(b))][size_t(f)]});
        }
    };
    // The guardian is written first here, unlike the order of kAllBlocks, which fromRow and check
    // follow.
    block(Block::Veli);
    block(Block::Baba);
    block(Block::Anne);
    p.append({QStringLiteral("kayitalan"), stamp});
    p.append({QStringLiteral("akrayakin"), relation()});
    p.append({QStringLiteral("babaoz"), int(babaoz)});
    p.append({QStringLiteral("babasag"), int(babasag)});
    p.append({QStringLiteral("anneoz"), int(anneoz)});
    p.append({QStringLiteral("annesag"), int(annesag)});
    p.append({QStringLiteral("evliler"), int(evliler)});
    return p;
}

QString ParentsState::check() const
{
    for (Block b : kAllBlocks) {
        for (int f = 0; f < kParentFields; ++f) {
            // Birth dates are not typed text, so they have no length to test.
            if (PField(f) == PField::DogumTarihi) continue;
            const int width = widthOf(parentColumn(b, PField(f)));
            if (width > 0 && text[size_t(idx(b))][size_t(f)].size() > width)
                return QStringLiteral("\"%1 %2\" en fazla %3 karakter olabilir")
                    .arg(blockName(b), fieldCaption(PField(f)))
                    .arg(width);
        }
    }
    if (const int w = widthOf(QStringLiteral("akraadres")); w > 0 && adres.size() > w)
        return QStringLiteral("\"Veli Adres - 1\" en fazla %1 karakter olabilir").arg(w);
    // The relation is tested in the form that is saved, so with a parent as guardian it is "BABA"
    // or "ANNE", whatever yakinlik holds.
    if (const int w = widthOf(QStringLiteral("akrayakin")); w > 0 && relation().size() > w)
        return QStringLiteral("\"Yakınlık Derecesi\" en fazla %1 karakter olabilir").arg(w);
    return {};
}

QString saveParents(const ParentsState& s, const QDate& today)
{
    auto& G = g();
    G.hata = QStringLiteral("0");
    const QString tooLong = s.check();
    // An overlong value stops the save before the list or the database is touched.
    if (!tooLong.isEmpty()) return G.hata = tooLong;
    const qint64 key = G.ogr_sql_yer.toLongLong();
    // The key comes from a global that must name an existing row; an empty one converts to 0 and
    // is refused here.
    if (key <= 0) return G.hata = QStringLiteral("SQL bağlantı hatası (103)");
    ResultSet& list = platform::cursor(kStudents);
    // The mirror only ever takes the values into the row that was written.
    const bool mirrored = currentRecNo(list) == key || goToRecNo(list, key);
    // The columns and the key travel in globals, as the sql_yaz call below passes neither, so both
    // must be set before it.
    G.alanlar = s.columns(saveStamp(G.mf_adsoy, today));
    G.sql_yer = key;
    // An empty second argument is passed when the student is not in the list, so that the values
    // are not put into some other student's row.
    opf::sql_yaz(G.sql_ogrenci, mirrored ? QVariant(kStudents) : QVariant(), false);
    return G.hata;
}

}  // namespace students
