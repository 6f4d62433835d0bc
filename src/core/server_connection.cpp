#include "core/server_connection.h"

#include "core/login.h"
#include "platform/db/sql_browser.h"

namespace core {

std::unique_ptr<platform::Connection> openServer(const InstallSettings& s, const QString& uid, const QString& pwd,
                                                 const QString& database, QString* error)
{
    InstallSettings target = s;
    QString why;
    if (target.sqlPort <= 0 && !target.sqlInstance.trimmed().isEmpty()) {
        // A named instance: ask the server's browser for its port within the time limit, so
        // that an unreachable server does not keep the caller waiting.
        const auto port = platform::lookupInstancePort(target.sqlHost.trimmed(), target.sqlInstance.trimmed(),
                                                       qMax(1, s.loginTimeoutSeconds) * 1000, &why);
        if (!port) {
            if (error) *error = why;
            return nullptr;
        }
        target.sqlPort = *port;
    }
    auto c = platform::Connection::openOdbc(serverConnectionString(target, uid, pwd, database),
                                            platform::DialectKind::SqlServer, &why, s.loginTimeoutSeconds);
    if (!c && error) *error = why;
    return c;
}

}  // namespace core
