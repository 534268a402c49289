// One HTTP request for HttpClient: the URL, a tag and the callback that
// receives the answer.
//
// The requester that goes away before the answer must not be called: it
// either calls `cancel()` on the request (or `HttpClient::cancel(tag)`),
// or binds the callback to a guard with `setResponseCallback(guard, cb)`;
// once the guard has expired the callback is dropped unread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    /// A new request (count 1, owned by the caller; `send` keeps its own
    /// reference until the answer).
    HttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    /// Extra header lines ("Name: value").
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    /// Longest body this requester accepts (bytes); the transfer stops
    /// reading past it and the answer arrives as failed. 0: the client's limit.
    void setMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }
    size_t getMaxResponseBytes() const { return maxResponseBytes_; }

    void setResponseCallback(const Callback& callback);
    /// The callback runs only while `guard` is alive.
    void setResponseCallback(const std::weak_ptr<void>& guard, const Callback& callback);
    /// Drops the callback: the answer, if any comes, is discarded.
    void cancel();
    bool isCancelled() const { return cancelled_; }

    /// Calls the callback unless cancelled or its guard expired (client use).
    void deliver(HttpClient* client, HttpResponse* response);

private:
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    std::vector<std::string> headers_;
    size_t maxResponseBytes_ = 0;
    Callback callback_;
    std::weak_ptr<void> guard_;
    bool guarded_ = false;
    bool cancelled_ = false;
};

}  // namespace engine
