/*
 * Runs the arena's rooms, the checkpoint retry, the tiny Gendruwo scene and the finale. Map
 * objects fill the boss and sensor pointers during the build. From then on gang starts shut gates,
 * and a boss's death clears its pointer, opens the next gate and stops the battle music. The two
 * scripted scenes are chains of delayed callbacks that share the hero, the overlay and the camera,
 * so their times depend on one another.
 */
#include "Classes/boss/LevelColosseum.h"

#include <algorithm>

#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/GendMini.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"

LevelColosseum::LevelColosseum(const LevelConfig& config) : Level(config) { addComboEffect(0, 0); }

LevelColosseum::~LevelColosseum() = default;

// --- build and map objects ---------------------------------------------------------------------------------

void LevelColosseum::build() {
    Level::build();
    disabledItems.push_back(PickableItem::CP_PORT);
    // Taken after the base build, before this class changes any music.
    mapMusic = currentMusic;
    if (kuntiBoss)
        for (const engine::Vec2& point : sharpenPoints) kuntiBoss->addSharpenLoc(point);
    // These two are the gates that gangs 1 and 3 shut behind the hero.
    openGate(1, true);
    openGate(4, true);
    reportEvent("gates 1 and 4 open at once");
}

Entity* LevelColosseum::makeSensor(const engine::Vec2& centre, const engine::Size& size, bool reports) {
    auto* sensor = new Entity();
    sensor->setRect(size.width, size.height);
    sensor->setPosition(centre);
    sensor->setGravityRatio(0);
    sensor->setStaticCollision(false);
    // A sensor that does not report has collision switched off and serves as a plain rectangle, as
    // the two pits do. The reporting ones are recognised in onHeroHit.
    if (!reports) sensor->setCollision(false);
    addEntity(sensor);
    return sensor;
}

void LevelColosseum::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                       engine::ValueMap& values) {
    Level::createOtherObject(name, centre, size, values);
    // Enemies are placed by the lower edge of their map rectangle: a centre at 300 with height 100
    // gives 250.
    const float bottom = centre.y - size.height / 2;
    if (name == "enemy1_boss_laser") {
        laserBoss = new EnemyColoLaser(this);
        createEnemy(centre.x, bottom, laserBoss, values);
    } else if (name == "enemy3_boss") {
        kuntiBoss = new Enemy3Boss();
        createEnemy(centre.x, bottom, kuntiBoss, values);
    } else if (name == "enemy3_boss_sharpen") {
        sharpenPoints.push_back(centre);
    } else if (name == "skell_pirate") {
        pirate = new EnemySkullPirate();
        createEnemy(centre.x, bottom, pirate, values);
    } else if (name == "hero_dance_loc") {
        danceSensor = makeSensor(centre, size, true);
    } else if (name == "enemy1_boss_pit_left") {
        pitLeft = makeSensor(centre, size, false);
    } else if (name == "enemy1_boss_pit_right") {
        pitRight = makeSensor(centre, size, false);
    } else if (name == "mini_enemy") {
        miniSensor = makeSensor(centre, size, true);
    } else if (name == "gend_mini") {
        miniGround = engine::Vec2(centre.x, bottom);
    }
}

// --- rooms, gates and music ----------------------------------------------------------------------------------

void LevelColosseum::openArenaGate(int id) {
    reportEvent("gate " + std::to_string(id) + " opens");
    openGate(id, false);
}

void LevelColosseum::closeArenaGate(int id) {
    reportEvent("gate " + std::to_string(id) + " closes");
    closeGate(id);
}

void LevelColosseum::onGangStart(Gang* gang) {
    Level::onGangStart(gang);
    if (!gang) return;
    switch (gang->getTag()) {
        case 1:
            closeArenaGate(1);
            break;
        case 2:
            closeArenaGate(2);
            break;
        case 3:
            closeArenaGate(4);
            // Gate 3 was opened by the long-haired boss's death, so the last room shuts on both
            // sides.
            closeArenaGate(3);
            break;
        default:
            return;
    }
    playMusicBattle();
}

void LevelColosseum::onEnemyDied(Enemy* enemy) {
    Level::onEnemyDied(enemy);
    if (!enemy) return;
    int gate = 0;
    if (enemy == laserBoss) {
        // Its beam goes with it.
        removeBeam();
        laserBoss = nullptr;
        gate = 2;
    } else if (enemy == kuntiBoss) {
        kuntiBoss = nullptr;
        gate = 3;
    } else if (enemy == pirate) {
        pirate = nullptr;
        gate = 5;
    } else {
        // Ordinary enemies must not open a gate or end the battle music.
        return;
    }
    openArenaGate(gate);
    stopMusicBattle();
}

// --- hero ------------------------------------------------------------------------------------------------------

void LevelColosseum::onHeroDie() {
    Level::onHeroDie();
    removeBeam();
    stopMusicBattle();
}

bool LevelColosseum::onHeroHit(Entity* entity) {
    // The base handler runs for every contact; its answer is replaced just for the two sensors
    // below.
    const bool handled = Level::onHeroHit(entity);
    if (!entity) return handled;
    if (entity == danceSensor) {
        // This sensor stays in place, so further contacts check the dance again.
        checkHeroDance();
        return true;
    }
    if (entity == miniSensor) {
        // Cleared before the removal, so the member never points at a removed entity and the scene
        // is not asked for twice.
        miniSensor = nullptr;
        removeEntity(entity, true);
        showMiniGend();
        return true;
    }
    return handled;
}

void LevelColosseum::retryFromCP(CheckPoint* checkPoint) {
    if (!checkPoint || !hero) return;
    // Only a boss checkpoint comes with a freshly built map and a living
    // hero; every other retry needs the level's whole revival, or the hero
    // would stand there dead.
    if (checkPoint->getCPType() != CheckPoint::KIND_BOSS || hero->isDied()) {
        Level::retryFromCP(checkPoint);
        return;
    }
    reportEvent("retry from checkpoint " + std::to_string(checkPoint->getTID()));
    lastCheckPoint = checkPoint;
    // Puts the hero's feet on the checkpoint's lower edge: bottom 200 and a hero 100 tall give y
    // 250.
    hero->setPosition(checkPoint->getPositionX(), checkPoint->getBottom() + (hero->getTop() - hero->getBottom()) / 2);
    checkPoint->setActivated();
    getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
    // The callback holds a shared reference, which keeps the checkpoint alive for the half second
    // even if it leaves the level.
    getDelayer()->addDelay(CHECK_POINT_SOUND_AFTER, [held = engine::retainShared(checkPoint)]() { held->playSound(); });
}

// --- the tiny Gendruwo -----------------------------------------------------------------------------------------------

void LevelColosseum::showMiniGend() {
    // Plays once per level object. In seconds from here: the hero turns at 0.7, the black fade
    // runs from 0.9 to 1.6, the scene changes unseen at 2, the camera pulls back from 6 to 8, and
    // control returns at 9.
    if (miniShown || !hero) return;
    miniShown = true;
    reportEvent("tiny Gendruwo scene");
    hero->setUncontrollable(true);
    getDelayer()->addDelay(MINI_TURN_AT, [this]() {
        // Turns the hero left, towards the spot 130 px away where the tiny Gendruwo will stand.
        // The hero is tested again because time has passed since the scene began.
        if (hero) hero->setScaleX(-1);
    });
    getDelayer()->addDelay(MINI_BLACK_AT, [this]() {
        blackLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
        // FadeIn raises the opacity from its present value, so the layer has to start out
        // transparent.
        blackLayer->setOpacity(0);
        blackLayer->setLocalZOrder(BLACK_Z);
        addOverlayChild(blackLayer);
        blackLayer->runAction(engine::FadeIn::create(MINI_FADE));
    });
    getDelayer()->addDelay(MINI_SHOW_AT, [this]() { showMiniGend2(); });
    pauseMusic(MUSIC_FADE);
}

void LevelColosseum::showMiniGend2() {
    if (!hero) return;
    auto* mini = new GendMini();
    miniGend = mini;
    addEntity(mini);
    miniGend->setPosition(hero->getPositionX() - MINI_GAP,
                          miniGround.y + (miniGend->getTop() - miniGend->getBottom()) / 2);
    miniGend->setCallback([this](Entity*, int code) {
        if (code == GendMini::MSG_STEP) earthQuake(false, MINI_STEP_QUAKE);
    });
    getDelayer()->addDelay(MINI_READY_AFTER, [this, mini]() {
        // The captured pointer is used just while the member still holds the same object;
        // otherwise the call is skipped.
        if (miniGend == mini) mini->ready();
    });
    if (blackLayer) {
        engine::LayerColor* black = blackLayer;
        // The member lets go of the layer now, and the local pointer carries it through the fade
        // to its removal.
        blackLayer = nullptr;
        black->runAction(engine::FadeOut::create(MINI_FADE));
        getDelayer()->addDelay(MINI_FADE, [black]() { black->removeFromParent(); });
    }
    CamController* camera = getCamera();
    camera->lookAt(miniGend->getPositionX(), miniGend->getPositionY());
    camera->followObject(miniGend);
    // Read before the close-up zoom replaces it, as the callback below needs the old value to go
    // back to.
    const float zoom = camera->getZoom();
    camera->setDefaultZoom(MINI_CLOSE_ZOOM);
    getDelayer()->addDelay(MINI_ZOOM_BACK_AT, [this, zoom, mini]() {
        getCamera()->zoomTo(zoom, MINI_ZOOM_BACK_TIME);
        getCamera()->followObject(hero);
        if (miniGend == mini) mini->setSmall();
    });
    // This method starts 2 s into the scene, so the wait is 9 - 2 = 7 s. A change to MINI_SHOW_AT
    // therefore leaves the moment of release where it was.
    getDelayer()->addDelay(MINI_FREE_AT - MINI_SHOW_AT, [this]() {
        if (hero) hero->setUncontrollable(false);
        playMusic(true);
    });
}

// --- finale ------------------------------------------------------------------------------------------------------

void LevelColosseum::completed() {
    // Lets the finale start once: a second call, or one outside play, would repeat the mission,
    // the save and the ending.
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::COMPLETED;
    reportEvent("finale");
    addMissionCompleted(FINALE_MISSION, true);
    // Nothing after the ending screen writes the save: the game's end is
    // stored here, with the bag and the coins of the last fight.
    saveWonState();
    if (auto* tracker = Kerno::EventTracker::getInstance()) tracker->trackEvent("The_End", 1);
    MediaMap* media = MediaMap::getInstance();
    // Must come before the finish sound below, which it would otherwise silence.
    if (media) media->stopAllSounds();
    pauseAllNodes();
    pauseMusic(MUSIC_FADE);
    if (media) media->playSound("finish", 1, 0);
    // The level stays paused from here on, so both steps run while paused.
    DelayerCallbackEntry* fade = getDelayer()->addDelay(FINALE_FADE_AT, [this]() {
        // Created after the nodes were paused, so the pause above did not touch it and its fade
        // can run.
        auto* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
        white->setOpacity(0);
        addOverlayChild(white);
        white->runAction(engine::FadeIn::create(FINALE_FADE_TIME));
    });
    // Without this flag the callback would wait for a resume that does not come, and the ending
    // would never be asked for.
    if (fade) fade->runOnPause = true;
    // The fade is complete at 2 + 3 = 5 s, so the ending at 5.1 s is requested behind a fully
    // white screen.
    DelayerCallbackEntry* end = getDelayer()->addDelay(FINALE_END_AT, [this]() {
        reportEvent("ending");
        call(LevelEvent::SPECIAL_FINISH, -1);
    });
    if (end) end->runOnPause = true;
}
