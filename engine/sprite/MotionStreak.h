// A fading trail behind a moving node. Move the streak (setPosition) and it
// lays points behind it: each frame the position becomes a new point when it
// lies at least the minimum segment away from the newest point, and every
// point fades out over the fade time, after which it is dropped. State
// only: the drawing backend strokes the points with the texture at the
// stroke width, each point's alpha falling from 1 to 0 with its age.
//
// Points are kept in the streak's parent's space (the streak draws in that
// space, not its own).
#pragma once

#include <deque>
#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class MotionStreak : public Node {
public:
    struct Point {
        Vec2 position;
        float age = 0;  ///< seconds since the point was laid
    };

    /// `fade` seconds, `minSeg` points, `stroke` points wide, the colour and
    /// the picture file (a missing one gets the texture cache's placeholder).
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    ~MotionStreak() override;

    /// Drops every point; the trail starts again from the next position.
    void reset();

    float getFadeTime() const { return fade_; }
    float getMinSeg() const { return minSeg_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    /// Fast mode lays points with less care for their spacing (kept for the
    /// backend).
    void setFastMode(bool fast) { fastMode_ = fast; }
    bool isFastMode() const { return fastMode_; }

    /// Oldest first.
    const std::deque<Point>& getPoints() const { return points_; }
    size_t getPointCount() const { return points_.size(); }
    /// Points beyond this are dropped, oldest first (60 per second of fade).
    size_t getMaxPoints() const { return maxPoints_; }

    void onEnter() override;
    /// Ages the points and lays a new one (see the top of the file).
    void update(float dt) override;

    const char* getDescription() const override { return "MotionStreak"; }

private:
    MotionStreak(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    float fade_;
    float minSeg_;
    float stroke_;
    Texture2D* texture_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool fastMode_ = false;
    size_t maxPoints_;
    std::deque<Point> points_;
};

}  // namespace engine
