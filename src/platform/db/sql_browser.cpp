/*
 * Finds the TCP port of a named SQL Server instance by asking the browser service over UDP.
 * lookupInstancePort resolves the host, sends one request and hands each datagram that comes back
 * to parseBrowserReply, until one yields a port or the time runs out. The parser keeps no state,
 * so it can be used on any reply bytes.
 */
#include "platform/db/sql_browser.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QStringList>
#include <QUdpSocket>

namespace platform {

std::optional<int> parseBrowserReply(const QByteArray& reply, const QString& instance)
{
    // Three header bytes come first: the 0x05 mark and a 16-bit length, low byte first, so 0x2C
    // 0x01 means 300 bytes of text. Bytes after that length are ignored.
    if (reply.size() < 3 || quint8(reply[0]) != 0x05) return std::nullopt;
    const int size = quint8(reply[1]) | (quint8(reply[2]) << 8);
    if (size <= 0 || reply.size() < 3 + size) return std::nullopt;
    const QStringList parts = QString::fromLatin1(reply.mid(3, size)).split(u';');
    // Pairs of key and value; one instance's record ends with an empty pair.
    bool ours = false;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString key = parts[i].trimmed();
        const QString value = parts[i + 1].trimmed();
        if (key.isEmpty()) {  // end of one instance's record
            ours = false;
            // An empty key takes one slot, not two. Stepping back makes the loop's i += 2 land on
            // the next slot: with the empty part at 6, i becomes 5 and then 7, the next record's
            // first key.
            --i;
            continue;
        }
        if (key.compare(u"InstanceName", Qt::CaseInsensitive) == 0)
            ours = value.compare(instance, Qt::CaseInsensitive) == 0;
        else if (ours && key.compare(u"tcp", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (ok && port > 0 && port < 65536) return port;
        }
    }
    return std::nullopt;
}

std::optional<int> lookupInstancePort(const QString& host, const QString& instance, int timeoutMs,
                                      QString* error, quint16 browserPort)
{
    auto fail = [&](const QString& why) -> std::optional<int> {
        if (error) *error = why;
        return std::nullopt;
    };
    QHostAddress address(host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(host);
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            return fail(QStringLiteral("sunucu adı çözülemedi: %1").arg(host));
        address = info.addresses().first();
    }
    QUdpSocket socket;
    // The socket must be of the same address family as the server; port 0 lets the system choose a
    // free one.
    if (!socket.bind(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                          : QHostAddress::AnyIPv4,
                     0))
        return fail(socket.errorString());
    QByteArray request;
    request.append(char(0x04));
    request.append(instance.toLatin1());
    request.append(char(0));
    if (socket.writeDatagram(request, address, browserPort) != request.size()) return fail(socket.errorString());

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Waits only for the time left. The floor of 1 matters because a negative wait means no
        // limit in Qt.
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, timeoutMs - clock.elapsed())))) {
            if (socket.error() == QAbstractSocket::SocketTimeoutError) break;
            return fail(socket.errorString());
        }
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = socket.receiveDatagram();
            // A reply without a usable port for this instance is dropped and the wait goes on.
            if (auto port = parseBrowserReply(d.data(), instance)) return port;
        }
    }
    return fail(QStringLiteral("sunucu %1 yanıt vermedi (%2)").arg(host, instance));
}

}  // namespace platform
