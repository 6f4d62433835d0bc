/*
 * Reads kurum.ini into an InstallSettings and writes one back while keeping the file's own lines.
 * Both directions go through readIni, which turns the text into a list of IniLine records: load
 * collects their values by "section/key", and save edits their raw text and joins it again. The
 * settings object and the working folder are each one shared instance, reached through a function.
 * load and save take their folder as an argument, whereas workPath depends on an earlier
 * setWorkdir. The access code helpers work on plain text and touch neither.
 */
#include "core/install_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>

#include "platform/file/file_writer.h"
#include "platform/table/table_file.h"

namespace core {

namespace {
// Built on first use, so static initialisers elsewhere can ask for it; empty until setWorkdir
// runs.
QString& workdirHolder()
{
    static QString w;
    return w;
}
QString iniPath(const QString& workdir) { return QDir(workdir).filePath(QStringLiteral("kurum.ini")); }
}  // namespace

// kurum.ini is read as written: "key=value" lines under "[section]" headings; a value is
// the text after the first "=", trimmed, commas, quotes and backslashes included. A ";" or
// "#" at the start of a line, or after a blank inside a value, begins a comment.
namespace {

// One line of the file, whatever it holds. save writes raw back and nothing else, so a change that
// is not put into raw is lost; the other fields serve to find, compare and rebuild it.
struct IniLine {
    // A heading already carries its own section; blank and comment lines carry the one they stand
    // under.
    QString section;  // lower case
    QString key;      // lower case; empty for a heading, a comment or a blank line
    QString value;
    QString comment;  // from the blank before ";" on, as written
    QString raw;
};

// A file that cannot be opened gives the same empty list as an empty file, so load then returns
// the defaults.
QList<IniLine> readIni(const QString& path)
{
    QList<IniLine> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QString section;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString raw : lines) {
        // Splitting at "\n" leaves the "\r" of a Windows line end, which would otherwise stay in
        // raw.
        if (raw.endsWith(u'\r')) raw.chop(1);
        IniLine l;
        l.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            section = t.mid(1, t.size() - 2).trimmed().toLower();
        } else if (!t.isEmpty() && !t.startsWith(u';') && !t.startsWith(u'#') && t.contains(u'=')) {
            // Cut at the first "=" only: "a=b=c" gives the key "a" and the value "b=c".
            const qsizetype eq = raw.indexOf(u'=');
            l.key = raw.left(eq).trimmed().toLower();
            QString value = raw.mid(eq + 1);
            // Starts at 1 because a comment sign needs a blank before it: "key=;x" keeps ";x" as
            // its value, while "key=5 ;x" gives the value "5" and the comment " ;x".
            for (qsizetype i = 1; i < value.size(); ++i) {
                if ((value[i] == u';' || value[i] == u'#') && value[i - 1].isSpace()) {
                    // Steps back over the whole run of blanks, so the gap goes with the comment
                    // and survives a new value.
                    qsizetype start = i - 1;
                    while (start > 0 && value[start - 1].isSpace()) --start;
                    l.comment = value.mid(start);
                    value.truncate(start);
                    break;
                }
            }
            l.value = value.trimmed();
        }
        l.section = section;
        out << l;
    }
    // The text after the last "\n" comes out of split as an empty line. Without dropping it, every
    // load and save would add one more blank line at the end.
    if (!out.isEmpty() && out.last().raw.isEmpty()) out.removeLast();
    return out;
}

using Entries = QList<std::pair<QString, QString>>;  // "section/key", value

// The names must be lower case, as readIni folds what it reads, and must agree with those in load;
// a name found only here would be written but not read back.
Entries entriesOf(const InstallSettings& s)
{
    return {{QStringLiteral("sql/host"), s.sqlHost},
            {QStringLiteral("sql/instance"), s.sqlInstance},
            {QStringLiteral("sql/port"), QString::number(s.sqlPort)},
            {QStringLiteral("sql/odbc_driver"), s.odbcDriver},
            {QStringLiteral("sql/tds_version"), s.tdsVersion},
            {QStringLiteral("sql/login_timeout"), QString::number(s.loginTimeoutSeconds)},
            {QStringLiteral("sql/login_secret"), s.dbLoginSecret},
            {QStringLiteral("sms/gateway_url"), s.smsGatewayUrl},
            {QStringLiteral("sms/dealer_suffix"), s.smsDealerSuffix},
            {QStringLiteral("sms/timeout"), QString::number(s.smsTimeoutSeconds)},
            {QStringLiteral("vendor/institution"), QString::number(s.vendorInstitution)},
            {QStringLiteral("access/constants"), s.constantsAccessCode},
            {QStringLiteral("access/control"), s.controlAccessCode},
            {QStringLiteral("access/transfer"), s.transferAccessCode},
            {QStringLiteral("access/file1"), s.fileAccessCode1},
            {QStringLiteral("access/file2"), s.fileAccessCode2},
            {QStringLiteral("portal/address"), s.portalAddress},
            {QStringLiteral("provision/host"), s.provisionHost},
            {QStringLiteral("provision/instance"), s.provisionInstance},
            {QStringLiteral("provision/port"), QString::number(s.provisionPort)},
            {QStringLiteral("customers/supplier"), QString::number(s.customerSupplier)},
            {QStringLiteral("customers/excluded"), QString::number(s.customerExcluded)}};
}

}  // namespace

InstallSettings InstallSettings::load(const QString& workdir)
{
    InstallSettings s;
    QHash<QString, QString> values;
    // insert replaces an earlier value, so the last of several equal keys counts.
    for (const IniLine& l : readIni(iniPath(workdir)))
        if (!l.key.isEmpty()) values.insert(l.section + u'/' + l.key, l.value);
    // A key that is present but empty clears the default: "instance=" leaves no instance name.
    auto str = [&](const char* key, QString& field) {
        const auto it = values.constFind(QLatin1String(key));
        if (it != values.constEnd()) field = *it;
    };
    // An absent key keeps the default, but a present one that is no number, empty included, gives
    // 0: "timeout=abc" under [sms] makes 0, not 60.
    auto num = [&](const char* key, int& field) {
        const auto it = values.constFind(QLatin1String(key));
        if (it == values.constEnd()) return;
        bool ok = false;
        const int v = it->toInt(&ok);
        field = ok ? v : 0;
    };
    str("sql/host", s.sqlHost);
    str("sql/instance", s.sqlInstance);
    num("sql/port", s.sqlPort);
    str("sql/odbc_driver", s.odbcDriver);
    str("sql/tds_version", s.tdsVersion);
    num("sql/login_timeout", s.loginTimeoutSeconds);
    str("sql/login_secret", s.dbLoginSecret);
    str("sms/gateway_url", s.smsGatewayUrl);
    str("sms/dealer_suffix", s.smsDealerSuffix);
    num("sms/timeout", s.smsTimeoutSeconds);
    num("vendor/institution", s.vendorInstitution);
    str("access/constants", s.constantsAccessCode);
    str("access/control", s.controlAccessCode);
    str("access/transfer", s.transferAccessCode);
    str("access/file1", s.fileAccessCode1);
    str("access/file2", s.fileAccessCode2);
    str("portal/address", s.portalAddress);
    str("provision/host", s.provisionHost);
    str("provision/instance", s.provisionInstance);
    num("provision/port", s.provisionPort);
    num("customers/supplier", s.customerSupplier);
    num("customers/excluded", s.customerExcluded);
    return s;
}

bool InstallSettings::save(const QString& workdir) const
{
    // Known keys get their values in place (comments and other keys stay); missing ones are
    // added under their section.
    QList<IniLine> lines = readIni(iniPath(workdir));
    for (const auto& [path, value] : entriesOf(*this)) {
        const QString section = path.section(u'/', 0, 0);
        const QString key = path.section(u'/', 1);
        bool done = false;
        qsizetype lastOfSection = -1;
        // Runs to the end even after a hit, so repeated keys all get the value, including the last
        // one, which load takes.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            IniLine& l = lines[i];
            if (l.section != section) continue;
            lastOfSection = i;
            if (l.key != key) continue;
            // An unchanged value leaves the line exactly as written, spacing and letter case too.
            if (l.value != value) l.raw = key + u'=' + value + l.comment;
            done = true;
        }
        if (done) continue;
        IniLine l;
        l.section = section;
        l.key = key;
        l.raw = key + u'=' + value;
        // No line belongs to the section yet, so its heading goes to the end of the file; the
        // section's next missing key then finds that heading.
        if (lastOfSection < 0) {
            IniLine heading;
            heading.section = section;
            heading.raw = u'[' + section + u']';
            lines << heading << l;
        } else {
            lines.insert(lastOfSection + 1, l);
        }
    }
    QByteArray data;
    for (const IniLine& l : lines) data += l.raw.toUtf8() + '\n';
    return platform::writeWholeFile(iniPath(workdir), data);
}

InstallSettings& installSettings()
{
    static InstallSettings s;
    return s;
}

// A relative path is made absolute against the current directory now, so a later change of
// directory does not move the folder.
void setWorkdir(const QString& path) { workdirHolder() = QFileInfo(path).absoluteFilePath(); }
QString workdir() { return workdirHolder(); }

QString workPath(const QString& relative) { return platform::resolvePath(workdir(), relative); }

bool accessCodeMatches(const QString& configured, const QString& typed)
{
    // "0042" and "42" match. Text too large for 64 bits fails to convert and so matches nothing.
    bool okConfigured = false, okTyped = false;
    const qlonglong want = configured.trimmed().toLongLong(&okConfigured);
    const qlonglong got = typed.trimmed().toLongLong(&okTyped);
    return okConfigured && okTyped && want > 0 && want == got;
}

QString accessCodeMissing(const QString& configured, const QString& key)
{
    if (!configured.trimmed().isEmpty()) return {};
    return QStringLiteral("Erişim kodu tanımlı değil: kurum.ini dosyasında [access] %1 yok").arg(key);
}

}  // namespace core
