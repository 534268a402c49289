// The sword combo against the colosseum bosses and the dance duel with the
// skull pirate.
#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/EnemyColo.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/objects/ParticleControl.h"
#include "engine/actions/ActionInterval.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"

// Finds the boss by comparing pointers and returns the member, which already has the EnemyColo
// type, so no cast is needed. Other enemies, and null, give null.
EnemyColo* LevelColosseum::coloPart(Enemy* enemy) const {
    if (!enemy) return nullptr;
    if (enemy == laserBoss) return laserBoss;
    if (enemy == kuntiBoss) return kuntiBoss;
    if (enemy == pirate) return pirate;
    return nullptr;
}

// A hit during a combo continues or ends it and returns early; the distance, height and weapon
// tests below apply only to the hit that starts one.
void LevelColosseum::onStickHitEnemy(Enemy* enemy) {
    Level::onStickHitEnemy(enemy);
    EnemyColo* colo = coloPart(enemy);
    if (!colo || !hero) return;
    if (hero->isComboAttacking()) {
        // The hero decides whether the next stage is allowed. If he refuses, the combo is over and
        // the boss is not marked as hit by it.
        if (hero->setComboAttack(COMBO_NEXT)) {
            colo->setComboAttacked(COMBO_NEXT);
            enemy->setNotAttackable(0);
            reportEvent("combo hit");
        } else {
            hero->endComboAttack();
            reportEvent("combo ends");
        }
        return;
    }
    const bool heroLeft = hero->getPositionX() <= enemy->getPositionX();
    // The space between the facing edges: a hero whose right edge is at 100 and a boss whose left
    // edge is at 130 have a gap of 30. It is negative when they overlap in x.
    const float gap = heroLeft ? enemy->getLeft() - hero->getRight() : hero->getLeft() - enemy->getRight();
    if (gap >= COMBO_GAP) return;
    // Both bodies must share more than COMBO_OVERLAP of height. With the hero at 50 to 110 and the
    // boss at 90 to 200 they share 20, so the combo needs COMBO_OVERLAP below 20.
    if (!(hero->getTop() > enemy->getBottom() + COMBO_OVERLAP && enemy->getTop() > hero->getBottom() + COMBO_OVERLAP))
        return;
    // A combo starts only in the air, with a sword and without touching the boss. The boss is
    // asked last, once everything else fits.
    if (hero->isOnGround()) return;
    if (isCollided(hero, enemy)) return;
    if (hero->getWeaponType() != Weapon::SWORD) return;
    if (!colo->allowComboAttacked()) return;

    colo->setComboAttacked(COMBO_FIRST);
    enemy->setNotAttackable(0);
    hero->setComboAttack(COMBO_FIRST);
    CamController* camera = getCamera();
    // A camera already zooming is left alone: its current zoom would be a value in passing, and
    // the delayed call would bring the camera back to that. The zoom to return to is captured by
    // value.
    if (!camera->isZooming()) {
        const float zoom = camera->getZoom();
        camera->zoomTo(COMBO_ZOOM, COMBO_ZOOM_IN);
        getDelayer()->addDelay(COMBO_ZOOM_BACK_AT, [this, zoom]() { getCamera()->zoomTo(zoom, COMBO_ZOOM_BACK); });
    }
    addComboEffect(hero->getPositionX(), hero->getPositionY());
    reportEvent("combo starts");
}

// Purely visual: without the particle file the combo goes on with no sparks.
void LevelColosseum::addComboEffect(float x, float y) {
    engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create("particles/sparc.plist");
    if (!sparks) return;
    sparks->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    sparks->setScale(1);
    sparks->setPosition(x, y);
    addChild(sparks);
    sparks->setLocalZOrder(SPARK_Z);
    ParticleControl::create(sparks, this)->remove(SPARK_STOP, SPARK_REMOVE);
}

// --- ice knives ---------------------------------------------------------------------------------------------------

void LevelColosseum::onEntityAdded(Entity* e) {
    Level::onEntityAdded(e);
    // The list holds plain pointers for checkHeroDance(); onEntityRemoved() takes them out again.
    if (e && e->getType() == EntityType::ICE_KNIFE) iceKnives.push_back(e);
}

// Clears each pointer kept here to the leaving entity, before the base class handles the removal.
// The null tests in the attacks and in the delayed dance calls rely on this; a new member pointing
// to an entity needs its own line here.
void LevelColosseum::onEntityRemoved(Entity* e) {
    if (e && e->getType() == EntityType::ICE_KNIFE)
        iceKnives.erase(std::remove(iceKnives.begin(), iceKnives.end(), e), iceKnives.end());
    if (e == musician) musician = nullptr;
    if (e == danceSensor) danceSensor = nullptr;
    if (e == miniSensor) miniSensor = nullptr;
    if (e == pitLeft) pitLeft = nullptr;
    if (e == pitRight) pitRight = nullptr;
    if (e == miniGend) miniGend = nullptr;
    if (e == static_cast<Entity*>(beam)) beam = nullptr;
    if (e == laserBoss) laserBoss = nullptr;
    if (e == kuntiBoss) kuntiBoss = nullptr;
    if (e == pirate) pirate = nullptr;
    Level::onEntityRemoved(e);
}

// --- the dance duel -------------------------------------------------------------------------------------------------

void LevelColosseum::checkHeroDance() {
    // The duel needs a hero who stands, can be attacked and is neither burning nor panting, and no
    // ice knife in view; knives elsewhere don't matter. The pirate's own check comes last.
    if (!hero || !hero->isOnGround() || !hero->isAttackable() || hero->isOnFire() || hero->isPanting()) return;
    if (!pirate) return;
    for (Entity* knife : iceKnives)
        if (knife->isInView()) return;
    if (!pirate->checkDance()) return;
    const engine::Vec2 h = hero->getPosition();
    const bool pirateRight = pirate->getPositionX() > h.x;
    // The pirate's dance point is on the side where it already is, so it need not cross the hero.
    pirate->startDance(h + engine::Vec2(pirateRight ? DANCE_POINT_X : -DANCE_POINT_X, DANCE_POINT_Y));
    hero->dance(DANCE_TIME);
    createE3Music();
    playMusicDance();
    reportEvent("dance duel");
    // The pirate or the musician may be gone when this runs, so both are looked up then rather
    // than captured. The music ends by its own timer.
    getDelayer()->addDelay(DANCE_END_AT, [this]() {
        destroyE3Music();
        if (pirate) pirate->endDance();
    });
    getDelayer()->addDelay(DANCE_MUSIC_END_AT, [this]() { stopMusicDance(); });
}

void LevelColosseum::createE3Music() {
    // One musician at a time. It is scenery: gravity and collisions are switched off, so only the
    // two moves below shift it.
    if (musician || !hero) return;
    auto* entity = new Entity();
    entity->setRect(MUSICIAN_WIDTH, MUSICIAN_HEIGHT);
    entity->setGravityRatio(0);
    entity->setCollision(false);
    entity->setStaticCollision(false);
    entity->setMaxUpdateDist(MUSICIAN_VIEW);
    engine::Node* look =
        Picture::skeleton("enemy3_music", engine::Size(MUSICIAN_WIDTH, MUSICIAN_HEIGHT), MUSICIAN_SCALE);
    // The picture may be something other than a skeleton; it is then shown without the dance.
    if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(look)) {
        skeleton->setSkin("white");
        if (auto* track = skeleton->setAnimation(0, "dance", true)) track->setTrackTime(MUSICIAN_TRACK_START);
    }
    entity->addChild(look);
    const engine::Vec2 h = hero->getPosition();
    // Placed on the side away from the pirate, leaving the hero between the two.
    const bool pirateRight = pirate && pirate->getPositionX() > h.x;
    entity->setPosition(h + engine::Vec2(pirateRight ? -MUSICIAN_X : MUSICIAN_X, MUSICIAN_Y));
    addEntity(entity);
    entity->runAction(engine::MoveBy::create(MUSICIAN_DROP_TIME, engine::Vec2(0, -MUSICIAN_DROP)));
    Entity* placed = entity;
    // The move up covers the same distance as the move down. The captured pointer is used only
    // while it is still the current musician, since the entity may have been removed by then.
    getDelayer()->addDelay(MUSICIAN_RISE_AT, [this, placed]() {
        if (musician == placed)
            placed->runAction(engine::MoveBy::create(MUSICIAN_RISE_TIME, engine::Vec2(0, MUSICIAN_DROP)));
    });
    musician = entity;
}

void LevelColosseum::destroyE3Music() {
    if (!musician) return;
    Entity* gone = musician;
    musician = nullptr;
    removeEntity(gone, true);
}

void LevelColosseum::playMusicDance() {
    MediaMap* media = MediaMap::getInstance();
    if (!media) return;
    // currentMusic is left unchanged here; stopMusicDance() reads it to learn whether the battle's
    // music is still wanted.
    media->stopMusicFade(BATTLE_MUSIC, DANCE_MUSIC_FADE);
    media->playMusic(DANCE_MUSIC, false);
}

void LevelColosseum::stopMusicDance() {
    MediaMap* media = MediaMap::getInstance();
    if (!media) return;
    // The fight may have ended during the dance (the hero fell): the map's
    // music is back then, and the battle's stays off.
    if (currentMusic == BATTLE_MUSIC) media->playMusicFade(BATTLE_MUSIC, true, DANCE_MUSIC_FADE);
    media->stopMusicFade(DANCE_MUSIC, MUSIC_FADE);
}
