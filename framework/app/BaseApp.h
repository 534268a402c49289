// The framework's application object. The game's application derives from
// it and runs these steps first in its own launch, background and foreground
// steps. `call(code, arg)` is the one channel of requests to the host.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Application.h"

class StageGame;

class BaseApp : public engine::Application {
public:
    using CommandCallback = std::function<void(int code, int arg)>;
    using AnalyticsCallback = std::function<void(const std::string& name, int value)>;

    static constexpr const char* DEFAULT_TITLE = "Game";
    static constexpr int DEFAULT_DESIGN_WIDTH = 800;
    static constexpr int DEFAULT_DESIGN_HEIGHT = 480;

    BaseApp();
    /// Design size in points.
    BaseApp(const std::string& title, int designWidth, int designHeight);
    /// Uninstalls its receiver from the scene-event queue.
    ~BaseApp() override;

    /// Receives every queued scene event; does nothing here. `scene` is an
    /// identity only (it may have been destroyed).
    virtual void onEventCallback(StageGame* scene, int event, int param);

    /// RGBA 8-8-8-8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    /// Creates the view if needed, sets the design resolution and installs
    /// the scene-event receiver.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;

    /// Makes the scene the running one, replacing the current one.
    void changeScene(StageGame* scene);
    /// Ends the frame loop, which ends the application.
    void exitApp();

    /// Installs the platform-command callback, replacing any earlier one.
    void setCallback(CommandCallback callback);
    /// Sends a platform command; nothing happens without a callback.
    void call(int code, int arg);
    void setEventCallback(AnalyticsCallback callback);
    void trackEvent(const std::string& name, int value);

    void setDisplayScale(float scale) { displayScale_ = scale; }
    float getDisplayScale() const { return displayScale_; }
    void setScreenSize(const engine::Size& size) { screenSize_ = size; }
    const engine::Size& getScreenSize() const { return screenSize_; }
    const std::string& getTitle() const { return title_; }
    const engine::Size& getDesignSize() const { return designSize_; }

private:
    std::string title_;
    engine::Size designSize_;
    engine::Size screenSize_;
    float displayScale_ = 1.0f;
    CommandCallback commandCallback_;
    AnalyticsCallback analyticsCallback_;
};
