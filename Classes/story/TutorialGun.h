// The water-gun training, "tutorial_gun.tmx": the exit zone `tut_gun_out`
// stays inert until the doll has faded out; the first refill of the water
// gun removes the wall with map id 117 and hides the layer that draws it;
// reaching the exit puts the stick back in hand, shows the completion box,
// and its button reports 1001.
#pragma once

#include "Classes/level/Level.h"

class TutorialGun : public Level {
public:
    static constexpr int REFILL_WALL_ID = 117;
    /// The map layer that draws that wall.
    static constexpr const char* REFILL_WALL_LAYER = "wall117";
    static constexpr int DOLL_GONE = 0;
    static constexpr const char* EXIT_NAME = "tut_gun_out";

    using Level::Level;

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onHeroStartReloadWater() override;
    /// Does nothing: the training has no weapon indicator of its own.
    void onHeroChangeWeapon(int type) override;
    bool onHeroHit(Entity* entity) override;

    void tutCompleted();
    Entity* getExitZone() const { return gunExitZone; }

private:
    Entity* gunExitZone = nullptr;
    bool completedShown = false;
};
