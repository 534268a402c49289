/*
 * Runs HTTP transfers on a background thread and matches each outcome to its request by id. `send`
 * keeps the request in `pending_` and passes a copy of its options through `jobs_`; `perform`
 * turns a job into a result, and `deliverResults` takes results out of `results_` and calls back.
 * Both queues are shared between the threads and guarded by `mutex_`, while `pending_` needs no
 * lock because only the main thread uses it. Removing an id from `pending_` is enough to discard
 * its answer.
 */
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// Owned here so that program end joins the worker.
std::unique_ptr<HttpClient> instance;

struct Sink {
    std::vector<char>* body;
    size_t limit;
    bool overflow = false;
};

// libcurl takes any return value other than the byte count it passed as a write error. With a
// limit of 100 and 90 bytes held, a chunk of 20 would make 110, so nothing is stored and 0 ends
// the transfer; `overflow` lets `perform` tell this from other failures.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // aborts the transfer
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

// libcurl calls this repeatedly during a transfer, and a non-zero return aborts it. The flag is
// atomic, so it is read here without `mutex_`.
int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!instance) instance.reset(new HttpClient());
    return instance.get();
}

void HttpClient::destroyInstance() { instance.reset(); }

HttpClient::HttpClient() {
    // Global set-up comes before the thread starts, so that the worker never uses libcurl while it
    // is being initialised.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex although it is atomic: otherwise the worker could test the
        // condition, miss the notification and then sleep for good, leaving the join below
        // waiting.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // The scheduled callback captures `this`, so it must not outlive the client.
    if (Director* director = Director::peekInstance()) director->getScheduler()->unscheduleUpdate(this);
    for (auto& [id, request] : pending_) request->release();
    pending_.clear();
    // Comes after the join, when no transfer can be using libcurl any more.
    curl_global_cleanup();
}

// The minimum of 1 matters because libcurl reads 0 as "use the built-in default" here, and as "no
// time limit" for the whole transfer. Requests already sent keep the value they were queued with.
void HttpClient::setTimeoutForConnect(int seconds) { connectTimeout_ = std::max(1, seconds); }

void HttpClient::setTimeoutForRead(int seconds) { readTimeout_ = std::max(1, seconds); }

HttpClient::TransferOptions HttpClient::transferOptionsFor(const HttpRequest& request) const {
    TransferOptions options;
    options.url = request.getUrl();
    options.headers = request.getHeaders();
    options.connectTimeout = connectTimeout_;
    options.timeout = readTimeout_;
    // A request can only lower the limit: asking for 20 MiB gives 16 MiB, asking for 1 MiB gives 1
    // MiB, and 0 leaves the default from `TransferOptions`.
    if (request.getMaxResponseBytes() > 0)
        options.maxBodyBytes = std::min(request.getMaxResponseBytes(), MAX_BODY_BYTES);
    return options;
}

void HttpClient::ensurePumped() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, Scheduler::PRIORITY_SYSTEM, false,
                                                            [this](float) { deliverResults(); });
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    uint64_t id = nextId_++;
    pending_[id] = request;
    ensurePumped();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The options are copied now, so changing the request after `send` does not affect its
        // transfer.
        jobs_.push_back({id, transferOptionsFor(*request)});
    }
    wake_.notify_one();
}

// Only `pending_` changes. A job already queued is still transferred, and `deliverResults` then
// drops its result because the id is gone.
void HttpClient::cancel(const std::string& tag) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second->getTag() == tag) {
            it->second->cancel();
            it->second->release();
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::cancelAll() {
    for (auto& [id, request] : pending_) {
        request->cancel();
        request->release();
    }
    pending_.clear();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is checked again after every wake-up, so a spurious one does no harm,
            // and stopping wins over jobs still queued.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so `send` and `deliverResults` do not wait for the network.
        Result result = perform(job);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        results_.push_back(std::move(result));
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result result;
    result.id = job.id;
    const TransferOptions& options = job.options;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    Sink sink{&result.body, options.maxBodyBytes};
    curl_slist* headers = nullptr;
    // The strings are copied into the list, but libcurl keeps only a pointer to the list itself,
    // so it is freed after the transfer.
    for (const std::string& header : options.headers) headers = curl_slist_append(headers, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, options.protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, options.protocols.c_str());
    // `curl_easy_setopt` is variadic and reads numeric options as `long`, hence the `1L` and the
    // `long` fields in `TransferOptions`.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, options.verifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, options.verifyHost);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeout);
    // Signals would be delivered to whatever thread; time-outs do not need them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Without this the progress callback is never called, and stopping would have to wait for the
    // transfer to end.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(curl);
    // Means that an HTTP answer arrived, not that the server was content: a 404 also ends here,
    // with `code` 404 and its body kept.
    if (code == CURLE_OK) {
        result.succeed = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    } else {
        // A body cut short is not handed on. The overflow text comes first because libcurl would
        // report only a write error.
        result.body.clear();
        result.error =
            sink.overflow ? "response body too large" : (errorText[0] ? errorText : curl_easy_strerror(code));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

void HttpClient::deliverResults() {
    std::vector<Result> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole batch lets the callbacks run without the lock; one that calls `send`
        // would otherwise lock `mutex_` twice and hang.
        finished.swap(results_);
    }
    for (Result& result : finished) {
        auto it = pending_.find(result.id);
        if (it == pending_.end()) continue;  // cancelled meanwhile
        HttpRequest* request = it->second;
        // Erased before the callback, which may itself send or cancel and so change `pending_`.
        // The reference taken by `send` now belongs to this loop and is released at its end.
        pending_.erase(it);
        if (!result.succeed) log("HttpClient: %s failed: %s", request->getUrl().c_str(), result.error.c_str());
        auto* response = new HttpResponse(request);
        response->setSucceed(result.succeed);
        response->setResponseCode(result.code);
        response->setResponseData(std::move(result.body));
        response->setErrorBuffer(result.error);
        request->deliver(this, response);
        // A callback that wants to keep the response must retain it before returning.
        response->release();
        request->release();
    }
}

}  // namespace engine
