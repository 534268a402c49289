/*
 * Keeps the view as a centre and a zoom, from which the size and edges are computed on demand. A
 * zoom change therefore moves all four edges around a fixed centre, and clamping has to come after
 * it. The frame step, lookAt, moveBy and fitScreen clamp through checkBoundary, whereas the edge
 * setters and setDefaultZoom leave that to a later call.
 */
#include "framework/scene/CamController.h"

#include <cmath>

#include "engine/scene/Node.h"

CamController::CamController(float viewWidth, float viewHeight, engine::Node* worldLayer)
    : worldLayer_(worldLayer), viewSize_(viewWidth, viewHeight), centre_(viewWidth / 2, viewHeight / 2) {}

void CamController::update(float dt) {
    applyToWorldLayer();
    stepZoom(dt);
    if (followed_ && !fitMode_ && !stepFollow(dt)) return;
    checkBoundary();
}

void CamController::applyToWorldLayer() {
    if (!worldLayer_) return;
    worldLayer_->setScale(1 / zoom_);
    // Solves p / zoom_ + position = middle of the view for p = centre_. With a view 800 wide,
    // centre x 1000 and zoom 2, the position is 400 - 500 = -100.
    worldLayer_->setPosition(viewSize_.width / 2 - centre_.x / zoom_, viewSize_.height / 2 - centre_.y / zoom_);
}

void CamController::stepZoom(float dt) {
    if (!zooming_) return;
    if (targetZoom_ < zoom_) {
        zoom_ -= zoomRate_ * dt;
        if (zoom_ <= targetZoom_) {
            zoom_ = targetZoom_;
            zooming_ = false;
        }
    } else {
        // Equal zooms also take this branch and end the easing at once; the clamp to the target
        // prevents overshoot.
        zoom_ += zoomRate_ * dt;
        if (zoom_ >= targetZoom_) {
            zoom_ = targetZoom_;
            zooming_ = false;
        }
    }
}

bool CamController::stepFollow(float dt) {
    const engine::Vec2 aim = followed_->getPosition() + followOffset_;
    const engine::Vec2 toAim = aim - centre_;
    // With the default radius 5 the camera rests up to a squared distance of 25 + 9 = 34, about
    // 5.8 px. At distance 13 the excess is 144, so a step of 1/60 s moves 12 * 6 / 60 = 1.2 px.
    const float excess = toAim.lengthSquared() - freeRadius_ * freeRadius_;
    if (excess <= REST_MARGIN) return true;

    lastMove_ = toAim;
    float step = std::sqrt(excess) * dt * speedScale_;
    if (step > maxStep_) step = maxStep_;
    // A step of exactly 0 passes, so the dt = 0 update in lookAt goes on to the clamp without
    // moving towards the followed node.
    if ((step > 0 && step < MIN_STEP) || (step < 0 && step > -MIN_STEP)) return false;
    const engine::Vec2 move = toAim.getNormalized() * step;
    centre_ += move;
    lastMove_ = move;
    return true;
}

void CamController::followObject(engine::Node* node, float offsetX, float offsetY) {
    followed_ = node;
    followOffset_ = engine::Vec2(offsetX, offsetY);
}

void CamController::followObject(engine::Node* node) { followObject(node, 0, 0); }

void CamController::setFollowOffset(float x, float y) { followOffset_ = engine::Vec2(x, y); }

void CamController::lookAt(float x, float y) {
    centre_ = engine::Vec2(x, y);
    // The clamp must come first, because update starts by writing centre_ to the world layer.
    checkBoundary();
    update(0);
}

void CamController::setBoundary(const engine::Rect& boundary) { boundary_ = boundary; }

void CamController::zoomTo(float target, float seconds) {
    targetZoom_ = target;
    // A zero (or negative) time would make the rate infinite: jump instead.
    if (seconds <= 0) {
        zoom_ = target;
        zoomRate_ = 0;
        zooming_ = false;
        return;
    }
    zooming_ = true;
    // The rate is fixed here: from 1 to 2 in 0.5 s it is 2 per second, and stepZoom takes the
    // direction from the target.
    zoomRate_ = std::fabs(zoom_ - target) / seconds;
}

// A running ease is not cancelled; it goes on from this value at its old rate.
void CamController::setDefaultZoom(float zoom) { zoom_ = zoom; }

float CamController::getWidth() const { return viewSize_.width * zoom_; }
float CamController::getHeight() const { return viewSize_.height * zoom_; }
float CamController::getLeft() const { return centre_.x - getWidth() / 2; }
float CamController::getRight() const { return centre_.x + getWidth() / 2; }
float CamController::getBottom() const { return centre_.y - getHeight() / 2; }
float CamController::getTop() const { return centre_.y + getHeight() / 2; }

// Half the width depends on the current zoom, so set the zoom before placing an edge.
void CamController::setLeft(float x) { centre_.x = x + getWidth() / 2; }
void CamController::setRight(float x) { centre_.x = x - getWidth() / 2; }
void CamController::setTop(float y) { centre_.y = y - getHeight() / 2; }
void CamController::setBottom(float y) { centre_.y = y + getHeight() / 2; }

void CamController::moveBy(float dx, float dy) {
    centre_ += engine::Vec2(dx, dy);
    checkBoundary();
}

bool CamController::checkBoundary() {
    const float bw = boundary_.size.width;
    if (bw == 0) return false;
    const float bh = boundary_.size.height;
    const float x = boundary_.origin.x;
    const float y = boundary_.origin.y;
    const float w = getWidth();
    const float h = getHeight();
    const engine::Vec2 before = centre_;
    // A boundary no wider (higher) than the view pins the view's left
    // (bottom) edge to it: the view cannot lie inside it, and it must not
    // wander off to the right (top) either.
    if (getLeft() < x || bw <= w) centre_.x = x + w / 2;
    if (bw > w && getRight() > x + bw) centre_.x = x + bw - w / 2;
    if (getBottom() < y || bh <= h) centre_.y = y + h / 2;
    if (bh > h && getTop() > y + bh) centre_.y = y + bh - h / 2;
    return centre_ != before;
}

void CamController::fitScreen(float w, float h) {
    fitMode_ = true;
    if (w / h > viewSize_.width / viewSize_.height) {
        zoom_ = h / viewSize_.height;
    } else {
        zoom_ = w / viewSize_.width;
    }
    checkBoundary();
}

// The followed node was kept during fit mode, so following resumes with the next update; the
// earlier zoom is not restored.
void CamController::normalScreen() { fitMode_ = false; }
