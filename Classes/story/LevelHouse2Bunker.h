// The bunker under the second house, "house2-bunker.tmx": a cracked wall
// hides door 1. A hero bomb exploding at the crack opens it for good (a
// saved fact); until then the door is hidden.
#pragma once

#include "Classes/level/Level.h"

class Door;

class LevelHouse2Bunker : public Level {
public:
    static constexpr int SECRET_DOOR = 1;
    static constexpr float CRACK_WIDTH = 64;
    static constexpr float CRACK_HEIGHT = 128;

    using Level::Level;

    void build() override;
    void onCollided(Entity* a, Entity* b) override;
    Entity* getCrackZone() const { return crackZone; }
    Door* getSecretDoor() const { return secretDoor; }

private:
    void openBunker(Entity* bomb);

    Door* secretDoor = nullptr;
    Entity* crackZone = nullptr;
};
