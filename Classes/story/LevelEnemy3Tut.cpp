/*
 * Runs the knife training as an exchange between level and doll. updatePlay() tells the doll to
 * attack when the hero is in reach, and the doll answers through its callback, either asking for a
 * knife or reporting that it is beaten. The second message changes the trainer's talk id, which
 * onAfterTalking() reads to end the training.
 */
#include "Classes/story/LevelEnemy3Tut.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/story/Enemy3Doll.h"
#include "Classes/story/Enemy3DollKnife.h"
#include "Classes/ui/NPC.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr float kPi = 3.14f;

}  // namespace

void LevelEnemy3Tut::build() {
    Level::build();
    trainer = getNPCByName("npc1");
}

void LevelEnemy3Tut::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                       engine::ValueMap&) {
    if (name != DOLL_NAME) return;
    auto* doll = new Enemy3Doll();
    // Stands the doll on the lower edge of its map object: with the centre at y 300 and a height
    // of 100 that edge is 250, and the doll's centre goes half its own height above it.
    doll->setPosition(centre.x, centre.y - size.height / 2 + Enemy3Doll::HEIGHT / 2);
    addEntity(doll);
    doll->setCallback([this](Entity*, int code) {
        if (code == Enemy3Doll::MSG_THROW) {
            addKnife();
        } else if (code == Enemy3Doll::MSG_BEATEN && trainer) {
            trainer->setAlternateId(TALK_AFTER_TRAINING);
        }
    });
    trainingDoll = doll;
}

void LevelEnemy3Tut::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (phase != LevelPhase::PLAYING) return;
    // Starts at 0, so the first playing frame already checks; after that the check runs about
    // every 0.4 s.
    attackCheckTimer -= dt;
    if (attackCheckTimer >= 0) return;
    attackCheckTimer = ATTACK_CHECK_PERIOD;
    if (!trainingDoll || !hero) return;
    const engine::Vec2 gap = hero->getPosition() - trainingDoll->getPosition();
    if (std::fabs(gap.x) < ATTACK_REACH_X && std::fabs(gap.y) < ATTACK_REACH_Y) trainingDoll->attackHero(hero);
}

void LevelEnemy3Tut::addKnife() {
    if (!trainingDoll || !hero) return;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("enemy3_knife", 1, 0);
    auto* knife = new Enemy3DollKnife();
    const float offset = trainingDoll->getScaleX() > 0 ? -KNIFE_OFFSET : KNIFE_OFFSET;
    knife->setPosition(trainingDoll->getPositionX() + offset, trainingDoll->getPositionY());
    addEntity(knife);
    engine::Vec2 direction = hero->getPosition() - knife->getPosition();
    const float length = direction.length();
    // Aims from the knife, not from the doll. A gap of (300, -400) has length 500, which gives the
    // direction (0.6, -0.8) and the velocity (300, -400). A zero gap is left alone to avoid
    // dividing by zero.
    if (length > 0) direction = direction * (1 / length);
    const engine::Vec2 velocity = direction * KNIFE_SPEED;
    knife->setV(velocity);
    // Flying left turns the picture by more than 90 degrees, so it is mirrored to keep it from
    // lying upside down.
    if (velocity.x < 0) knife->setScaleY(-1);
    // Engine rotation runs clockwise, hence the negated y: the velocity (300, -400) gives about 53
    // degrees.
    knife->setRotation(std::atan2(-velocity.y, velocity.x) * 180 / kPi);
}

bool LevelEnemy3Tut::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (!entity || !hero) return false;
    if (entity->getType() == EntityType::LEVEL_SPECIAL) {
        if (auto* knife = dynamic_cast<Enemy3DollKnife*>(entity)) {
            knife->bounce();
            return true;
        }
    }
    // Counts as a landing only if the hero's bottom is above the doll's centre; other contacts
    // return false.
    if (entity == trainingDoll && trainingDoll->isAttackable() && hero->getBottom() > trainingDoll->getPositionY() &&
        hero->getV().y < STOMP_MAX_VY) {
        trainingDoll->attacked(hero);
        return true;
    }
    return false;
}

void LevelEnemy3Tut::onStickHit(Entity* entity) {
    Level::onStickHit(entity);
    if (entity && entity == trainingDoll && trainingDoll->isAttackable()) trainingDoll->attacked(hero);
}

void LevelEnemy3Tut::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (npc && npc->getName() == "npc1" && npc->getAlternateId() == TALK_AFTER_TRAINING)
        enterSubLevel(RETURN_MAP, RETURN_DOOR);
}
