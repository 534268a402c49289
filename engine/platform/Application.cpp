/*
 * Tracks the most recently constructed application and sends URL requests to an installed handler
 * or, without one, to the host bridge.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

namespace engine {

namespace {
Application* instance = nullptr;
Application::OpenURLHandler& openURLHandler() {
    // Kept outside any instance, so a handler can be installed before an application exists.
    static Application::OpenURLHandler handler;
    return handler;
}
}  // namespace

Application::Application() {
    if (instance) log("Application: a second application replaces the first");
    instance = this;
}

Application::~Application() {
    // Destroying an already replaced application must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

bool Application::openURL(const std::string& url) {
    log("openURL: %s", url.c_str());
    const OpenURLHandler& handler = openURLHandler();
    return handler ? handler(url) : HostBridge::openURL(url);
}

void Application::setOpenURLHandler(OpenURLHandler handler) { openURLHandler() = std::move(handler); }

}  // namespace engine
