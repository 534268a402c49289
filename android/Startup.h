// The start-up entry: the host's native glue calls it once the library is
// loaded, before the engine reports that launching has finished. It sets
// the three flags of a device build, creates the one App (a previous one
// first), and installs the analytics forwarder and the platform-command
// handler.
#pragma once

class App;

class Startup {
public:
    /// Debug log tag of the entry's line.
    static constexpr const char* LOG_TAG = "main";

    /// The entry; `env` is the host's native environment, unused. Returns
    /// the new App, also stored in the global `app`.
    static App* appInit(void* env);
    /// Destroys the App the entry keeps (the desktop runner and tests, at
    /// their end); `app` becomes null.
    static void shutdown();
};
