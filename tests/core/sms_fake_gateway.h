#pragma once
// A stand-in SMS gateway for tests: an HTTP server on 127.0.0.1 that answers every POST
// with a fixed reply, with an error status, or not at all. It runs on the test's thread;
// the transport's wait loop serves it.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace testenv {

class FakeGateway {
public:
    enum class Mode { Reply, Silent };

    // Mode Reply answers with `status` and `body`; Silent reads the request and never answers.
    explicit FakeGateway(Mode mode, QByteArray body = {}, int status = 200)
        : mode_(mode), body_(std::move(body)), status_(status)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/sms").arg(server_.serverPort())); }
    int requests() const { return int(bodies_.size()); }
    QByteArray lastBody() const { return bodies_.isEmpty() ? QByteArray() : bodies_.last(); }
    QByteArray lastHead() const { return heads_.isEmpty() ? QByteArray() : heads_.last(); }

private:
    void onData(QTcpSocket* s)
    {
        QByteArray& buf = pending_[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buf.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buf.size() - (end + 4) < length) return;
        heads_ << head;
        bodies_ << buf.mid(end + 4, length);
        pending_.remove(s);
        if (mode_ == Mode::Silent) return;
        s->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: text/plain; charset=utf-8\r\n" +
                 "Content-Length: " + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        s->disconnectFromHost();
    }

    Mode mode_;
    QByteArray body_;
    int status_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QByteArray> bodies_, heads_;
};

}  // namespace testenv
