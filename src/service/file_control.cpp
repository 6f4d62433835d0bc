#include "service/file_control.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/provision.h"
#include "platform/db/schema.h"
#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using core::g;
using platform::ColumnDef;
using platform::ColumnType;
using platform::Connection;
using platform::ResultSet;

namespace service {

namespace {

constexpr QFileDevice::Permissions kOwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void setRow(ResultSet& rs, int row, const char* column, const QVariant& v)
{
    rs.setValue(row, rs.columnIndex(QString::fromLatin1(column)), v);
}

bool makeOwnFolder(const QString& path, QString* error)
{
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        if (error) *error = path + QStringLiteral(" klasörü oluşturulamadı");
        return false;
    }
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

// Binary columns become base64 texts, so that the file stays text.
ResultSet withBinaryAsText(const ResultSet& in)
{
    bool any = false;
    QList<ColumnDef> defs = in.columns();
    for (ColumnDef& d : defs)
        if (d.type == ColumnType::Blob) {
            d = ColumnDef::memo(d.name);
            any = true;
        }
    if (!any) return in;
    ResultSet out(defs);
    out.reserve(in.rowCount());
    for (int r = 0; r < in.rowCount(); ++r) {
        const int row = out.appendRow();
        for (int c = 0; c < in.columnCount(); ++c) {
            if (in.isNull(r, c)) out.setNull(row, c);
            else if (in.column(c).type == ColumnType::Blob)
                out.setValue(row, c, QString::fromLatin1(in.value(r, c).toByteArray().toBase64()));
            else out.setValue(row, c, in.value(r, c));
        }
    }
    return out;
}

bool readWhole(Connection& c, const QString& table, ResultSet& out)
{
    return c.query(QStringLiteral("SELECT * FROM ") + c.dialect().quote(table), {}, out, platform::schema::find(table)) >= 1;
}

}  // namespace

QStringList controlTableNames()
{
    const auto& G = g();
    return {G.sql_ogrenci,          G.sql_sinif,           G.sql_muh,     G.sql_ogretmen,
            G.sql_gorusme,          G.sql_gg,              G.sql_devam,   G.sql_txt,
            G.sql_ders,             G.sql_dersprog,        G.sql_mesaj34, G.sql_mplan,
            G.sql_fatura,           G.sql_devam7,          G.sql_sinav.toString(),
            G.sql_sele1.toString(), G.sql_sele2.toString(), G.sql_konu,   G.sql_pdf,
            G.sql_birebir.toString(), G.sql_sinav_12.toString(), G.sql_sele1_12.toString(),
            G.sql_sele2_12.toString(), G.sql_excel,       G.sql_odev,    G.sql_konusoru,
            G.sql_kart,             G.sqlmusteri,          G.sqlhareket,  G.sql_grup};
}

ResultSet& buildKontrol()
{
    ResultSet& rs = platform::cursor(QString::fromLatin1(kKontrol));
    rs.setColumns({ColumnDef::numeric(QStringLiteral("islemno"), 2), ColumnDef::text(QStringLiteral("dosyaadi"), 15),
                   ColumnDef::text(QStringLiteral("kayitadet"), 16), ColumnDef::text(QStringLiteral("aciklama"), 40)});
    const QStringList names = controlTableNames();
    for (int i = 0; i < names.size(); ++i) {
        const int row = rs.appendRow();
        setRow(rs, row, "islemno", i + 1);
        setRow(rs, row, "dosyaadi", names[i]);
    }
    rs.goFirst();
    return rs;
}

QString checkTables(Connection& c, ResultSet& kontrol, const RowProgress& progress)
{
    QString statement;
    const int name = kontrol.columnIndex(u"dosyaadi");
    for (int p = 0; p < kontrol.count(); ++p) {
        const int row = kontrol.rowAt(p);
        const QString table = kontrol.text(row, name).trimmed();
        if (c.tableExists(table)) {
            const auto n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.dialect().quote(table));
            setRow(kontrol, row, "aciklama", QStringLiteral("Dosya Bulundu"));
            setRow(kontrol, row, "kayitadet", n ? QString::number(n->toLongLong()).rightJustified(8) : QString());
        } else {
            setRow(kontrol, row, "kayitadet", QStringLiteral("Dosya Bulunamadı"));
            const platform::schema::Table* t = platform::schema::find(table);
            QString text;
            const auto r = t ? core::ensureTable(c, *t, table, &text) : core::TableCheck::Failed;
            if (!text.isEmpty()) statement = text;
            setRow(kontrol, row, "aciklama",
                   r == core::TableCheck::Failed ? QStringLiteral("Oluşturma hata !!") : table + QStringLiteral(" Oluşturuldu"));
        }
        if (progress && !progress(row)) break;
    }
    kontrol.goFirst();
    return statement;
}

QString backupFolder(const QString& workdir, const QVariant& institution, const QTime& start)
{
    QDir parent(workdir);
    parent.cdUp();
    const QString kurum = institution.toString().trimmed();
    return parent.filePath(kurum) + QLatin1Char('/') + QStringLiteral("%1").arg(start.second(), 2, 10, QLatin1Char('0'));
}

bool backupTables(Connection& c, ResultSet& kontrol, const QString& folder, QString* error, const RowProgress& progress)
{
    QDir seconds(folder);
    QString institutionFolder = QFileInfo(seconds.absolutePath()).absolutePath();
    if (!makeOwnFolder(institutionFolder, error) || !makeOwnFolder(folder, error)) return false;
    const int name = kontrol.columnIndex(u"dosyaadi");
    for (int p = 0; p < kontrol.count(); ++p) {
        const int row = kontrol.rowAt(p);
        const QString table = kontrol.text(row, name).trimmed();
        ResultSet rs;
        if (!readWhole(c, table, rs)) {
            setRow(kontrol, row, "aciklama", QStringLiteral("Dosya Bulunamadı"));
        } else {
            const QString path = seconds.filePath(table + QLatin1String(platform::kTableExtension));
            QString why;
            if (platform::saveTableFile(withBinaryAsText(rs), path, &why)) {
                QFile::setPermissions(path, kOwnerFile);
                setRow(kontrol, row, "kayitadet", QString::number(rs.count()).rightJustified(8));
                setRow(kontrol, row, "aciklama", QStringLiteral("Yedekleme Yapıldı"));
            } else {
                setRow(kontrol, row, "aciklama", QStringLiteral("Yedekleme yapılamadı: ") + why);
            }
        }
        if (progress && !progress(row)) break;
    }
    kontrol.goFirst();
    return true;
}

bool fileCodesMatch(const QString& code1, const QString& code2)
{
    const auto& s = core::installSettings();
    return core::accessCodeMatches(s.fileAccessCode1, code1) && core::accessCodeMatches(s.fileAccessCode2, code2);
}

int dropTable(Connection& c, const QString& name)
{
    const QString table = name.trimmed();
    if (table.isEmpty() || !platform::schema::find(table)) return -1;
    return c.exec(QStringLiteral("DROP TABLE ") + c.dialect().quote(table)) >= 1 ? 1 : -1;
}

QString dropNotice(const QString& name, int result)
{
    return name.trimmed() + QString::number(result).rightJustified(10);
}

void hidePasswords(ResultSet& rs, const QString& table)
{
    const QString t = table.trimmed();
    if (t.compare(g().sql_ogrenci, Qt::CaseInsensitive) == 0) {
        const int col = rs.columnIndex(u"sbh_aks");
        if (col >= 0)
            for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, col, QString());
        return;
    }
    if (t.compare(g().sql_demir, Qt::CaseInsensitive) != 0) return;
    const int kind = rs.columnIndex(u"kes_sil_ad"), uu2 = rs.columnIndex(u"uu2"), uu7 = rs.columnIndex(u"uu7");
    if (kind < 0) return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 k = rs.number(r, kind).wholePart();
        if (k == 10 && uu2 >= 0) rs.setValue(r, uu2, QString());
        if ((k == 10 || k == 20) && uu7 >= 0) rs.setValue(r, uu7, QString());
    }
}

bool browseTable(Connection& c, const QString& name, ResultSet& out)
{
    const QString table = name.trimmed();
    if (table.isEmpty() || !platform::schema::find(table)) return false;
    if (!readWhole(c, table, out)) return false;
    hidePasswords(out, table);
    out.goFirst();
    return true;
}

}  // namespace service
