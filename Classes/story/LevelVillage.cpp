/*
 * Runs the village map from one static step. build sets doors, pictures, music and lighting from
 * that step, and onFromOtherTMX applies much of it again, because other maps can move the step
 * while the hero is away. During play, updatePlay polls the hero's position at step 1 until the
 * town centre can open, and at step 4 it counts down to a worried thought. Doors are found by
 * scanning the entity list, so Level::build has to run before they are touched. Pictures on closed
 * doors are retained by build and released by openTownCenter or the destructor, whichever comes
 * first.
 */
#include "Classes/story/LevelVillage.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Door.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/PauseDialog.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/physics/EntityType.h"

// These values outlive the level object. A new village resets toiletCompleted, and sets step only
// when the chapter is saved as completed; the exploration flags and the time counter carry over.
int LevelVillage::step = 0;
bool LevelVillage::toiletCompleted = false;
bool LevelVillage::enterRobHouse = false;
bool LevelVillage::exploreTopLeft = false;
bool LevelVillage::exploreBotLeft = false;
bool LevelVillage::exploreBotRight = false;
float LevelVillage::socializeTotalTime = 0;

namespace {

constexpr int kStepExplore = 1;
constexpr int kStepTownCentre = 2;
constexpr int kStepToilet = 3;
constexpr int kStepNight = 4;
constexpr int kStepDone = 5;
constexpr int kMissionExplore = 1;
constexpr int kMissionTownCentre = 2;
constexpr float kMissionDelay = 1.0f;
constexpr float kClosedWidth = 64;
constexpr float kClosedHeight = 128;
constexpr const char* kFirstHouse = "house1.tmx";
constexpr const char* kRobHouse = "house2.tmx";
constexpr const char* kOffice = "tc_office3.tmx";
constexpr int kFirstHouseDoor = 1;
constexpr int kOfficeDoor = 6;

}  // namespace

LevelVillage::LevelVillage() : Level(LevelConfig{MAP}) {
    // Clearing the flag at step 4 does not bring the library's toilet thought back, since
    // TCOfficeLib also tests that the step is not past 3.
    toiletCompleted = false;
    if (GData::getInstance()->isVillageStartCompleted()) {
        toiletCompleted = true;
        step = kStepDone;
    }
    setConfig(LevelConfig{MAP});
}

LevelVillage::~LevelVillage() {
    // Holds just the pictures still covering doors: openTownCenter empties the list after
    // releasing its sprites, so none is released twice.
    for (engine::Sprite* sprite : closedDoorSprites) sprite->release();
}

void LevelVillage::setDoorsOpen(int doorId, bool open) {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR) continue;
        // The static_cast is valid because the type was tested on the line before. The scan goes
        // on after a match, so several doors sharing an id change together.
        auto* door = static_cast<Door*>(e);
        if (door->getDoorId() == doorId) door->setOpen(open);
    }
}

void LevelVillage::playVillageMusic() {
    // Steps 4 and 5 both pass this test, so the night track stays once the chapter is done,
    // matching the dark background build chooses for the same steps.
    currentMusic = step > kStepToilet ? MUSIC_NIGHT : MUSIC_DAY;
    playMusic(true);
}

void LevelVillage::darkenForNight() {
    removeNPCS();
    clearBackground();
    addBackground(Picture::file(NIGHT_BACKGROUND, engine::Size(getWidth(), getHeight())), true, true);
}

void LevelVillage::build() {
    Level::build();
    // Both items are added to the level's disabled list on each build, whatever the step.
    disabledItems.push_back(PickableItem::CP_PORT);
    disabledItems.push_back(PickableItem::POISON);
    if (step < kStepNight) {
        setMissionBtnHilite(MISSION_PULSE);
    } else {
        darkenForNight();
    }

    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR) continue;
        auto* door = static_cast<Door*>(e);
        const int id = door->getDoorId();
        if (id == DOOR_TOWN_CENTRE_A || id == DOOR_TOWN_CENTRE_B) {
            // Town-centre and forest doors start closed here whatever the step; the step tests
            // further down reopen them, so those tests must stay after this loop.
            door->setOpen(false);
            engine::Sprite* closed = Picture::frame(CLOSED_FRAME, engine::Size(kClosedWidth, kClosedHeight));
            // Without a picture the door is still closed, just uncovered.
            if (closed) {
                closed->setPosition(door->getPosition());
                getStage()->addChild(closed);
                // Our own reference keeps the sprite valid in closedDoorSprites even after it
                // leaves the stage; it is paid back by one release.
                closed->retain();
                closedDoorSprites.push_back(closed);
            }
        } else if (id == DOOR_FOREST) {
            door->setOpen(false);
        }
    }
    // The hero is drawn in front of the "closed" pictures.
    if (hero) {
        const int z = hero->getLocalZOrder();
        hero->setLocalZOrder(z + 1);
        hero->setLocalZOrder(z);
    }

    // At step 4, for example, the loop above has just closed doors 2 and 3 and covered them; this
    // call opens them and drops the pictures within the same build.
    if (step > kStepExplore) openTownCenter();
    if (step > kStepToilet) {
        for (Entity* e : getEntityList())
            if (e->getType() == EntityType::NPC) e->setVisible(false);
        interLevel.hideNPCs = true;
    }
    if (step == kStepDone) setDoorsOpen(DOOR_FOREST, true);

    // Closed first, then opened from phase 1 on. Even an open exit does not let the hero through
    // by itself, because checkDoor refuses that door and reports an event instead.
    setDoorsOpen(DOOR_EXIT, false);
    if (GData::getInstance()->getPhase() > 0) setDoorsOpen(DOOR_EXIT, true);

    // Steps 0 and 3 pass straight on to another map, so the village music is left to
    // onFromOtherTMX when the hero comes back. Steps 2, 4 and 5 stay here and start it now.
    if (step == 0) {
        enterSubLevel(kFirstHouse, kFirstHouseDoor);
    } else if (step == kStepToilet) {
        enterSubLevel(kOffice, kOfficeDoor);
    } else if (step != kStepExplore) {
        playVillageMusic();
    }
}

void LevelVillage::onFromOtherTMX(const std::string& previousMap) {
    // Doors, music and lighting are chosen again from the current step: a hero who left at step 3
    // and returns at step 4 finds the village dark and without NPCs.
    if (step == kStepDone) setDoorsOpen(DOOR_FOREST, true);
    playVillageMusic();
    if (GData::getInstance()->getPhase() > 0) setDoorsOpen(DOOR_EXIT, true);
    if (step < kStepNight) {
        setMissionBtnHilite(MISSION_PULSE);
    } else {
        darkenForNight();
    }
    Level::onFromOtherTMX(previousMap);
}

void LevelVillage::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (npc && (npc->getName() == "npc2" || npc->getName() == "npc4"))
        addNewMission(kMissionTownCentre, kMissionDelay, false, true);
}

void LevelVillage::pauseLevel(bool showDialog, bool, bool) {
    // The caller's last two arguments are ignored and replaced by false and true. The labels below
    // are changed after the base call, and skipped when there is no pause dialog.
    Level::pauseLevel(showDialog, false, true);
    if (!pauseDialog) return;
    pauseDialog->setTitle(Lang::getInstance()->getText(TEXT_PAUSE_TITLE));
    pauseDialog->setNegativeLabel(Lang::getInstance()->getText(TEXT_PAUSE_QUIT));
}

bool LevelVillage::checkDoor(int doorId) {
    if (doorId != DOOR_EXIT) return true;
    call(LevelEvent::CLEAR_MAPS_VILLAGE, -1);
    return false;
}

void LevelVillage::enterSubLevel(const std::string& map, int doorId) {
    Level::enterSubLevel(map, doorId);
    // Counts at step 1 alone, so the automatic entry into the first house at step 0 cannot set it.
    if (step == kStepExplore && map == kRobHouse) enterRobHouse = true;
}

void LevelVillage::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (phase != LevelPhase::PLAYING) return;
    if (step == kStepExplore) {
        // The timer starts at 0, so the first frame at step 1 checks at once. It is then set to 1
        // rather than increased by 1, so overshoot is dropped: with frames of 0.016 s the next
        // check comes on the 63rd frame, after 1.008 s.
        exploreCheckTimer -= dt;
        if (exploreCheckTimer >= 0) return;
        exploreCheckTimer = EXPLORE_CHECK_PERIOD;
        checkExploration();
    } else if (step == kStepNight) {
        checkNightThought(dt);
    }
}

void LevelVillage::checkExploration() {
    if (!hero) return;
    const float x = hero->getPositionX();
    const float y = hero->getPositionY();
    const float width = tiledMap ? tiledMap->getContentSize().width : 0;
    // The flags latch, so the areas may be visited in any order. With a map 6000 wide, a hero at x
    // 5400, y 300 is 600 from the right end and sets the bottom-right flag.
    if (!exploreTopLeft && x < TOP_LEFT_MAX_X && y > TOP_LEFT_MIN_Y) exploreTopLeft = true;
    if (!exploreBotLeft && x < BOTTOM_LEFT_MAX_X && y < BOTTOM_MAX_Y) exploreBotLeft = true;
    if (!exploreBotRight && y < BOTTOM_MAX_Y && width - x < BOTTOM_RIGHT_MAX_FROM_END) exploreBotRight = true;

    if (exploreTopLeft && exploreBotLeft && exploreBotRight && enterRobHouse) {
        step = kStepTownCentre;
        openTownCenter();
        addMissionCompleted(kMissionExplore, true);
        return;
    }
    // One is added per check, which equals seconds only while EXPLORE_CHECK_PERIOD is 1; change
    // both together.
    socializeTotalTime += 1;
    // The first count to pass is 181. At x 2000 the flags are set then and the next check, a
    // second later, opens the town centre; at x 4000 the shortcut waits until the hero leaves the
    // range. Normal exploration is not held back by it.
    if (socializeTotalTime > SOCIALIZE_SECONDS && (x < SOCIALIZE_HOLD_MIN_X || x > SOCIALIZE_HOLD_MAX_X)) {
        exploreTopLeft = true;
        exploreBotLeft = true;
        exploreBotRight = true;
        enterRobHouse = true;
    }
}

void LevelVillage::checkNightThought(float dt) {
    if (thoughtTimer <= 0) return;
    // Runs down only while the level is playing, since updatePlay returns earlier in other phases.
    // The timer belongs to the object, so a newly built village starts again from 30 seconds.
    thoughtTimer -= dt;
    if (thoughtTimer >= 0) return;
    thoughtTimer = THOUGHT_PERIOD;
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    std::vector<std::string> lines;
    if (indonesian) {
        lines = {"Pasti ada yang tidak beres ini", "Aku harus segera menemui paman"};
    } else {
        lines = {"Something must be wrong", "I must talk to my uncle"};
    }
    showThinkScreen(1, lines, {});
}

void LevelVillage::createOtherObject(const std::string&, const engine::Vec2&, const engine::Size&, engine::ValueMap&) {}

void LevelVillage::openTownCenter() {
    setDoorsOpen(DOOR_TOWN_CENTRE_A, true);
    setDoorsOpen(DOOR_TOWN_CENTRE_B, true);
    if (NPC* guard = getNPCByName("npc3")) guard->setVisible(false);
    for (engine::Sprite* sprite : closedDoorSprites) {
        // Removing from the parent drops the stage's reference, and the release drops the one
        // taken in build. Clearing the list afterwards makes a second call harmless to the
        // pictures.
        sprite->removeFromParent();
        sprite->release();
    }
    closedDoorSprites.clear();
}

void LevelVillage::openForbiddenForrest() { setDoorsOpen(DOOR_FOREST, true); }

void LevelVillage::enableExitDoors() { setDoorsOpen(DOOR_EXIT, true); }
