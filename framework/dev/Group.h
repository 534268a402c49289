// Custom engine events with a text payload.
#pragma once

#include <string>

class Group {
public:
    /// Dispatches at once the custom event `eventName`; its user data is a
    /// zero-terminated copy of `text`, valid during the dispatch only.
    static void dispatchEvent(const std::string& eventName, const std::string& text);
};
