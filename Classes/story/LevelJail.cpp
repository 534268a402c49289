/*
 * Ties the jail's objects to the saved stage and to two conversations. Once the highest stage is
 * past 7, the characters, the barrier and the eye are left out. Before that, the end of a talk
 * either removes the barrier or opens the bench scene, which reports back through onBench: gear is
 * handed over midway and the level ends with the scene.
 */
#include "Classes/story/LevelJail.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/LevelJailDialog.h"
#include "Classes/ui/NPC.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"

namespace {

/// Open for seven frames, then a double blink; 5 frames a second.
constexpr int EYE_FRAMES[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1};

}  // namespace

LevelJail::LevelJail(const LevelConfig& config) : Level(config) {}

int LevelJail::highestStage() {
    int stage = 0;
    int level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    return stage;
}

void LevelJail::build() {
    Level::build();
    if (highestStage() > LAST_EYE_STAGE) {
        removeNPCS();
        removeStatic(BARRIER_TID, true);
    }
}

void LevelJail::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                  engine::ValueMap& values) {
    Level::createOtherObject(name, centre, size, values);
    // Uses the same stage limit as build, so the eye goes together with the characters and the
    // barrier.
    if (name != "sword_eye" || highestStage() > LAST_EYE_STAGE) return;
    eye = engine::Node::create();
    eye->setPosition(centre);
    eyeOpen = Picture::file("images/eye_open.png", engine::Size(64, 32));
    eyeClosed = Picture::file("images/eye_close.png", engine::Size(64, 32));
    eye->addChild(eyeOpen);
    eye->addChild(eyeClosed);
    eyeClosed->setVisible(false);
    addChild(eye);
}

void LevelJail::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (!eye) return;
    eyeClock += dt;
    // The clock keeps growing and the remainder wraps it over the ten entries, a cycle of 2 s: at
    // 3.5 s the step is 17, entry 7, so the eye is closed.
    const int frame = EYE_FRAMES[static_cast<int>(eyeClock / EYE_FRAME_TIME) % std::size(EYE_FRAMES)];
    eyeOpen->setVisible(frame == 0);
    eyeClosed->setVisible(frame == 1);
}

void LevelJail::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc) return;
    if (npc->getName() == "uncle") {
        removeStatic(BARRIER_TID, true);
        reportEvent("barrier 74 removed");
    } else if (npc->getName() == "oldman") {
        showDialogOldMan();
    }
}

void LevelJail::showDialogOldMan() {
    // The pointer is not reset after the scene, so the scene opens once per level object however
    // often the old man is talked to.
    if (benchDialog) return;
    pauseLevel(false, false, true);
    std::vector<std::string> lines;
    pugi::xml_node story = levelDoc.child("level").child("story");
    // Language 1 reads the "id" texts and every other value "en". A missing node in pugixml is a
    // null node without children, so an absent story gives an empty list.
    pugi::xml_node language = story.child(Lang::getInstance()->getLang() == 1 ? "id" : "en");
    for (pugi::xml_node text : language.children("text")) lines.push_back(text.child_value());
    // The sword is tested before the reward can add it, so the scene's picture matches what the
    // hero lacked on arrival.
    benchDialog = LevelJailDialog::create(getWidth(), getHeight(), lines, isHaveWeapon(Weapon::SWORD));
    addOverlayChild(benchDialog);
    benchDialog->setCallback([this](engine::Node*, int code, int) { onBench(code); });
    reportEvent("bench scene with " + std::to_string(lines.size()) + " lines");
}

void LevelJail::onBench(int code) {
    if (code == LevelJailDialog::CODE_REWARD) {
        // Sword and shield are tested separately: a hero who already owns one still gets the
        // other, without a duplicate.
        if (!isHaveWeapon(Weapon::SWORD)) {
            addWeapon(Weapon::SWORD, 0);
            saveWeapons();
        }
        if (!getEquipment(Equipment::TYPE_SHIELD2)) {
            addEquipment(Equipment::TYPE_SHIELD2, 0);
            saveEquipments(-1);
        }
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins.ogg", 1, 0);
        Kerno::EventTracker::getInstance()->trackEvent("got_weapon_sword", 1);
        changeWeapon(Weapon::SWORD);
        if (hero) hero->setUseShield(true, SHIELD_ID);
        reportEvent("sword and shield given");
    } else if (code == LevelJailDialog::CODE_END) {
        addNewMission(18, 0, true, false);
        call(LevelEvent::FINISHED, -1);
        call(LevelEvent::JAIL_END, -1);
    }
}
