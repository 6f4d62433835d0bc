/*
 * Holds a fixed table of exam types and turns one entry of it into the tables other code works
 * with. modelFor clears the target, finds the entry that lists the wanted type, copies its
 * captions, tests and sub-lessons into cells counted from 1, and then adjusts names for types 1
 * and 5. r_atama runs this on the current global settings and publishes the result to the shared
 * globals, so it has to run before code such as sorusayilari that takes test and sub-lesson sizes
 * from them.
 */
#include "exams/model.h"

#include "core/globals.h"

#include <vector>

namespace sinav {

namespace {

struct TestDef {
    const char16_t* name;  // nullptr = a single blank
    int slots;
    int konu;
};

// A TestDef gets its test number from its place in the list, but an entry here names its own cell:
// test counts from 1, and ders runs from 1 to 4 because column 6 belongs to the test as a whole.
struct SubDef {
    int test, ders;
    const char16_t* name;
    int count;
    int konu;
};

// The table fills these fields by position, so reordering them changes what its numbers mean.
// modelFor indexes without a bounds check: at most 9 captions and 12 tests fit the model.
struct TypeDef {
    std::vector<int> types;
    int maxtest, maxders, maxpuan, dogyan;
    std::vector<const char16_t*> captions;
    std::vector<TestDef> tests;
    std::vector<SubDef> subs;
};

// A test of 50 or 40 slots with its topic lesson.
constexpr TestDef T50(const char16_t* name, int konu) { return {name, 50, konu}; }
constexpr TestDef T40(const char16_t* name, int konu) { return {name, 40, konu}; }

// Built on the first call and shared afterwards. The search stops at the first entry that lists a
// type, so a type belongs in one entry only. Types 12 and 13 share an entry, while 6, 10 and 11
// have none.
const std::vector<TypeDef>& types()
{
    static const std::vector<TypeDef> kTypes = {
        {{1}, 6, 0, 3, 3, {u"Sözel Net", u"Sayısal Net", u"LGS PUANI"},
         {{u"Türkçe", 30, 1}, {u"İnk.Tar ve Sos", 30, 2}, {u"Din Kült.", 30, 3}, {u"Yabancı Dil", 30, 4},
          {u"Matematik", 30, 5}, {u"Fen Bilimleri", 30, 6}},
         {}},
        {{2}, 4, 4, 4, 4, {u"TYT Puanı", u"Sözel Net", u"Sayısal Net", u"Toplam Net"},
         {{u"Türkçe", 50, 7}, {u"Sosyal Bil-1", 50, 0}, {u"Matematik-1", 50, 9}, {u"Fen Blm-1", 50, 0}},
         {{2, 1, u"Tarih", 5, 14}, {2, 2, u"Coğrafya", 5, 15}, {2, 3, u"Felsefe", 5, 16}, {2, 4, u"Din Kült", 5, 22},
          {3, 1, u"Matematik", 40, 9}, {3, 2, u"Geometri", 0, 9},
          {4, 1, u"Fizik", 7, 11}, {4, 2, u"Kimya", 7, 12}, {4, 3, u"Biyoloji", 6, 13}}},
        {{3}, 4, 4, 4, 4, {u"Sayısal Puanı", u"E.A. Puanı", u"Sözel Puanı", u"TYT Puanı"},
         {{u"Edbyt-Sosy", 50, 7}, {u"Sosyal Bil2", 50, 0}, {u"Matematik-2", 50, 9}, {u"Fen Blm-2", 50, 0}},
         {{1, 1, u"Edebiyat", 24, 7}, {1, 2, u"Tarih ", 10, 14}, {1, 3, u"Coğrafya-2", 6, 15},
          {2, 1, u"Tarih", 11, 14}, {2, 2, u"Coğrafya", 11, 15}, {2, 3, u"Felsefe", 12, 16}, {2, 4, u"Din Kültürü", 6, 22},
          {3, 1, u"Matematik", 32, 9}, {3, 2, u"Geometri", 8, 9},
          {4, 1, u"Fizik", 14, 11}, {4, 2, u"Kimya", 13, 12}, {4, 3, u"Biyoloji", 13, 13}}},
        {{4}, 1, 0, 2, 0, {u"Dil Puanı", u"TYT Puanı"}, {{u"DİL", 100, 20}}, {}},
        {{5}, 1, 0, 2, 0, {u"PUANI", u""}, {{u"DERS", 100, 24}}, {}},
        {{7}, 2, 0, 3, 4, {u"SAY Puanı", u"SÖZ Puanı", u"E.A.Puanı"}, {{u"TÜRKÇE", 60, 7}, {u"MATEMATİK", 60, 9}}, {}},
        {{8}, 8, 0, 1, 4, {u"PUANI"},
         {T50(u"TÜRKÇE", 7), T50(u"MATEMATİK", 9), T50(u"GEOMETRİ", 10), T50(u"FİZİK", 11), T50(u"KİMYA", 12),
          T50(u"BİYOLOJİ", 13), T50(u"TARİH", 14), T50(u"COĞRAFYA", 15)},
         {}},
        {{9}, 8, 0, 1, 4, {u"PUANI"},
         {T50(u"TÜRKÇE", 7), T50(u"EDEBİYAT", 7), T50(u"MATEMATİK-1", 9), T50(u"MATEMATİK-2", 9), T50(u"GEOMETRİ", 10),
          T50(u"TARİH", 14), T50(u"COĞRAFYA", 15), T50(u"FELSEFE", 16)},
         {}},
        {{12, 13}, 12, 0, 2, 4, {u"Puanı", u"Toplam Net"},
         {T50(u"Edebiyat", 7), T50(u"Tarih", 14), T50(u"Coğrafya", 15), T50(u"Felsefe", 16), T50(u"Psikoloji", 19),
          T50(u"Matematik", 9), T50(u"Geometri", 10), T50(u"Fizik", 11), T50(u"Kimya", 12), T50(u"Biyoloji", 13),
          T50(u"Din Kült", 22), T50(u"İngilizce", 20)},
         {}},
        {{14}, 12, 0, 2, 4, {u"PUANI", u"ToplamNet"},
         {T50(u"TÜRKÇE", 7), T50(u"MAT-1", 9), T50(u"MAT-2", 9), T50(u"GEOMETRİ", 10), T50(u"FİZİK-1", 11),
          T50(u"FİZİK-2", 11), T50(u"KİMYA-1", 12), T50(u"KİMYA-2", 12), T50(u"BİYOLOJİ-1", 13), T50(u"BİYOLOJİ-2", 13),
          T50(u"---", 0), T50(u"---", 0)},
         {}},
        {{15}, 12, 0, 2, 4, {u"TYT Puanı", u"Toplam Net"},
         {T40(u"Türkçe", 7), T40(u"Tarih", 14), T40(u"Coğrafya", 15), T40(u"Felsefe", 16), T40(u"Din Kült.", 22),
          T40(u"Matematik", 9), T40(u"Geometri", 10), T40(u"Fizik", 11), T40(u"Kimya", 12), T40(u"Biyoloji", 13),
          T40(nullptr, 0), T40(nullptr, 0)},
         {}},
        {{16}, 4, 0, 2, 4, {u"Puanı", u"Toplam Net"},
         {T50(u"FİZİK", 11), T50(u"KİMYA", 12), T50(u"BİYOLOJİ", 13), T50(nullptr, 0)}, {}},
        {{17}, 4, 0, 2, 4, {u"Puanı", u"Toplam Net"},
         {T50(u"Tarih", 14), T50(u"Coğrafya", 15), T50(u"Felsefe", 16), T50(u"Din Kült.", 22)}, {}},
        {{18}, 4, 0, 2, 4, {u"Puanı", u"Toplam Net"},
         {T50(u"MATEMATİK", 9), T50(u"GEOMETRİ", 10), T50(nullptr, 0), T50(nullptr, 0)}, {}},
        {{19}, 4, 0, 2, 3, {u"PUANI", u"Toplam Net"},
         {T50(u"MATEMATİK", 5), T50(u"FEN BİLG", 6), T50(u"TÜRKÇE", 1), T50(nullptr, 0)}, {}},
        {{20}, 4, 0, 2, 3, {u"PUANI", u"Toplam Net"},
         {T50(u"TÜRKÇE", 1), T50(u"SOSYAL", 2), T50(u"İNGİLİZCE", 4), T50(u"DİN KÜLT.", 3)}, {}},
        {{32}, 2, 0, 1, 4, {u"PUANI"}, {{u"Genel Kültür", 30, 0}, {u"Alan Bilgisi", 100, 0}}, {}},
    };
    return kTypes;
}

const QString kBlank = QStringLiteral(" ");

// A null name becomes the same single blank that clearTables writes, so an unnamed test looks like
// an unused cell.
QString nameOf(const char16_t* n) { return n ? QString::fromUtf16(n) : kBlank; }

void clearTables(Model& m)
{
    // Covers every cell, index 0 included, so that a type with few tests cannot keep names or
    // sizes of a larger one loaded before. The four scalars are not touched.
    for (QString& p : m.puanlar) p = kBlank;
    for (auto& row : m.dersler)
        for (QString& d : row) d = kBlank;
    for (auto* t : {&m.ssdbf, &m.konuno})
        for (auto& row : *t) row.fill(0);
}

}  // namespace

Model emptyModel()
{
    // A new Model holds empty strings, which are not the single blank used for a missing name, so
    // it needs clearing as well.
    Model m;
    clearTables(m);
    return m;
}

bool modelFor(int type, int level, int konuno, const QStringList& adersler, Model& m)
{
    clearTables(m);
    for (const TypeDef& def : types()) {
        bool hit = false;
        for (int t : def.types) hit = hit || t == type;
        if (!hit) continue;
        m.maxtest = def.maxtest;
        m.maxders = def.maxders;
        m.maxpuan = def.maxpuan;
        m.dogyan = def.dogyan;
        // Captions and tests both start at cell 1 and leave cell 0 cleared. For type 1, "Sözel
        // Net" lands in puanlar[1] and "LGS PUANI" in puanlar[3].
        int p = 1;
        for (const char16_t* c : def.captions) m.puanlar[size_t(p++)] = QString::fromUtf16(c);
        int t = 1;
        for (const TestDef& test : def.tests) {
            m.dersler[size_t(t)][6] = nameOf(test.name);
            m.ssdbf[size_t(t)][6] = test.slots;
            m.konuno[size_t(t)][6] = test.konu;
            ++t;
        }
        for (const SubDef& s : def.subs) {
            m.dersler[size_t(s.test)][size_t(s.ders)] = QString::fromUtf16(s.name);
            // The sub-lesson sizes need not fill the test. Type 3 gives test 1 the sizes 24, 10
            // and 6, together 40 of its 50 slots, and buildIndex then leaves the last 10 without a
            // sub-lesson by default.
            m.ssdbf[size_t(s.test)][size_t(s.ders)] = s.count;
            m.konuno[size_t(s.test)][size_t(s.ders)] = s.konu;
        }
        // Only names depend on the level here. Slots and topic lessons stay as the entry has them,
        // and a level other than 2, 3 or 4 keeps the entry's names too.
        if (type == 1) {
            auto& d = m.dersler;
            if (level == 2) {
                d[2][6] = QStringLiteral("Hayat Bilgisi");
                d[3][6] = kBlank;
                d[6][6] = kBlank;
            } else if (level == 3) {
                d[2][6] = QStringLiteral("Hayat Bilgisi");
                d[3][6] = kBlank;
            } else if (level == 4) {
                d[2][6] = QStringLiteral("Sosyal Bilgiler");
            }
        }
        // Lesson numbers start at 1 and the list at 0, so konuno 3 reads adersler[2]. A number
        // past the end of the list gives a blank name but is still stored as the topic lesson; 0
        // or less keeps the entry's own name and lesson.
        if (type == 5 && konuno > 0) {
            m.dersler[1][6] = konuno <= adersler.size() ? adersler[konuno - 1] : kBlank;
            m.konuno[1][6] = konuno;
        }
        return true;
    }
    return false;
}

// The test count does not decide this: types 8 and 9 have 8 tests and still belong here, while the
// four-test types 16 to 20 do not.
bool twelveTestType(int type) { return type == 8 || type == 9 || (type >= 12 && type <= 15); }

void r_atama()
{
    auto& G = core::g();
    Model m;
    m.maxtest = G.maxtest.toInt();
    m.maxders = G.maxders.toInt();
    m.maxpuan = G.maxpuan.toInt();
    m.dogyan = G._dogyan;
    const bool known = modelFor(G.ak_sinav.toInt(), G.ak_sinif.toInt(), G.ak_konuno, G.adersler, m);
    if (known) {
        G.maxtest = m.maxtest;
        G.maxders = m.maxders;
        G.maxpuan = m.maxpuan;
        G._dogyan = m.dogyan;
    }
    for (int p = 1; p <= 9; ++p) G.r_puanlar[p] = m.puanlar[size_t(p)];
    // The tables are replaced for an unknown type as well, so nothing of the previously loaded
    // type stays visible.
    G.r_dersler = m.dersler;
    G.r_ssdbf = m.ssdbf;
    G.r_konuno = m.konuno;
    // These counts belong to the exam indexed before and stay 0 until sorusayilari counts the new
    // one.
    for (auto& row : G.r_ssgercek) row.fill(0);
    G.ifadeo = QStringLiteral("Şube");
    G.ifadeb = QStringLiteral("Alan");
    G.ifades = QStringLiteral("Sınıf");
}

}  // namespace sinav
