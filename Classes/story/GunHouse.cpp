/*
 * Gives the water gun after the talk with "npc1" and saves it, then pauses the level under a panel
 * until its button is answered.
 */
#include "Classes/story/GunHouse.h"

#include "Classes/ui/Dialog.h"
#include "Classes/ui/NPC.h"

void GunHouse::build() {
    Level::build();
    if (getWeapon(Weapon::WATER_GUN)) removeNPCS();
}

void GunHouse::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc->getName() != "npc1" || !npc->isEnable()) return;
    // A second talk then fails the isEnable check and gives nothing.
    npc->setEnable(false);
    addWeapon(Weapon::WATER_GUN, 0);
    saveWeapons();
    showDialog();
}

void GunHouse::showDialog() {
    if (gunDialog) return;
    Dialog* panel = Dialog::create([this](int answer) {
        if (answer == 0) hideDialog();
    });
    if (!panel) return;
    panel->setTitle(PANEL_TITLE);
    panel->setImage(PANEL_PICTURE);
    panel->addButtons("OK", "");
    // Paused first: the pause shade goes on the overlay, and the panel above it.
    pauseLevel(false, false, true);
    panel->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(panel);
    gunDialog = panel;
}

void GunHouse::hideDialog() {
    if (!gunDialog) return;
    Dialog* panel = gunDialog;
    gunDialog = nullptr;
    resumeLevel();
    // Removal is put off because hideDialog runs inside the panel's own callback, which should
    // finish before the panel goes.
    getDelayer()->addDelay(0, [this, panel] { removeOverlayChild(panel); });
}
