/*
 * Runs the uncle's house by LevelVillage::step, a counter it shares with that class. Loading
 * closes doors and places the start spot and the letter to suit the step; the uncle's talk and the
 * reading of the letter then move it on. Both check for the exact step they expect, so repeating
 * them does not advance the story again. Arrival from the bunker adds a separate cabinet scene
 * that opens the passage.
 */
#include "Classes/story/House1.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/Newspaper.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr int kStepStart = 0;
constexpr int kStepExplore = 1;
constexpr int kStepToilet = 3;
constexpr int kStepNight = 4;
constexpr int kStepDone = 5;
constexpr float kCabinetWidth = 128;
constexpr float kCabinetHeight = 160;

}  // namespace

void House1::setHeroToDoor(const std::string& map, int doorId) {
    if (LevelVillage::step != kStepStart) {
        Level::setHeroToDoor(map, doorId);
        return;
    }
    // Relies on createOtherObject() having added an entity under this same name.
    putHeroOnObjectName(START_SPOT);
}

void House1::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                               engine::ValueMap&) {
    if (name == START_SPOT) {
        // A bare marker: without gravity it stays where the map put it, and without collision it
        // cannot get in the hero's way.
        auto* spot = new Entity();
        spot->setRect(size.width, size.height);
        spot->setPosition(centre);
        spot->setGravityRatio(0);
        spot->setStaticCollision(false);
        spot->setCollision(false);
        spot->setName(START_SPOT);
        addEntity(spot);
    } else if (name == "letter" && LevelVillage::step >= kStepNight) {
        createNewspaper("letter", centre, size);
    }
}

void House1::build() {
    Level::build();
    if (LevelVillage::step <= kStepToilet) {
        setLayerVisible("step2", false);
        if (LevelVillage::step == kStepStart) setDoorEnable(DOOR_OUT, false);
    }
    setDoorEnable(DOOR_PASSAGE, false);
}

void House1::onBeforeTalking(NPC* npc) {
    Level::onBeforeTalking(npc);
    if (npc && npc->getName() == "uncle" && LevelVillage::step != kStepStart) npc->setAlternateId(1);
}

void House1::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc->getName() != "uncle" || LevelVillage::step != kStepStart) return;
    LevelVillage::step = kStepExplore;
    setDoorEnable(DOOR_OUT, true);
    addNewMission(MISSION_EXPLORE, 0.1f, false, true);
}

void House1::onAfterRead(Newspaper* newspaper) {
    Level::onAfterRead(newspaper);
    if (!newspaper || newspaper->getName() != "letter" || LevelVillage::step != kStepNight) return;
    // The step and the completed flag change before SAVE is raised, so its handler already finds
    // the chapter finished.
    LevelVillage::step = kStepDone;
    addNewMission(MISSION_FOREST_HOUSE, 1.0f, false, true);
    GData::getInstance()->setVillagetartCompleted();
    call(LevelEvent::SAVE, -1);
}

void House1::onFromOtherTMX(const std::string& previousMap) {
    Level::onFromOtherTMX(previousMap);
    if (LevelVillage::step >= kStepNight) removeNPCS();
    if (previousMap != BUNKER_MAP || !hero) return;
    setLayerVisible("rack", false);
    hero->setUncontrollable(PASSAGE_BLOCK_SECONDS);
    engine::Sprite* cabinet = Picture::file("images/cabinet.png", engine::Size(kCabinetWidth, kCabinetHeight));
    if (cabinet) {
        // Puts the lower edge of the picture CABINET_SINK below the hero's feet. At a height of
        // 160, half is 80, so the centre lies 71 px above the feet line and the edge 9 px below
        // it.
        const float half = cabinet->getContentSize().height / 2;
        cabinet->setPosition(hero->getPositionX(), hero->getBottom() + half - CABINET_SINK);
        getStage()->addChild(cabinet, CABINET_Z);
        cabinet->runAction(engine::MoveBy::create(CABINET_SLIDE_SECONDS, engine::Vec2(CABINET_SLIDE, 0)));
    }
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-gate", 1, 0);
    // The slide takes 1 s and the hero is held for 2 s, so door 10, closed in build(), opens only
    // when the cabinet has moved aside.
    getDelayer()->addDelay(PASSAGE_BLOCK_SECONDS, [this] { setDoorEnable(DOOR_PASSAGE, true); });
}
