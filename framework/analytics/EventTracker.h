// The one way analytics events leave the game: names are cleaned (space,
// dash and dot become "_") and handed with their value to the callback the
// start-up installs. Without a callback, events are dropped. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Kerno {

class EventTracker {
public:
    using Callback = std::function<void(const std::string& name, int value)>;

    /// The process-wide tracker, created on first use.
    static EventTracker* getInstance();

    virtual ~EventTracker() = default;

    /// Replaces any earlier callback.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void trackEvent(const std::string& name, int value);

    /// Replaces every occurrence of `search`, scanning on after each
    /// inserted replacement (replaced text is never searched again).
    static void ReplaceStringInPlace(std::string& target, const std::string& search, const std::string& replacement);

private:
    EventTracker() = default;

    Callback callback_;
};

}  // namespace Kerno
