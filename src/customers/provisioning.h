#pragma once
// Provisioning of a customer's database: the server check on an administrator connection,
// the database and its settings table, the branch row and its seed rows, the edit of one
// branch value, the SQL login, its ownership of the database and a connection test.
//
// On an installation without a server (empty host of the main server) the customer's
// database is an embedded file in the working folder, named as the login names it; the
// login and ownership steps are then not needed.
//
// The administrator's name and password are handed to serverCheck() and live only in the
// connection it opens; nothing here keeps, logs or shows them. Every statement runs on the
// screen's own connections, never on the institution connection.

#include "core/install_settings.h"
#include "core/provision.h"
#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QString>
#include <memory>
#include <optional>

namespace customers {

inline constexpr const char16_t* kMsgNoAdmin = u"SQL Bağlantı sağlanamadı -01";
inline constexpr const char16_t* kMsgNoSecret = u"Veritabanı parola anahtarı yok";
inline constexpr const char16_t* kMsgBranchMissing = u"Şube bulunamadı";
inline constexpr const char16_t* kMsgNewUser = u"Kullanıcı adı \"YENİ\" ile başlayamaz !";
inline constexpr const char16_t* kNotNeeded = u"gerekmez";

enum class Mark { None, Var, Yok };
QString markText(Mark m);

// One branch value the nine edit buttons change.
struct BranchField {
    const char16_t* caption;
    const char* column;
    const char* stamp;
    int maxLength;
    bool masked;
};
// "Şube Adı", "Supervisor Kullanıcı", "Supervisor Şifre", "Supervisor Ad Soyad", "SMS Bayi
// Kodu", "SMS Şifre", "SMS Başlık-1", "SMS Başlık-2", "SMS Başlık-3", in that order.
const QList<BranchField>& branchFields();
const BranchField* branchField(const QString& column);

class Provisioning {
public:
    // Takes the hand-over of the customer list (ak_musterino, ak_musteriad, ak_data,
    // AK_KONTROL).
    Provisioning();
    ~Provisioning();

    int customer() const { return customer_; }
    QString customerName() const { return name_; }
    QString dataCode() const { return code_; }      // lower case
    QString databaseName() const { return database_; }
    // Server 1 is the main server, 2 the second.
    bool embedded(int server) const;
    // The settings of a server (host, instance or port; the rest of the login's).
    core::InstallSettings serverSettings(int server) const;
    // The customer's embedded database file.
    QString databaseFile() const;

    // Server check. False when no administrator connection opened (kMsgNoAdmin).
    bool serverCheck(int server, const QString& adminUser, const QString& adminPassword);
    void databaseButton();
    void branchButton();
    // sorusor: the text the edit panel starts with; nullopt when the branch row is missing
    // (`notice` then says whether the read failed: kMsgBranchMissing).
    std::optional<QString> editStart(const QString& column, QString* notice);
    // "Kaydet" of the edit panel: empty text when saved, else the refusal.
    QString saveEdit(const QString& column, const QString& text);
    // "Login Oluştur": empty text, or the refusal (kMsgNoSecret).
    QString createLogin();
    void grantOwnership();
    void testConnection(int server);

    // Screen state.
    bool checked() const { return sqlMark_ == Mark::Var; }
    int sqlNo() const { return sqlNo_; }
    Mark sqlMark() const { return sqlMark_; }
    Mark databaseMark() const { return dbMark_; }
    Mark branchMark() const { return branchMark_; }
    bool databaseButtonShown() const { return dbShown_; }
    QString databaseCaption() const { return dbCaption_; }
    bool branchButtonShown() const { return branchShown_; }
    QString branchCaption() const { return branchCaption_; }
    QString loginName() const { return xlogin_; }
    QString loginResult() const { return loginResult_; }
    bool loginOk() const { return loginOk_; }
    QString ownershipResult() const { return ownerResult_; }
    QString testResult() const { return testResult_; }
    bool testOk() const { return testOk_; }
    QString statement() const { return statement_; }  // passwords masked
    const core::seed::Log& log() const { return log_; }
    // The log as the grid shows it (sira, islem, aciklama, sonuc, deger).
    platform::ResultSet logRows() const;

    // tablobak and tabloyap on the open connection.
    void tablobak(const QString& table);
    void tabloyap(const QString& table);

    // The administrator connection (tests).
    platform::Connection* connection() const { return admin_.get(); }

private:
    bool useDatabase();
    void readBranches();
    bool readBranchRows(platform::ResultSet& rs);
    void formLogin();
    void add(const QString& islem, const QString& aciklama, const QString& sonuc, int deger);

    int customer_ = 0;
    QString name_, code_, database_, control_;
    std::unique_ptr<platform::Connection> admin_, test_;
    int sqlNo_ = 0;
    Mark sqlMark_ = Mark::None, dbMark_ = Mark::None, branchMark_ = Mark::None;
    bool dbShown_ = false, branchShown_ = false;
    QString dbCaption_, branchCaption_;
    QString xlogin_, akpas_;
    QString loginResult_, ownerResult_, testResult_;
    bool loginOk_ = false, testOk_ = false;
    QString statement_;
    core::seed::Log log_;
};

}  // namespace customers
