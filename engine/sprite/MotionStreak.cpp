/*
 * Keeps a queue of aged positions, oldest at the front, that makes up the trail. Entering the
 * scene schedules update(), which ages the points, drops expired ones and then may append the
 * current position. New points join at the back with age zero, so looking at the front is enough
 * to find those that have expired.
 */
#include "engine/sprite/MotionStreak.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kPointsPerSecond = 60;

}  // namespace

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    auto* streak = new MotionStreak(fade, minSeg, stroke, color, texture);
    streak->init();
    streak->autorelease();
    return streak;
}

// A negative or NaN fade or segment becomes 0. The cap uses the clamped fade_, which is declared,
// and so initialised, before maxPoints_: a fade of 0.5 gives 0.5 * 60 + 2 = 32 points.
MotionStreak::MotionStreak(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture)
    : fade_(fade > 0 ? fade : 0),
      minSeg_(minSeg > 0 ? minSeg : 0),
      stroke_(stroke),
      maxPoints_(static_cast<size_t>(fade_ * kPointsPerSecond) + 2) {
    setColor(color);
    setTexture(texture);
}

MotionStreak::~MotionStreak() { safeRelease(texture_); }

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    safeRelease(texture_);
    texture_ = texture;
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (Point& point : points_) point.age += dt;
    while (!points_.empty() && points_.front().age >= fade_) points_.pop_front();

    // The empty test must come first, as back() on an empty deque is undefined. With a minimum
    // segment of 0 a point is laid even when the streak stands still.
    if (points_.empty() || points_.back().position.distance(position_) >= minSeg_) {
        points_.push_back(Point{position_, 0});
        while (points_.size() > maxPoints_) points_.pop_front();
    }
}

}  // namespace engine
