// The room behind the bunker's hidden door, "house2-bunker-bunker.tmx": two
// coin sacks (map ids 92 and 89), each taken once for the whole game, and a
// key lying there until the hero owns one. A sack counts as taken when the
// hero picks it, not when it merely leaves the world (the map's teardown
// removes every entity). The coin balance is stored as it is on leaving.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class LevelHouse2BunkerBunker : public Level {
public:
    static constexpr int SACK_1_ID = 92;
    static constexpr int SACK_2_ID = 89;
    static constexpr float KEY_WIDTH = 28;
    static constexpr float KEY_HEIGHT = 48;
    static constexpr float KEY_PICK_LIFT = 70;

    using Level::Level;

    void build() override;
    void quitLevel(int kind) override;
    void onBeforeEnterLevel(const std::string& map) override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    Entity* getKey() const { return keyEntity; }

private:
    Entity* keyEntity = nullptr;
};
