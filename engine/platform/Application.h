// The application object the engine creates first. The game derives from
// it; the platform (the headless driver, the desktop runner, the Android
// entry) calls the hooks.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    /// Receives the URLs to open; returns true when one was opened.
    using OpenURLHandler = std::function<bool(const std::string& url)>;

    /// Becomes the one application (a later one replaces it, logged).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// The one application, or null when none exists.
    static Application* getInstance();

    /// Asked before the drawing surface is made.
    virtual void initGLContextAttrs() {}
    /// Launching has finished: create the view and show the first scene.
    /// Returns false when the application cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application goes to the background.
    virtual void applicationDidEnterBackground() {}
    /// The application comes back.
    virtual void applicationWillEnterForeground() {}

    /// Calls `initGLContextAttrs` and `applicationDidFinishLaunching`.
    bool launch();

    /// Logs "openURL: <url>" and hands the URL to the installed handler, or
    /// to the host bridge when none is installed; false when it was not opened.
    bool openURL(const std::string& url);
    /// Replaces the host bridge for URLs (tests, desktop); empty removes it.
    static void setOpenURLHandler(OpenURLHandler handler);
};

}  // namespace engine
