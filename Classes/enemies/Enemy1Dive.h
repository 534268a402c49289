// The diving shrouded ghost: a swimmer that chases a diving hero. It has no
// melee animation (a touch hurts the hero through the level's contact rule)
// and fire does not scorch it.
#pragma once

#include "Classes/enemies/EnemyDive.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
}

class Enemy1Dive : public EnemyDive {
public:
    static constexpr float BODY_WIDTH = 32;
    static constexpr float BODY_HEIGHT = 80;
    static constexpr int RENDER_SIZE = 256;

    Enemy1Dive();
    ~Enemy1Dive() override;

    void burn(bool on) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

protected:
    NodeRTT* wrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
};
