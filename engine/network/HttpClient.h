// Asynchronous HTTP GET over libcurl.
//
// `send` queues a request; one worker thread performs the transfers in
// order. The worker touches no engine object: it works on a copy of the
// request's options and leaves its result in the client's queue. Answers
// are handed to the requests' callbacks on the main thread, during a frame,
// by a per-frame callback on the director's scheduler (system priority,
// registered again by `send` after the director was reset).
//
// Transfers: http and https only (no other scheme, no redirects), TLS peer
// and host verification on, a connect time-out and a whole-transfer
// time-out (DEFAULT_TIMEOUT seconds each unless set), bodies up to
// MAX_BODY_BYTES or the request's own smaller limit (a larger one is a
// failed answer; reading stops at the limit).
//
// A requester that goes away first cancels (`cancel(tag)`, `cancelAll`,
// `HttpRequest::cancel`) or guards its callback (HttpRequest.h); nothing is
// then called. `destroyInstance` (program end, tests) aborts the transfer in
// progress, joins the worker and drops every answer unread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    /// Seconds.
    static constexpr int DEFAULT_TIMEOUT = 10;
    static constexpr size_t MAX_BODY_BYTES = 16u << 20;

    static HttpClient* getInstance();
    static void destroyInstance();

    /// Queues the request; the client keeps a reference until the answer is
    /// delivered or dropped. Main thread.
    void send(HttpRequest* request);

    /// Seconds to establish the connection (at least 1).
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    /// Seconds for the whole transfer (at least 1).
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return readTimeout_; }

    /// Drops every waiting request with this tag; their callbacks never run.
    void cancel(const std::string& tag);
    void cancelAll();
    /// Requests sent whose answer is neither delivered nor dropped yet.
    size_t getPendingCount() const { return pending_.size(); }

    /// What one transfer is told; the worker applies exactly this.
    struct TransferOptions {
        std::string url;
        std::vector<std::string> headers;
        long connectTimeout = DEFAULT_TIMEOUT;
        long timeout = DEFAULT_TIMEOUT;
        bool verifyPeer = true;
        long verifyHost = 2;
        std::string protocols = "http,https";
        bool followRedirects = false;
        size_t maxBodyBytes = MAX_BODY_BYTES;
    };
    TransferOptions transferOptionsFor(const HttpRequest& request) const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        uint64_t id;
        TransferOptions options;
    };
    struct Result {
        uint64_t id;
        bool succeed = false;
        long code = 0;
        std::vector<char> body;
        std::string error;
    };

    HttpClient();
    void ensurePumped();
    void workerLoop();
    Result perform(const Job& job);
    /// Main thread: delivers the finished answers.
    void deliverResults();

    int connectTimeout_ = DEFAULT_TIMEOUT;
    int readTimeout_ = DEFAULT_TIMEOUT;
    uint64_t nextId_ = 1;
    std::map<uint64_t, HttpRequest*> pending_;  // retained; main thread only

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
