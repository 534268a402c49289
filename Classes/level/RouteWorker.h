// The one background thread of a level's route searches. The level owns it
// as a member, so the thread is always joined before the path finder and
// the route list it works on are destroyed; it is never detached.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

class RouteWorker {
public:
    RouteWorker() = default;
    /// Cancels and joins a running body.
    ~RouteWorker();
    RouteWorker(const RouteWorker&) = delete;
    RouteWorker& operator=(const RouteWorker&) = delete;

    /// Joins the previous (finished) body, clears the cancel flag and runs
    /// `body` on a new thread. False when the thread could not be started.
    bool start(std::function<void()> body);
    /// Sets the cancel flag and waits for the body to end.
    void stop();
    /// Read by the body (and the path finder) to give up early.
    const std::atomic<bool>& cancelFlag() const { return cancel_; }
    bool isCancelled() const { return cancel_.load(std::memory_order_relaxed); }

private:
    std::thread thread_;
    std::atomic<bool> cancel_{false};
};
