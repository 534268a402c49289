/*
 * Plays the raft story from the builder's request to the start of the ride. build() reads the
 * stored state and picks what the builder says. onAfterTalking() then either sends the hero to the
 * map or takes the materials and opens the wait screen, whose numbered codes drive onWaitScreen()
 * step by step. The last step stores the raft as built and reveals it, and touching the raft zone
 * starts the ride.
 */
#include "Classes/story/LevelTower3.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/map/MissionData.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/NPC.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

/// The seated hero's animation, when the skeleton is there to play it.
void pose(engine::Node* dock, const char* name) {
    // A dock node that is no skeleton fails the cast and simply keeps its look.
    if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(dock)) {
        skeleton->setAnimation(0, name, true);
        skeleton->setTimeScale(LevelTower3::DOCK_TIME_SCALE);
    }
}

void play(const char* sound) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(sound, 1, 0);
}

/// A touch-claiming strip of `size` holding a layer of `color`.
engine::Node* blocker(const engine::Color4B& color, const engine::Size& size) {
    InvButton* button = InvButton::create(size, false);
    engine::LayerColor* layer = engine::LayerColor::create(color, size.width, size.height);
    // Shifting the layer back by half its size centres it on the button: a strip 80 high starts at
    // -40.
    layer->setPosition(-size.width / 2, -size.height / 2);
    button->addChild(layer);
    button->setCascadeOpacityEnabled(true);
    return button;
}

}  // namespace

LevelTower3::LevelTower3(const LevelConfig& config) : Level(config) {}

void LevelTower3::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                    engine::ValueMap&) {
    if (name != "raft") return;
    raftSprite = Picture::file("images/raft.png", engine::Size(size.width, 64));
    raftSprite->setPosition(centre + engine::Vec2(0, RAFT_LIFT));
    // The sprite stays hidden until showRaft(), while the sensor below exists from the start.
    raftSprite->setVisible(false);
    addChild(raftSprite);
    raftZone = StoryKit::addSensor(this, centre, size, true);
}

// Shared by both ways to a finished raft: build() when it is already stored, and the last
// wait-screen step when it has just been made.
void LevelTower3::showRaft() {
    removeStatic(BARRIER_TID, true);
    if (raftSprite) raftSprite->setVisible(true);
    addNewMission(14, 1, true, true);
}

void LevelTower3::build() {
    Level::build();
    dockHero = Picture::skeleton("hero_dock", engine::Size(96, 128));
    dockHero->setVisible(false);
    addChild(dockHero);
    // Decided once per build; wood or cloth picked up later in the same visit does not change it.
    hasMaterials = StoryKit::hasRaftMaterials(bagItems);
    raftBuilder = StoryKit::findNPC(this, "npc1");
    GData* data = GData::getInstance();
    if (raftBuilder) {
        // With mission 13 completed the builder is gone. While it is open he uses talk 2 if the
        // materials are there and talk 1 if not; before it starts he keeps his default talk.
        if (data->isMissionAlreadyCompleted(13)) {
            raftBuilder->setVisible(false);
        } else if (MissionData::getInstance()->get(13)) {
            raftBuilder->setAlternateId(hasMaterials ? 2 : 1);
        }
    }
    raftReady = data->getQuickInt(RAFT_KEY) == RAFT_BUILT;
    if (raftReady) {
        showRaft();
        if (raftBuilder) raftBuilder->setVisible(false);
    }
}

void LevelTower3::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    // Once the raft is ready, talking to the builder again must not take materials or restart the
    // wait.
    if (!npc || npc->getName() != "npc1" || raftReady) return;
    if (!hasMaterials) {
        // The mission and the phase are set before the event that leaves for the map.
        MissionData::getInstance()->add(13);
        MissionData::getInstance()->save();
        GData::getInstance()->setPhase(9);
        call(LevelEvent::TO_MAP, -1);
        return;
    }
    // Every entry with the wood or cloth id is dropped; the others keep their order.
    std::vector<PickableData> kept;
    for (const PickableData& item : bagItems)
        if (item.id != PickableItem::WOOD && item.id != PickableItem::CLOTH) kept.push_back(item);
    bagItems = kept;
    saveItemData();
    addMissionCompleted(13, true);
    reportEvent("raft materials handed over");
    waitScreen();
}

void LevelTower3::waitScreen() {
    pauseLevel(false, true, true);
    // A fully transparent strip along the top edge that claims touches there until step 4 removes
    // it.
    topBlocker = blocker(engine::Color4B(0, 0, 0, 0), engine::Size(getWidth(), BLOCKER_HEIGHT));
    topBlocker->setPosition(getWidth() / 2, getHeight() - BLOCKER_HEIGHT / 2);
    addOverlayChild(topBlocker);
    DelayerCallbackEntry* entry = getDelayer()->addDelay(SCREEN_DELAY, [this]() {
        waitScreenNode = WaitScreen::create(getWidth(), getHeight());
        addOverlayChild(waitScreenNode);
        waitScreenNode->setCallback([this](engine::Node*, int code, int) { onWaitScreen(code); });
    });
    // The level was paused above, so without this the delay would not run and the wait screen
    // would not appear.
    entry->runOnPause = true;
}

// Steps come from the wait screen: 1 resumes the level with the hero frozen, 2 swaps him for the
// seated figure, 3 puts it to sleep, and 4 undoes all this and delivers the raft.
void LevelTower3::onWaitScreen(int code) {
    reportEvent("wait screen " + std::to_string(code));
    switch (code) {
        case 1:
            if (raftBuilder) raftBuilder->setVisible(false);
            changeWeapon(0);
            resumeLevel();
            if (hero) hero->setUncontrollable(true);
            play("abs-cricket.ogg");
            break;
        case 2:
            if (hero) {
                hero->setVisible(false);
                // The figure takes the hero's place, 10 lower, so it must be placed before it is
                // shown.
                dockHero->setPosition(hero->getPosition() + engine::Vec2(0, -DOCK_LIFT));
            }
            pose(dockHero, "sit");
            dockHero->setVisible(true);
            play("abs-sleepy.ogg");
            break;
        case 3: {
            pose(dockHero, "sleep");
            play("snoring1.ogg");
            // Both delays count from now, so the snores come at 0, 1 and 3.
            getDelayer()->addDelay(1, []() { play("snoring2.ogg"); })->runOnPause = true;
            getDelayer()->addDelay(3, []() { play("snoring1.ogg"); })->runOnPause = true;
            break;
        }
        case 4:
            dockHero->setVisible(false);
            if (hero) {
                hero->setVisible(true);
                hero->setUncontrollable(false);
            }
            // The wait screen is still inside its own callback, so it is removed later.
            if (waitScreenNode) removeLater(waitScreenNode);
            waitScreenNode = nullptr;
            if (raftBuilder) {
                raftBuilder->setAlternateId(3);
                raftBuilder->setVisible(true);
            }
            // The flag serves this visit, and the stored value lets the next build() show the raft
            // at once.
            raftReady = true;
            showRaft();
            GData::getInstance()->setQuickInt(RAFT_KEY, RAFT_BUILT);
            if (topBlocker) removeOverlayChild(topBlocker);
            topBlocker = nullptr;
            break;
        default:
            break;
    }
}

void LevelTower3::addRaft() { showRaft(); }

bool LevelTower3::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (!entity || entity != raftZone) return false;
    // Forgetting the zone makes further contacts fail the test above, so the ride starts once.
    raftZone = nullptr;
    if (hero) hero->setUncontrollable(true);
    reportEvent("raft boarded");
    getDelayer()->addDelay(RIDE_DELAY, [this]() {
        // The save is requested before the fade, ahead of the event that ends the level.
        call(LevelEvent::SAVE, -1);
        startRide();
    });
    return true;
}

void LevelTower3::startRide() {
    if (LayerBlock* black = LayerBlock::create(engine::Color4B(0, 0, 0, 255))) {
        black->setOpacity(0);
        addOverlayChild(black);
        black->runAction(engine::FadeIn::create(RIDE_FADE));
    }
    // Fires 0.1 after the fade of 1 ends, so the level finishes on a black screen.
    getDelayer()->addDelay(RIDE_REPORT, [this]() { call(LevelEvent::SPECIAL_FINISH, -1); });
}
