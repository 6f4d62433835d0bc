#pragma once
// The SMS composer sms4 without its window: the batch kinds, the settings row of a kind,
// the message list _mesaj33 built from the caller's list, the number refresh from the
// register list, the teachers' numbers, the composed texts, the stored prefix and suffix
// and the batch in cur_mesaj34.
//
// The caller sets g().mesajkim (and usually g().baslik) and leaves its list open: "sill",
// "cur_odevm" or the current row of "cur_ogrenci", plus "cur_ogrenci" for the kinds whose
// numbers are refreshed.

#include "platform/table/resultset.h"

#include <QList>
#include <QString>

namespace sms {

inline const QString kMesaj33 = QStringLiteral("_mesaj33");
inline const QString kCurdemir4 = QStringLiteral("curdemir4");
inline const QString kOgrenci5 = QStringLiteral("ogrenci5");

// Where a kind's messages come from.
enum class Source { SillAll, SillTicked, SillCopyAll, Overdue, Interview, Lessons, TeacherLessons, Payment, Homework, None };

struct BatchKind {
    QString name;        // value of mesajkim
    int settingsRow;     // kes_sil_ad of its prefix and suffix
    Source source;
    bool refresh;        // numbers refreshed from cur_ogrenci
    QString logKind;     // mesajtur of the batch rows
};

// The thirteen kinds.
const QList<BatchKind>& batchKinds();
// The kind of a mesajkim value; nullptr for any other value.
const BatchKind* batchKind(const QString& mesajkim);

// Columns of the message list, in the order the list shows them.
QList<platform::ColumnDef> messageColumns();

// Opening steps 1 to 5: the settings row (read, created when missing), the list, the
// number refresh, the teachers' numbers. Returns the text for a "SMS sabit hatası" box
// (empty when the settings row stands).
QString openComposer();

// Opening steps, one by one.
QString readSettings();   // mesajyer, mesajbas, mesajson and curdemir4
void buildMessageList();  // _mesaj33 from the kind's source
void telguncelle();       // numbers, class and number from cur_ogrenci through ogrenci5
void teacherNumbers();    // kind ogretmen: own numbers from the teacher table

// Prefix + " " + body + continuation + " " + suffix, trimmed.
QString composedText(const platform::ResultSet& messages, int row);

// "Kaydet" beside the prefix (prefix = true) or the suffix.
enum class StoreResult {
    Cleared,  // the kind has no settings row: both boxes and texts emptied
    NoRow,    // no stored row to update: "mesaj sabitleri kaydedilemedi"
    Stored,
    Failed,   // the row writer's message (g().hata) for a "SMS sabit hatası" box; this text emptied
};
StoreResult storeText(bool prefix, const QString& text);
inline const QString kNoSettingsRow = QStringLiteral("mesaj sabitleri kaydedilemedi");
inline const QString kSettingsError = QStringLiteral("SMS sabit hatası");

// Who receives the messages.
struct Recipients {
    bool own = true;     // "Öğrenci"
    bool guardian = true;  // "Veli"
    bool mother = false;   // "Anne"
    bool father = false;   // "Baba"
};

struct BatchResult {
    bool opened = false;  // the empty batch could be opened
    int rows = 0;         // messages in the batch
    int invalid = 0;      // "hatalı tel" and bare-zero numbers taken out
};
// Builds cur_mesaj34 from every message (all) or the current one.
BatchResult buildBatch(const Recipients& to, bool all);
// "3 hatalı numara çıkarıldı".
QString invalidNotice(int count);

}  // namespace sms
