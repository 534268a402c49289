// The second tower's junk room: five kinds of map objects become junk items,
// and the bag is stored whenever the hero leaves through a door.
#pragma once

#include "Classes/level/Level.h"

class LevelTower2In : public Level {
public:
    explicit LevelTower2In(const LevelConfig& config);

    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onBeforeEnterLevel(const std::string& map) override;
};
