// The dream that opens the north village: villagers fade in as the hero
// nears them; talks with four different villagers open the exit, which
// fades to black and reports the end of the dream.
#pragma once

#include <vector>

#include "Classes/level/Level.h"

class LevelDream : public Level {
public:
    /// A villager fades in when the hero's bottom is this far above (px) ...
    static constexpr float NEAR_ABOVE = 256;
    /// ... or this far below its bottom, and at most this far aside.
    static constexpr float NEAR_BELOW = 10;
    static constexpr float NEAR_ASIDE = 128;
    static constexpr float FADE_TIME = 0.5f;
    /// The piano plays at most once in this many seconds.
    static constexpr float PIANO_PAUSE = 3;
    static constexpr int TALKS_TO_WAKE = 4;

    explicit LevelDream(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void updatePlay(float dt) override;
    void onBeforeTalking(NPC* npc) override;
    void onAfterTalking(NPC* npc) override;
    bool onHeroHit(Entity* entity) override;

    Entity* getDreamExit() const { return dreamExit; }
    size_t getTalkedCount() const { return talkedNpcs.size(); }

private:
    void leaveDream();

    std::vector<NPC*> dreamNpcs;
    std::vector<NPC*> talkedNpcs;
    Entity* dreamExit = nullptr;
    float pianoTimer = 0;
};
