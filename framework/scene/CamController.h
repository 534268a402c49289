// The camera of a screen: the world point shown at the window centre, the
// zoom (world pixels per window point) and the rules that move them.
//
// `update` first applies the state left by the previous step to the world
// layer and only then eases, follows and clamps, so a change made in a step
// shows one frame later. `lookAt` runs a step with dt = 0 to show at once.
#pragma once

#include "engine/base/Types.h"

namespace engine {
class Node;
}

class CamController {
public:
    static constexpr float DEFAULT_FREE_RADIUS = 5;
    static constexpr float DEFAULT_SPEED_SCALE = 6;
    static constexpr float DEFAULT_MAX_STEP = 1000;
    /// Squared distance beyond the free radius under which the camera rests.
    static constexpr float REST_MARGIN = 9;
    /// A follow step shorter than this (px) skips the whole update.
    static constexpr float MIN_STEP = 0.1f;

    /// View size in window points; the world layer is not owned.
    CamController(float viewWidth, float viewHeight, engine::Node* worldLayer);

    /// One frame step (seconds).
    void update(float dt);

    /// Follows the node (not owned; null stops following).
    void followObject(engine::Node* node, float offsetX, float offsetY);
    void followObject(engine::Node* node);
    void setFollowOffset(float x, float y);
    float getFollowOffsetX() const { return followOffset_.x; }
    float getFollowOffsetY() const { return followOffset_.y; }

    /// Centres the view on the world point (clamped) and shows it at once.
    void lookAt(float x, float y);
    /// World rectangle the view stays inside; width 0 turns clamping off.
    void setBoundary(const engine::Rect& boundary);
    /// Eases linearly to the zoom over `seconds`; 0 seconds sets it at once.
    void zoomTo(float target, float seconds);
    void setDefaultZoom(float zoom);
    float getZoom() const { return zoom_; }
    bool isZooming() const { return zooming_; }

    /// The view centre in world px.
    const engine::Vec2& getPosition() const { return centre_; }
    float getLeft() const;
    float getRight() const;
    float getTop() const;
    float getBottom() const;
    /// View width and height in world px (view size x zoom).
    float getWidth() const;
    float getHeight() const;

    /// Move the centre so that the edge lies at the world coordinate; no clamp.
    void setLeft(float x);
    void setRight(float x);
    void setTop(float y);
    void setBottom(float y);

    void moveBy(float dx, float dy);
    /// Clamps now; true when the centre had to move.
    bool checkBoundary();

    /// Zooms so that w x h world px fit the window and suspends following.
    void fitScreen(float w, float h);
    void normalScreen();
    bool isFitMode() const { return fitMode_; }

    void setFreeRadius(float radius) { freeRadius_ = radius; }
    /// Cap of one frame's follow step (px per frame).
    void setMaxSpeed(float pixelsPerFrame) { maxStep_ = pixelsPerFrame; }
    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }
    /// The move applied by the latest follow step.
    const engine::Vec2& getV() const { return lastMove_; }
    void setAutozoom(bool flag) { autoZoom_ = flag; }
    void checkAutoZoom() {}

private:
    void applyToWorldLayer();
    void stepZoom(float dt);
    /// False when the step is too short to take (the update stops there).
    bool stepFollow(float dt);

    engine::Node* worldLayer_;
    engine::Size viewSize_;
    engine::Vec2 centre_;
    float zoom_ = 1;
    float targetZoom_ = 1;
    float zoomRate_ = 0;
    bool zooming_ = false;
    engine::Node* followed_ = nullptr;
    engine::Vec2 followOffset_;
    float freeRadius_ = DEFAULT_FREE_RADIUS;
    float speedScale_ = DEFAULT_SPEED_SCALE;
    float maxStep_ = DEFAULT_MAX_STEP;
    engine::Rect boundary_;
    bool fitMode_ = false;
    engine::Vec2 lastMove_{1, 1};
    bool autoZoom_ = false;
};
