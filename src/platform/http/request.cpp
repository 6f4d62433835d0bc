// The HTTP requests of get.h and post.h: one exchange, waited for in a local event loop.

#include "platform/http/get.h"
#include "platform/http/post.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <limits>
#include <memory>

namespace platform::http {

namespace {

// One request, waited for in a local event loop: `start` sends it. The body is gathered as it
// arrives and the request aborted once the body grows past `maxBytes`, or the time runs out.
template <class Start>
Response exchange(const QUrl& url, Start start, int timeoutSeconds, qint64 maxBytes, const WaitCallback& waiting)
{
    // An address that fails the checks returns before `start` is called, so nothing is sent.
    // Otherwise the signals are connected, the loop runs until the reply finishes, and the flags
    // set by the handlers decide the outcome.
    Response r;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        r.outcome = Outcome::BadAddress;
        r.error = QStringLiteral("geçersiz adres: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return r;
    }
    const qint64 limitMs = qint64(std::max(timeoutSeconds, 1)) * 1000;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Declared after the manager and so destroyed before it. The manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(start(manager, request));

    QEventLoop loop;
    bool timedOut = false, tooLarge = false;
    QByteArray body;
    QElapsedTimer clock;
    clock.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Gathering the body here lets the cap act during the download. With maxBytes 1000, a body of
    // 1000 bytes passes and the one that reaches 1001 is aborted; memory use can exceed the cap by
    // what one signal delivers.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        if (body.size() > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer tick;
    tick.setInterval(100);
    if (waiting)
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] { waiting(std::min(clock.elapsed(), limitMs), limitMs); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(int(limitMs));
    if (waiting) {
        waiting(0, limitMs);
        tick.start();
    }
    // Skips the loop when the reply finished during the first callback, since a quit() sent before
    // exec() has no effect.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    tick.stop();
    // Takes bytes that no readyRead delivered. An aborted reply may be closed, hence the isOpen()
    // test, and the size is checked again because these bytes can also cross the cap.
    if (!tooLarge && reply->isOpen()) body += reply->readAll();
    if (body.size() > maxBytes) tooLarge = true;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = status.isValid() ? status.toInt() : 0;
    // The flags come before the status: an aborted download may already carry a 200, which would
    // otherwise pass as a complete answer. The body is left out here and on a timeout.
    if (tooLarge) {
        r.outcome = Outcome::HttpError;
        r.error = QStringLiteral("dosya %1 bayttan büyük").arg(maxBytes);
    } else if (timedOut) {
        r.outcome = Outcome::Timeout;
        r.error = QStringLiteral("%1 saniye içinde yanıt gelmedi").arg(limitMs / 1000);
    } else if (r.status != 0 && (r.status < 200 || r.status > 299)) {
        // Decided before reply->error(), because Qt reports an error for 4xx and 5xx answers too,
        // and their body would be lost as a NetworkError.
        r.outcome = Outcome::HttpError;
        r.body = std::move(body);
        r.error = QStringLiteral("HTTP %1").arg(r.status);
    } else if (reply->error() != QNetworkReply::NoError || r.status == 0) {
        r.outcome = Outcome::NetworkError;
        // errorString() may quote the address; user information must not travel with it.
        r.error = reply->errorString().replace(url.toString(), url.toDisplayString(QUrl::RemoveUserInfo));
    } else {
        r.outcome = Outcome::Ok;
        r.body = std::move(body);
    }
    return r;
}

}  // namespace

Response post(const QUrl& url, const QByteArray& body, const QByteArray& contentType, int timeoutSeconds,
              const WaitCallback& waiting)
{
    // Capturing by reference is sound because exchange() calls `start` and waits for the reply
    // before post() returns.
    auto start = [&](QNetworkAccessManager& manager, QNetworkRequest& request) {
        if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return manager.post(request, body);
    };
    // The largest qint64 as the cap means that the answer's size is not limited.
    return exchange(url, start, timeoutSeconds, std::numeric_limits<qint64>::max(), waiting);
}

Response get(const QUrl& url, int timeoutSeconds, qint64 maxBytes, const WaitCallback& waiting)
{
    auto start = [](QNetworkAccessManager& manager, QNetworkRequest& request) {
        // Follows redirects, except from https down to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        return manager.get(request);
    };
    return exchange(url, start, timeoutSeconds, maxBytes, waiting);
}

}  // namespace platform::http
