#pragma once
// The account documents of one fee group: the document settings (kind 43) in the cells of
// muhsabit, the statement silextre with the group's price parts, the promissory notes sill
// with their count and last due date, the receipt of one payment, the custom contract texts
// of mplan2, and the layouts of each print.

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace accounting::documents {

const QStringList& contracts();  // the 20 entries of "Kullanılan Kayıt Formu - Sözleşme"

// Cells 1-5, 7, 11-13 of muhsabit from the current row of curdemir2, by the rules of the
// settings (contract 1..20, note type 1..3, name shown 1..2, 1 otherwise).
void readSettings();
// The text setting uu`n` as the row holds it, blanks and all (muhsabit holds it trimmed).
QString storedSetting(int n);
// Writes columns of the settings row (uu1 .. uu13 as cells say) at once, mirrored into
// curdemir2; false with g().hata. Cells keep the new values either way.
bool writeSettings(const QStringList& columns);

// silextre: hesap's rows of fee group ak_uid; par, degisken3, degisken4 from the current zuv
// row. paymentPlan keeps only the debts (PESIN, TAXIT).
void prepareStatement(bool paymentPlan = false);
// sill: the group's instalments above 0 (one empty row for the single note); degisken5 the
// number of the last one; sontar the latest due date when after today, else today.
void prepareNotes(const QDate& today);
// The payment row makbuzyer (its place in hesap) alone in the cursor makbuz.
void prepareReceipt();
// degisken1 := the text of custom contract `number` (empty when none).
void readContractText(int number);
// Inserts or updates the contract text row of `number`; false with g().hata.
bool saveContractText(int number, const QString& name, const QString& text);

// Layout of a print, empty when the choice has none ("Bu sözleşme için yazdırma şablonu yok").
QString contractLayout(int number);
QString noteLayout(int type);
// A renderer of `layout` over `cursor` with muhsabit1 .. muhsabit13 and par1 .. par9 as
// variables.
std::unique_ptr<platform::report::Renderer> report(const QString& layout, const QString& cursor, QString* error);

}  // namespace accounting::documents
