/*
 * Keeps the single Director, which runs frames and swaps scenes, and does the GLView arithmetic
 * that maps design points to window pixels. A scene change first parks a retained scene in
 * nextScene_; applyPendingScene then exits the old scene and enters the new one, either at once or
 * at a fixed point in mainLoop. The director owns one reference to whatever nextScene_ and
 * runningScene_ hold. Size queries go to the view, or to the default frame size without one. The
 * teardown in reset depends on its order, because objects being freed can call back into the
 * director.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Director* instance = nullptr;
GLContextAttrs contextAttrs;
}  // namespace

// --- GLView ---------------------------------------------------------------

std::shared_ptr<GLView> GLView::create(const std::string& title) {
    Size frame = Director::getInstance()->getDefaultFrameSize();
    return create(title, frame.width, frame.height);
}

std::shared_ptr<GLView> GLView::create(const std::string& title, float frameWidth, float frameHeight) {
    auto view = std::shared_ptr<GLView>(new GLView());
    view->title_ = title;
    view->frameSize_ = Size(frameWidth, frameHeight);
    view->requestedDesignSize_ = view->frameSize_;
    view->designSize_ = view->frameSize_;
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Rejected before anything is stored, because updateDesignResolution divides by these values.
    // The earlier resolution and policy stay in force.
    if (width <= 0 || height <= 0) {
        log("GLView: design resolution %gx%g ignored", width, height);
        return;
    }
    requestedDesignSize_ = Size(width, height);
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size& frame = frameSize_;
    const Size& design = requestedDesignSize_;
    // Starts again from the size asked for, not from the last adjusted one, so repeated window
    // resizes do not pile up.
    designSize_ = design;
    if (frame.width <= 0 || frame.height <= 0) {
        scaleX_ = scaleY_ = 1;
        return;
    }
    float sx = frame.width / design.width;
    float sy = frame.height / design.height;
    // For a 960x540 frame and a 480x320 design, sx is 2 and sy is 1.6875. NO_BORDER takes 2 and
    // SHOW_ALL 1.6875; FIXED_HEIGHT widens the design to about 569 points, and FIXED_WIDTH lowers
    // it to 270.
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_ = sy;
            designSize_.width = frame.width / sy;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleX_ = scaleY_ = sx;
            designSize_.height = frame.height / sx;
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        // Centres the visible part in the design: with 480x320 points of which 480x270 show, the
        // origin is (0, 25).
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs; }

// --- Director -------------------------------------------------------------

Director* Director::getInstance() {
    if (!instance) instance = new Director();
    return instance;
}

Director* Director::peekInstance() { return instance; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
Director::~Director() = default;

void Director::setOpenGLView(std::shared_ptr<GLView> view) { view_ = std::move(view); }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : defaultFrameSize_; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : defaultFrameSize_; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: no scene");
        return;
    }
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    // Takes effect even inside a frame, whereas replaceScene waits for mainLoop when inFrame_ is
    // set.
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: no scene");
        return;
    }
    // Retain before releasing an earlier request: it may be the same scene.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    if (!runningScene_ && !inFrame_) applyPendingScene();
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before the hooks run, so a replaceScene call made from onExit or onEnter parks a new
    // request that survives this swap.
    nextScene_ = nullptr;
    // The scene already runs: only the request's extra reference is dropped, and no hooks are
    // called.
    if (next == runningScene_) {
        next->release();
        return;
    }
    Scene* old = runningScene_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        // A scene that someone else keeps (to show it again) keeps its
        // timers and actions.
        if (old->getReferenceCount() < 2) old->cleanup();
    }
    // The request's reference passes to runningScene_ without another retain. The switch comes
    // before the release and onEnter, so both already see the new scene as the running one.
    runningScene_ = next;
    if (old) old->release();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    // Tested once per frame: end or stopAnimation called from a callback still lets the current
    // frame finish, drawing included.
    if (ended_ || !animating_) return;
    inFrame_ = true;
    deltaTime_ = dt;
    InputQueue::getInstance()->dispatchAll();
    // Actions get scaled time from here, so a dt of 0.02 at time scale 0.5 advances them by 0.01,
    // while the scheduler is handed the raw dt.
    actionManager_->update(dt * scheduler_->getTimeScale());
    scheduler_->update(dt);
    scheduler_->runFunctionsFromOtherThreads();
    // Placed after the callbacks, so a scene is not swapped out and released while one of its
    // scheduled callbacks is still running.
    applyPendingScene();
    AutoreleasePool::getInstance()->clear();
    if (backend_ && runningScene_) backend_->drawScene(runningScene_);
    ++totalFrames_;
    inFrame_ = false;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (!ended_) animating_ = true;
}

void Director::end() {
    ended_ = true;
    animating_ = false;
}

void Director::setRenderBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

void Director::reset() {
    Director* director = instance;
    if (!director) {
        AutoreleasePool::getInstance()->clear();
        InputQueue::getInstance()->clear();
        return;
    }
    InputQueue::getInstance()->clear();
    if (Scene* pending = director->nextScene_) {
        director->nextScene_ = nullptr;
        pending->release();
    }
    if (Scene* running = director->runningScene_) {
        if (running->isRunning()) running->onExit();
        // Unlike a scene swap, this cleans up even when someone else holds the scene, since the
        // scheduler and action manager are about to go.
        running->cleanup();
        director->runningScene_ = nullptr;
        running->release();
    }
    director->scheduler_->unscheduleAll();
    director->scheduler_->clearFunctionsFromOtherThreads();
    director->actionManager_->removeAllActions();
    director->eventDispatcher_->removeAllEventListeners();
    // Releasing pooled objects may autorelease more; drain until quiet.
    for (int pass = 0; pass < 16 && AutoreleasePool::getInstance()->size() > 0; ++pass)
        AutoreleasePool::getInstance()->clear();
    contextAttrs = GLContextAttrs();
    // Null first: objects freed while the members go must not recreate it.
    instance = nullptr;
    delete director;
    // Catches whatever was autoreleased while the director's members were destroyed.
    AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
