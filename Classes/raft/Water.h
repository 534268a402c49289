// The river's water zone of the raft ride. While the raft it watches has
// its bottom at or under the zone's top, it asks for spray: every 0.02 to
// 0.07 s it sends SPRAY 1 to 5 times. A raft in the air gets none, and the
// countdown stands still meanwhile.
#pragma once

#include "Classes/raft/LevelRaft.h"
#include "framework/physics/Entity.h"

class LevelRaft::Water : public Entity {
public:
    static constexpr int SPRAY = 1;
    /// Seconds between spray requests.
    static constexpr float INTERVAL_MIN = 0.02f;
    static constexpr float INTERVAL_MAX = 0.07f;
    static constexpr int DROPS_MIN = 1;
    static constexpr int DROPS_MAX = 5;

    Water();

    /// The raft to watch (null: none, no more spray).
    void setHero(LevelRaft::HeroRaft* raft) { hero_ = raft; }
    LevelRaft::HeroRaft* getHero() const { return hero_; }
    float getCountdown() const { return countdown_; }

    void update(float dt) override;

private:
    LevelRaft::HeroRaft* hero_ = nullptr;
    float countdown_ = 0;
};
