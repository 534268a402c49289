// Base of every screen: a scene with three layers (background, world,
// overlay), a camera over the world layer, timed callbacks, key hooks, a
// remove-later list and the upward report channel `call(event, param)`.
//
// Frame step order: timed callbacks, camera, parallax layers, then the
// nodes queued with `removeLater` are detached. Subclasses that redefine
// `update` call `StageGame::update` first.
//
// A screen autoreleases itself in its constructor; whoever keeps it takes a
// reference. A kept screen that is replaced keeps its frame step, timers and
// actions (only a screen nothing else holds is cleaned up), so when shown
// again it resumes where it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Scene.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"
#include "framework/scene/Stage.h"

namespace engine {
class EventListenerCustom;
class EventListenerKeyboard;
}  // namespace engine

class StageGame : public engine::Scene {
public:
    using Callback = std::function<void(int event, int param)>;

    StageGame();
    ~StageGame() override;

    // --- hooks ------------------------------------------------------------
    /// Named-delay hook; never invoked (the scene's delayer has no receiver).
    virtual void onDelayCall(const std::string& name);
    /// The window size in points. Default only; no override needed.
    virtual engine::Size getWorldSize();
    /// Key pressed while the screen runs (key code as int; back = 6).
    /// Does nothing here; overrides need not call the base.
    virtual void onKeyDown(int keyCode);
    /// Key released; does nothing here; overrides need not call the base.
    virtual void onKeyUp(int keyCode);

    // --- engine redefinitions ---------------------------------------------
    using engine::Scene::addChild;
    /// Adds to the world layer; a node already there is moved to its top.
    void addChild(engine::Node* child) override;
    /// Drops the node from the remove-later list and removes it from the
    /// world layer; with cleanup the creator's reference taken over at
    /// addition is given up as well (for entities created with new; an
    /// autoreleased node's creator's reference is the pool's).
    void removeChild(engine::Node* child, bool cleanup = true) override;
    /// Only the engine's own work.
    void onEnter() override;
    /// The engine's clean-up, only when nothing but the engine holds the
    /// screen (reference count below 2).
    void cleanup() override;
    /// Frame step (s): delayer, camera, parallax, remove-later list.
    /// Overrides (PlatformerWorld, screens) must call this first.
    void update(float dt) override;

    // --- reporting upward -------------------------------------------------
    void setCallback(Callback callback);
    /// Callback if installed, else the custom event, else the scene-event queue.
    void call(int event, int param);
    void addListener(engine::EventListenerCustom* listener, const std::string& eventName);
    void removeListener();
    engine::EventListenerCustom* getListener() const { return customListener_; }
    /// Dispatches the custom event with the payload int[2]{event, param}.
    void dispatchEvent(int event, int param);

    // --- world layer ------------------------------------------------------
    /// Queues the node for detaching at the end of the frame step (once).
    void removeLater(engine::Node* node);
    /// Window point to world coordinates; returns a scratch of the scene.
    const engine::Vec2& getStagePosition(const engine::Vec2& point);
    /// True when the world point lies in the camera view, edges included.
    bool isInViewport(const engine::Vec2& point) const;
    /// (camera left, camera bottom, view width, view height), world px.
    engine::Rect getCameraBound() const;

    // --- overlay and background ------------------------------------------
    void addOverlayChild(engine::Node* node);
    void removeOverlayChild(engine::Node* node);
    /// Adds to the background layer scaled to cover the window; centred on
    /// the window along the flagged axes, else aligned to its left/bottom.
    void addBackground(engine::Node* sprite, bool centreX, bool centreY);
    void clearBackground();
    void removeBackground(engine::Node* sprite);
    /// Adds a background node that slides with the camera across a world of
    /// `worldWidth` px; the scene keeps a reference.
    void addParallax(engine::Node* layer, float worldWidth);

    // --- window computations (points) -------------------------------------
    float getWidth() const;
    float getHeight() const;
    int getScreenWidth() const;
    int getScreenHeight() const;
    void centerActorXY(engine::Node* node) const;
    void centerActorX(engine::Node* node) const;
    void centerActorY(engine::Node* node) const;
    float getStageToOverlayX(float x) const { return x; }
    float getStageToOverlayY(float y) const { return y; }
    float getOverlayToStageX(float x) const { return x; }
    float getOverlayToStageY(float y) const { return y; }
    int mmToPx(float value) const { return static_cast<int>(value); }
    /// Window pixels per design point along the axis the policy fixes.
    float getScreenScale() const;
    void fitScreen(engine::Node* sprite, bool centreX, bool centreY) const;
    /// Sets the content size to cover w x h with its aspect kept.
    void fitSize(engine::Node* sprite, float w, float h, bool centreX, bool centreY) const;
    void fillScreen(engine::Node* sprite, bool centreX, bool centreY, float margin) const;
    void fillScreen(engine::Node* sprite, bool centreX, bool centreY) const;
    void activateListeners() {}
    void updateCullingArea() {}

    // --- timed callbacks --------------------------------------------------
    /// Named entry on the scene's delayer; expires without effect.
    void delayCall(const std::string& name, float seconds);
    /// Advances the delayer alone (normal mode).
    void runDelay(float dt);

    // --- parts ------------------------------------------------------------
    Delayer* getDelayer() const { return delayer_.get(); }
    CamController* getCamera() const { return cam_.get(); }
    Stage* getStage() const { return stage_; }
    engine::Layer* getBackgroundLayer() const { return background_; }
    engine::Layer* getOverlayLayer() const { return overlay_; }
    const std::vector<engine::Node*>& getRemoveLaterList() const { return removeLaterList_; }

protected:
    struct Parallax {
        engine::Node* layer;
        float worldWidth;
    };

    void stepParallax();
    void detachRemoveLater();

    std::vector<engine::Node*> removeLaterList_;
    Callback callback_;
    engine::EventListenerCustom* customListener_ = nullptr;
    std::string customEventName_;
    engine::Layer* background_ = nullptr;
    Stage* stage_ = nullptr;
    engine::Layer* overlay_ = nullptr;
    std::unique_ptr<CamController> cam_;
    std::unique_ptr<Delayer> delayer_;
    engine::EventListenerKeyboard* keyListener_ = nullptr;
    std::vector<Parallax> parallax_;
    engine::Vec2 pointScratch_;
};
