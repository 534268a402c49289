/*
 * Turns reading one news item into the toilet errand: onAfterRead shows the thought, and
 * hideThinkScreen moves the shared step, the doors and the missions when it ends. build sets the
 * same doors on a later visit at step 3.
 */
#include "Classes/story/TCOfficeLib.h"

#include <string>
#include <vector>

#include "Classes/data/Lang.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/ThinkerScreen.h"

namespace {

constexpr int kStepTownCentre = 2;
constexpr int kStepToilet = 3;

}  // namespace

TCOfficeLib::TCOfficeLib(const LevelConfig& config) : Level(config) {
    // Clears a leftover flag while the errand can still be run, since onAfterRead stays silent
    // when it is set.
    if (LevelVillage::step == kStepTownCentre || LevelVillage::step == kStepToilet)
        LevelVillage::toiletCompleted = false;
}

void TCOfficeLib::build() {
    Level::build();
    setDoorEnable(DOOR_TOILET, false);
    if (LevelVillage::step == kStepToilet) {
        setDoorEnable(DOOR_BACK, false);
        setDoorEnable(DOOR_TOILET, true);
    }
}

void TCOfficeLib::onAfterRead(Newspaper* newspaper) {
    Level::onAfterRead(newspaper);
    if (!newspaper || newspaper->getName() != "news2") return;
    // Step 3 still passes, so rereading the news before the toilet is reached brings the thought
    // again.
    if (LevelVillage::toiletCompleted || LevelVillage::step > kStepToilet) return;
    showToiletThink();
}

void TCOfficeLib::showToiletThink() {
    std::vector<std::string> lines;
    if (Lang::getInstance()->getLang() == 1) {
        lines = {"Setelah baca berita ini, tiba-tiba perutku jadi mules", "Aku harus segera ke toilet"};
    } else {
        lines = {"After reading this news, I want to poop", "I have to find the toilet now"};
    }
    showThinkScreen(THOUGHT_TOILET, lines, {});
    // The face can be changed only on a ThinkerScreen; for another kind of screen, or null, the
    // cast gives null and the face is left alone.
    if (auto* screen = dynamic_cast<ThinkerScreen*>(thinkScreen)) screen->changeFace(THINK_FACE);
}

void TCOfficeLib::hideThinkScreen(int id) {
    // Read before the base call hides the screen. A hide with no screen open then changes no door,
    // mission or step.
    const bool wasOpen = thinkScreen != nullptr;
    Level::hideThinkScreen(id);
    if (!wasOpen || id != THOUGHT_TOILET) return;
    setDoorEnable(DOOR_BACK, false);
    setDoorEnable(DOOR_TOILET, true);
    clearNotification();
    addMissionCompleted(MISSION_NEWS, true);
    LevelVillage::step = kStepToilet;
    addNewMission(MISSION_TOILET, 1.0f, false, true);
}
