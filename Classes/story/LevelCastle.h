// A castle map: castle level n (1 to 6) holds vase n, and the map's finish
// stays hidden until that vase is in the hero's hands, in the item depot, or
// was delivered before.
#pragma once

#include "Classes/level/Level.h"

class LevelCastle : public Level {
public:
    static constexpr int VASE_LEVELS = 6;

    explicit LevelCastle(const LevelConfig& config);

    void build() override;
    bool heroPick(PickableItem* item) override;

    int getVaseType() const { return vaseType; }

protected:
    int vaseType = -1;
};
