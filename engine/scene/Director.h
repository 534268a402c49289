// The director: owns the running scene, the scheduler, the action manager
// and the event dispatcher, and runs one frame at a time.
//
// Frame order (`mainLoop(dt)`):
//   1. queued input events are dispatched (touches, keys);
//   2. actions advance (an action that finishes is removed before step 3);
//   3. scheduled callbacks run: update callbacks lowest priority first, ties
//      in registration order, then every timer in registration order;
//   4. work posted from other threads (`Scheduler::performFunctionInMainThread`);
//   5. a pending scene replacement takes effect;
//   6. the autorelease pool is drained;
//   7. the running scene is drawn by the active render backend.
// Nothing runs while the frame loop is stopped (`stopAnimation`) or after
// `end`. Actions and callbacks get dt times the scheduler's time scale.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Scene;
class Node;
class Scheduler;
class ActionManager;
class EventDispatcher;

/// How the design resolution maps onto the window.
enum class ResolutionPolicy {
    EXACT_FIT,
    NO_BORDER,
    SHOW_ALL,
    /// The design height fills the window; the visible width follows.
    FIXED_HEIGHT,
    /// The design width fills the window; the visible height follows.
    FIXED_WIDTH,
};

/// The drawing surface the game asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

/// The window view: frame (window) size in pixels and the design resolution.
class GLView {
public:
    /// A view for a window of the director's default frame size.
    static std::shared_ptr<GLView> create(const std::string& title);
    /// A view for a window of the given pixel size.
    static std::shared_ptr<GLView> create(const std::string& title, float frameWidth, float frameHeight);

    const std::string& getTitle() const { return title_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    /// FIXED_HEIGHT: scale = frame height / design height, and the design
    /// width becomes frame width / scale. FIXED_WIDTH: scale = frame width /
    /// design width, and the design height becomes frame height / scale.
    /// SHOW_ALL fits the design inside the window (bars), NO_BORDER covers
    /// the window (cropped), EXACT_FIT stretches.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size as adjusted by the policy: for the fixed policies it
    /// has the window's aspect ratio (it is the size asked for otherwise).
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// The design size as it was asked for, before the policy adjusted it.
    const Size& getRequestedDesignSize() const { return requestedDesignSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Window pixels per design point, x and y.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The part of the design space that the window shows, in points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    void updateDesignResolution();

    std::string title_;
    Size frameSize_{960, 540};
    Size requestedDesignSize_{960, 540};
    Size designSize_{960, 540};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1, scaleY_ = 1;
};

/// Draws the running scene each frame; the headless backend draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawScene(Scene* scene) = 0;
};

class Director {
public:
    static Director* getInstance();
    /// The director if one exists, else null (never creates one); for
    /// teardown paths that must not bring a fresh director to life.
    static Director* peekInstance();

    // --- view -------------------------------------------------------------
    void setOpenGLView(std::shared_ptr<GLView> view);
    GLView* getOpenGLView() const { return view_.get(); }
    /// The design size in points (the window size the game works in), as
    /// adjusted by the policy: with FIXED_HEIGHT or FIXED_WIDTH it equals the
    /// visible size. The default frame size when there is no view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Window size used when a view is created without one (default 960 x 540).
    void setDefaultFrameSize(const Size& size) { defaultFrameSize_ = size; }
    const Size& getDefaultFrameSize() const { return defaultFrameSize_; }

    // --- scenes -----------------------------------------------------------
    /// Makes the scene the running one: at once when none runs yet, else as
    /// `replaceScene`.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at step 5 of the current frame, or of the
    /// next frame when asked between frames (at once when no scene runs and
    /// no frame is in progress): the old scene's `onExit`, then its `cleanup`
    /// only when nothing else holds it (reference count below 2), then its
    /// release; then the new scene's `onEnter` and
    /// `onEnterTransitionDidFinish`. The scene is retained meanwhile; a
    /// second request before it takes effect wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // --- frame loop -------------------------------------------------------
    /// Runs one frame of `dt` seconds (see the order above).
    void mainLoop(float dt);
    /// Frames do nothing until `startAnimation`.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Ends the application: the loop stops and `isEnded` turns true.
    void end();
    bool isEnded() const { return ended_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getRenderBackend() const { return backend_.get(); }

    /// Tears everything down: the running scene, every scheduled callback,
    /// action and listener, and the pool. The next `getInstance` starts fresh.
    /// Used between tests and at the end of the program.
    static void reset();

    ~Director();

private:
    Director();
    void applyPendingScene();

    std::shared_ptr<GLView> view_;
    Size defaultFrameSize_{960, 540};
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool inFrame_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    float deltaTime_ = 0;
    unsigned totalFrames_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine
