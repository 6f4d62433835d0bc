/*
 * Builds the one shared object of start-up defaults and gives access to it. The constructor runs
 * after the member initialisers of the header and adds the lookup lists, the fixed connection
 * pieces and the first window title. holder() owns the object and creates it on first use; g()
 * hands out a reference to it, and resetGlobals() puts a fresh object in its place. Entries are
 * addressed by position, so filler texts such as "....." keep the later ones at their index.
 */
#include "core/globals.h"

namespace core {

// Must not call g(), directly or through a helper: the first g() call is still constructing the
// object at this point and would re-enter its own initialisation.
Globals::Globals()
{
    kayitgrup = {QStringLiteral("KAYITLI ÖĞRENCİLER"), QStringLiteral("ADAY ÖĞRENCİLER"),
                 QStringLiteral("MEZUN GURUBU-1"),     QStringLiteral("MEZUN GURUBU-2"),
                 QStringLiteral("ARŞİV GURUBU-1"),     QStringLiteral("ARŞİV GURUBU-2"),
                 QStringLiteral("ARŞİV GURUBU-3"),     QStringLiteral("ARŞİV GURUBU-4"),
                 QStringLiteral("ARŞİV GURUBU-5"),     QStringLiteral("ARŞİV GURUBU-6")};
    // The first entry is the one that ak_uad and ak_uid start on, and the only one whose number is
    // 1. The dotted entries hold places 6 and 9.
    ucretgrup = {{QStringLiteral("EĞİTİM ÜCRETİ"), 1}, {QStringLiteral("YAZ KURSU"), 0},
                 {QStringLiteral("SERVİS ÜCRETİ"), 0}, {QStringLiteral("KİTAP-KIRTASİYE"), 0},
                 {QStringLiteral("ÖZEL DERS"), 0},     {QStringLiteral("........."), 0},
                 {QStringLiteral("KYK"), 0},           {QStringLiteral("DEPOZİTO"), 0},
                 {QStringLiteral("........."), 0}};
    odeme = {QStringLiteral("Nakit"), QStringLiteral("Kredi kart"), QStringLiteral("Senet"), QStringLiteral("Çek"),
             QStringLiteral("EFT/Havale"), QStringLiteral("İnternet"), QStringLiteral("Diğer")};
    // "Yarım Gün" stands at index 3 and again at index 5, so a search by text finds only the
    // first; use the position to tell them apart.
    devamsiz = {QStringLiteral("Devamsız"), QStringLiteral("Geç"), QStringLiteral("İzinli"),
                QStringLiteral("Yarım Gün"), QStringLiteral("Etüt"), QStringLiteral("Yarım Gün"),
                QStringLiteral("Diğer")};
    // Monday comes first, as in QDate::dayOfWeek(), which gives 1 to 7: Wednesday is 3 and sits at
    // index 2.
    gunler = {QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
              QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi"),
              QStringLiteral("Pazar")};
    // Month m is at index m - 1. Each name is padded with blanks to seven characters so that the
    // captions have equal length; trim before comparing with typed text.
    aylar = {QStringLiteral(" OCAK  "), QStringLiteral(" ŞUBAT "), QStringLiteral(" MART  "),
             QStringLiteral(" NİSAN "), QStringLiteral(" MAYIS "), QStringLiteral("HAZİRAN"),
             QStringLiteral("TEMMUZ "), QStringLiteral("AĞUSTOS"), QStringLiteral(" EYLÜL "),
             QStringLiteral(" EKİM  "), QStringLiteral(" KASIM "), QStringLiteral("ARALIK ")};
    // The fillers matter here: "6...." is the sixth entry, and the four dotted ones hold places 21
    // to 24, so "Alan Sınavları - Matematik" is number 25, at index 24. Dropping a filler would
    // shift every later exam type.
    r_sinavlar = {
        QStringLiteral("İlköğretim - LGS"), QStringLiteral("T Y T"), QStringLiteral("A Y T"),
        QStringLiteral("Dil Sınavları"), QStringLiteral("Ders Sınavları (Max 100 Soru)"), QStringLiteral("6...."),
        QStringLiteral("Dikey Geçiş Sınavları"), QStringLiteral("Özel Sınavlar - 1 (Max 8 Ders)"),
        QStringLiteral("Özel Sınavlar - 2 (Max 8 Ders)"), QStringLiteral("Özel Sınavlar - 3 (Max 8 Ders)"),
        QStringLiteral("Özel Sınavlar - 4 (Max 8 Ders)"), QStringLiteral("Özel Sınavlar - 1 (Max 12 Ders)"),
        QStringLiteral("Özel Sınavlar - 2 (Max 12 Ders)"), QStringLiteral("Sayısal (Max 12 Ders)"),
        QStringLiteral("T Y T (10 Ders Formatı)"), QStringLiteral("Lise - FEN"), QStringLiteral("Lise - SÖZEL"),
        QStringLiteral("Lise - MAT"), QStringLiteral("LGS - Mat,Fen,Türkçe"),
        QStringLiteral("LGS - Türkçe,Sos,İng,Din"), QStringLiteral("....."), QStringLiteral("....."),
        QStringLiteral("....."), QStringLiteral("....."), QStringLiteral("Alan Sınavları - Matematik"),
        QStringLiteral("Alan Sınavları - Türkçe-EA"), QStringLiteral("Alan Sınavları - Türkçe-SAY"),
        QStringLiteral("Alan Sınavları - Fen"), QStringLiteral("Alan Sınavları - Sosyal"), QStringLiteral("KPSS-1"),
        QStringLiteral("KPSS-2"), QStringLiteral("SMMM"), QStringLiteral("ÜNİVERSİTE-HUKUK FAKÜLTESİ"),
        QStringLiteral("YKS (Yükseköğretim Kurumlar Sınavları)")};
    // The prefixes are not spelled alike: "LGS -TÜRKÇE" has a blank before the dash, "LGS-FEN
    // BİLGİSİ" has none. A prefix test on "LGS -" would miss the latter.
    adersler = {
        QStringLiteral("LGS -TÜRKÇE"), QStringLiteral("LGS -TC.INK.TAR"), QStringLiteral("LGS -DİN KÜLT."),
        QStringLiteral("LGS -İNGİLİZCE"), QStringLiteral("LGS -MATEMATİK"), QStringLiteral("LGS-FEN BİLGİSİ"),
        QStringLiteral("LİSE-EDEBİYAT"), QStringLiteral("LİSE-DİLANLATIM"), QStringLiteral("LİSE-MATEMATİK"),
        QStringLiteral("LİSE-GEOMETRİ"), QStringLiteral("LİSE-FİZİK"), QStringLiteral("LİSE-KİMYA"),
        QStringLiteral("LİSE-BİYOLOJİ"), QStringLiteral("LİSE-TARİH"), QStringLiteral("LİSE-COĞRAFYA"),
        QStringLiteral("LİSE-FELSEFE"), QStringLiteral("LİSE-MANTIK"), QStringLiteral("LİSE-SOSYOLOJİ"),
        QStringLiteral("LİSE-PSİKOLOJİ"), QStringLiteral("LİSE-İNGİLİZCE"), QStringLiteral("LİSE-ALMANCA"),
        QStringLiteral("LİSE-DİN KÜLT."), QStringLiteral("LİSE-DERS1"), QStringLiteral("ALMANCA-genel"),
        QStringLiteral("ALMANCA-sağlk"), QStringLiteral("Fransızca"), QStringLiteral("İtalyanca"),
        QStringLiteral("Rusça"), QStringLiteral("Hollandaca"), QStringLiteral("Arapça"), QStringLiteral("TÜRKÇE"),
        QStringLiteral("MATEMATİK"), QStringLiteral("GEOMETRİ"), QStringLiteral("FİZİK"), QStringLiteral("KİMYA"),
        QStringLiteral("BİYOLOJİ"), QStringLiteral("TARİH"), QStringLiteral("COĞRAFYA"), QStringLiteral("FELSEFE"),
        QStringLiteral("EDEBİYAT"), QStringLiteral("MAT - TYT"), QStringLiteral("MAT - AYT"),
        QStringLiteral("FİZİK-TYT"), QStringLiteral("FİZİK-AYT"), QStringLiteral("KİMYA-TYT"),
        QStringLiteral("KİMYA-AYT")};
    islemler = {QStringLiteral("Ürün Satış"), QStringLiteral("Ödeme Al"), QStringLiteral("Teknik Destek"),
                QStringLiteral("Açıklama"), QStringLiteral("Lisans")};
    durum = {QStringLiteral("2020"), QStringLiteral("2021"), QStringLiteral("ADAY"), QStringLiteral("KARA LİSTE"),
             QStringLiteral("SQL"), QStringLiteral("DİĞER-2"), QStringLiteral("ARŞİV")};
    // "Devamsızlık" occurs twice, at index 8 and index 11, so here too the text alone does not
    // identify an entry.
    urunturu = {QStringLiteral("SMS"), QStringLiteral("Masaüstü"), QStringLiteral("Durastel"),
                QStringLiteral("Online Sınav"), QStringLiteral("------------"), QStringLiteral("Muhasebe"),
                QStringLiteral("Sınavlar"), QStringLiteral("Parmakizi"), QStringLiteral("Devamsızlık"),
                QStringLiteral("Birebir"), QStringLiteral("Zil"), QStringLiteral("Devamsızlık"),
                QStringLiteral("Ödevlendirme"), QStringLiteral("Anket"), QStringLiteral(".....")};
    // Pieces 1, 6 and 8 stay empty here, as they have no start-up default. The separators are
    // split unevenly: piece 4 carries its own closing semicolon, which is why "Uid=" has none in
    // front, while pieces 3, 7 and 9 begin with one. A replacement for piece 4 must therefore end
    // in a semicolon.
    baglantiParca[2] = QStringLiteral("Driver= {SQL Server}");
    baglantiParca[3] = QStringLiteral(";Server=");
    baglantiParca[4] = QStringLiteral("SQLEXPRESS;");
    baglantiParca[5] = QStringLiteral("Uid=");
    baglantiParca[7] = QStringLiteral(";Pwd=");
    baglantiParca[9] = QStringLiteral(";Database=");
    // ak_sezon already has its header default, so 2023 gives "      2022 - 2023" after the product
    // title, then five blanks. The text is built once; changing ak_sezon later does not update it.
    windowTitle = productTitle() + QString::number(ak_sezon - 1).rightJustified(10) + QStringLiteral(" - ") +
                  QString::number(ak_sezon) + QStringLiteral("     ");
}

namespace {
// Returns the owning pointer by reference so that resetGlobals() can replace the object. The
// function-local static is built on the first call, which lets static initialisers in other source
// files use g() whatever their order.
std::unique_ptr<Globals>& holder()
{
    static std::unique_ptr<Globals> h = std::make_unique<Globals>();
    return h;
}
}  // namespace

// The reference is good only until the next resetGlobals(); fetch it again instead of keeping it.
Globals& g() { return *holder(); }

// The new object is complete before the old one is destroyed, and the old one takes the connection
// it owns with it.
void resetGlobals() { holder() = std::make_unique<Globals>(); }

QString productTitle() { return QStringLiteral("Velmora Egitim Otomasyonu"); }

// The season is named by its later year. No separator is added after head, since the padding
// supplies the gap: for 2024, six blanks, then "2023 - 2024".
QString seasonTitle(const QString& head, int season)
{
    return head + QString::number(season - 1).rightJustified(10) + QStringLiteral(" - ") + QString::number(season);
}

}  // namespace core
