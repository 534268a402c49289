/*
 * Rewrites an event name so that it has no spaces, dashes or dots, then forwards it:
 * "level-1.start now" arrives at the callback as "level_1_start_now".
 */
#include "framework/analytics/EventTracker.h"

namespace Kerno {

EventTracker* EventTracker::getInstance() {
    static EventTracker instance;
    return &instance;
}

void EventTracker::trackEvent(const std::string& name, int value) {
    std::string cleaned = name;
    ReplaceStringInPlace(cleaned, " ", "_");
    ReplaceStringInPlace(cleaned, "-", "_");
    ReplaceStringInPlace(cleaned, ".", "_");
    if (callback_) callback_(cleaned, value);
}

void EventTracker::ReplaceStringInPlace(std::string& target, const std::string& search,
                                        const std::string& replacement) {
    // An empty search matches at every position, so the loop below would never end.
    if (search.empty()) return;
    size_t pos = 0;
    while ((pos = target.find(search, pos)) != std::string::npos) {
        target.replace(pos, search.size(), replacement);
        pos += replacement.size();
    }
}

}  // namespace Kerno
