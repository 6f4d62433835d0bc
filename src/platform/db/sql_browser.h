#pragma once
// Named SQL Server instances listen on a port that the server's browser service tells
// (UDP 1434). We ask it ourselves, with the login's time limit, so that an unreachable
// server ends the attempt promptly; the ODBC driver is then given the port directly.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The TCP port of `instance` from a browser reply (0x05, length, "Key;Value;..." text);
// nullopt when the reply is malformed, names another instance or has no TCP port.
std::optional<int> parseBrowserReply(const QByteArray& reply, const QString& instance);

// Asks the browser service of `host` for the port of `instance`. Gives up after
// `timeoutMs`; the reason is left in `error`.
std::optional<int> lookupInstancePort(const QString& host, const QString& instance, int timeoutMs,
                                      QString* error = nullptr, quint16 browserPort = 1434);

}  // namespace platform
