#pragma once
// Login and connection: the institution code of a branch and the names derived from it,
// the database login of a branch, the dialog's checks, the branch slots of the local
// settings store, and the two routines of the login, matnet and EKRANRENK.
//
// Institution codes change case by ASCII rules only, so "I" never becomes a dotless "ı"
// and the database name and user id of a branch stay the same whatever the locale.

#include "core/install_settings.h"
#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace core {

// ---- Messages ------------------------------------------------------------------------

inline constexpr const char16_t* kMsgUserLength = u"Kullanıcı adı en az 1, en fazla 10 karakterden oluşabilir !";
inline constexpr const char16_t* kMsgPasswordLength =
    u"Kullanıcı şifresi en az 3, en fazla 10 karakterden oluşabilir !";
inline constexpr const char16_t* kMsgCodeLength = u"Kurum kodu en az 3, en fazla 10 karakterden oluşabilir !";
inline constexpr const char16_t* kMsgUserChars = u"Kullanıcı adında A-Z  veya 0-9 karakterlerini kullanmalısınız !";
inline constexpr const char16_t* kMsgPasswordChars = u"Şifrenizde yalnızca A-Z veya 0-9 karakterlerini kullanmalısınız !";
inline constexpr const char16_t* kMsgConnection = u"Kullanıcı Adı veya Parola Hatası - 144";
inline constexpr const char16_t* kMsgDatabase = u"Kullanıcı Adı veya Parola bulunamadı - 112";
inline constexpr const char16_t* kMsgStaffNotFound = u"Kullanıcı Adı veya parola bulunamadı";
inline constexpr const char16_t* kMsgStudentNotFound = u"Kullanıcı Adı veya Parola bulunamadı";
inline constexpr const char16_t* kMsgBadDealerCode = u"Hatalı Bayi Kodu";
inline constexpr const char16_t* kMsgBadControlNo = u"Hatalı Kontrol No";
inline constexpr const char16_t* kMsgStoreFull = u"Şube listesi dolu, yeni şube eklenemez.";
inline constexpr const char16_t* kProductLabel = u"VELMORA EĞİTİM OTOMASYONU";

// ---- Institution code ----------------------------------------------------------------

QString codeUpper(QStringView code);
QString codeLower(QStringView code);
// Characters 1 to 4 of the lower-cased code.
QString dataCode(const QString& code);
// Numeric value of characters 5 to 8 of the code: the digits they begin with, 0 when they
// begin with none ("001S" is 1).
int institutionNumber(const QString& code);
// "zuv", the data code, "_" and c2 * c3 + c3, where c2 and c3 are the code page 1254 codes
// of the data code's second and third characters: abcd -> zuvabcd_9801. Empty when the
// code has fewer than three characters.
QString databaseName(const QString& code);
// The file of a branch's embedded database in the working folder ("zuvabcd_9801.db");
// empty when the name cannot be a file name.
QString embeddedDatabaseFile(const QString& databaseName);

// Password of a branch's database login, built from the data code and the control number
// with a keyed hash whose key is the installation setting `key`: 30 characters of capitals,
// small letters, digits and punctuation (as a server's password policy asks). Empty when
// the key is empty. The provisioning of a server database gives the login this password.
QString databaseLoginPassword(const QString& code, const QString& control, const QString& key);

// The ODBC connection string of the server named by the installation settings.
QString serverConnectionString(const InstallSettings& s, const QString& uid, const QString& pwd,
                               const QString& database);

// ---- The login dialog's checks -------------------------------------------------------

// The typed user name begins with the word "YENİ" (in either case): the new-branch dialog.
bool opensNewBranch(const QString& user);
// The length and character checks of the login, on the trimmed texts, in their order; the
// message that stands, or an empty text when all pass.
QString credentialCheckMessage(const QString& user, const QString& password, const QString& code);
// The checks of a new branch (code as upper-cased, control number trimmed); empty = passed.
QString newBranchCheckMessage(const QString& code, const QString& control);

// Login kind `giris`: "N" supervisor or user, "H" teacher, "O" student.
enum class LoginKind { Normal, Teacher, Student };

// ---- Branch slots of the local settings store ----------------------------------------

class BranchStore {
public:
    static constexpr int kMaxSlots = 60;

    struct Slot {
        int record = 0;  // record number, from 1
        QString code;    // `order`, trimmed
        QString control; // `tag`, trimmed
        QString name;    // `tag2`, trimmed
    };
    // Where the walk of a new branch stops: the record, the count at that record, and the
    // display names of the in-use slots it passed on the way.
    struct Walk {
        int record = 0;
        int count = 0;
        QStringList names;
    };

    // webyazici1\krn_io_1c_ in the working folder.
    static QString path();
    bool load(QString* error = nullptr);
    // The same from another file.
    bool loadFile(const QString& file, QString* error = nullptr);
    bool save(QString* error = nullptr) const;

    // Record 3: the last chosen slot number (0 when none).
    int lastSlot() const;
    void setLastSlot(int slot);
    // The slots in use, in record order (slot n = entry n-1).
    QList<Slot> inUse() const;
    // The walk of kullanicinew for an upper-cased code; nullopt when it reaches the end of
    // the store without stopping (no free slot and no slot of this code).
    std::optional<Walk> walkFor(const QString& code) const;
    void writeSlot(int record, const QString& code, const QString& control);
    void setName(int record, const QString& name);

    const platform::ResultSet& table() const { return rs_; }

private:
    QString cell(int record, const char* column) const;
    void setCell(int record, const char* column, const QString& value);
    platform::ResultSet rs_;
};

// subeadet and muhsabit from the slots in use.
void fillBranchGlobals(const BranchStore& store);

}  // namespace core

namespace opf {

// Prepares the database login of a branch: the user id (data code) and the password pieces
// of the connection (baglantiParca 6 and 8). `code` is lower-cased, `control` the branch's
// control number.
void matnet(const QString& code, const QString& control);

// Connects (first login, kullanrenk 0) and checks the credentials; expects g().hata "*".
// Leaves "*" (supervisor or user), "+" (teacher), "-" (student) or a message in g().hata,
// and the globals of the login. `code` is the lower-cased institution code, user name and
// password as typed (trimmed). A failed first login closes the connection it opened; a
// successful one leaves it in g().baglanti.
void EKRANRENK(const QString& code, const QString& user, const QString& password, const QString& control,
               core::LoginKind giris);

}  // namespace opf
