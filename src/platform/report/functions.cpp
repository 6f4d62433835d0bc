/*
 * Keeps one process-wide record of the callable functions, the resolver of program globals and the
 * row being printed; the free functions below read or change that shared record. Registration,
 * removal and lookup build their key the same way, so they agree on a name. The current row is set
 * through detail::setCurrent and read back by currentField.
 */
#include "platform/report/functions.h"

#include <map>

namespace platform::report {

namespace {

struct Registry {
    std::map<QString, std::pair<QString, Function>> functions;  // lower-case key -> (name, fn)
    GlobalResolver resolver;
    const ResultSet* source = nullptr;
    int row = -1;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// " Topla " and "TOPLA" both become "topla".
QString key(const QString& name) { return name.trimmed().toLower(); }

}  // namespace

void registerFunction(const QString& name, Function fn)
{
    if (!fn || name.trimmed().isEmpty()) return;
    registry().functions[key(name)] = {name.trimmed(), std::move(fn)};
}

void unregisterFunction(const QString& name) { registry().functions.erase(key(name)); }

bool hasFunction(const QString& name) { return registry().functions.count(key(name)) != 0; }

Function function(const QString& name)
{
    auto it = registry().functions.find(key(name));
    return it == registry().functions.end() ? Function() : it->second.second;
}

void setGlobalResolver(GlobalResolver resolver) { registry().resolver = std::move(resolver); }

const GlobalResolver& globalResolver() { return registry().resolver; }

const ResultSet* currentSource() { return registry().source; }

int currentRow() { return registry().row; }

QVariant currentField(QStringView column)
{
    const Registry& r = registry();
    // A row index outside the source gives an invalid QVariant, as a missing column does.
    if (!r.source || r.row < 0 || r.row >= r.source->rowCount()) return {};
    const int c = r.source->columnIndex(column);
    return c < 0 ? QVariant() : r.source->value(r.row, c);
}

namespace detail {
// Only the pointer is kept, so the source must outlive its use here.
void setCurrent(const ResultSet* source, int row)
{
    registry().source = source;
    registry().row = row;
}
}  // namespace detail

}  // namespace platform::report
