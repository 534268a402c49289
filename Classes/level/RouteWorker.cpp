#include "Classes/level/RouteWorker.h"

#include <system_error>
#include <utility>

RouteWorker::~RouteWorker() { stop(); }

bool RouteWorker::start(std::function<void()> body) {
    // The caller only starts a body once the previous one cleared its busy
    // flag, so this join returns at once.
    if (thread_.joinable()) thread_.join();
    cancel_.store(false, std::memory_order_relaxed);
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void RouteWorker::stop() {
    cancel_.store(true, std::memory_order_relaxed);
    if (thread_.joinable()) thread_.join();
}
