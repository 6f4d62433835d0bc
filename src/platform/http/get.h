#pragma once
// A synchronous HTTP GET of a whole file: waits in a local event loop until the body has
// arrived, the server fails, the time limit runs out or the body grows past its cap.
// Made in request.cpp, with the POST whose waiting it shares.

#include "platform/http/post.h"

namespace platform::http {

// Outcome::Ok with the body; Outcome::HttpError also when the body is larger than
// `maxBytes` (the download is aborted as soon as it grows past it, `error` says so).
Response get(const QUrl& url, int timeoutSeconds, qint64 maxBytes, const WaitCallback& waiting = {});

}  // namespace platform::http
