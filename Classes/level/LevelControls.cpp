// Keys and on-screen buttons: what each one makes the hero do. Every action
// checks the phase itself, so buttons and keys need no guards of their own.
#include <algorithm>

#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/RacketSpark.h"
#include "Classes/objects/Thunder.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/MissionDialog.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "engine/input/Events.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

// The handlers receive key codes as plain ints, so the enumerators are converted to match. It has
// to stay constexpr, because its results are used as case labels.
constexpr int key(Key code) { return static_cast<int>(code); }

/// The direction keys push the stick this far (px) from its centre.
constexpr float STICK_FULL = 100;
/// A falling hero jumps off the ground's edge only when sinking faster (px/s).
constexpr float FALL_JUMP_SPEED = -25;
/// Ground probe under a falling hero: 1 px steps over 14 px, refined to 0.04 px.
constexpr float FALL_PROBE_STEP = 1;
constexpr float FALL_PROBE_MAX = 14;
constexpr float FALL_PROBE_PRECISION = 0.04f;
// Taken from the power bank, whose value is shown as a share of 100. From 100 the bank lasts 14
// swings: 13 use 97.5, and the last takes the remaining 2.5.
constexpr float RACKET_CHARGE_PER_SWING = 7.5f;
constexpr float VANISH_SECONDS = 10;
constexpr float FULL_CHARGE = 100;
constexpr float STROOM_CHARGE = 5;
/// Active enemies nearer than this (px) to a discharging hero are hit.
constexpr float STROOM_RANGE = 384;
// Used both sideways and upward, so a struck enemy is thrown diagonally.
constexpr float STROOM_PUSH = 400;
/// The shock's flash stands this far (px) before and above the hero.
constexpr float THUNDER_X = 20;
constexpr float THUNDER_Y = 52;
constexpr int THUNDER_Z = 2;
/// A racket swing's two sparks: delay (s), offset (px) from the hero, size.
struct SwingSpark {
    float delay;
    float x;
    float y;
    float scale;
};
// The nearer spark comes first and the farther, double-sized one 0.08 s later, so the discharge
// seems to run outward. The x values are for a hero facing right; heroAttack mirrors them.
constexpr SwingSpark RACKET_SPARKS[] = {{0.1f, 70, 15, 1}, {0.18f, 130, 30, 2}};

// Stays silent when there is no MediaMap instance.
void playSound(const char* name) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(name, 1, 0);
}

}  // namespace

// --- keyboard --------------------------------------------------------------------------------

void Level::onKeyDown(int keyCode) {
    switch (keyCode) {
        case key(Key::KEY_BACK):
            onBackPressed();
            break;
        case key(Key::KEY_F1):
            // Finishing the level counts only during play, so F1 does nothing while paused.
            if (phase == LevelPhase::PLAYING) completed();
            break;
        case key(Key::KEY_F2):
            if (hero) hero->setSuper(!hero->isSuper());
            break;
        case key(Key::KEY_A):
            // The newest direction wins: pressing A drops a D that is still held, and the stick
            // swings fully left.
            heldLeft = true;
            heldRight = false;
            if (joyStick) joyStick->setValue(engine::Vec2(-STICK_FULL, 0));
            break;
        case key(Key::KEY_D):
            heldRight = true;
            heldLeft = false;
            if (joyStick) joyStick->setValue(engine::Vec2(STICK_FULL, 0));
            break;
        case key(Key::KEY_B):
            heroThrowBomb();
            break;
        case key(Key::KEY_J):
            heroThrow();
            break;
        case key(Key::KEY_K):
            heroAttack();
            break;
        case key(Key::KEY_L):
            jumpHeld = true;
            heroJump();
            break;
        case key(Key::KEY_O):
            if (phase == LevelPhase::PLAYING && hero) hero->cekReload();
            break;
        case key(Key::KEY_E):
            // The door's button must be on show. enterSubLevel then makes its own checks, so the
            // key can still be refused, for instance while the hero is being attacked.
            if (doorInFront && doorInFront->isButtonShowed())
                enterSubLevel(doorInFront->getTMX(), doorInFront->getDoorId());
            break;
        case key(Key::KEY_F):
            if (hero) {
                hero->heal(1);
                playSound("hero_food");
            }
            break;
        case key(Key::KEY_G):
            openItems();
            break;
        case key(Key::KEY_T):
            talkOrRead();
            break;
        case key(Key::KEY_I):
            if (hero == nullptr) break;
            // Switching on goes through heroTurnOnLamp, which also asks for a charged power bank.
            // Switching off needs no charge, only a hero who is not frozen, burning, glued or
            // slipping.
            if (!hero->isUsingLamp()) {
                heroTurnOnLamp();
            } else if (!hero->isFrozen() && !hero->isOnFire() && !hero->isGlued() && !hero->isSlip()) {
                hero->setUseLamp(false);
            }
            break;
        case key(Key::KEY_P):
            if (phase == LevelPhase::PAUSED) {
                resumeLevel();
            } else if (phase == LevelPhase::PLAYING) {
                // Only a level in play can be paused here and only a paused one resumed; in other
                // phases P does nothing.
                pauseLevel(false, false, true);
                // The game stays visible while paused this way.
                if (shade) shade->setVisible(false);
            }
            break;
        case key(Key::KEY_R):
            call(LevelEvent::RESTART, -1);
            break;
        case key(Key::KEY_V):
            if (hero) hero->setVanish(VANISH_SECONDS);
            break;
        default:
            break;
    }
}

void Level::onKeyUp(int keyCode) {
    switch (keyCode) {
        case key(Key::KEY_L):
            jumpHeld = false;
            break;
        case key(Key::KEY_D):
            heldRight = false;
            // Centre the stick only if it still points right. With D held and then A pressed, the
            // stick is at -100; letting go of D must not stop the walk to the left. The A branch
            // mirrors this.
            if (joyStick && joyStick->getValue().x > 0) joyStick->setValue(engine::Vec2(0, 0));
            break;
        case key(Key::KEY_A):
            heldLeft = false;
            if (joyStick && joyStick->getValue().x < 0) joyStick->setValue(engine::Vec2(0, 0));
            break;
        default:
            break;
    }
}

// Each press deals with one layer only: an open panel takes the press and returns, so the level is
// paused only when none of them is open.
void Level::onBackPressed() {
    if (bag) {
        closeItems(false);
        return;
    }
    if (signPanel) {
        hideSign();
        return;
    }
    if (newspaperPanel) {
        hideNewspaper();
        return;
    }
    if (bag) {
        closeItems(false);
        return;
    }
    if (missionDialog) {
        // close() can decline. The dialog then stays up, but the press is still used and does not
        // fall through to the pause.
        if (missionDialog->close()) hideMissionDialog();
        return;
    }
    if (phase == LevelPhase::PLAYING) pauseLevel(true, false, true);
}

// --- hero actions ----------------------------------------------------------------------------

void Level::talkOrRead() {
    // At most one talk, sign or thinker is started per press, and characters come before signs and
    // thinkers.
    if (phase != LevelPhase::PLAYING) return;
    // The key presses the first talk or read button on show, as a tap would;
    // a hidden character's button is not on show, whatever its timer says.
    for (NPC* npc : npcs) {
        if (npc->isEnable() && npc->isVisible() && npc->isTalkButtonShowed()) {
            npc->talk();
            return;
        }
    }
    // The type tag is tested before each cast, since static_cast does no check of its own. When
    // several buttons are on show, the first in list order is used.
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::SIGN && static_cast<Sign*>(e)->isButtonShowed()) {
            static_cast<Sign*>(e)->read();
            return;
        }
        if (e->getType() == EntityType::THINKER && static_cast<Thinker*>(e)->isButtonShowed()) {
            static_cast<Thinker*>(e)->think();
            return;
        }
    }
}

// Picks one of three jumps. Diving or standing gives the normal jump; sinking faster than 25 px/s
// gives jump2 with the measured gap below the feet; otherwise a hero in sand gets the sand jump.
// At -30 px/s the ground is probed, at -10 only the sand test remains. In other cases the press
// does nothing.
void Level::heroJump() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    if (hero->diving || hero->isOnGround()) {
        hero->jump(0);
    } else if (hero->getV().y < FALL_JUMP_SPEED) {
        // The probe starts at the feet, not at the hero's position, so the result is the gap still
        // to fall.
        const engine::Vec2 feet(hero->getPositionX(), hero->getBottom());
        hero->jump2(calculateDistanceToGround(feet, FALL_PROBE_STEP, FALL_PROBE_MAX, FALL_PROBE_PRECISION, true));
    } else if (hero->isSanded()) {
        hero->jumpSand();
    }
}

void Level::heroAttack() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    const bool started = hero->attack();
    stickHits.clear();
    // Charge is spent only when attack() reports that a swing started; a refused press costs
    // nothing.
    if (started && hero->getWeaponType() == Weapon::RACKET) {
        Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
        if (bank != nullptr && bank->value > 0) {
            // Held at 0: with 5 left, 5 - 7.5 would be negative, so the bank ends at 0. That swing
            // still gets its sparks, and the check further down then swaps the racket for the
            // stick.
            bank->value = std::max(bank->value - RACKET_CHARGE_PER_SWING, 0.0f);
            if (powerBankBar) powerBankBar->setValue(bank->value / FULL_CHARGE);
            playSound("hero_racket");
            // Facing is read from the sign of scaleX. For a hero at x 500 facing left the sparks
            // stand at 430 and 370, and their negative x scale turns the pictures round too.
            const float side = hero->getScaleX() < 0 ? -1.0f : 1.0f;
            for (const SwingSpark& spark : RACKET_SPARKS) {
                RacketSpark* node = RacketSpark::create(spark.delay);
                node->setPosition(hero->getPositionX() + side * spark.x, hero->getPositionY() + spark.y);
                node->setScale(side * spark.scale, spark.scale);
                getStage()->addChild(node);
            }
        }
        // Kept outside the charge test so that it also covers a swing made with no bank or an
        // empty one: no sparks, and back to the stick.
        if (bank == nullptr || bank->value <= 0) changeWeapon(Weapon::STICK);
    }
    // The melee hit object must be tested in the very next pair phase.
    quadTreeRefresh();
}

void Level::heroThrow() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    // A throw from the ground stops the hero's walk. In the air the horizontal speed is kept, so
    // the jump's path is not cut short.
    if (hero->throwFireball() && hero->isOnGround()) hero->setVX(0);
}

void Level::heroThrowBomb() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    if (hero->throwBomb() && hero->isOnGround()) hero->setVX(0);
}

void Level::heroReload() {
    if (phase != LevelPhase::PLAYING || hero == nullptr) return;
    hero->cekReload();
}

void Level::heroTurnOnLamp() {
    if (hero == nullptr || hero->isFrozen() || hero->isOnFire() || hero->isGlued() || hero->isSlip()) return;
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    // The lamp runs on the power bank: without one, or with no charge left, it stays off and no
    // sound is played.
    if (bank == nullptr || bank->value <= 0) return;
    hero->setUseLamp(true);
    playSound("hero_lantern");
}

void Level::heroTurnOffLamp() {
    if (hero == nullptr || hero->isFrozen() || hero->isOnFire() || hero->isGlued() || hero->isSlip()) return;
    hero->setUseLamp(false);
}

void Level::onHeroSwitchLamp(bool) {}

void Level::heroStroom() {
    // The discharge works only from the ground; in the air nothing is spent, shown or hit.
    if (hero == nullptr || !hero->isOnGround()) return;
    hero->startStroom();
    playSound("abs-stroom.ogg");
    auto* flash = new Thunder();
    flash->setPosition(hero->getPositionX() + (hero->getScaleX() < 0 ? -THUNDER_X : THUNDER_X),
                       hero->getPositionY() + THUNDER_Y);
    addEntity(flash);
    flash->setLocalZOrder(THUNDER_Z);
    // Without a power bank the strike costs nothing; the charge never goes below 0.
    if (Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK)) {
        bank->value = std::max(bank->value - STROOM_CHARGE, 0.0f);
        if (powerBankBar) powerBankBar->setValue(bank->value / FULL_CHARGE);
    }
    const engine::Vec2 at = hero->getPosition();
    // Walks a copy, so a hit that adds or removes entities cannot invalidate the loop.
    for (Entity* e : std::vector<Entity*>(getEntityList())) {
        if (e->getType() != EntityType::ENEMY) continue;
        auto* enemy = static_cast<Enemy*>(e);
        // Squared lengths are compared, which spares a square root. The limit is exclusive, so an
        // enemy exactly 384 px away is not hit.
        if ((enemy->getPosition() - at).lengthSquared() >= STROOM_RANGE * STROOM_RANGE || !enemy->isActivated())
            continue;
        // Enemies are pushed away from the hero. One at exactly the hero's x goes left.
        const float push = enemy->getPositionX() > at.x ? STROOM_PUSH : -STROOM_PUSH;
        enemy->attackedBy(hero, engine::Vec2(push, STROOM_PUSH), 1, engine::Vec2());
    }
}
