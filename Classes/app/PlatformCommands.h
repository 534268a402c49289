// The two handlers the start-up entry installs: platform commands from
// `BaseApp::call(code, value)` become static calls of the host activity
// class, and analytics names from `Kerno::EventTracker` become its
// `trackEvent(String)`. Both run synchronously on the main thread.
#pragma once

#include <string>

class PlatformCommands {
public:
    /// The host activity class that takes the calls.
    static constexpr const char* HOST_CLASS = "org/murvel/game/GameActivity";
    /// Highest level number sent to the cloud service and the properties.
    static constexpr int MAX_REPORTED_LEVEL = 11;

    /// Turns a `PlatformCommand` code into its host call; `value` is not
    /// used; unknown codes are ignored.
    static void handle(int code, int value);
    /// Forwards an analytics event name (already cleaned by the tracker);
    /// the value is not passed on.
    static void trackEvent(const std::string& name, int value);

private:
    static void sendProgress();
    /// Stage and capped level of the play progress for a cloud load or save.
    static void cloudProgress(int* stage, int* level);
};
