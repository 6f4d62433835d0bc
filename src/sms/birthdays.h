#pragma once
// Birthday greetings (sms_doggun) without their window: the five stored greetings, the list of
// students', mothers' and fathers' birthdays, today's rows and the batch in cur_mesaj34.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace sms {

inline const QString kBirthdays = QStringLiteral("sill");

// The built-in greeting of kind 100 + n (n = 1..5).
QString defaultGreeting(int n);
// The caption of greeting n: "Öğrenci", "Anne", "Baba", "Veli Diğer", "Öğretmen".
QString greetingCaption(int n);
// g().DOGMESn (n = 1..5).
QString& greeting(int n);

// Opening: mesajkim "DOGUMGUNU"; the five greetings through demirdenal (a stored text
// beginning with "." is the built-in one).
void readGreetings();
// The register's students under the filter in force into cur_ogrenci and one row a valid
// birth date (after 1920) of a student, mother or father into sill, ordered by month and day.
// Returns the query's result code.
int loadBirthdays();
// Month and day, each right-aligned in two: " 229" for 29 February.
QString birthdayKey(const QDate& d);
// Screen caption for today.
QString birthdayCaption(const QDate& today);
// Shows today's rows (degisken2 = today's key) or every row; goes to the first row.
void showToday(bool todayOnly, const QDate& today);
// Today's rows of "Öğrenci", "Anne", "Baba".
std::array<int, 5> todayCounts(const QDate& today);

// "Kaydet": each text trimmed and cut at 150 characters, stored in uu1..uu3 of its kind and
// made the greeting in force. The captions of the greetings that could not be stored.
QStringList storeGreetings(const std::array<QString, 5>& texts);
inline const QString kStoreFailed = QStringLiteral("kaydetme hata-");

struct BirthdayBatch {
    bool opened = false;
    int rows = 0;
};
// "SMS GÖNDER": today's rows of the ticked kinds (student, mother, father) with a number.
BirthdayBatch birthdayBatch(const std::array<bool, 5>& ticked, const QDate& today);

}  // namespace sms
