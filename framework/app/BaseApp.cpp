/*
 * Brings up the engine view at launch, picks how the design area fits the window, and connects the
 * scene-event queue to the virtual onEventCallback. The queue holds a receiver that points back at
 * this object, so launch installs it and destruction removes it under the same owner. Platform
 * commands and analytics go out through two separate callbacks, and scene changes and the frame
 * loop go through the director.
 */
#include "framework/app/BaseApp.h"

#include "engine/scene/Director.h"
#include "framework/app/StageEventListener.h"
#include "framework/scene/StageGame.h"

BaseApp::BaseApp() : BaseApp(DEFAULT_TITLE, DEFAULT_DESIGN_WIDTH, DEFAULT_DESIGN_HEIGHT) {}

BaseApp::BaseApp(const std::string& title, int designWidth, int designHeight)
    : title_(title), designSize_(static_cast<float>(designWidth), static_cast<float>(designHeight)) {}

// Peeking avoids creating a queue during teardown just to clear it.
BaseApp::~BaseApp() {
    // The queue outlives the application: leave no receiver calling into a
    // destroyed object.
    if (StageEventListener* queue = StageEventListener::peekInstance()) queue->uninstallCallback(this);
}

void BaseApp::onEventCallback(StageGame*, int, int) {}

void BaseApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool BaseApp::applicationDidFinishLaunching() {
    // A height of 0 counts as no screen size set; a size given before launch is kept.
    if (screenSize_.height == 0) screenSize_ = designSize_;

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        const engine::Size& frame = director->getDefaultFrameSize();
        director->setOpenGLView(engine::GLView::create(title_, frame.width, frame.height));
    }
    engine::GLView* view = director->getOpenGLView();
    const engine::Size& window = view->getFrameSize();
    // Wider than the design: keep the full height; otherwise (the design's
    // own aspect included) keep the full width.
    const bool wider = window.width / window.height > designSize_.width / designSize_.height;
    // The default design is 800 / 480 = 1.667. A 1280x720 window (1.778) is wider and takes
    // FIXED_HEIGHT, while 1024x768 (1.333) takes FIXED_WIDTH.
    view->setDesignResolutionSize(
        designSize_.width, designSize_.height,
        wider ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH);

    // The second argument names this object as owner, which is what lets the destructor's
    // uninstallCallback match it.
    StageEventListener::getInstance()->setCallback(
        [this](StageGame* scene, int event, int param) { onEventCallback(scene, event, param); }, this);
    return true;
}

void BaseApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void BaseApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void BaseApp::changeScene(StageGame* scene) {
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    // The first scene has nothing to replace, so it has to start the director instead.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

void BaseApp::exitApp() { engine::Director::getInstance()->end(); }

void BaseApp::setCallback(CommandCallback callback) { commandCallback_ = std::move(callback); }

void BaseApp::call(int code, int arg) {
    // Calling an empty std::function would throw, hence the test.
    if (commandCallback_) commandCallback_(code, arg);
}

void BaseApp::setEventCallback(AnalyticsCallback callback) { analyticsCallback_ = std::move(callback); }

void BaseApp::trackEvent(const std::string& name, int value) {
    if (analyticsCallback_) analyticsCallback_(name, value);
}
