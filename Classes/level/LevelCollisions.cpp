// Collision routing: every touching pair of entities reaches its handler
// by kind, and the level keeps its per-kind lists as entities come and go.
//
// Kind codes come from each class's constructor, but a class is still
// checked before a cast: a record with the wrong kind skips its rule
// rather than calling into the wrong object.
#include <algorithm>
#include <climits>
#include <memory>

#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy3BossKnife.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemySnow.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletLavaSplash.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletToxicSplash.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/Pool.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/WaterDeep.h"
#include "Classes/objects/WaterDropItem.h"
#include "Classes/objects/WaterEntity.h"
#include "Classes/ui/NPC.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

namespace K = EntityType;

/// Matches every kind in a rule row.
constexpr int ANY = INT_MIN;
/// A flame left behind by a removed entity fades out this long (s).
constexpr float FLAME_FADE = 1;
/// Upward throw of the blue coin a bombed snow ambusher leaves (px/s).
constexpr float SNOW_COIN_THROW = 500;
constexpr const char* KNIFE_CATCH_SOUND = "abs-ting.ogg";

/// One rule: `first` is the entity of kind `a`, `second` the one of kind `b`.
struct PairRule {
    int a;
    int b;
    /// Only with the first entity of the pair of kind `a`.
    bool ordered;
    void (*run)(Level& level, Entity* first, Entity* second);
};

template <typename T>
T* as(Entity* e) {
    return dynamic_cast<T*>(e);
}

void bulletDoll(Level&, Entity* bullet, Entity* doll) {
    auto* b = as<Bullet>(bullet);
    auto* d = as<Doll>(doll);
    if (!b || !d) return;
    d->attacked(bullet->getPositionX() < doll->getPositionX());
    b->explode();
}

void bulletFly(Level&, Entity* bullet, Entity* fly) {
    auto* b = as<Bullet>(bullet);
    auto* f = as<MurvelFly>(fly);
    if (!b || !f) return;
    b->explode();
    f->flip();
}

void fireTnt(Level&, Entity* fire, Entity* tnt) {
    auto* f = as<FireBullet>(fire);
    auto* t = as<TNT>(tnt);
    if (!f || !t) return;
    t->explode();
    f->onHitHero();
}

void fireCrawl(Level&, Entity* fire, Entity* crawl) {
    // A crawl passage stops a fireball like a wall.
    fire->onHitWall(crawl);
}

void boneTnt(Level&, Entity* bone, Entity* tnt) {
    auto* w = as<Enemy5Weapon>(bone);
    auto* t = as<TNT>(tnt);
    if (!w || !t || !w->getFire() || t->isExploded()) return;
    w->hit();
    t->explode();
}

void headBombTnt(Level&, Entity* bomb, Entity* tnt) {
    auto* h = as<Enemy2HeadBomb>(bomb);
    auto* t = as<TNT>(tnt);
    if (!h || !t) return;
    h->explode();
    t->explode();
}

void heroBombTnt(Level&, Entity* bomb, Entity* tnt) {
    auto* h = as<HeroBomb>(bomb);
    auto* t = as<TNT>(tnt);
    if (!h || !t) return;
    h->explode();
    t->explode();
}

void robotCoin(Level& level, Entity*, Entity* coin) {
    auto* c = as<Coin>(coin);
    // A coin the hero took in this same check is not paid again (the
    // payment itself refuses it) and costs the robot nothing.
    if (!c || c->isTaken()) return;
    // The robot collects for the hero wherever the hero is.
    level.heroGetCoin(c);
    level.onMagnetaHitCoin();
}

void robotKnife(Level& level, Entity*, Entity* knife) {
    level.removeEntity(knife, true);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(KNIFE_CATCH_SOUND, 1, 0);
}

void scorpioSand(Level&, Entity* scorpion, Entity*) { scorpion->onHitWall(nullptr); }

void heroBombSnow(Level& level, Entity* bomb, Entity* ambusher) {
    auto* h = as<HeroBomb>(bomb);
    // A pair can be reported again before the removals of the step: one coin.
    if (!h || h->isExploded()) return;
    h->explode();
    level.removeEntity(ambusher, true);
    auto* coin = new CoinBlue();
    coin->setPosition(ambusher->getPosition());
    coin->setThrowUp(engine::Vec2(0, SNOW_COIN_THROW));
    level.addEntity(coin);
}

void waterFirst(Level& level, Entity* water, Entity* other) {
    if (auto* w = as<WaterEntity>(water)) level.onEntityHitWater(other, w);
}

void waterSecond(Level& level, Entity* other, Entity* water) { waterFirst(level, water, other); }

// First match wins; the order matters for the last two rows.
constexpr PairRule PAIR_RULES[] = {
    {K::BULLET, K::DOLL, false, bulletDoll},
    {K::BULLET, K::MURVEL_FLY, false, bulletFly},
    {K::FIRE_BULLET, K::TNT, false, fireTnt},
    {K::FIRE_BULLET, K::CRAWL, false, fireCrawl},
    {K::ENEMY_WEAPON, K::TNT, false, boneTnt},
    {K::HEAD_BOMB, K::TNT, false, headBombTnt},
    {K::HERO_BOMB, K::TNT, false, heroBombTnt},
    {K::ROBOT, K::COIN, false, robotCoin},
    {K::ROBOT, K::KNIFE, false, robotKnife},
    {K::SCORPIO, K::QUICKSAND, false, scorpioSand},
    {K::HERO_BOMB, K::ENEMY_SNOW, false, heroBombSnow},
    {K::WATER, ANY, true, waterFirst},
    {ANY, K::WATER, true, waterSecond},
};

bool kindMatches(int rule, int kind) { return rule == ANY || rule == kind; }

template <typename T>
void eraseAll(std::vector<T*>& list, const Entity* e) {
    list.erase(std::remove_if(list.begin(), list.end(), [e](const T* item) { return item == e; }), list.end());
}

template <typename T>
void appendAs(std::vector<T*>& list, Entity* e) {
    if (auto* typed = as<T>(e)) list.push_back(typed);
}

bool contains(const std::vector<int>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

/// Stops the flame now and takes it off its layer once it has faded.
void fadeOutFlame(Delayer* delayer, engine::ParticleSystemQuad* flame) {
    if (!flame) return;
    flame->stopSystem();
    if (!delayer) return;
    // The entry holds the flame, so that a level dropping its pending
    // entries without running them still gives the reference back.
    delayer->addDelay(
        FLAME_FADE, [held = engine::retainShared(flame)] { held->removeFromParent(); }, -1);
}

/// Puts a pooled object back on its pool's free list. A removal with
/// clean-up gives up the creator's reference right after this hook, and for
/// a pooled object that reference is the pool's: the pool takes a new one,
/// or it would keep a freed object for its next `obtain`.
/// An object the pool did not make is left to the removal as any other.
template <typename T>
void backToPool(Pool<T*>& pool, T* object, bool cleanup) {
    if (!pool.isMade(object)) return;
    if (cleanup) object->retain();
    pool.free(object);
}

}  // namespace

void Level::onCollided(Entity* a, Entity* b) {
    const int kindA = a->getType();
    const int kindB = b->getType();
    for (const PairRule& rule : PAIR_RULES) {
        if (kindMatches(rule.a, kindA) && kindMatches(rule.b, kindB)) {
            rule.run(*this, a, b);
            break;
        }
        if (!rule.ordered && kindMatches(rule.a, kindB) && kindMatches(rule.b, kindA)) {
            rule.run(*this, b, a);
            break;
        }
    }

    if (hero) {
        if (a == hero) {
            onHeroHit(b);
        } else if (b == hero) {
            onHeroHit(a);
        }
    }
    if (heroStick) {
        if (a == heroStick) {
            onStickHit(b);
        } else if (b == heroStick) {
            onStickHit(a);
        }
    }
    // Two enemies touching is nothing to either (and the commonest pair of a crowd).
    if (kindA == K::ENEMY && kindB == K::ENEMY) return;
    if (kindA == K::ENEMY) {
        if (auto* enemy = as<Enemy>(a)) onEnemyHit(enemy, b);
    } else if (kindB == K::ENEMY) {
        if (auto* enemy = as<Enemy>(b)) onEnemyHit(enemy, a);
    }
}

int Level::getSilentGroup(const Entity* e) const { return e->getType() == K::ENEMY ? 1 : 0; }

void Level::onEntityAdded(Entity* e) {
    const int kind = e->getType();
    switch (kind) {
        case K::COIN:
            appendAs(coins, e);
            break;
        case K::ENEMY:
            appendAs(enemies, e);
            break;
        case K::BULLET:
            e->setCallback([this](Entity* bullet, int code) { onBulletMessage(bullet, code); });
            break;
        case K::NPC:
            appendAs(npcs, e);
            e->setCallback([this](Entity* npc, int code) { onNpcMessage(npc, code); });
            break;
        case K::QUICKSAND:
            appendAs(quicksands, e);
            break;
        default:
            break;
    }
    if (!contains(heroContactKinds, kind)) return;
    // A fly-off coin is only an effect: the hero cannot take it.
    if (kind == K::COIN) {
        auto* coin = as<Coin>(e);
        if (coin && coin->isParticle()) return;
    }
    heroContactList.push_back(e);
}

// The bosses' hands, fire, beam and knives go with their owner, so that no
// companion is left reading an enemy the world no longer holds.
void Level::forgetCompanions(Enemy* enemy) {
    switch (enemy->getEnemyType()) {
        case Enemy::SKELETON_BIG:
            if (auto* skel = dynamic_cast<EnemySkel*>(enemy)) {
                Entity* left = nullptr;
                Entity* right = nullptr;
                skel->getHands(left, right);
                for (Entity* hand : {left, right})
                    if (hand && hand->getParent()) removeEntity(hand, true);
                if (skel->getFire()) skel->getFire()->removeFromParent();
            }
            break;
        case Enemy::MURVEL_BOSS_LASER:
            if (auto* laser = dynamic_cast<EnemyColoLaser*>(enemy)) laser->laserOFF();
            break;
        case Enemy::KUNTI_BOSS:
            for (Entity* other : getEntityList()) {
                auto* knife = other->getType() == K::KNIFE ? dynamic_cast<Enemy3BossKnife*>(other) : nullptr;
                if (knife && knife->getOwner() == enemy) knife->forgetOwner();
            }
            break;
        default:
            break;
    }
}

void Level::onEntityRemoved(Entity* e) {
    const int kind = e->getType();
    const auto removalCleansUp = [this](const Entity* removed) {
        for (const Removal& r : removalQueue_) {
            if (r.entity == removed) return r.cleanup;
        }
        return false;
    };
    if (contains(heroContactKinds, kind)) eraseAll(heroContactList, e);

    switch (kind) {
        case K::COIN:
            eraseAll(coins, e);
            eraseAll(pulledCoins, e);
            break;
        case K::ENEMY: {
            auto* enemy = as<Enemy>(e);
            if (enemy) {
                for (Entity* other : getEntityList()) {
                    if (other->getType() != K::GANG) continue;
                    if (auto* gang = as<Gang>(other)) gang->removeEnemy(enemy);
                }
                if (enemy->getEnemyType() == Enemy::SKELETON_FIRE) {
                    if (auto* skeleton = as<Enemy5Fire>(e)) fadeOutFlame(getDelayer(), skeleton->getFire());
                } else if (enemy->getEnemyType() == Enemy::SKELETON_SWORD) {
                    auto* skeleton = as<Enemy5Shield>(e);
                    if (skeleton && skeleton->getSwordEnt()) {
                        // The box goes with its skeleton and keeps no pointer to it meanwhile.
                        skeleton->getSwordEnt()->setOwner(nullptr);
                        removeEntity(skeleton->getSwordEnt(), true);
                    }
                } else if (auto* swordKunti = as<Enemy3Sword>(e)) {
                    // However the ghost leaves, its blade leaves with it.
                    if (Enemy3SwordObj* sword = swordKunti->getSwordEntity()) removeEntity(sword, true);
                    swordKunti->setSwordEntity(nullptr);
                }
                // A hand box goes with its owner and forgets it, so that a
                // touch is never read through an enemy that has left.
                if (auto* gend = as<EnemyGend>(e); gend && gend->getHand()) {
                    gend->getHand()->setOwner(nullptr);
                    removeEntity(gend->getHand(), true);
                }
                if (auto* zombie = as<EnemyZombie>(e); zombie && zombie->getHand())
                    removeEntity(zombie->getHand(), true);
                forgetCompanions(enemy);
            }
            eraseAll(enemies, e);
            break;
        }
        case K::BULLET: {
            auto* bullet = as<Bullet>(e);
            if (!bullet) break;
            if (bullet->getBulletType() == BulletType::WATER) {
                if (auto* water = as<BulletWater>(e)) backToPool(bulletWaterPool, water, removalCleansUp(e));
            } else if (bullet->getBulletType() == BulletType::LAVA) {
                if (auto* lava = as<BulletLava>(e)) backToPool(bulletLavaPool, lava, removalCleansUp(e));
            } else if (bullet->getBulletType() == BulletType::TOXIC) {
                if (auto* toxic = as<BulletToxic>(e)) backToPool(bulletToxicPool, toxic, removalCleansUp(e));
            }
            break;
        }
        case K::WATER_SPLASH:
            if (auto* splash = as<BulletWaterSplash>(e)) backToPool(waterSplashPool, splash, removalCleansUp(e));
            break;
        case K::LAVA_SPLASH:
            if (auto* splash = as<BulletLavaSplash>(e)) backToPool(lavaSplashPool, splash, removalCleansUp(e));
            break;
        case K::TOXIC_SPLASH:
            if (auto* splash = as<BulletToxicSplash>(e)) backToPool(toxicSplashPool, splash, removalCleansUp(e));
            break;
        case K::NPC:
            eraseAll(npcs, e);
            break;
        case K::KNIFE:
            eraseAll(pulledCoins, e);
            if (auto* knife = as<Enemy3BossKnife>(e)) knife->removeTrail();
            break;
        case K::ENEMY_WEAPON:
            if (auto* bone = as<Enemy5Weapon>(e)) fadeOutFlame(getDelayer(), bone->getFire());
            break;
        case K::QUICKSAND:
            eraseAll(quicksands, e);
            break;
        default:
            // Puffs and drops go back to their pools only once they are out
            // of the world: freed earlier, an `obtain` in the same step would
            // re-add an object the end of the step then takes out again.
            if (auto* dust = as<Dust>(e)) {
                backToPool(Dust::pool, dust, removalCleansUp(e));
            } else if (auto* bubble = as<Bubble>(e)) {
                for (Entity* other : getEntityList()) {
                    if (other->getType() != K::WATER_DEEP) continue;
                    if (auto* deep = as<WaterDeep>(other)) deep->removeBubble(e);
                }
                backToPool(Bubble::pool, bubble, removalCleansUp(e));
            } else if (auto* drop = as<WaterDropItem>(e)) {
                backToPool(waterDropPool, drop, removalCleansUp(e));
            }
            break;
    }

    for (Entity* other : getEntityList()) {
        if (other->getType() != K::WATER) continue;
        if (auto* water = as<WaterEntity>(other)) water->removeEntity(e);
    }
    for (IceFloor* floor : iceFloors) floor->removeEntity(e);
    if (darkLayer) darkLayer->removeEntity(e);
    for (QuickSand* sand : quicksands) sand->removeEntity(e);
}

void Level::onEntityHitWater(Entity* e, WaterEntity* water) {
    water->addEntity(e);
    if (hero && e == hero) hero->hitWater(water);
}
