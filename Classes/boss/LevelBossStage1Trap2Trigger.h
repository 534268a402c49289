// A target post that takes three stick hits, each 0.3 s after the last
// counted one; 0.4 s after the third it reports 0 and 1.5 s after it 1.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

class LevelBossStage1Trap2Trigger : public Entity {
public:
    static constexpr float WIDTH = 20;
    static constexpr float HEIGHT = 100;
    static constexpr int HITS = 3;
    /// The head sinks this far (px) per counted hit.
    static constexpr float HEAD_SINK = 10;
    static constexpr float REARM_TIME = 0.3f;
    static constexpr float FIRST_REPORT = 0.4f;
    static constexpr float SECOND_REPORT = 1.5f;
    static constexpr int MSG_RELEASE = 0;
    static constexpr int MSG_OPEN = 1;

    LevelBossStage1Trap2Trigger();

    /// One stick hit; nothing once no hits are left.
    void hit();
    int getHitsLeft() const { return hitsLeft_; }
    engine::Node* getHead() const { return head_; }

    void update(float dt) override;

private:
    engine::Node* head_ = nullptr;
    int hitsLeft_ = HITS;
    Delayer delayer_;
};
