#include "core/install_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/table/table_file.h"

namespace core {

namespace {
QString& workdirHolder()
{
    static QString w;
    return w;
}
QString iniPath(const QString& workdir) { return QDir(workdir).filePath(QStringLiteral("kurum.ini")); }
}  // namespace

InstallSettings InstallSettings::load(const QString& workdir)
{
    InstallSettings s;
    QSettings ini(iniPath(workdir), QSettings::IniFormat);
    auto str = [&](const char* key, QString& field) { field = ini.value(QLatin1String(key), field).toString(); };
    auto num = [&](const char* key, int& field) { field = ini.value(QLatin1String(key), field).toInt(); };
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
    QSettings ini(iniPath(workdir), QSettings::IniFormat);
    ini.setValue(QStringLiteral("sql/host"), sqlHost);
    ini.setValue(QStringLiteral("sql/instance"), sqlInstance);
    ini.setValue(QStringLiteral("sql/port"), sqlPort);
    ini.setValue(QStringLiteral("sql/odbc_driver"), odbcDriver);
    ini.setValue(QStringLiteral("sql/tds_version"), tdsVersion);
    ini.setValue(QStringLiteral("sql/login_timeout"), loginTimeoutSeconds);
    ini.setValue(QStringLiteral("sql/login_secret"), dbLoginSecret);
    ini.setValue(QStringLiteral("sms/gateway_url"), smsGatewayUrl);
    ini.setValue(QStringLiteral("sms/dealer_suffix"), smsDealerSuffix);
    ini.setValue(QStringLiteral("sms/timeout"), smsTimeoutSeconds);
    ini.setValue(QStringLiteral("vendor/institution"), vendorInstitution);
    ini.setValue(QStringLiteral("access/constants"), constantsAccessCode);
    ini.setValue(QStringLiteral("access/control"), controlAccessCode);
    ini.setValue(QStringLiteral("portal/address"), portalAddress);
    ini.setValue(QStringLiteral("provision/host"), provisionHost);
    ini.setValue(QStringLiteral("provision/instance"), provisionInstance);
    ini.setValue(QStringLiteral("provision/port"), provisionPort);
    ini.setValue(QStringLiteral("customers/supplier"), customerSupplier);
    ini.setValue(QStringLiteral("customers/excluded"), customerExcluded);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

InstallSettings& installSettings()
{
    static InstallSettings s;
    return s;
}

void setWorkdir(const QString& path) { workdirHolder() = QFileInfo(path).absoluteFilePath(); }
QString workdir() { return workdirHolder(); }

QString workPath(const QString& relative) { return platform::resolvePath(workdir(), relative); }

}  // namespace core
