/*
 * Opens and saves named tables of form fields, each held in a file of its own and, once open, in
 * the shared cursor registry. Opening returns the registered set if there is one; otherwise it
 * creates a missing file from the built-in default rows, loads it and registers the result. Saving
 * writes the registered set back, so a table must be opened first. Registry key and file name both
 * come from the same folded name, and both operations leave their outcome in g().hata, "0" meaning
 * success.
 */
#include "core/optik_tables.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/table_file.h"
#include "platform/text/turkish.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

using core::g;
using platform::ColumnDef;
using platform::ColumnType;

namespace opf {

namespace {

ColumnDef num(const char* name, int digits) { return ColumnDef{QLatin1String(name), ColumnType::Numeric, 0, digits, 0}; }
ColumnDef txt(const char* name, int width) { return ColumnDef::text(QLatin1String(name), width); }

// 29 letters, which fit the 32 characters of ALANHARF; a longer set needs a wider column.
const QString kAlphabet = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");
const QString kDigits = QStringLiteral("0123456789");

// Folded as the institution codes are: "OPTIK" and "optik" name one file in any locale.
QString alias(const QString& name) { return platform::codeLower(name.trimmed()); }

}  // namespace

// The order is a contract: default rows are filled in by position, so a column moved or inserted
// here must move in optikDefaultRows() too.
QList<ColumnDef> optikColumns()
{
    return {num("ALANAKTIF", 1), txt("aciklama", 20),   txt("alanadi", 12),    num("ALAN_X1", 2),
            num("ALAN_Y1", 2),   num("ALAN_X2", 2),     num("ALAN_Y2", 2),     txt("ALANHARF", 32),
            txt("ALANYON", 1),   txt("OZELLIK", 15),    num("OZELLIKN", 5),    num("UST_BOSLUK", 6),
            num("SOL_BOSLUK", 6), num("ARALIKLAR", 5)};
}

QList<QList<QVariant>> optikDefaultRows()
{
    struct Row {
        int aktif;
        const char* alanadi;
        QString aciklama;
        QString harf;
        int x1, y1, x2;
        QString ozellik;
        int ozellikn;
    };
    // Texts with Turkish letters are QString because the const char* names are later read as
    // Latin-1, which lacks letters such as ğ, ş and ı.
    const QList<Row> rows = {
        {1, "ADiSOYADi", QStringLiteral("Adı Soyadı"), kAlphabet, 2, 3, 25, QStringLiteral("Yatay Nokta"), 50},
        {0, "OGRAD", QStringLiteral("Adı"), kAlphabet, 3, 4, 10, QStringLiteral("Yatay aralık"), 500},
        {0, "OGRSOY", QStringLiteral("Soyadı"), kAlphabet, 20, 4, 10, QStringLiteral("Sol Boşluk"), 2520},
        {1, "NO", QStringLiteral("Öğrenci No"), kDigits, 2, 53, 5, QStringLiteral("Dikey Nokta"), 70},
        {1, "SINIF", QStringLiteral("Sınıfı"), kDigits, 29, 3, 1, QStringLiteral("Dikey Aralık"), 1000},
        {1, "OKUL", QStringLiteral("Okul Kodu"), kDigits, 5, 39, 5, QStringLiteral("Üst Boşluk"), 9890},
        {1, "OGRTEL2", QStringLiteral("Öğrenci Tel"), kDigits, 12, 39, 11, QString(), 0},
        {1, "OGKIMNO", QStringLiteral("T.C. Kimlik"), kDigits, 12, 53, 11, QString(), 0},
        {1, "SUBE", QStringLiteral("Sınıf Şubesi"), QStringLiteral("ABCDEFGH"), 31, 3, 1, QString(), 0},
    };
    QList<QList<QVariant>> out;
    // ALAN_Y2 is not listed in the rows but taken from the length of the character set: 29 for the
    // alphabet, 10 for the digits, 8 for "ABCDEFGH".
    for (const Row& r : rows)
        out << QList<QVariant>{r.aktif, r.aciklama, QLatin1String(r.alanadi), r.x1, r.y1, r.x2, int(r.harf.size()),
                               r.harf, QStringLiteral("1"), r.ozellik, r.ozellikn, 0, 0, 0};
    return out;
}

// " OPTIK " gives optikform/optik.for below the work folder.
QString optikTablePath(const QString& name)
{
    return core::workPath(QStringLiteral("optikform/") + alias(name) + QStringLiteral(".for"));
}

// The returned set belongs to the registry, so the caller must not delete it; nullptr means
// failure, with the reason in g().hata. The name is checked before it becomes part of a path.
platform::ResultSet* dosyaac(const QString& name, int kind, const QVariant&)
{
    auto& G = g();
    const QString a = alias(name);
    if (kind != kOptikTablo || a.isEmpty() || !platform::isSafeFileName(a)) {
        G.hata = QStringLiteral("%1 tablosu açılamadı: tanımsız tablo türü").arg(name.trimmed());
        return nullptr;
    }
    auto& registry = platform::CursorRegistry::instance();
    // An open table is handed back as it stands, with its unsaved edits and current row; the file
    // is not read again.
    if (registry.exists(a)) {
        G.hata = QStringLiteral("0");
        return &registry.cursor(a);
    }

    const QString path = optikTablePath(a);
    QString error;
    if (!QFileInfo::exists(path)) {
        // Creation is exclusive: a second copy of the program waits and then finds the file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QLockFile lock(path + QStringLiteral(".lock"));
        // A lock left behind by a crashed program counts as stale after 30 seconds; a live one is
        // waited for up to 10 seconds.
        lock.setStaleLockTime(30000);
        if (!lock.tryLock(10000)) {
            G.hata = lock.error() == QLockFile::LockFailedError
                         ? QStringLiteral("%1 dosyası oluşturulamadı: dosya başka bir kullanıcıda").arg(path)
                         : QStringLiteral("%1 dosyası oluşturulamadı: klasöre yazılamıyor").arg(path);
            return nullptr;
        }
        // Looked up again under the lock: another copy may have written the file during the wait,
        // and saving defaults now would overwrite it.
        if (!QFileInfo::exists(path)) {
            platform::ResultSet fresh(optikColumns());
            for (const QList<QVariant>& values : optikDefaultRows()) {
                const int r = fresh.appendRow();
                for (int c = 0; c < values.size(); ++c) fresh.setValue(r, c, values[c]);
            }
            if (!platform::saveTableFile(fresh, path, &error)) {
                G.hata = QStringLiteral("%1 dosyası oluşturulamadı: %2").arg(path, error);
                return nullptr;
            }
        }
    }

    // Loaded into a local first, so a failed read registers nothing and the next call tries the
    // file again instead of finding an empty set.
    std::optional<platform::ResultSet> loaded = platform::loadTableFile(path, &error);
    if (!loaded) {
        G.hata = QStringLiteral("%1 dosyası açılamadı: %2").arg(path, error);
        return nullptr;
    }
    platform::ResultSet& rs = registry.cursor(a);
    rs = std::move(*loaded);
    rs.goFirst();
    G.hata = QStringLiteral("0");
    return &rs;
}

// Writes the whole registered set, not just changed rows. On failure the set stays open with its
// edits, so the save can be repeated.
bool optikTabloKaydet(const QString& name)
{
    const QString a = alias(name);
    auto& registry = platform::CursorRegistry::instance();
    if (a.isEmpty() || !registry.exists(a)) {
        g().hata = QStringLiteral("%1 tablosu açık değil").arg(name.trimmed());
        return false;
    }
    QString error;
    if (!platform::saveTableFile(registry.cursor(a), optikTablePath(a), &error)) {
        g().hata = QStringLiteral("%1 dosyası kaydedilemedi: %2").arg(optikTablePath(a), error);
        return false;
    }
    g().hata = QStringLiteral("0");
    return true;
}

}  // namespace opf
