#pragma once
// A synchronous HTTP POST: the caller waits in a local event loop until the answer
// arrives, the server fails, or the time limit runs out.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform::http {

enum class Outcome {
    Ok,            // a 2xx answer; body holds it
    BadAddress,    // not an http or https address
    NetworkError,  // no connection, refused, TLS failure, connection dropped
    HttpError,     // the server answered with a status outside 2xx
    Timeout,       // no complete answer within the limit; the request was aborted
};

struct Response {
    Outcome outcome = Outcome::NetworkError;
    int status = 0;       // HTTP status when the server answered
    QByteArray body;      // the answer's body (also for an HTTP error)
    QString error;        // technical description, never containing the request body
    bool ok() const { return outcome == Outcome::Ok; }
};

// Called about every 100 ms while waiting, with the time waited and the limit.
using WaitCallback = std::function<void(qint64 elapsedMs, qint64 limitMs)>;

// Posts `body` with the given Content-Type (none when empty). timeoutSeconds < 1 counts
// as 1. Needs a QCoreApplication; runs on the calling thread.
Response post(const QUrl& url, const QByteArray& body, const QByteArray& contentType, int timeoutSeconds,
              const WaitCallback& waiting = {});

}  // namespace platform::http
