/*
 * Leads the duck through the map and ties its fate to the level's. `updatePlay` keeps the duck
 * near the hero, holds back a hero who runs too far ahead and watches for the duck reaching the
 * finish. Collisions and quicksand end in `duckHit`, beams in `checkLaserCollision`, and both take
 * a life through `duckAttackedBy`. The duck answers with codes to `duckCallback`, which makes it
 * jump, frees it or fails the level. Lives and bonus follow the difficulty, which
 * `lastDifficultyLevel` carries over to later levels of this class.
 */
#include "Classes/challenge/LevelDuck.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/challenge/ChallengeDifficulty.h"
#include "Classes/challenge/Duck.h"
#include "Classes/challenge/DuckJump.h"
#include "Classes/challenge/DuckLives.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/ParticleShot.h"
#include "Classes/objects/ParticleControl.h"
#include "Classes/objects/QuickSand.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace K = EntityType;

namespace {

constexpr int FULL_BONUS = 100;
const engine::Vec2 KNOCK(200, 300);
const engine::Vec2 SAND_BOUNCE(100, 400);
const engine::Vec2 STEP_PROBE(64, 20);
constexpr float STEP_JUMP_VX = 150;
constexpr float STEP_ONE = 64;
constexpr float STEP_TWO = 128;
constexpr float STEP_THREE = 192;
constexpr float STEP_VY_ONE = 500;
constexpr float STEP_VY_TWO = 700;
constexpr float STEP_VY_THREE = 800;
constexpr float STUCK_NUDGE = 3;
constexpr float STUCK_PROBE = 64;
constexpr float FAILED_AFTER = 1;
constexpr float VANISH_SCALE = 0.6f;
constexpr float VANISH_LINGER = 3;
constexpr float FIRE_SCALE_TOUCH = 2;
constexpr float FIRE_SCALE_LASER = 3;
constexpr float FIRE_STOP = 0.2f;
constexpr float FIRE_LINGER = 1;
constexpr float LOS_STEP = 32;
const engine::Vec2 BUBBLE_AT(250, 350);
const engine::Rect BALLOON_INSETS(20, 11, 4, 4);
constexpr float BALLOON_PADDING = 40;
constexpr float BALLOON_HEIGHT = 45;
constexpr float BALLOON_X = 18;
constexpr float BUBBLE_TEXT_GAP = 6;
constexpr float BUBBLE_FONT = 24;
const engine::Color4B BUBBLE_COLOUR(110, 87, 29, 255);
constexpr float QUACKS[] = {0, 0.3f, 0.6f};
constexpr float BUBBLE_FADE_AFTER = 2.6f;
constexpr float BUBBLE_FADE = 0.2f;
constexpr float BUBBLE_GONE_AFTER = 3;
const engine::Size HEAD_SIZE(40, 40);

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

// Static, so that the choice outlives the level object: a rebuilt level that shows no chooser
// still gets it. -1 means that nothing was chosen yet.
int LevelDuck::lastDifficultyLevel = -1;

// The listed kinds cost the duck a life on touch. A new kind of hazard must be added here to hurt
// it; beams are handled apart from this list.
LevelDuck::LevelDuck(const LevelConfig& config)
    : LevelBonus(config), duckHarmfulKinds{K::ENEMY,       K::FIST_SENSOR,   K::HAND_ATTACK,  K::HEAD_BOMB,
                                           K::KNIFE,       K::BULLET,        K::ENEMY_SHIELD, K::SPIKE,
                                           K::TRAP_SPIKE,  K::ICE_KNIFE,     K::ENEMY_SWORD,  K::PENDULUM,
                                           K::SPIDER,      K::FROZEN_BULLET, K::LAVA,         K::FIRE_BULLET,
                                           K::ENEMY_WEAPON} {
    showDifficultyChooser = !Settings::testerMode;
    bonusCoins = Settings::testerMode ? 0 : FULL_BONUS;
    duckLives = 1;
    // Only the two easier choices need applying. Outside tester mode the values set above, one
    // life and 100 coins, are already those of the remaining one.
    if (lastDifficultyLevel == ChallengeDifficulty::COWARD || lastDifficultyLevel == ChallengeDifficulty::NORMAL) {
        applyDifficulty(lastDifficultyLevel);
    }
}

// Fewer lives pay more: with the default rewards it is 3 lives for 0 coins, 2 for 50 and 1 for
// 100. An unknown value counts as the hardest.
void LevelDuck::applyDifficulty(int difficulty) {
    if (difficulty == ChallengeDifficulty::COWARD) {
        duckLives = 3;
        bonusCoins = difficultyRewards[0];
    } else if (difficulty == ChallengeDifficulty::NORMAL) {
        duckLives = 2;
        bonusCoins = difficultyRewards[1];
    } else {
        duckLives = 1;
        bonusCoins = difficultyRewards[2];
    }
}

void LevelDuck::onDifficultySelected(int difficulty) {
    applyDifficulty(difficulty);
    lastDifficultyLevel = difficulty;
    // The hearts were first made with the GUI, before the choice, so they are made anew for the
    // chosen number of lives.
    createDuckLives();
}

void LevelDuck::build() {
    LevelBonus::build();
    // The finish waits for the duck, not the hero: its ordinary collisions are off, and
    // `updatePlay` tests the duck against it directly.
    if (finish != nullptr) finish->setCollision(false);
    // A copy is walked, because removing a door changes the entity list.
    for (Entity* e : std::vector<Entity*>(getEntityList())) {
        if (e->getType() == K::CHECKPOINT) {
            e->setVisible(false);
            e->setCollision(false);
        } else if (e->getType() == K::DOOR) {
            removeEntity(e, true);
        }
    }
}

void LevelDuck::createGUI() {
    Level::createGUI();
    createDuckLives();
}

void LevelDuck::createDuckLives() {
    // This runs for the GUI and again after a choice, so an earlier row is replaced. The duck may
    // exist by then and is given the same number, which keeps the hearts and its lives in step.
    if (duckLivesHud != nullptr) removeOverlayChild(duckLivesHud);
    duckLivesHud = DuckLives::create(duckLives);
    // Subtracting half the width keeps the row's right end at `LIVES_X`, so a longer row grows to
    // the left.
    duckLivesHud->setPosition(LIVES_X - duckLivesHud->getContentSize().width / 2, getHeight() - LIVES_FROM_TOP);
    duckLivesHud->setLocalZOrder(-1);
    addOverlayChild(duckLivesHud);
    if (escortedDuck != nullptr) escortedDuck->setLives(duckLives);
}

void LevelDuck::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                  engine::ValueMap& properties) {
    Level::createOtherObject(name, centre, size, properties);
    if (name == "duck") {
        // The first duck of the map is the one to escort; further ones are ignored.
        if (escortedDuck != nullptr) return;
        escortedDuck = new Duck(duckLives);
        // The duck's feet go to the bottom of the map object. With a centre at y = 100, an object
        // 64 px high and a duck 50 px high, the bottom is at 68 and the duck's centre at 93.
        escortedDuck->setPosition(centre.x, centre.y - size.height / 2 + escortedDuck->getContentSize().height / 2);
        escortedDuck->setCallback([this](Entity*, int code) { duckCallback(code); });
        addEntity(escortedDuck);
    } else if (name == "duck_jump") {
        // A speed missing from the pad's properties counts as 0.
        auto number = [&properties](const char* key) {
            auto it = properties.find(key);
            return it == properties.end() ? 0.0f : it->second.asFloat();
        };
        auto* pad = new DuckJump(number("vx"), number("vy"));
        pad->setRect(size.width, size.height);
        pad->setPosition(centre);
        addEntity(pad);
    }
}

void LevelDuck::showRules() {
    LevelBonus::showRules();
    const float y = RULES_HEIGHT / 2 - RULE_BELOW_TOP;
    addRuleLine(inLanguage("- Escort the duck", "- Kawal bebek"), ruleX(), y, RULE_WRAP);
    addForbiddenLine(ruleX(), y - RULE_LINE_GAP, {{"images/items_cp.png", 0}});
}

void LevelDuck::onAfterItemUse(int type) {
    Level::onAfterItemUse(type);
    if (type != PickableItem::CP_PORT) return;
    // The duck's collisions go off at once, while the failure itself comes 1 s later.
    if (escortedDuck != nullptr) escortedDuck->setCollision(false);
    failLater(TEXT_FORBIDDEN_USED, true);
}

void LevelDuck::updatePlay(float dt) {
    Level::updatePlay(dt);
    if (hero == nullptr || escortedDuck == nullptr) return;
    // Positive while the duck is ahead of the hero. It stops beyond `WAIT_AHEAD` and sets off
    // below `WALK_WITHIN`; at a distance that meets neither test it goes on with what it was
    // doing. A duck behind the hero has a negative d and so walks.
    const float d = escortedDuck->getPositionX() - hero->getPositionX();
    if (d > WAIT_AHEAD && escortedDuck->isWalking()) {
        escortedDuck->stop();
    } else if (d < WALK_WITHIN && !escortedDuck->isWalking()) {
        escortedDuck->walk();
    }
    // The distance is judged only while the hero stands on the ground. Once he is found too far
    // ahead, the check rests for `WAIT_CHECK_AGAIN` and `duckCloseEnough` stays false all that
    // time; the next check on the ground can release him.
    if (waitCheckArmed && hero->isOnGround()) {
        if (d < -HERO_TOO_FAR) {
            waitCheckArmed = false;
            duckCloseEnough = false;
            getDelayer()->addDelay(WAIT_CHECK_AGAIN, [this] { waitCheckArmed = true; });
        } else {
            duckCloseEnough = true;
        }
    }
    // Only the way to the right is blocked, on every update, so the hero can still walk back to
    // the duck.
    if (!duckCloseEnough) {
        heldRight = false;
        if (joyStick != nullptr && joyStick->getValue().x > 0) joyStick->setValue(engine::Vec2(0, 0));
        showWaitForMe();
    }
    // Quicksand is tested by hand and takes the same path as other contacts. The copy keeps the
    // loop valid should a hit change the list.
    for (QuickSand* sand : std::vector<QuickSand*>(quicksands)) {
        if (PlatformerWorld::isCollided(sand, escortedDuck)) duckHit(sand);
    }
    if (finish != nullptr && !duckHome && PlatformerWorld::isCollided(escortedDuck, finish)) {
        // The flag lets the completion be scheduled once, though the duck goes on touching the
        // finish. The delay of 0 hands the call to the delayer instead of ending the level in the
        // middle of this update.
        duckHome = true;
        getDelayer()->addDelay(0, [this] { completed(); });
    }
}

void LevelDuck::showWaitForMe() {
    // `updatePlay` calls this on every update while the hero is held back. The flag allows one
    // bubble at a time and is raised again when the bubble is removed after 3 s.
    if (!waitMessageAllowed) return;
    waitMessageAllowed = false;
    engine::Node* bubble = engine::Node::create();
    bubble->setName("wait for me");
    // The fade runs on the bubble node alone; without the cascade it would not reach the head, the
    // balloon and the text.
    bubble->setCascadeOpacityEnabled(true);
    bubble->setPosition(BUBBLE_AT);
    engine::Sprite* head = Picture::frame("duck_head.png", HEAD_SIZE);
    engine::Label* label = engine::Label::createWithTTF(Lang::getInstance()->getText(TEXT_WAIT), FONT, BUBBLE_FONT);
    label->setTextColor(BUBBLE_COLOUR);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(head->getContentSize().width / 2 + BUBBLE_TEXT_GAP, 0);
    engine::Scale9Sprite* balloon = engine::Scale9Sprite::createWithSpriteFrameName("duck_baloon.png", BALLOON_INSETS);
    // The balloon follows the length of the translated text: a label 100 px wide gets one of 140
    // px. It is added before the label, so that the text is drawn over it.
    balloon->setContentSize(engine::Size(label->getContentSize().width + BALLOON_PADDING, BALLOON_HEIGHT));
    balloon->setAnchorPoint(engine::Vec2(0, 0.5f));
    balloon->setPosition(BALLOON_X, 0);
    bubble->addChild(head);
    bubble->addChild(balloon);
    bubble->addChild(label);
    addOverlayChild(bubble);
    for (float at : QUACKS) {
        if (at == 0) {
            playSound("abs-quack");
        } else {
            getDelayer()->addDelay(at, [] { playSound("abs-quack"); });
        }
    }
    // The fade takes from 2.6 to 2.8 s, so the bubble is already invisible when it is removed at 3
    // s.
    getDelayer()->addDelay(BUBBLE_FADE_AFTER, [bubble] { bubble->runAction(engine::FadeOut::create(BUBBLE_FADE)); });
    getDelayer()->addDelay(BUBBLE_GONE_AFTER, [this, bubble] {
        removeOverlayChild(bubble);
        waitMessageAllowed = true;
    });
}

void LevelDuck::onCollided(Entity* a, Entity* b) {
    Level::onCollided(a, b);
    if (escortedDuck == nullptr) return;
    // The duck can be either one of the pair; the other one is what hit it.
    if (a == escortedDuck) {
        duckHit(b);
    } else if (b == escortedDuck) {
        duckHit(a);
    }
}

void LevelDuck::duckHit(Entity* entity) {
    Duck* duck = escortedDuck;
    if (duck == nullptr || entity == nullptr) return;
    const int kind = entity->getType();
    // The finish is kept out, so that it is never cast to an item here. Of the items only `CEMI`
    // works on the duck: it is used up, and hazards cannot hurt the duck while its vanish time
    // runs.
    if (kind == K::PICKABLE && entity != finish) {
        auto* item = static_cast<PickableItem*>(entity);
        if (item->getItemType() == PickableItem::CEMI) {
            removeEntity(item, true);
            if (engine::ParticleSystemQuad* vanish = engine::ParticleSystemQuad::create("particles/vanish.plist")) {
                vanish->setScale(VANISH_SCALE);
                vanish->setPosition(duck->getPosition());
                addChild(vanish);
                ParticleControl::create(vanish, this)->remove(VANISH_LINGER);
            }
            playSound("abs-vanish.ogg");
            duck->setVanish();
        }
    } else if (kind == K::LEVEL_SPECIAL) {
        // A pad launches only a duck that stands on the ground, so one flying through keeps its
        // own speed.
        if (auto* pad = dynamic_cast<DuckJump*>(entity); pad != nullptr && duck->isOnGround()) {
            duck->jump(pad->getJumpVX(), pad->getJumpVY());
        }
        return;
    }
    const bool harmful = std::find(duckHarmfulKinds.begin(), duckHarmfulKinds.end(), kind) != duckHarmfulKinds.end();
    // `isAttackeble` turns false with the hit, so a hazard that keeps touching the duck does not
    // take a life on each contact.
    if (duck->isAttackeble() && harmful) {
        // This reads the hazard's position and type, so it goes before the calls below that make
        // the hazard explode or stop.
        duckAttackedBy(entity);
        if (kind == K::HEAD_BOMB) {
            static_cast<Enemy2HeadBomb*>(entity)->explode();
        } else if (kind == K::FROZEN_BULLET || kind == K::FIRE_BULLET) {
            // Ice and fire shots alike stop on what they hit.
            if (kind == K::FIRE_BULLET) addFire(FIRE_SCALE_TOUCH);
            if (auto* shot = dynamic_cast<ParticleShot*>(entity)) shot->onHitHero();
        } else if (kind == K::ENEMY_WEAPON) {
            static_cast<Enemy5Weapon*>(entity)->hit();
        }
        return;
    }
    // Only a falling duck bounces. The bounce gives it an upward speed of 400, so the test fails
    // until it comes down again and one contact does not start jump after jump. Quicksand is not
    // among the harmful kinds and costs no life.
    if (kind == K::QUICKSAND && duck->getV().y < 0) duck->jump(SAND_BOUNCE.x, SAND_BOUNCE.y);
}

void LevelDuck::addFire(float scale) {
    engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create("particles/fire.plist");
    if (fire == nullptr || escortedDuck == nullptr) return;
    fire->setScale(scale);
    fire->setPosition(escortedDuck->getPosition());
    // The flame belongs to the level and not to the duck, so it stays at the place of the hit
    // while the duck is thrown away from it.
    addChild(fire);
    fire->setLocalZOrder(escortedDuck->getLocalZOrder());
    ParticleControl::create(fire, this)->remove(FIRE_STOP, FIRE_LINGER);
}

void LevelDuck::duckAttackedBy(Entity* attacker) {
    Duck* duck = escortedDuck;
    // The life is taken first, so that the hearts below show the number left after this hit.
    duck->attacked();
    if (duckLivesHud != nullptr) duckLivesHud->setCount(duck->getLives());
    // The duck is thrown away from the attacker: one to its right sends it off with (-200, 300).
    // Any other, or no attacker at all, sends it off with (200, 300) and mirrors it.
    if (attacker != nullptr && attacker->getPositionX() > duck->getPositionX()) {
        duck->setV(engine::Vec2(-KNOCK.x, KNOCK.y));
    } else {
        duck->setV(KNOCK);
        duck->setScaleX(-1);
    }
    playSound("hit");
    if (attacker != nullptr) {
        // The hit mark goes halfway between the two: with the attacker at x = 300 and the duck at
        // 200 it appears at 250.
        const engine::Vec2 middle = (attacker->getPosition() + duck->getPosition()) / 2;
        addHit(middle.x, middle.y);
        // The attacker can also be a shot, a spike or another hazard, so the type is checked
        // before the cast.
        if (attacker->getType() == K::ENEMY) static_cast<Enemy*>(attacker)->closeAttack(duck);
    }
}

void LevelDuck::checkLaserCollision() {
    Level::checkLaserCollision();
    if (escortedDuck == nullptr) return;
    for (engine::Node* node : std::vector<engine::Node*>(lasers)) {
        auto* beam = dynamic_cast<Enemy1Laser::Laser*>(node);
        // Asked anew for each beam: once one beam has hurt the duck, the others in the same pass
        // skip it.
        if (beam == nullptr || beam->isEnded() || !escortedDuck->isAttackeble()) continue;
        engine::Vec2 from;
        engine::Vec2 to;
        beam->getSegment(from, to);
        if (!PlatformerWorld::isEntityHitSegment(escortedDuck, from, to)) continue;
        // The beam's owner counts as the attacker, so the direction of the knock comes from where
        // the enemy stands and not from the beam.
        duckAttackedBy(beam->getOwner());
        playSound("hero_laser");
        playSound("hit");
        addFire(FIRE_SCALE_LASER);
    }
}

void LevelDuck::checkSandCollision() { Level::checkSandCollision(); }

void LevelDuck::enemyListener(Enemy* enemy, int code) {
    Level::enemyListener(enemy, code);
    // The base has already handled the event for the hero; what follows makes the duck a second
    // target, for enemies that can activate by themselves.
    if (code != 1 || escortedDuck == nullptr || !enemy->isSelfActivation()) return;
    // The height difference is taken between the feet, so that body size does not matter. An enemy
    // 100 px high at y = 150 and a duck 50 px high at y = 125 both stand at 100, which gives dy =
    // 0.
    const float dy = (escortedDuck->getPositionY() - escortedDuck->getContentSize().height / 2) -
                     (enemy->getPositionY() - enemy->getContentSize().height / 2);
    // An enemy already active is measured by its range for the hero, a waiting one by its
    // activation range.
    const bool active = enemy->isActivated();
    const float yMin = active ? enemy->getHeroRangeYMin() : enemy->getActivatedYMin();
    const float yPlus = active ? enemy->getHeroRangeYPlus() : enemy->getActivatedYPlus();
    const float xRange = active ? enemy->getHeroRangeX() : enemy->getActivatedDist();
    if (dy < yMin || dy > yPlus || std::abs(escortedDuck->getPositionX() - enemy->getPositionX()) > xRange) return;
    // The line of sight is tried only for a duck already within range; an enemy that cannot see it
    // neither wakes nor turns.
    if (!isLOS(enemy->getPosition(), escortedDuck->getPosition(), LOS_STEP, xRange)) return;
    if (!active) enemy->activate(0);
    // This runs after the base, so the duck has the last word on which way the enemy faces.
    if (enemy->allowFlip()) enemy->setScaleX(escortedDuck->getPositionX() < enemy->getPositionX() ? -1 : 1);
}

void LevelDuck::duckCallback(int code) {
    Duck* duck = escortedDuck;
    if (duck == nullptr) return;
    if (code == Duck::MSG_OBSTACLE) {
        // The probe lies 64 px ahead of the duck's centre and 20 px above it. If nothing solid is
        // there, the duck needs no jump.
        const engine::Vec2 p = duck->getPosition() + STEP_PROBE;
        if (!isPointHitStatic(p, true)) return;
        // The lowest free point decides the jump. With the probe and the point 64 px above it
        // blocked but the one at 128 px free, the duck jumps with (150, 700). If the point at 192
        // px is blocked as well, the obstacle is too high and the duck stays where it is.
        if (!isPointHitStatic(p + engine::Vec2(0, STEP_ONE), true)) {
            duck->jump(STEP_JUMP_VX, STEP_VY_ONE);
        } else if (!isPointHitStatic(p + engine::Vec2(0, STEP_TWO), true)) {
            duck->jump(STEP_JUMP_VX, STEP_VY_TWO);
        } else if (!isPointHitStatic(p + engine::Vec2(0, STEP_THREE), true)) {
            duck->jump(STEP_JUMP_VX, STEP_VY_THREE);
        }
    } else if (code == Duck::MSG_DIED) {
        getDelayer()->addDelay(FAILED_AFTER, [this] { showFailedDialog(); });
    } else if (code == Duck::MSG_STUCK) {
        // For a duck 40 px wide this point is 20 + 64 = 84 px ahead of its centre. If it is free,
        // the duck is moved 3 px on by hand to get past what holds it; with something solid there
        // it is left alone.
        const engine::Vec2 ahead(duck->getPositionX() + duck->getContentSize().width / 2 + STUCK_PROBE,
                                 duck->getPositionY());
        if (!isPointHitStatic(ahead, true)) duck->setPositionX(duck->getPositionX() + STUCK_NUDGE);
    }
}
