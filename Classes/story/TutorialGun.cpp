/*
 * Leads the training to its exit through an invisible trigger entity. createOtherObject makes the
 * zone with collision off, the doll's callback from build turns it on, and onHeroHit passes the
 * hero's contact with it to tutCompleted. That method pauses the level and leaves the finish to
 * the box's button.
 */
#include "Classes/story/TutorialGun.h"

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/TutorialGunCompleted.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

void TutorialGun::build() {
    Level::build();
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOLL) continue;
        e->setCallback([this](Entity*, int code) {
            // gunExitZone is read when the doll reports, not when build runs, so the zone may be
            // created before or after this callback is set.
            if (code == DOLL_GONE && gunExitZone) gunExitZone->setCollision(true);
        });
        break;
    }
}

void TutorialGun::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                    engine::ValueMap&) {
    if (name != EXIT_NAME) return;
    auto* zone = new Entity();
    zone->setRect(size.width, size.height);
    zone->setPosition(centre);
    // Without gravity the zone stays where the map puts it.
    zone->setGravityRatio(0);
    zone->setStaticCollision(false);
    addEntity(zone);
    zone->setCollision(false);
    gunExitZone = zone;
}

void TutorialGun::onHeroStartReloadWater() {
    Level::onHeroStartReloadWater();
    removeStatic(REFILL_WALL_ID, true);
    setLayerVisible(REFILL_WALL_LAYER, false);
}

void TutorialGun::onHeroChangeWeapon(int) {}

bool TutorialGun::onHeroHit(Entity* entity) {
    // The base goes first; only a hit it leaves unhandled can end the training.
    const bool handled = Level::onHeroHit(entity);
    if (handled) return true;
    if (entity && entity == gunExitZone) {
        tutCompleted();
        return true;
    }
    return false;
}

void TutorialGun::tutCompleted() {
    if (gunExitZone) gunExitZone->setCollision(false);
    // The zone is already off, and this flag keeps a second call from stacking another box.
    if (completedShown) return;
    completedShown = true;
    pauseLevel(false, false, true);
    if (hero) hero->setWeapon(Weapon::STICK);
    // GData holds an active weapon of its own, which Bag reads to choose between equip and put
    // away, so both places are set.
    GData::getInstance()->setActiveWeapon(Weapon::STICK);
    if (TutorialGunCompleted* box = TutorialGunCompleted::create()) {
        box->setCallback([this](engine::Node*, int code, int) {
            if (code == TutorialGunCompleted::CODE_CONTINUE) call(LevelEvent::SPECIAL_FINISH, -1);
        });
        box->setPosition(getWidth() / 2, getHeight() / 2);
        addOverlayChild(box);
    }
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("finish", 1, 0);
}
