// Developer screen: a running hero skeleton wrapped in a 256 x 256 subtree
// fader, fading in over 1 s from opacity 100 above a background, and a
// snapshot of nodes into a texture.
#pragma once

#include "framework/scene/StageGame.h"

namespace engine {
class Sprite;
}
namespace spine {
class SkeletonAnimation;
}
class NodeRTT;

class TestRTT : public StageGame {
public:
    static constexpr int SIZE = 256;
    static constexpr float FADE_TIME = 1;  // s
    static constexpr uint8_t START_OPACITY = 100;
    static constexpr float RUN_TIME_SCALE = 1.3f;

    TestRTT();

    /// Draws the skeleton and two images into a new 256 x 256 texture
    /// cleared to black at alpha 0.1 and shows it, flipped upright, at the
    /// window centre; returns that sprite.
    engine::Sprite* drawT();

    spine::SkeletonAnimation* getSkeleton() const { return skeleton_; }
    NodeRTT* getFader() const { return fader_; }

private:
    spine::SkeletonAnimation* skeleton_ = nullptr;
    NodeRTT* fader_ = nullptr;
};
