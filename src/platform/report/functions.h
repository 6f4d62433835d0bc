#pragma once
// What layout expressions may call and read besides the printed rows: program functions
// registered by name, and the program's globals through one resolver. Names are matched
// without regard to letter case, as the layouts write them.
//
// A function receives its arguments as JavaScript gives them (numbers as double, texts as
// QString, dates as QDateTime, logical values as bool) and returns a QVariant (a Decimal is
// handed to the layout as a number). While a report runs, `currentSource()`/`currentRow()`
// tell a function which row is being printed (resimbul reads rec_no from it).

#include "platform/table/resultset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace platform::report {

using Function = std::function<QVariant(const QVariantList& args)>;

// Process-wide functions (core registers TURKCE, kutudeger, ... at start-up). A later
// registration under the same name replaces the earlier one.
void registerFunction(const QString& name, Function fn);
void unregisterFunction(const QString& name);
bool hasFunction(const QString& name);
// The registered function of that name (letter case ignored), or an empty function.
Function function(const QString& name);

// Globals: gives the value of a program global by name, or nothing when there is no global
// of that name. Read again for every printed row.
using GlobalResolver = std::function<std::optional<QVariant>(const QString& name)>;
void setGlobalResolver(GlobalResolver resolver);
const GlobalResolver& globalResolver();

// The row being printed; null / -1 outside a report run.
const ResultSet* currentSource();
int currentRow();
// A column of the row being printed (letter case ignored); invalid when there is none.
QVariant currentField(QStringView column);

namespace detail {
void setCurrent(const ResultSet* source, int row);
}

}  // namespace platform::report
