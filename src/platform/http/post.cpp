/*
 * Sends one POST and blocks the caller in a local event loop until the reply finishes. A
 * single-shot timer enforces the limit by aborting the reply, and a second timer drives the
 * caller's progress callback. The result is then sorted into an Outcome from the timeout flag, the
 * HTTP status and the reply's error, in that order.
 */
#include "platform/http/post.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform::http {

Response post(const QUrl& url, const QByteArray& body, const QByteArray& contentType, int timeoutSeconds,
              const WaitCallback& waiting)
{
    Response r;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        r.outcome = Outcome::BadAddress;
        r.error = QStringLiteral("geçersiz adres: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return r;
    }
    // A limit of 0 or less becomes 1000 ms.
    const qint64 limitMs = qint64(std::max(timeoutSeconds, 1)) * 1000;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = manager.post(request, body);

    QEventLoop loop;
    bool timedOut = false;
    QElapsedTimer clock;
    clock.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        // Set before abort(), which makes the reply emit finished and so ends the loop.
        timedOut = true;
        reply->abort();
    });
    QTimer tick;
    tick.setInterval(100);
    if (waiting)
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] { waiting(std::min(clock.elapsed(), limitMs), limitMs); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(int(limitMs));
    if (waiting) {
        waiting(0, limitMs);
        tick.start();
    }
    // The callback above may have processed events and let the reply finish already; its quit()
    // would then be lost and exec() would not return. User input is held back so that the user
    // can't start other work during the wait.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    tick.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = status.isValid() ? status.toInt() : 0;
    // Tested first because a 2xx status may have arrived before the body was cut off by the abort.
    if (timedOut) {
        r.outcome = Outcome::Timeout;
        r.error = QStringLiteral("%1 saniye içinde yanıt gelmedi").arg(limitMs / 1000);
    } else if (r.status != 0 && (r.status < 200 || r.status > 299)) {
        r.outcome = Outcome::HttpError;
        r.body = reply->readAll();
        r.error = QStringLiteral("HTTP %1").arg(r.status);
    } else if (reply->error() != QNetworkReply::NoError || r.status == 0) {
        r.outcome = Outcome::NetworkError;
        // errorString() may quote the address; user information must not travel with it.
        r.error = reply->errorString().replace(url.toString(), url.toDisplayString(QUrl::RemoveUserInfo));
    } else {
        r.outcome = Outcome::Ok;
        r.body = reply->readAll();
    }
    // Deleted while its parent, the manager, still exists, which also takes it off the manager's
    // list of children.
    delete reply;
    return r;
}

}  // namespace platform::http
