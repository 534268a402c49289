/*
 * Wires up a screen: a child added without a z order lands on stage_, which the camera works on,
 * while the three layers hang on the scene itself. The frame step drives the timers and the
 * camera, then places the parallax layers from the camera's position and detaches queued nodes.
 * Key events reach the virtual hooks through a listener made in the constructor, and reports leave
 * through call. Listeners and parallax layers are retained here and released no later than in the
 * destructor. The sizing helpers ask the director for the window size on each use.
 */
#include "framework/scene/StageGame.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Events.h"
#include "engine/scene/Director.h"
#include "framework/app/StageEventListener.h"

namespace {

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

StageGame::StageGame() {
    scheduleUpdate();
    autorelease();

    background_ = engine::Layer::create();
    // The qualified call bypasses this class's addChild, which would send the layer to stage_,
    // still null at this point.
    engine::Scene::addChild(background_, 0);
    stage_ = new Stage();
    stage_->setPosition(0, 0);
    engine::Scene::addChild(stage_, 0);
    overlay_ = engine::Layer::create();
    engine::Scene::addChild(overlay_, 0);

    const engine::Size win = windowSize();
    // Needs stage_, so it comes after the layers.
    cam_ = std::make_unique<CamController>(win.width, win.height, stage_);
    delayer_ = std::make_unique<Delayer>();

    keyListener_ = engine::EventListenerKeyboard::create();
    // Held by the scene as well so that it can be unregistered safely even
    // after the dispatcher has let go of it.
    keyListener_->retain();
    // The lambdas capture a bare this, so the listener must be unregistered before the screen is
    // gone; the destructor does that.
    keyListener_->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        onKeyDown(static_cast<int>(code));
    };
    keyListener_->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        onKeyUp(static_cast<int>(code));
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

StageGame::~StageGame() {
    // After a director reset there is no dispatcher or scheduler left that
    // knows this screen.
    if (engine::Director::peekInstance()) {
        getEventDispatcher()->removeEventListener(keyListener_);
        if (customListener_) getEventDispatcher()->removeEventListener(customListener_);
        unscheduleUpdate();
    }
    engine::safeRelease(keyListener_);
    engine::safeRelease(customListener_);
    for (Parallax& parallax : parallax_) parallax.layer->release();
    for (engine::Node* node : removeLaterList_) node->release();
}

void StageGame::onDelayCall(const std::string&) {}

engine::Size StageGame::getWorldSize() { return windowSize(); }

void StageGame::onKeyDown(int) {}

void StageGame::onKeyUp(int) {}

void StageGame::addChild(engine::Node* child) {
    if (!child) return;
    if (child->getParent() == stage_) {
        // Taking the child out may drop the last reference to it, so this one keeps it alive until
        // it is back in. The removal goes straight to the stage, not through this class's
        // removeChild, which could also give up the creator's reference.
        child->retain();
        stage_->removeChild(child, true);
        stage_->addChild(child);
        child->release();
        return;
    }
    stage_->addChild(child);
}

void StageGame::removeChild(engine::Node* child, bool cleanup) {
    if (!child) return;
    auto queued = std::remove(removeLaterList_.begin(), removeLaterList_.end(), child);
    for (auto it = queued; it != removeLaterList_.end(); ++it) (*it)->release();
    removeLaterList_.erase(queued, removeLaterList_.end());

    // The layers and the children added with a z order belong to the scene
    // itself (removeFromParent of such a child lands here): the scene's own
    // removal, without giving up a reference it never took over.
    if (child->getParent() == this) {
        engine::Scene::removeChild(child, cleanup);
        return;
    }
    // Keeps the child valid for the checks below. For a node made with new and held only by its
    // creator and the stage, the count runs 2, 3 here, 2 once the stage lets go, 1 after the
    // creator's reference is given up, and 0 at the last release, which destroys it.
    child->retain();
    if (child->getParent() == stage_) stage_->removeChild(child, true);
    // The creator's reference of a node made with new, which the scene took
    // over; never the last one, which this call holds. A node made by a
    // create function handed that reference to the autorelease pool: giving
    // it up here as well would free the node while the pool still lists it.
    if (cleanup && !child->isAutoreleased() && child->getReferenceCount() > 1) child->release();
    child->release();
}

void StageGame::onEnter() { engine::Scene::onEnter(); }

void StageGame::cleanup() {
    // A screen kept by someone else comes back later with its frame step,
    // timers and actions intact.
    if (getReferenceCount() < 2) engine::Scene::cleanup();
}

void StageGame::update(float dt) {
    // Timers go first, so nodes that their callbacks pass to removeLater are detached within this
    // same step.
    delayer_->update(dt, false);
    cam_->update(dt);
    // Reads the camera's left edge, so it has to follow the camera's own step.
    stepParallax();
    detachRemoveLater();
}

// Maps the camera's travel across the world onto the layer's smaller travel across the view. With
// a world of 3000, a view of 1000, a layer of 1500 and the camera's left edge at 1000, the span is
// 2000 and the position 1000 / 2000 * (1000 - 1500) = -250. It runs from 0 at the left end to -500
// at the right end.
void StageGame::stepParallax() {
    if (parallax_.empty()) return;
    const float left = cam_->getLeft();
    const float view = cam_->getWidth();
    for (Parallax& parallax : parallax_) {
        const float span = parallax.worldWidth - view;
        const float content = parallax.layer->getContentSize().width;
        // A world exactly as wide as the view has no travel; the test avoids dividing by zero and
        // rests the layer at 0.
        parallax.layer->setPositionX(span != 0 ? left / span * (view - content) : 0);
    }
}

void StageGame::detachRemoveLater() {
    if (removeLaterList_.empty()) return;
    // Detaching may queue further nodes (clean-up code); they wait for the
    // next step.
    std::vector<engine::Node*> nodes;
    nodes.swap(removeLaterList_);
    for (engine::Node* node : nodes) {
        // The node may have lost its parent since it was queued; the queue's reference keeps the
        // pointer valid for this test and is given up afterwards.
        if (node->getParent()) node->removeFromParentAndCleanup(true);
        node->release();
    }
}

void StageGame::setCallback(Callback callback) { callback_ = std::move(callback); }

void StageGame::call(int event, int param) {
    if (callback_) {
        // A copy: the callback may install another one while it runs.
        Callback callback = callback_;
        callback(event, param);
        return;
    }
    if (customListener_) {
        dispatchEvent(event, param);
        return;
    }
    StageEventListener::getInstance()->addEvent(this, event, param);
}

void StageGame::addListener(engine::EventListenerCustom* listener, const std::string& eventName) {
    // At most one custom listener is registered at a time. Passing null therefore just removes the
    // present one.
    removeListener();
    if (!listener) return;
    customListener_ = listener;
    // Keeps the pointer valid for getListener and for the later removal, whatever the dispatcher
    // does with its own reference.
    customListener_->retain();
    customEventName_ = eventName;
    getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
}

void StageGame::removeListener() {
    if (!customListener_) return;
    // Unregistered while the reference is still held, as the release may destroy the listener.
    getEventDispatcher()->removeEventListener(customListener_);
    engine::safeRelease(customListener_);
    customEventName_.clear();
}

void StageGame::dispatchEvent(int event, int param) {
    if (!customListener_) return;
    // Lives on this call's stack: a listener must copy the two numbers and not keep the pointer.
    int payload[2] = {event, param};
    getEventDispatcher()->dispatchCustomEvent(customEventName_, payload);
}

void StageGame::removeLater(engine::Node* node) {
    if (!node) return;
    // One slot and one retain per node, however often it is queued, to match the single release in
    // detachRemoveLater.
    if (std::find(removeLaterList_.begin(), removeLaterList_.end(), node) != removeLaterList_.end()) return;
    // Held until the step detaches it, so a node destroyed meanwhile by its
    // parent cannot leave a dangling entry.
    node->retain();
    removeLaterList_.push_back(node);
}

const engine::Vec2& StageGame::getStagePosition(const engine::Vec2& point) {
    // The next call overwrites this result, so a caller comparing two points must copy the first.
    pointScratch_ = (point - stage_->getPosition()) * cam_->getZoom();
    return pointScratch_;
}

bool StageGame::isInViewport(const engine::Vec2& point) const {
    return point.x >= cam_->getLeft() && point.x <= cam_->getRight() && point.y >= cam_->getBottom() &&
           point.y <= cam_->getTop();
}

engine::Rect StageGame::getCameraBound() const {
    return engine::Rect(cam_->getLeft(), cam_->getBottom(), cam_->getWidth(), cam_->getHeight());
}

void StageGame::addOverlayChild(engine::Node* node) {
    if (node) overlay_->addChild(node);
}

void StageGame::removeOverlayChild(engine::Node* node) {
    if (node) overlay_->removeChild(node, true);
}

void StageGame::addBackground(engine::Node* sprite, bool centreX, bool centreY) {
    if (!sprite) return;
    background_->addChild(sprite);
    const float w = getWidth();
    const float h = getHeight();
    const engine::Size size = sprite->getContentSize();
    // An empty sprite stays added but unscaled, since the ratios below would divide by zero.
    if (size.width <= 0 || size.height <= 0) return;
    // Takes the larger of the two ratios so that no gap is left. A 1000 x 1000 sprite in a 1600 x
    // 900 window gets 1.6 and becomes 1600 x 1600, overflowing in height.
    const float scale = w / h > size.width / size.height ? w / size.width : h / size.height;
    sprite->setScale(scale);
    sprite->setPosition(centreX ? w / 2 : scale * size.width / 2, centreY ? h / 2 : scale * size.height / 2);
}

void StageGame::clearBackground() { background_->removeAllChildrenWithCleanup(true); }

void StageGame::removeBackground(engine::Node* sprite) {
    if (sprite) background_->removeChild(sprite, true);
}

void StageGame::addParallax(engine::Node* layer, float worldWidth) {
    if (!layer) return;
    background_->addChild(layer);
    // This reference keeps the entry in parallax_ valid even after clearBackground or
    // removeBackground has taken the layer out; the destructor gives it up.
    layer->retain();
    parallax_.push_back({layer, worldWidth});
}

float StageGame::getWidth() const { return windowSize().width; }

float StageGame::getHeight() const { return windowSize().height; }

int StageGame::getScreenWidth() const { return static_cast<int>(getWidth()); }

int StageGame::getScreenHeight() const { return static_cast<int>(getHeight()); }

void StageGame::centerActorXY(engine::Node* node) const { node->setPosition(getWidth() / 2, getHeight() / 2); }

void StageGame::centerActorX(engine::Node* node) const { node->setPositionX(getWidth() / 2); }

void StageGame::centerActorY(engine::Node* node) const { node->setPositionY(getHeight() / 2); }

float StageGame::getScreenScale() const {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return 1;
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    // Falls back to 1 where a ratio below would divide by zero.
    if (frame.height <= 0 || design.width <= 0 || design.height <= 0) return 1;
    // Picks the larger ratio. A 1920 x 1080 frame over an 800 x 600 design is the wider one,
    // giving 1920 / 800 = 2.4; a 1200 x 1200 frame is the narrower, giving 1200 / 600 = 2.
    return frame.width / frame.height > design.width / design.height ? frame.width / design.width
                                                                     : frame.height / design.height;
}

void StageGame::fitScreen(engine::Node* sprite, bool centreX, bool centreY) const {
    if (!sprite) return;
    // Multiplies the present size, so the effect adds up: at a scale of 2 a width of 100 becomes
    // 200, and 400 on a second call. fitSize works from a target and can be repeated without
    // growth.
    sprite->setContentSize(sprite->getContentSize() * getScreenScale());
    if (centreX) centerActorX(sprite);
    if (centreY) centerActorY(sprite);
}

void StageGame::fitSize(engine::Node* sprite, float w, float h, bool centreX, bool centreY) const {
    if (!sprite) return;
    const engine::Size size = sprite->getContentSize();
    // Any empty size leaves both the content size and the position untouched.
    if (size.width <= 0 || size.height <= 0 || w <= 0 || h <= 0) return;
    engine::Size fitted;
    // The side that would fall short is matched and the other overflows. For a 300 x 300 target,
    // 400 x 200 becomes 600 x 300 and 200 x 400 becomes 300 x 600.
    if (size.width / size.height > w / h) {
        fitted = engine::Size(size.width * h / size.height, h);
    } else {
        fitted = engine::Size(w, size.height * w / size.width);
    }
    sprite->setContentSize(fitted);
    sprite->setPosition(centreX ? getWidth() / 2 : fitted.width / 2, centreY ? getHeight() / 2 : fitted.height / 2);
}

void StageGame::fillScreen(engine::Node* sprite, bool centreX, bool centreY, float margin) const {
    if (!sprite) return;
    fitSize(sprite, getWidth() + 2 * margin, getHeight() + 2 * margin, centreX, centreY);
    const engine::Size size = sprite->getContentSize();
    // Replaces the position from fitSize on an uncentred axis, shifting it by the margin. In an
    // 800 wide window with a margin of 10, a sprite fitted to 820 gets x = 410 - 10 = 400 and,
    // anchored at its centre, reaches 10 past both edges.
    if (!centreX) sprite->setPositionX(size.width / 2 - margin);
    if (!centreY) sprite->setPositionY(size.height / 2 - margin);
}

void StageGame::fillScreen(engine::Node* sprite, bool centreX, bool centreY) const {
    fillScreen(sprite, centreX, centreY, 0);
}

void StageGame::delayCall(const std::string& name, float seconds) { delayer_->addDelay(seconds, name); }

// Comes on top of the frame step: calling both in one frame advances the timers twice.
void StageGame::runDelay(float dt) { delayer_->update(dt, false); }
