/*
 * Drives a ghost that fights on a timer: updateLife counts down to decide(), which picks a knife
 * hop, a sharpening stop, a special or a teleport. The choice becomes a state; isAllowStateChange
 * filters the change, onStateChanged starts a clip, and the skeleton's callbacks report its events
 * and its end, which lead on to the next state. Hops and teleports span many ticks through
 * `delayer`, so their later steps look again at the target, the state or death. Knives and freezes
 * are asked of the level by message.
 */
#include "Classes/enemies/Enemy3.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "Classes/app/Util.h"
#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"

// Filled by the first constructor that receives it as `cache`; the black variant passes the same
// pointer, so both skins share one load.
std::shared_ptr<const spine::SkeletonData> Enemy3::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
// Time scales, not sizes: at 0.5 a clip lasts twice as long, at 2 half as long.
constexpr float IDLE_SCALE = 0.5f;
constexpr float FAST_SCALE = 2;
constexpr float LAUGH_SCALE = 0.6f;
/// One fade at a time: a teleport's fade replaces the one before.
constexpr int FADE_TAG = 3301;
}  // namespace

Enemy3::Enemy3(PlatformerWorld* world) : Enemy3(world, "enemy3", "white", spinejsonData) {}

// `cache` is a reference because the loaded data is written back into the caller's static pointer.
// A variant with another skeleton needs a pointer of its own: if `cache` is already filled, the
// files for `name` are not read.
Enemy3::Enemy3(PlatformerWorld* world, const char* name, const char* skin,
               std::shared_ptr<const spine::SkeletonData>& cache)
    : world(world) {
    enemyType = KUNTI;
    setFullHP(FULL_HP);
    numCoins = COINS;
    activatedDist = ACTIVATION_DIST;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y;
    heroRangeYMin = -RANGE_Y;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    knivesBeforeSharpen = engine::random(KNIVES_MIN, KNIVES_MAX);
    const std::string base = std::string("anim/") + name;
    // Read once per class; every Kunti builds its own node over the shared data.
    if (!cache) cache = spine::SkeletonDataCache::getInstance()->load(base + ".json", base + ".atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(cache);
    if (*skin) skeleton->setSkin(skin);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    // An extra reference besides the one addChild takes, so the pointer stays valid until the
    // destructor releases it, even if the node is removed from its parent first.
    skeletonWrapper->retain();
    skeletonWrapper->setPosition(0, RENDER_Y);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    // The handlers are virtual, so a variant's override is reached although the listeners are
    // registered in this constructor.
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

Enemy3::~Enemy3() {
    if (skeletonWrapper) skeletonWrapper->release();
}

void Enemy3::playAnimation(const char* name, float timeScale, bool loop) {
    if (!skeleton) return;
    // The time scale stays on the skeleton from clip to clip, so it is set on each call; otherwise
    // a clip following "attacked" would also run at double speed.
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

// --- sub-base hooks -------------------------------------------------------------------

bool Enemy3::onRegularHit(Entity*) {
    if (dodgeBlockTime > 0 || state_ == STATE_KUNTI_SHARPEN) return true;
    // Forgotten before the teleport because endTeleport reads it 0.7 s later: with no target by
    // then, the Kunti lands around its home and not beside the hero.
    targetHero = nullptr;
    startTeleport();
    return false;
}

void Enemy3::attackKnife() {
    // Restarted even when no hop follows, so an unattackable hero does not make each later
    // decision a forced knife.
    knifeIdleTime = 0;
    if (!targetHero || !targetHero->isAttackable()) return;
    setGravityRatio(HOP_GRAVITY);
    setVY(HOP_SPEED);
    knifeHop = true;
    // Gravity comes back whatever the state, so a hop cut short by a hit does not leave the Kunti
    // floating. The knife needs STATE_JUMP_UP: if something else took over meanwhile, none is
    // thrown.
    delayer.addDelay(HOP_TIME, [this] {
        setGravityRatio(1);
        if (state_ == STATE_JUMP_UP) {
            changeState(STATE_KUNTI_THROW, false);
            throwKnifeEvt();
        }
        // The hop is over either way: a later ceiling must not throw.
        knifeHop = false;
    });
    // Counts hops begun, not knives released: an interrupted hop still brings sharpening nearer.
    ++knivesThrown;
}

void Enemy3::sharpenKnife() {
    sharpenTimer = SHARPEN_TIME;
    knivesThrown = 0;
    knivesBeforeSharpen = engine::random(KNIVES_MIN, KNIVES_MAX);
    changeState(STATE_KUNTI_SHARPEN, false);
}

// Timeline with the current numbers: faded out at 0.5 s, moved at 0.7 s, collision and
// `teleporting` restored at 1.0 s, fully visible at 1.2 s. It can therefore be hit slightly before
// the fade-in ends.
void Enemy3::startTeleport() {
    if (trapped || teleporting) return;
    teleporting = true;
    setCollision(false);
    stopActionByTag(FADE_TAG);
    engine::Action* fade = engine::FadeOut::create(TELEPORT_FADE);
    fade->setTag(FADE_TAG);
    runAction(fade);
    playSound("enemy3_teleport_start");
    delayer.addDelay(TELEPORT_TIME, [this] { endTeleport(); });
}

// The one step that names the kind of knife; the bomb variant redefines it and keeps the hop, the
// count and the timing.
void Enemy3::throwKnifeEvt() { sendMessage(MSG_KUNTI_KNIFE); }

void Enemy3::endTeleport() {
    if (targetHero && engine::rand_0_1() < nearTeleportChance) {
        const float heroX = targetHero->getPositionX();
        const int d = engine::random(NEAR_MIN, NEAR_MAX);
        // Back close to the hero, on the side of its home.
        teleportX = heroX < homeX ? heroX + d : heroX - d;
        // A running hero overrides the random distance: at x 500 and 150 px/s the landing is x
        // 620, in his path; standing there with the home at x 800 and d = 20, it is x 520.
        const float heroVX = targetHero->getV().x;
        if (heroVX > RUNNING_HERO)
            teleportX = heroX + AHEAD;
        else if (heroVX < -RUNNING_HERO)
            teleportX = heroX - AHEAD;
    } else {
        // With the home at x 1000 this gives 616 to 1384, before the bounds below cut it.
        teleportX = homeX + engine::random(-teleportHalfRange, teleportHalfRange);
    }
    // Each bound applies only when the map set it: an open bound is no wall at x 0.
    if (teleportMinX != 0 && teleportX < teleportMinX) teleportX = teleportMinX;
    if (teleportMaxX != 0 && teleportX > teleportMaxX) teleportX = teleportMaxX;
    // Only x changes; the height is kept from where the Kunti vanished.
    setPositionX(teleportX);
    sendMessage(MSG_KUNTI_TELEPORT_END);
    stopActionByTag(FADE_TAG);
    engine::Action* fade = engine::FadeIn::create(TELEPORT_FADE);
    fade->setTag(FADE_TAG);
    runAction(fade);
    delayer.addDelay(TELEPORT_SETTLE, [this] {
        teleporting = false;
        // A Kunti killed during the settling time must not become solid again.
        if (!hasDied()) setCollision(true);
    });
    sendMessage(MSG_SHOW_IN_DARK);
    playSound("enemy3_teleport_stop");
}

// --- operations -------------------------------------------------------------------------

bool Enemy3::hitByMurvelFly() {
    if (engine::rand_0_1() < flyHitChance) return true;
    // Unlike onRegularHit this keeps the target, so the Kunti may come back right beside the hero.
    startTeleport();
    return false;
}

void Enemy3::setTeleportRange(float min, float max) {
    // Swapped only when both are set, since 0 means open: (300, 0) is a lower bound of 300, and
    // swapping would turn it into an upper one.
    if (min != 0 && max != 0 && min > max) std::swap(min, max);
    teleportMinX = min;
    teleportMaxX = max;
}

// Higher aggressivity shortens the wait: 0 gives 2.5 to 3 s, 3 and above 0.5 to 1 s, and a
// negative value a fixed 3 s.
float Enemy3::drawDecisionDelay() const {
    if (aggressivity < 0) return 3;
    switch (aggressivity) {
        case 0:
            return engine::random(2.5f, 3.0f);
        case 1:
            return engine::random(2.0f, 2.5f);
        case 2:
            return engine::random(1.0f, 2.0f);
        default:
            return engine::random(0.5f, 1.0f);
    }
}

void Enemy3::decide() {
    // Re-armed before any early return, so a decision that leads to nothing still costs a full
    // delay.
    decisionTimer = drawDecisionDelay();
    if (state_ == STATE_LAUGH || state_ == STATE_KUNTI_SHARPEN) return;
    if (!targetHero) {
        if (engine::rand_0_1() < unseenTeleportChance && isOnGround()) startTeleport();
        return;
    }
    if (teleporting || !isOnGround()) return;
    // With knivesBeforeSharpen at 3, three hops bring the count to 3 and the next decision on the
    // ground sharpens. It comes before the attacks so that none can postpone it.
    if (knivesThrown >= knivesBeforeSharpen) {
        sharpenKnife();
        return;
    }
    // Keeps a run of teleports and specials from going on without knives.
    if (knifeIdleTime > KNIFE_IDLE_LIMIT) {
        attackKnife();
        return;
    }
    if (attackSpecial()) return;
    if (engine::rand_0_1() >= CHANCE)
        attackKnife();
    else
        startTeleport();
}

bool Enemy3::attackSpecial() {
    if (specials.empty()) return false;
    if (targetHero && targetHero->isFrozen()) {
        attackKnife();
        return true;
    }
    if (engine::rand_0_1() > specialChance) return false;
    // Each entry is equally likely, so a repeated id weighs more: "1,1,2" freezes two times in
    // three. An id other than SP_FREEZE uses up the decision without an attack.
    const int id = specials[engine::random(0, static_cast<int>(specials.size()) - 1)];
    if (id != SP_FREEZE) return true;
    changeState(STATE_KUNTI_FREEZE, false);
    sendMessage(MSG_SHOW_IN_DARK);
    return true;
}

void Enemy3::onAnimationEvent(const std::string& name) {
    // Here "attack2" is an event inside the clip, not the clip's name: the freeze goes out at that
    // moment, and a clip cut short before it freezes nobody.
    if (name == "attack2") {
        sendMessage(MSG_KUNTI_FREEZE);
    } else if (name == "sharp") {
        playSound("enemy3_sharp");
    }
}

void Enemy3::onAnimationCompleted(const std::string& name) {
    if (name == "attack") {
        // Two close attacks in three end with a laugh.
        changeState(engine::random(0, 2) == 2 ? STATE_IDLE : STATE_LAUGH, true);
    } else if (name == "attack_air" || name == "attack2" || name == "laugh") {
        // isAllowStateChange refuses STATE_IDLE while freezing or laughing, so leaving those
        // states relies on the `true` passed here.
        changeState(STATE_IDLE, true);
    } else if (name == "attack3") {
        changeState(STATE_KUNTI_DESCENT, true);
    } else if (name == "die") {
        if (vanishTimer <= 0) vanish();
    }
}

// --- redefined enemy operations ---------------------------------------------------------------

void Enemy3::onEnter() {
    Enemy::onEnter();
    // Taken on entering the scene, once the level has placed the Kunti; entering again makes the
    // current x the new home.
    homeX = getPositionX();
}

void Enemy3::onLanding(Entity*) {
    // Not the base's landing: a knocked-back Kunti leaves its hurt state
    // through the walking states once it has stopped.
    setMaxFallSpeed(0);
    // Gives the next fall its full 3 s of slow sinking.
    airTime = 0;
}

void Enemy3::onHitCeilling(Entity* s) {
    Enemy::onHitCeilling(s);
    // A ceiling ends the rise early, so the knife leaves now; the pending hop delay then finds
    // STATE_KUNTI_THROW and adds no second one.
    if (!knifeHop) return;
    changeState(STATE_KUNTI_THROW, false);
    throwKnifeEvt();
    knifeHop = false;
}

void Enemy3::onAnimIdle() {
    // Undoes whatever the last clip left on bones and slots that "idle" does not animate itself.
    if (skeleton) skeleton->setToSetupPose();
    playAnimation("idle", IDLE_SCALE, true);
}

void Enemy3::onAnimJumpUp() { playAnimation("descent", 1, false); }
void Enemy3::onAnimJumpDown() { playAnimation("descent", 1, false); }

// Protects clips from the routine requests made while moving. updateLife asks for the descent on
// each falling tick, so the throw and the hurt state must refuse it or they would be cut off in
// the air.
bool Enemy3::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    switch (state_) {
        case STATE_KUNTI_FREEZE:
            return state != STATE_IDLE;
        case STATE_ATTACKED:
            return state != STATE_RUN && state != STATE_KUNTI_DESCENT;
        case STATE_LAUGH:
            return state != STATE_IDLE && state != STATE_LANDING;
        case STATE_KUNTI_THROW:
            return state != STATE_IDLE && state != STATE_JUMP_UP && state != STATE_JUMP_DOWN &&
                   state != STATE_KUNTI_DESCENT;
        case STATE_KUNTI_SHARPEN:
            return state != STATE_IDLE;
        default:
            return true;
    }
}

void Enemy3::onStateChanged() {
    Enemy::onStateChanged();
    // Reset on each change, so the 20 px lower offset of sharpening ends with that state.
    if (skeletonWrapper) skeletonWrapper->setPosition(0, RENDER_Y);
    switch (state_) {
        case STATE_KUNTI_FREEZE:
            if (targetHero) faceTo(targetHero->getPositionX());
            playAnimation("attack2", 1, false);
            break;
        case STATE_KUNTI_THROW:
            playAnimation("attack3", 1, false);
            break;
        case STATE_KUNTI_DESCENT:
            playAnimation("descent", 1, false);
            break;
        case STATE_KUNTI_SHARPEN:
            if (skeletonWrapper) skeletonWrapper->setPosition(0, SHARPEN_RENDER_Y);
            playAnimation("sharpen", 1, true);
            break;
        default:
            break;
    }
}

bool Enemy3::stompedBy(Entity* stomper) {
    // A stomp closes the dodge-block window, and that window does not let the stomp itself land:
    // only sharpening does.
    dodgeBlockTime = 0;
    if (state_ == STATE_KUNTI_SHARPEN) return Enemy::stompedBy(stomper);
    targetHero = nullptr;
    startTeleport();
    return false;
}

void Enemy3::burn(bool on) { burning = on; }

void Enemy3::setSpesials(const std::string& special) {
    Enemy::setSpesials(special);
    for (const std::string& piece : Util::split(special, ",")) {
        if (piece.empty()) continue;
        // A piece that is not a number is outside the map format: skipped.
        try {
            size_t used = 0;
            const int id = std::stoi(piece, &used);
            // stoi stops at the first character it cannot use, so "12a" reads 12 with `used` 2 of
            // 3 and is rejected. Text without a number, or one too large for int, throws and ends
            // in the same log line.
            if (used == piece.size()) {
                specials.push_back(id);
                continue;
            }
        } catch (const std::exception&) {
        }
        engine::logOnce("Enemy3: special \"%s\" is not a number; ignored", piece.c_str());
    }
}

void Enemy3::setAggressivity(int value) {
    Enemy::setAggressivity(value);
    // A negative value keeps the current chance; values above 3 share the last entry.
    if (value < 0) return;
    static constexpr float NEAR_CHANCE[] = {0.5f, 0.7f, 0.8f, 1.0f};
    nearTeleportChance = NEAR_CHANCE[value < 3 ? value : 3];
}

bool Enemy3::allowFlip() {
    if (state_ == STATE_KUNTI_FREEZE || state_ == STATE_KUNTI_THROW) return false;
    return Enemy::allowFlip();
}

void Enemy3::eyeBlink(bool) {}

void Enemy3::onAnimAttacked() { playAnimation("attacked", FAST_SCALE, false); }

// The choice also decides the ending: "attack" may lead to a laugh, "attack_air" goes back to
// idle.
void Enemy3::onAnimCloseAttack() { playAnimation(isOnGround() ? "attack" : "attack_air", FAST_SCALE, false); }

void Enemy3::onAnimLaugh() {
    playAnimation("laugh", LAUGH_SCALE, false);
    playSound("enemy3_laugh");
}

void Enemy3::onAnimDying() {
    if (skeleton && getSlope() != 0) {
        // The slope is in radians: 0.5 gives about 28.7 degrees. The sign follows the facing
        // because a negative scale mirrors the rotation, and the body must lie along the ground
        // either way.
        const float degrees = getSlope() * 180 / GAME_PI;
        skeleton->setRotation(getScaleX() > 0 ? -degrees : degrees);
    }
    playAnimation("die", 1, false);
}

void Enemy3::onForcedActivate() {
    Enemy::onForcedActivate();
    if (!world) return;
    const float below = world->calculateDistanceToGround(engine::Vec2(getPositionX(), getBottom()), GROUND_PROBE_STEP,
                                                         GROUND_PROBE_MAX, GROUND_PROBE_PRECISION, false);
    // Dropped in from above, it throws at once.
    if (below > HIGH_DROP) {
        // Skips attackKnife, so this knife needs no target and does not count towards sharpening.
        changeState(STATE_KUNTI_THROW, false);
        throwKnifeEvt();
    }
}

void Enemy3::updateLife(float dt) {
    decisionTimer -= dt;
    knifeIdleTime += dt;
    // Out of view the countdown stays expired: the decision comes on the first tick in view.
    if (decisionTimer < 0 && isInView()) decide();
    if (!isOnGround()) {
        if (getV().y < 0) changeState(STATE_KUNTI_DESCENT, false);
        // Falls at 100 px/s at most while airTime is within 3 s; after that 0 lifts the cap.
        // airTime also includes the rise of a hop.
        if (state_ == STATE_KUNTI_DESCENT && airTime <= DESCENT_LIMIT) setMaxFallSpeed(DESCENT_SPEED);
        airTime += dt;
        if (airTime > DESCENT_LIMIT) setMaxFallSpeed(0);
    }
    if (sharpenTimer > 0) {
        sharpenTimer -= dt;
        if (sharpenTimer <= 0) {
            sharpenTimer = 0;
            // The timer runs on if something else ended the sharpening; the check keeps it from
            // pulling a hurt or dying Kunti back to idle.
            if (state_ == STATE_KUNTI_SHARPEN) changeState(STATE_IDLE, true);
        }
    }
}

void Enemy3::update(float dt) {
    Enemy::update(dt);
    if (dodgeBlockTime > 0) dodgeBlockTime -= dt;
}
