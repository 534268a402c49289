// The gun house, "gun_house.tmx": its villager ("npc1") gives the water gun
// with a small message panel. The gun is saved at once, so that quitting
// the map cannot lose it. Once the gun is owned the villagers are gone.
#pragma once

#include "Classes/level/Level.h"

class Dialog;

class GunHouse : public Level {
public:
    static constexpr const char* PANEL_TITLE = "Pistol Air!!";
    static constexpr const char* PANEL_PICTURE = "images/items_water_gun_big.png";

    using Level::Level;

    void build() override;
    void onAfterTalking(NPC* npc) override;

    void showDialog();
    void hideDialog();
    Dialog* getGunDialog() const { return gunDialog; }

private:
    Dialog* gunDialog = nullptr;
};
