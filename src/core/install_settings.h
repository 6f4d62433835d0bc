#pragma once
// The working folder and the installation settings: the few values an installation sets
// and the database does not hold (server host, gateway address, access codes, ...). They live
// in "kurum.ini" in the working folder. An empty server host means the embedded database.

#include <QString>

namespace core {

struct InstallSettings {
    // SQL server; empty host = embedded database in the working folder.
    QString sqlHost;
    QString sqlInstance = QStringLiteral("SQLEXPRESS");
    int sqlPort = 0;                                   // 0 = the instance decides
    QString odbcDriver = QStringLiteral("FreeTDS");
    QString tdsVersion = QStringLiteral("7.4");
    int loginTimeoutSeconds = 10;
    // Key of the database-password derivation; never shown or logged.
    QString dbLoginSecret;

    // SMS gateway.
    QString smsGatewayUrl;
    QString smsDealerSuffix;
    int smsTimeoutSeconds = 60;

    // Vendor and access codes.
    int vendorInstitution = 0;
    QString constantsAccessCode;
    QString controlAccessCode;
    // Service screens: the transfer code (six digits) of the transfers and the branch move,
    // and the two file-control codes (six and four digits) of the table drop and browse.
    QString transferAccessCode;
    QString fileAccessCode1;
    QString fileAccessCode2;
    QString portalAddress;

    // Second server of the provisioning screen (the first is the login's server above).
    QString provisionHost;
    QString provisionInstance = QStringLiteral("SQLEXPRESS");
    int provisionPort = 0;
    // Customer tracking: the SMS supplier's customer number and the customer left out of the
    // SMS sales table.
    int customerSupplier = 2;
    int customerExcluded = 5;

    // Loads from the working folder's kurum.ini; missing keys keep their defaults.
    static InstallSettings load(const QString& workdir);
    bool save(const QString& workdir) const;
};

InstallSettings& installSettings();

// Whether a typed access code equals a configured one. The code boxes hold numbers, so both
// are compared as numbers; an empty or zero configured code never matches, nor does a typed
// value that is not a number.
bool accessCodeMatches(const QString& configured, const QString& typed);
// For a button that needs the access code `key` of kurum.ini's [access] section: the text
// that says the file holds none, or empty when it holds one. A missing code is told, never
// passed over in silence as a wrong one is.
QString accessCodeMissing(const QString& configured, const QString& key);

// The program's working folder (absolute). Relative names of the forms start here.
void setWorkdir(const QString& path);
QString workdir();
// A path under the working folder, given as the forms give it ("webyazici1\ovalu.jpg"):
// backslashes and letter case of existing components do not matter.
QString workPath(const QString& relative);

}  // namespace core
