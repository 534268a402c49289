/*
 * Moves a ghost by timed hops. updateLife counts jumpTimer down and calls jump(), which tries a
 * special attack, an obstacle jump, a jump back and a plain hop in that order and stops at the
 * first that applies. Slide and breath are states: doSpecialAttack requests them and
 * onStateChanged sets up their animation and, for the slide, the body. Callbacks registered in
 * wrap() lead out of attack, laugh and breath back to idle, while a slide ends through
 * stopSliding, which restores friction and body height. The sign of scale X is the facing, and
 * targetHero is dropped after some laughs and slides, so it is tested before use.
 */
#include "Classes/enemies/Enemy1.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Util.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy1::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
constexpr float IDLE_SCALE = 0.4f;
constexpr float FAST_SCALE = 2;
/// A hero no higher or lower than this, feet to feet (px), is at the ghost's height.
constexpr float SAME_HEIGHT = 4;
constexpr float SLIDE_DY = 5;
constexpr float POUNCE_DY = 10;
// Seconds until the next hop decision when a landing sets off a laugh.
constexpr float LAUGH_HOP_MIN = 0.5f;
constexpr float LAUGH_HOP_MAX = 2.0f;
}  // namespace

// The cache goes in by reference so that build() can fill the static on first use; a derived ghost
// passes its own.
Enemy1::Enemy1(PlatformerWorld* world) : Enemy1(world, "enemy1", spinejsonData) {}

Enemy1::Enemy1(PlatformerWorld* world, const char* skeletonName, std::shared_ptr<const spine::SkeletonData>& cache)
    : world(world) {
    enemyType = MURVEL;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    jumpSpeed_ = JUMP_SPEED;
    heroRangeYPlus = RANGE_Y_PLUS;
    activationRadius = ACTIVATION_RADIUS;
    jumpTimer = engine::random(FIRST_HOP_MIN, FIRST_HOP_MAX);
    if (engine::random(0, 1) == 0) setScaleX(-1);
    build(skeletonName, cache);
    look = skeletonWrapper;
    setSlotAlpha("glasses", 0);
    // A virtual call made in a constructor reaches Enemy1's own eyeBlink, even while a derived
    // ghost is being built.
    eyeBlink(false);
}

// Gives back the reference taken by retain() in wrap().
Enemy1::~Enemy1() {
    if (skeletonWrapper) skeletonWrapper->release();
}

void Enemy1::build(const char* skeletonName, std::shared_ptr<const spine::SkeletonData>& cache) {
    const std::string base = std::string("anim/") + skeletonName;
    // Read once per class; every ghost builds its own node over the shared data.
    if (!cache) cache = spine::SkeletonDataCache::getInstance()->load(base + ".json", base + ".atlas", 1);
    wrap(cache);
}

// The wrapper has two references, the parent's and the one from wrap(), so it is both removed and
// released. Afterwards look must point at the new wrapper, and renderY must hold the new offset
// because setBodyHeight places the wrapper from it. The glasses are hidden again since the new
// node has its own slots.
void Enemy1::replaceSkeleton(const std::string& name, float y) {
    if (skeletonWrapper) {
        skeletonWrapper->removeFromParent();
        skeletonWrapper->release();
    }
    const std::string base = "anim/" + name;
    wrap(spine::SkeletonDataCache::getInstance()->load(base + ".json", base + ".atlas", 1));
    renderY = y;
    skeletonWrapper->setPosition(0, y);
    look = skeletonWrapper;
    setSlotAlpha("glasses", 0);
}

void Enemy1::wrap(std::shared_ptr<const spine::SkeletonData> data) {
    skeleton = spine::SkeletonAnimation::createWithData(data);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    // Keeps the wrapper alive independently of the scene graph, so the pointer stays valid until
    // the destructor or replaceSkeleton releases it.
    skeletonWrapper->retain();
    skeletonWrapper->setPosition(0, RENDER_Y);
    addChild(skeletonWrapper);
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void Enemy1::playAnimation(const char* name, float timeScale, bool loop) {
    if (!skeleton) return;
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

void Enemy1::setSlotAlpha(const char* slot, float alpha) {
    if (!skeleton) return;
    if (spine::Slot* s = skeleton->findSlot(slot)) s->getColor().a = alpha;
}

// A hero at exactly the same x counts as being on the left.
bool Enemy1::facesTarget() const {
    if (!targetHero) return false;
    return targetHero->getPositionX() > getPositionX() ? getScaleX() >= 0 : getScaleX() <= 0;
}

// Each test drops shells that cannot meet the ghost's face. Facing right, a shell at dx = 100 with
// a velocity of -300 counts, one with +300 is flying away and does not, and one standing still
// counts. At dx = 0 neither facing nor velocity is checked.
bool Enemy1::isShellComing(float rangeX) const {
    if (!world) return false;
    // A copy: a callback run by a shell must not change the list being read.
    const std::vector<Entity*> entities = world->getEntityList();
    for (Entity* e : entities) {
        if (e->getType() != EntityType::KAME || !e->isAllowStaticCollision()) continue;
        if (e->getTop() < getBottom() || e->getBottom() > getTop()) continue;
        const float dx = e->getPositionX() - getPositionX();
        if (std::fabs(dx) > rangeX) continue;
        if (dx > 0 && (getScaleX() < 0 || e->getV().x > 0)) continue;
        if (dx < 0 && (getScaleX() > 0 || e->getV().x < 0)) continue;
        return true;
    }
    return false;
}

bool Enemy1::targetHurtWithin(float seconds) const { return targetHero && targetHero->getLastAttackedTime() < seconds; }

void Enemy1::setBodyHeight(float height) {
    // Read before setChar changes the height. Going from 105 to 40 lowers the centre by 32.5, so
    // the wrapper is raised by the same 32.5 (from -14 to 18.5) and the picture stays where it was
    // relative to the feet.
    const float bottom = getBottom();
    setChar(bodyWidth, height, BODY_SLOPE);
    setPositionY(bottom + height / 2);
    skeletonWrapper->setPosition(0, (bodyHeight - height) / 2 + renderY);
}

// --- sub-base hooks -------------------------------------------------------------------

void Enemy1::jump() {
    // The order matters: a special attack wins over obstacle jumps, and these win over jumping
    // back. In jump-back mode with a target the method returns even if jumpBack() declines, so
    // with the hero more than 320 px away the ghost makes no plain hop.
    if (!allowJump()) return;
    if (wantSpecialAttack()) return;
    if (jump1Block()) return;
    if (jumpBackMode && targetHero) {
        jumpBack();
        return;
    }
    if (!isOnGround()) return;
    WalkEntity::jump(jumpSpeed_);
    setVX(getScaleX() >= 0 ? hopSpeed : -hopSpeed);
}

void Enemy1::onAnimationEvent(const std::string& name) {
    if (name == "blow") {
        sendMessage(MSG_MURVEL_FIRE_BREATH);
        playSound("enemy1_fire2");
    }
}

// The looping idle animation also reports completion after each round, so names not listed here
// must fall through without effect.
void Enemy1::onAnimationCompleted(const std::string& name) {
    if (name == "attack" || name == "laugh" || name == "blow") {
        changeState(STATE_IDLE, true);
    } else if (name == "dying" || name == "dying2") {
        vanish();
    }
}

bool Enemy1::allowJump() {
    return isOnGround() && state_ != STATE_ATTACKED && state_ != STATE_LAUGH && state_ != STATE_MURVEL_SLIDE &&
           state_ != STATE_MURVEL_BLOW && slipTimer <= 0;
}

bool Enemy1::wantSpecialAttack() {
    // Low aggressivity skips most chances: at 0 about one call in three goes on, at 1 about one in
    // two, and at other values every call does.
    if (aggressivity == 0 && engine::random(0, 2) != 0) return false;
    if (aggressivity == 1 && engine::random(0, 1) != 1) return false;
    // The cooldown is set only by the breath but holds back all three attacks here. The slide that
    // updateLife starts against a burning hero does not consult it.
    if (!targetHero || !heroAttackable || !inView_ || specialCooldown > 0) return false;
    const float dy = std::fabs(targetHero->getBottom() - getBottom());
    const float dx = std::fabs(targetHero->getPositionX() - getPositionX());
    // Shuffles a copy, so the configured list keeps its order. The first attack whose conditions
    // hold is started; an id listed twice is more likely to come up early.
    std::vector<int> order = specialAttacks;
    std::shuffle(order.begin(), order.end(), engine::RandomHelper::getEngine());
    for (int id : order) {
        bool start = false;
        if (id == SP_SLIDING) {
            start = getSlope() == 0 && dy < SLIDE_DY && dx < SLIDE_RANGE;
        } else if (id == SP_FIRE_BREATH) {
            start = !targetHero->isOnFire();
            // Restarts the clock that onHeroEvent reads: if a hero event arrives within 2 s and
            // the hero is burning, the ghost laughs.
            if (start) timeSinceBreath = 0;
        } else if (id == SP_POUNCE) {
            start = POUNCE_MIN < dx && dx < POUNCE_MAX && dy < POUNCE_DY;
        }
        if (start) {
            doSpecialAttack(id);
            return true;
        }
    }
    return false;
}

float Enemy1::getNextJumpTime() { return drawDelayByAggressivity(); }

// --- operations -------------------------------------------------------------------------

void Enemy1::doSpecialAttack(int id) {
    if (targetHero) faceTo(targetHero->getPositionX());
    const float way = getScaleX() >= 0 ? 1.0f : -1.0f;
    if (id == SP_SLIDING) {
        changeState(STATE_MURVEL_SLIDE, false);
        playSound("enemy1_attack");
    } else if (id == SP_POUNCE) {
        WalkEntity::jump(jumpSpeed_);
        const bool far = targetHero && std::fabs(targetHero->getPositionX() - getPositionX()) > POUNCE_FAR;
        // Replaces the speeds set by the jump above. A hero 300 px away gets a pounce at 400, one
        // 400 px away a pounce at 600, both with 600 upward.
        setV(way * (far ? POUNCE_SPEED_FAR : POUNCE_SPEED_NEAR), POUNCE_SPEED_UP);
        pounceLanding = true;
        playSound("enemy1_attack");
    } else if (id == SP_FIRE_BREATH) {
        changeState(STATE_MURVEL_BLOW, false);
        specialCooldown = BREATH_COOLDOWN;
        playSound("enemy1_fire1");
    }
    checkHeroTimer = SPECIAL_CHECK_DELAY;
}

void Enemy1::jumpBack() {
    if (!isOnGround() || state_ == STATE_ATTACKED || state_ == STATE_LAUGH || state_ == STATE_MURVEL_SLIDE ||
        state_ == STATE_MURVEL_BLOW)
        return;
    if (!targetHero || std::fabs(targetHero->getPositionX() - getPositionX()) > JUMP_BACK_RANGE) return;
    WalkEntity::jump(jumpSpeed_);
    // Moves against the facing without turning. The speed of 400 is above FAST_AIR_X, so allowFlip
    // keeps the ghost from turning in the air.
    setVX(getScaleX() >= 0 ? -JUMP_BACK_SPEED : JUMP_BACK_SPEED);
}

// Probes solid ground 32 px above the feet. For a ghost at x = 100 facing right the points are x =
// 164 and x = 228, plus one at x = 228 a tile higher. Land only at the far low point is a step
// with room on top, taken with a long jump (300 across, 500 up). Land at the near point means it
// is already against the obstacle, so it jumps steeply (100 across, 500 up).
bool Enemy1::jump1Block() {
    if (!world) return false;
    const float f = getScaleX() >= 0 ? PROBE_STEP : -PROBE_STEP;
    const float way = f > 0 ? 1.0f : -1.0f;
    const float y = getBottom() + PROBE_RISE;
    const float x = getPositionX();
    const bool twoAhead = world->isInLand(engine::Vec2(x + 2 * f, y)) != nullptr;
    const bool oneAhead = world->isInLand(engine::Vec2(x + f, y)) != nullptr;
    // One tile above the probe line: a step the ghost can land on.
    const bool twoAheadHigh = world->isInLand(engine::Vec2(x + 2 * f, y + PROBE_STEP)) != nullptr;
    if (twoAhead && !oneAhead && !twoAheadHigh) {
        setV(way * STEP_JUMP_X, STEP_JUMP_Y);
        return true;
    }
    if (oneAhead) {
        setV(way * WALL_JUMP_X, STEP_JUMP_Y);
        return true;
    }
    return false;
}

void Enemy1::onAnimSliding() {
    playAnimation("slide", 1, false);
    // Low friction lets the slide keep its speed; stopSliding puts normalFriction back.
    friction_ = SLIDE_FRICTION;
    setBodyHeight(SLIDE_HEIGHT);
    setVX(getScaleX() >= 0 ? SLIDE_SPEED : -SLIDE_SPEED);
    // The id lets stopSliding cancel this timer. Otherwise a slide ended by a wall after 0.4 s
    // would leave it pending, and a new slide begun at 0.7 s would be cut off at 1 s.
    delayer.addDelay(
        SLIDE_TIME, [this] { stopSliding(); }, SLIDE_DELAY_ID);
}

void Enemy1::stopSliding() {
    // Does nothing outside a slide, so onHitWall and attackedBy can call it unconditionally.
    if (state_ != STATE_MURVEL_SLIDE) return;
    friction_ = normalFriction;
    setVX(0);
    // The body comes back before any state hook runs, so a hurt or dying
    // ghost is never left at sliding height.
    setBodyHeight(bodyHeight);
    skeletonWrapper->setPosition(0, renderY);
    delayer.remove(SLIDE_DELAY_ID);
    // A dead ghost gets its body back but must not be sent to idle or laugh.
    if (hasDied()) return;
    // The hero's recent hurt is checked first, because targetHurtWithin returns false once
    // targetHero is cleared.
    changeState(targetHurtWithin(LAUGH_AFTER_HURT) ? STATE_LAUGH : STATE_IDLE, true);
    targetHero = nullptr;
}

// --- redefined enemy operations ---------------------------------------------------------------

void Enemy1::updateLife(float dt) {
    jumpTimer -= dt;
    if (jumpTimer < 0) {
        jumpTimer = getNextJumpTime();
        jump();
    }
    if (specialCooldown > 0) specialCooldown -= dt;
    timeSinceBreath += dt;
    if (!targetHero) return;
    const float dx = targetHero->getPositionX() - getPositionX();
    // Counters a burning hero who runs at the ghost on level ground. With dx = 200 the hero must
    // move left (vx < 0), with dx = -200 right; a hero standing still or running away does not
    // trigger it.
    if (targetHero->isOnFire() && isOnGround() && !isSliding() &&
        std::find(specialAttacks.begin(), specialAttacks.end(), SP_SLIDING) != specialAttacks.end()) {
        const float dy = targetHero->getBottom() - getBottom();
        const float vx = targetHero->getV().x;
        if (-SAME_HEIGHT < dy && dy < SAME_HEIGHT &&
            ((0 < dx && dx < SLIDE_RANGE && vx < 0) || (-SLIDE_RANGE < dx && dx < 0 && vx > 0)))
            doSpecialAttack(SP_SLIDING);
    }
    // Brings the next hop decision forward as the hero comes near: under 128 px it falls due on
    // the next update, under 192 px within 0.3 s. A timer that is already shorter than 0.3 s is
    // not lengthened.
    if (isOnGround() && jumpBackMode) {
        if (std::fabs(dx) < JUMP_BACK_NOW)
            jumpTimer = 0;
        else if (std::fabs(dx) < JUMP_BACK_SOON && jumpTimer > JUMP_BACK_SOON_TIME)
            jumpTimer = JUMP_BACK_SOON_TIME;
    }
}

void Enemy1::onReady() {
    Enemy::onReady();
    // With the timer at zero the first update already makes a hop decision.
    if (aggressivity >= 3) jumpTimer = 0;
}

// Takes a comma-separated list, so "1,3" allows slide and breath. Piece 4 is a mode and is not
// added to specialAttacks. Pieces apply from left to right and both 3 and 4 set heroRangeYMin:
// "3,4" leaves -256, "4,3" leaves -320.
void Enemy1::setSpesials(const std::string& special) {
    for (const std::string& piece : Util::split(special, ",")) {
        if (piece == "1") {
            addSpecialAttack(SP_SLIDING);
        } else if (piece == "2") {
            addSpecialAttack(SP_POUNCE);
        } else if (piece == "3") {
            heroRangeX = FIRE_RANGE_X;
            heroRangeYMin = FIRE_RANGE_Y_MIN;
            addSpecialAttack(SP_FIRE_BREATH);
        } else if (piece == "4") {
            jumpBackMode = true;
            heroRangeYMin = JUMP_BACK_RANGE_Y_MIN;
        } else {
            engine::logOnce("Enemy1: special attack \"%s\" is not one of 1 to 4; ignored", piece.c_str());
        }
    }
}

void Enemy1::closeAttack(engine::Node* target) {
    // A slide that touches the hero only sends the message, so it runs on without entering the
    // close attack state.
    if (isSliding())
        sendMessage(MSG_CLOSE_ATTACK);
    else
        Enemy::closeAttack(target);
    if (engine::random(0, 1) == 1) laughOnLanding = true;
}

bool Enemy1::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // Tested before stopSliding, so a hit that does not count leaves the slide running. One that
    // counts ends the slide first, and the base class then handles a ghost of standing height.
    if (!isAttackable()) return false;
    stopSliding();
    return Enemy::attackedBy(attacker, push, damage, hitPoint);
}

bool Enemy1::stompedBy(Entity* stomper) {
    if (isSliding()) return false;
    return Enemy::stompedBy(stomper);
}

void Enemy1::burn(bool on) {
    burning = on;
    if (skeleton) skeleton->setColor(on ? engine::Color3B(60, 60, 60) : engine::Color3B(255, 255, 255));
}

bool Enemy1::allowFlip() {
    if (isSliding()) return false;
    // Pounces and jumps back (400 or more) keep their facing in the air, while a plain hop at 200
    // or a step jump at 300 may turn.
    if (!isOnGround() && std::fabs(getV().x) > FAST_AIR_X) return false;
    return true;
}

void Enemy1::onHeroEvent(Hero* hero, int) {
    if (isActivated() && timeSinceBreath < HOT_HERO_TIME && hero && hero->isOnFire()) changeState(STATE_LAUGH, true);
}

// Running is refused outright, since this ghost only hops. Laugh and breath are protected from
// idle and landing requests, and a slide from idle and close attack, so that a routine request
// does not cut them short.
bool Enemy1::isAllowStateChange(int state) {
    if (state == STATE_RUN || !Enemy::isAllowStateChange(state)) return false;
    if ((state_ == STATE_LAUGH || state_ == STATE_MURVEL_BLOW) && (state == STATE_IDLE || state == STATE_LANDING))
        return false;
    if (state_ == STATE_MURVEL_SLIDE && (state == STATE_IDLE || state == STATE_CLOSE_ATTACK)) return false;
    return true;
}

void Enemy1::onStateChanged() {
    Enemy::onStateChanged();
    if (state_ == STATE_MURVEL_SLIDE) {
        onAnimSliding();
    } else if (state_ == STATE_MURVEL_BLOW) {
        playAnimation("blow", 1, false);
    }
}

void Enemy1::onLanding(Entity* s) {
    if (state_ == STATE_CLOSE_ATTACK) state_ = STATE_NONE;
    // The flag is cleared on every landing, so a pounce can cause a laugh only on the landing that
    // ends it.
    const bool afterPounce = pounceLanding;
    pounceLanding = false;
    if (afterPounce && targetHurtWithin(LAUGH_AFTER_HURT)) {
        delayer.addDelay(POUNCE_LAUGH_DELAY, [this] {
            changeState(STATE_LAUGH, true);
            targetHero = nullptr;
        });
        jumpTimer = engine::random(LAUGH_HOP_MIN, LAUGH_HOP_MAX);
        // Prevents a second laugh at the next landing, as the pounce has already earned one.
        laughOnLanding = false;
    } else if (laughOnLanding) {
        changeState(STATE_LAUGH, true);
        jumpTimer = engine::random(LAUGH_HOP_MIN, LAUGH_HOP_MAX);
        laughOnLanding = false;
    }
    Enemy::onLanding(s);
}

void Enemy1::onHitWall(Entity* s) {
    stopSliding();
    Enemy::onHitWall(s);
    // Jumping back into a wall would pin the ghost there, so the mode rests for 5 s. While it is
    // off, further wall hits skip this block and no second timer is added.
    if (jumpBackMode) {
        jumpBackMode = false;
        delayer.addDelay(WALL_JUMP_BACK_PAUSE, [this] { jumpBackMode = true; });
    }
}

// Empty here: calls from shared code such as onAnimIdle have no effect unless a derived ghost
// redefines the hook.
void Enemy1::eyeBlink(bool) {}
void Enemy1::clearAnimations() {}

void Enemy1::onAnimIdle() {
    playAnimation("idle", IDLE_SCALE, true);
    eyeBlink(false);
}

void Enemy1::onAnimJumpUp() {
    if (state_ != STATE_ATTACKED) playAnimation("jump_up", FAST_SCALE, false);
}

void Enemy1::onAnimJumpDown() {
    // A hop that is still playing its jump animation at the top is not restarted; only a fall
    // without one starts it here.
    if (state_ != STATE_ATTACKED && !isAnimationPlaying(skeleton, "jump_up"))
        playAnimation("jump_up", FAST_SCALE, false);
}

void Enemy1::onAnimLanding() { onAnimIdle(); }
void Enemy1::onAnimAttacked() { playAnimation("attacked", FAST_SCALE, false); }
void Enemy1::onAnimCloseAttack() { playAnimation("attack", FAST_SCALE, false); }

void Enemy1::onAnimLaugh() {
    playAnimation("laugh", 1, false);
    playSound("enemy1_laugh");
}

void Enemy1::onAnimDying() {
    if (skeleton && getSlope() != 0) {
        // Lays the dying ghost along the slope, turning radians into degrees. The sign follows the
        // facing because a negative scale X mirrors the rotation: a slope of 0.5 gives about -28.7
        // facing right and 28.7 facing left.
        const float turn = getScaleX() >= 0 ? -180.0f : 180.0f;
        skeleton->setRotation(getSlope() * turn / GAME_PI);
    }
    playAnimation(engine::random(0, 1) == 0 ? "dying" : "dying2", 1, false);
}
