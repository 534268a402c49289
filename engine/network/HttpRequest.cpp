/*
 * Stores a request's callback and decides at delivery whether it may still run. Cancelling is
 * final: `cancelled_` is never cleared here, so a callback set later stays silent.
 */
#include "engine/network/HttpRequest.h"

namespace engine {

void HttpRequest::setResponseCallback(const Callback& callback) {
    callback_ = callback;
    guard_.reset();
    guarded_ = false;
}

void HttpRequest::setResponseCallback(const std::weak_ptr<void>& guard, const Callback& callback) {
    callback_ = callback;
    guard_ = guard;
    guarded_ = true;
}

void HttpRequest::cancel() {
    cancelled_ = true;
    callback_ = nullptr;
    guard_.reset();
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    if (cancelled_ || !callback_) return;
    std::shared_ptr<void> alive;
    if (guarded_) {
        // Holding the locked pointer keeps the guarded object alive until the callback returns.
        alive = guard_.lock();
        if (!alive) return;
    }
    // A copy: the callback may replace or cancel itself.
    Callback callback = callback_;
    callback(client, response);
}

}  // namespace engine
