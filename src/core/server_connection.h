#pragma once
// Opening a connection to an SQL server named by installation settings: the port of a named
// instance asked of the server's browser within the time limit, then the ODBC connection.
// The login, the provisioning screen's administrator connection and its connection test
// share it.

#include "core/install_settings.h"
#include "platform/db/connection.h"

#include <QString>
#include <memory>

namespace core {

// The server of `s` (host, instance or port, driver) with these credentials and database
// (empty: the login's default). nullptr on failure, the reason in `error`.
std::unique_ptr<platform::Connection> openServer(const InstallSettings& s, const QString& uid, const QString& pwd,
                                                 const QString& database, QString* error = nullptr);

}  // namespace core
