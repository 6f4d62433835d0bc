#pragma once
// SMS to teachers (smsogretmen) and to typed numbers (smsserbest) without their windows:
// the teacher list, the numbers read from a typed text, and the batch in cur_mesaj34.

#include <QString>
#include <QStringList>

namespace sms {

inline const QString kOgretmenm = QStringLiteral("ogretmenm");

// Opening smsogretmen: mesajkim "*", the teachers of the institution and season by name in
// ogretmenm, none ticked. Returns the query's result code.
int loadTeacherList();
// "Tümü işaretli" / "Tümü işaretsiz".
void tickAllTeachers(bool on);

// The accepted numbers of the typed box, ten digits each, in the order typed: a line end
// closes a number, other characters than digits are ignored, and a number of at least ten
// digits whose value lies in 5000000000..5999999999 is taken.
QStringList typedNumbers(const QString& box);
// The accepted number of a teacher's stored text: its leading digits.
QString teacherNumber(const QString& stored);

enum class FreeCheck { Ok, NoConnection, NoText };
struct FreeBatch {
    FreeCheck check = FreeCheck::Ok;
    int rows = 0;
};
// The batch of the ticked teachers (the connection is tested before the text).
FreeBatch teacherBatch(const QString& text);
// The batch of the typed numbers (the text is tested before the connection).
FreeBatch typedBatch(const QString& numbers, const QString& text);

}  // namespace sms
