// Missions inside a level: opening one (announced after a delay, then the
// announcement shrinks away toward the top-right corner), completing one,
// and the list of open missions behind the HUD's mission button. The list
// and the announcement are modal: the level is paused while either is open.
//
// An announcement names the mission it was asked for when the request was
// made, and skips a mission that is no longer open when its time comes (it
// may have been completed during the delay).
#include "Classes/level/Level.h"

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/MissionCompleted.h"
#include "Classes/ui/MissionDialog.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/NewMissionDialog.h"
#include "engine/actions/ActionInterval.h"
#include "framework/audio/MediaMap.h"

namespace {

// The three exit actions take 0.5 s and the dialog is removed at 0.6 s, so it is not cut off while
// still shrinking.
constexpr float EXIT_TIME = 0.5f;
constexpr float EXIT_SCALE = 0.3f;
constexpr float EXIT_FROM_RIGHT = 200;
constexpr float EXIT_FROM_TOP = 60;
constexpr float EXIT_GONE_AT = 0.6f;
constexpr float BADGE_AFTER_COMPLETION = 1;
constexpr int FIRST_MISSION = 1;

}  // namespace

void Level::updateMissionBadge() {
    if (missionIcon) missionIcon->setCount(static_cast<int>(MissionData::getInstance()->getEntries().size()));
}

// Opens only in play, with a living hero who is not dancing, and only one list at a time. The
// level is paused before the dialog is made, so the new dialog is not among the things paused.
void Level::showMissionDialog() {
    if (phase != LevelPhase::PLAYING || hero == nullptr || hero->isDied() || hero->isDancing()) return;
    if (missionDialog) return;
    pauseLevel(false, false, true);
    missionDialog = MissionDialog::create();
    addOverlayChild(missionDialog);
    centerActorXY(missionDialog);
    missionDialog->setCallback([this](engine::Node*, int code, int) {
        if (code == MissionDialog::CODE_CLOSE) hideMissionDialog();
    });
}

void Level::hideMissionDialog() {
    // Resumed before the delay is added: the entry is not marked runOnPause and would otherwise
    // wait in the paused level.
    resumeLevel();
    MissionDialog* dialog = missionDialog;
    // Removal waits for the delayer because this runs inside the dialog's own callback. If close
    // comes twice, the second entry finds missionDialog changed and does nothing.
    getDelayer()->addDelay(0, [this, dialog]() {
        if (dialog == nullptr || missionDialog != dialog) return;
        removeOverlayChild(dialog);
        missionDialog = nullptr;
    });
}

// Opens a mission unless it is already open or completed. It is stored at once; the delay only
// concerns the announcement, so leaving the level early does not lose the mission. A quiet one
// just updates the badge, and the sound does not depend on that.
void Level::addNewMission(int id, float delay, bool quiet, bool withSound) {
    MissionData* missions = MissionData::getInstance();
    if (missions->get(id) != nullptr || GData::getInstance()->isMissionAlreadyCompleted(id)) return;
    pendingMission = id;
    missions->add(id);
    missions->save();
    if (quiet) {
        updateMissionBadge();
    } else {
        getDelayer()->addDelay(delay, [this, id]() { addNewMission2(id); });
    }
    if (withSound) {
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-mission.ogg", 1, 0);
    }
}

void Level::addNewMission2(int id) {
    const MissionDataEntry* entry = MissionData::getInstance()->get(id);
    // Closed during the delay: nothing is announced, but the badge still has to show the current
    // count.
    if (entry == nullptr) {
        updateMissionBadge();
        return;
    }
    pauseLevel(false, false, true);
    updateMissionBadge();
    // An announcement still on screen, or still shrinking, is removed at once, since only one is
    // tracked.
    if (newMissionDialog) onAnimationEnd();
    newMissionDialog = NewMissionDialog::create(entry->getTitle(Lang::getInstance()->getLang()));
    addOverlayChild(newMissionDialog);
    centerActorXY(newMissionDialog);
    newMissionDialog->setCallback([this](engine::Node*, int code, int) {
        if (code == NewMissionDialog::CODE_CLOSED) hideNewMissionDialog();
    });
}

void Level::hideNewMissionDialog() {
    resumeLevel();
    getDelayer()->addDelay(0, [this]() {
        NewMissionDialog* dialog = newMissionDialog;
        if (dialog == nullptr) return;
        const engine::Vec2 corner(getWidth() - EXIT_FROM_RIGHT, getHeight() - EXIT_FROM_TOP);
        dialog->runAction(
            engine::Spawn::create({engine::FadeOut::create(EXIT_TIME), engine::ScaleTo::create(EXIT_TIME, EXIT_SCALE),
                                   engine::MoveTo::create(EXIT_TIME, corner)}));
        // Another announcement may have replaced this one by then. The old pointer is only
        // compared, so a dialog already removed is not touched.
        getDelayer()->addDelay(EXIT_GONE_AT, [this, dialog]() {
            if (newMissionDialog == dialog) onAnimationEnd();
        });
    });
}

// May be called again without harm: the pointer is cleared after the removal and a second call
// returns at once.
void Level::onAnimationEnd() {
    if (newMissionDialog == nullptr) return;
    removeOverlayChild(newMissionDialog);
    newMissionDialog = nullptr;
}

void Level::addMissionCompleted(int id, bool) {
    GData* data = GData::getInstance();
    // Recorded even for a mission that was never opened, so addNewMission will refuse it later.
    // The rest concerns open missions only.
    data->addMissionCompleted(id);
    MissionData* missions = MissionData::getInstance();
    if (missions->get(id) == nullptr) return;
    missions->remove(id);
    missions->save();
    getDelayer()->addDelay(BADGE_AFTER_COMPLETION, [this]() { updateMissionBadge(); });
    // Worked out after the record above, so completing the first mission already counts here.
    Settings::useReadHelp = !data->isVillageStartCompleted() && !data->isMissionAlreadyCompleted(FIRST_MISSION);
}

// Closes an open mission with a dialog, while the level is paused. The mission leaves the list
// straight away, so a second call for the same id shows nothing. Whatever code the dialog answers
// with resumes the level.
void Level::addMissionCompleted2(int id) {
    MissionData* missions = MissionData::getInstance();
    if (missions->get(id) == nullptr) return;
    pauseLevel(false, false, true);
    MissionCompleted* dialog = MissionCompleted::create(id);
    addOverlayChild(dialog);
    centerActorXY(dialog);
    dialog->setCallback([this](engine::Node* node, int, int) {
        resumeLevel();
        removeLater(node);
    });
    missions->remove(id);
    updateMissionBadge();
    missions->save();
}
