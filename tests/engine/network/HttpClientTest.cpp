/*
 * Runs the HTTP client against a small server on the loopback interface and checks delivery,
 * failure, size limits, cancelling, shutdown and transfer options. A test hands a request to the
 * client singleton, drops its own reference, and then steps frames until the callback has run or
 * nothing is pending. Transfers proceed without frames, but callbacks run only inside one, on the
 * main thread. The server answers from its own thread, so the state it shares with the test is
 * atomic.
 */
#include "engine/network/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"

namespace engine {
namespace {

// Answers every connection on 127.0.0.1 with one canned HTTP/1.1 response.
class LoopbackServer {
public:
    // The socket already listens when the thread starts, so a client may connect as soon as the
    // constructor returns; connections wait in the backlog until serve() accepts them. The thread
    // starts last because serve() uses fd_.
    explicit LoopbackServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reports, so servers in
        // parallel runs do not collide.
        address.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 8);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        // Shutting the listening socket down wakes a blocked accept(), which then fails and ends
        // serve(). Without that the join would wait for another connection, and destroying a
        // thread that is still joinable would end the program.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    // Connections are handled one after the other, each with one answer and then closed.
    void serve() {
        while (!stopping_) {
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            // Reads up to the end of the header; anything not HTTP (a TLS
            // hello) gets the canned answer at once.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
                if (request.compare(0, 3, "GET") != 0) break;
            }
            // Counted before the answer is sent, so a test that sees the count rise knows the
            // request arrived, not that the client has its answer.
            ++requests_;
            // MSG_NOSIGNAL turns a write to a connection the client has already dropped into an
            // error instead of a SIGPIPE that would kill the test program. Clients do hang up
            // early here, for example when a body exceeds its limit.
            send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::string response_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Content-Length is taken from the body, so a client can tell the full size from the header alone.
// "Connection: close" matches the server, which serves a single request per connection.
std::string httpAnswer(int code, const std::string& reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

/// A port on which nothing listens.
int closedPort() {
    // The socket is bound to get a free port number but never listens, and it is closed before the
    // number is returned, so a connection to that port is refused.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Destroying the singleton keeps timeouts and pending requests of one test out of the next. It
    // also happens before driver_ is destroyed, as TearDown runs ahead of the fixture's
    // destructor.
    void TearDown() override { HttpClient::destroyInstance(); }

    // The caller owns the returned reference and must release it, which the tests do after send().
    HttpRequest* makeRequest(const std::string& url, const HttpRequest::Callback& callback) {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setResponseCallback(callback);
        return request;
    }

    /// Steps frames until `done` or until no request is pending; the flag
    /// `inFrame_` is true exactly while a frame runs.
    void stepUntil(const std::function<bool()>& done) {
        // The deadline turns an answer that never comes into a failed expectation instead of a
        // hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            inFrame_ = true;
            driver_.step();
            inFrame_ = false;
        }
    }

    HeadlessDriver driver_;
    bool inFrame_ = false;
};

TEST_F(HttpClientTest, AnswerArrivesOnTheMainThreadDuringAFrame) {
    LoopbackServer server(httpAnswer(200, "OK", "2026/12/26\n"));
    const std::thread::id mainThread = std::this_thread::get_id();
    bool called = false;
    HttpRequest* request = makeRequest(server.url("/murvel2/date.php"), [&](HttpClient*, HttpResponse* response) {
        called = true;
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(inFrame_);
        ASSERT_NE(response, nullptr);
        EXPECT_TRUE(response->isSucceed());
        EXPECT_EQ(response->getResponseCode(), 200);
        EXPECT_EQ(response->getResponseDataString(), "2026/12/26\n");
        EXPECT_TRUE(response->getErrorBuffer().empty());
    });
    // The callback captures locals by reference, so the test must see the request answered or
    // dropped before it returns.
    HttpClient::getInstance()->send(request);
    request->release();  // the client keeps it until it answers

    // The worker finishes without a frame, but nothing is delivered yet.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.requests() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The server counts a request before it answers, so this pause gives the client time to
    // receive the whole answer. The check that follows then shows delivery waiting for a frame,
    // not a slow transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);

    stepUntil([&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, FailuresAreDeliveredAsFailedAnswers) {
    LoopbackServer notFound(httpAnswer(404, "Not Found", "nope"));
    struct Row {
        std::string url;
        bool succeed;
        long code;
    };
    // Success means that an HTTP answer came back, whatever its status, so 404 succeeds with its
    // code. A refused connection, a scheme outside http and https and an unusable URL have no
    // status, and report code 0 with an error text.
    const Row rows[] = {
        {notFound.url("/missing"), true, 404},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", false, 0},
        {"file:///etc/hostname", false, 0},
        {"not a url", false, 0},
    };
    for (const Row& row : rows) {
        bool called = false;
        HttpRequest* request = makeRequest(row.url, [&](HttpClient*, HttpResponse* response) {
            called = true;
            EXPECT_EQ(response->isSucceed(), row.succeed) << row.url;
            EXPECT_EQ(response->getResponseCode(), row.code) << row.url;
            if (!row.succeed) {
                EXPECT_FALSE(response->getErrorBuffer().empty()) << row.url;
                EXPECT_TRUE(response->getResponseDataBytes().empty()) << row.url;
            }
        });
        HttpClient::getInstance()->send(request);
        request->release();
        stepUntil([&] { return called; });
        EXPECT_TRUE(called) << row.url;
    }
}

TEST_F(HttpClientTest, ARequestsOwnBodyLimitStopsTheTransfer) {
    struct Row {
        size_t bodyBytes;
        bool succeed;
    };
    // The limit is inclusive: with 64 allowed, a body of 64 bytes passes and one of 65 fails. A
    // failed transfer delivers no partial body.
    const Row rows[] = {{64, true}, {65, false}, {1u << 20, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bodyBytes);
        LoopbackServer server(httpAnswer(200, "OK", std::string(row.bodyBytes, 'd')));
        bool called = false;
        HttpRequest* request = makeRequest(server.url("/"), [&](HttpClient*, HttpResponse* response) {
            called = true;
            EXPECT_EQ(response->isSucceed(), row.succeed);
            EXPECT_EQ(response->getResponseDataBytes().size(), row.succeed ? row.bodyBytes : 0u);
            if (!row.succeed) {
                EXPECT_EQ(response->getErrorBuffer(), "response body too large");
            }
        });
        request->setMaxResponseBytes(64);
        EXPECT_EQ(HttpClient::getInstance()->transferOptionsFor(*request).maxBodyBytes, 64u);
        HttpClient::getInstance()->send(request);
        request->release();
        stepUntil([&] { return called; });
        EXPECT_TRUE(called);
    }
    HttpRequest plain;
    EXPECT_EQ(HttpClient::getInstance()->transferOptionsFor(plain).maxBodyBytes, HttpClient::MAX_BODY_BYTES);
}

// Four requests are sent and three are dropped in different ways: by tag, by the request itself
// and by the death of the guard object. Only the fourth may call back, so the count ends at 1.
TEST_F(HttpClientTest, GoneRequesterIsNeverCalled) {
    LoopbackServer server(httpAnswer(200, "OK", "x"));
    int calls = 0;
    auto count = [&](HttpClient*, HttpResponse*) { ++calls; };

    HttpRequest* byTag = makeRequest(server.url("/a"), count);
    byTag->setTag("dialog");
    HttpRequest* byRequest = makeRequest(server.url("/b"), count);
    auto owner = std::make_shared<int>(0);
    HttpRequest* byGuard = new HttpRequest();
    byGuard->setUrl(server.url("/c"));
    byGuard->setResponseCallback(owner, count);
    HttpRequest* kept = makeRequest(server.url("/d"), count);
    for (HttpRequest* request : {byTag, byRequest, byGuard, kept}) HttpClient::getInstance()->send(request);

    // No frame has run since the sends, so these cancellations hold even if a transfer is already
    // complete. The test's own references are released afterwards, which keeps byRequest valid for
    // its cancel().
    HttpClient::getInstance()->cancel("dialog");
    byRequest->cancel();
    owner.reset();
    for (HttpRequest* request : {byTag, byRequest, byGuard, kept}) request->release();

    // The predicate never holds, so this steps until nothing is pending and would also catch a
    // late callback.
    stepUntil([] { return false; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightDropsThem) {
    LoopbackServer server(httpAnswer(200, "OK", "x"));
    bool called = false;
    for (int i = 0; i < 5; ++i) {
        HttpRequest* request = makeRequest(server.url("/slow"), [&](HttpClient*, HttpResponse*) { called = true; });
        HttpClient::getInstance()->send(request);
        request->release();
    }
    // TearDown destroys the instance a second time, so destroying it when there is none must be
    // harmless.
    HttpClient::destroyInstance();
    driver_.step(3);
    EXPECT_FALSE(called);
}

// Nothing is sent here; the options are read directly, so the test needs no network. Each call
// returns the settings of that moment, which is why they are fetched again after the timeouts
// change. A connect timeout of 0 is raised to 1.
TEST_F(HttpClientTest, TransfersVerifyTlsAndTimeOut) {
    HttpClient* client = HttpClient::getInstance();
    HttpRequest request;
    request.setUrl("https://example.org/murvel2/date.php");
    HttpClient::TransferOptions options = client->transferOptionsFor(request);
    EXPECT_TRUE(options.verifyPeer);
    EXPECT_EQ(options.verifyHost, 2);
    EXPECT_EQ(options.protocols, "http,https");
    EXPECT_FALSE(options.followRedirects);
    EXPECT_EQ(options.timeout, HttpClient::DEFAULT_TIMEOUT);
    client->setTimeoutForRead(3);
    client->setTimeoutForConnect(0);
    options = client->transferOptionsFor(request);
    EXPECT_EQ(options.timeout, 3);
    EXPECT_EQ(options.connectTimeout, 1);
}

TEST_F(HttpClientTest, HttpsToAPlainServerFails) {
    LoopbackServer server(httpAnswer(200, "OK", "plain"));
    std::string url = server.url("/");
    // Only the scheme changes, so the TLS handshake reaches the plain server. Its first bytes are
    // not "GET", so serve() answers at once instead of waiting for a header end while the client
    // waits for a handshake reply.
    url.replace(0, 4, "https");
    bool called = false;
    HttpRequest* request = makeRequest(url, [&](HttpClient*, HttpResponse* response) {
        called = true;
        EXPECT_FALSE(response->isSucceed());
        EXPECT_NE(response->getResponseDataString(), "plain");
    });
    HttpClient::getInstance()->send(request);
    request->release();
    stepUntil([&] { return called; });
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace engine
