/*
 * Extends `Level` with what boss stages share: gates and their switches, a rules board, boss
 * bombs, parachute waves and floor debris. Map objects enter through `createBossObject`, which
 * installs the callbacks that later lead back here, such as a pushed switch opening its gate. A
 * wave runs from `placeParachutes` through the parachute messages to a created enemy or item.
 * `ttBoard` and `ttTouch` exist together while the board is open, and `debris` is filled by
 * `breakIntoDebris` and drained by `stepDebris`.
 */
#include "Classes/boss/LevelBoss.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Classes/app/Picture.h"
#include "Classes/boss/TTBoss.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/enemies/Enemy1Kungfu.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/enemies/Enemy2Var1.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Gate2.h"
#include "Classes/objects/GateSwitch.h"
#include "Classes/objects/Parachute.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/InvButton.h"

namespace {
constexpr const char* FONT = "fonts/Loosey Sans.otf";
constexpr float CHECK_POINT_SOUND_AFTER = 0.5f;
/// Rules board texts: sizes and places (px from the board's corner or edges).
constexpr float TITLE1_SIZE = 42;
constexpr float TITLE2_SIZE = 36;
constexpr float RULES_SIZE = 28;
constexpr float TITLE_RIGHT = 50;
constexpr float TITLE1_DOWN = 50;
constexpr float TITLE2_DOWN = 90;
constexpr float RULES_DOWN = 140;
constexpr float RULES_MARGIN = 80;
constexpr float HEAD_X = 56;
constexpr float HEAD_DOWN = 60;
constexpr float HEAD_SIZE = 80;
constexpr float TT_PICTURE_WIDTH = 64;
constexpr float TT_PICTURE_HEIGHT = 96;

// Language 1 selects the Indonesian titles; a missing `Lang` instance falls back to the English
// ones.
bool indonesian() { return Lang::getInstance() && Lang::getInstance()->getLang() == 1; }

// Keeps the index inside the three-step throw speed tables: -1 gives 0 and 5 gives 2.
int speedIndex(int aggressivity) { return std::clamp(aggressivity, 0, 2); }
}  // namespace

LevelBoss::LevelBoss(const LevelConfig& config) : Level(config) {}

// --- build and map objects ----------------------------------------------------------------------------------

void LevelBoss::build() {
    Level::build();
    disabledItems.push_back(PickableItem::CP_PORT);
    // Remembers the track that is current once the base build has finished.
    mapMusic = currentMusic;
}

// The handled flag is dropped, so an unknown name passes without effect.
void LevelBoss::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                  engine::ValueMap& values) {
    createBossObject(name, centre, size, values);
}

bool LevelBoss::createBossObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                 engine::ValueMap& values) {
    // A missing property reads as 0, so a gate or switch without an id gets id 0.
    auto intValue = [&values](const char* key) {
        auto found = values.find(key);
        return found == values.end() ? 0 : found->second.asInt();
    };
    if (name == "tt_boss") {
        engine::Sprite* board = Picture::file("images/tt_boss.png", engine::Size(TT_PICTURE_WIDTH, TT_PICTURE_HEIGHT));
        // With the anchor at the bottom centre, the y below is where the picture's foot goes:
        // `TT_PICTURE_GAP` under the lower edge of the map rectangle.
        board->setAnchorPoint(engine::Vec2(0.5f, 0));
        board->setPosition(centre.x, centre.y - (size.height / 2 + TT_PICTURE_GAP));
        addChild(board);
        // Kept in a member because `readNewspaper` recognises the rules sign by this pointer, and
        // `showTTBoss` takes the rules text from it.
        ttSign = new TTBoss();
        ttSign->setPosition(centre);
        addEntity(ttSign);
        createNewspaper(ttSign);
        return true;
    }
    if (name == "gate2") {
        auto* gate = new Gate2(size.height, intValue("id"));
        gate->setPosition(centre);
        addStatic(gate);
        gates.push_back(gate);
        return true;
    }
    if (name == "gate_btn") {
        auto* button = new GateSwitch(intValue("gate_id"));
        // The map gives the rectangle's centre, but the switch must stand on its lower edge. With
        // centre y 100 and height 40 that edge is 80, and half the switch height is added to it.
        button->setPosition(centre.x, centre.y - size.height / 2 + GateSwitch::HEIGHT / 2);
        addEntity(button);
        // The cast relies on this callback being installed on a `GateSwitch`. The switch carries
        // the id of the gate it opens, not an id of its own.
        button->setCallback([this](Entity* e, int code) {
            if (code == GateSwitch::MSG_PUSHED) openBossGate(static_cast<GateSwitch*>(e)->getID());
        });
        return true;
    }
    if (name == "enemy1_boss") {
        // Placed like any map enemy, so that its map properties (agr,
        // special, hp) apply; the name still counts as not handled.
        createEnemy(centre.x, centre.y - size.height / 2, new Enemy1Boss(this), values);
    }
    return false;
}

// --- music --------------------------------------------------------------------------------------------------

// --- hero ---------------------------------------------------------------------------------------------------

void LevelBoss::onHeroDie() {
    Level::onHeroDie();
    stopMusicBattle();
}

void LevelBoss::retryFromCP(CheckPoint* checkPoint) {
    if (!checkPoint || !hero) return;
    // Only a boss checkpoint comes with a freshly built map and a living
    // hero; a retry from any other checkpoint needs the whole revival.
    if (checkPoint->getCPType() != CheckPoint::KIND_BOSS || hero->isDied()) {
        Level::retryFromCP(checkPoint);
        return;
    }
    reportEvent("retry from checkpoint " + std::to_string(checkPoint->getTID()));
    lastCheckPoint = checkPoint;
    // Entities are positioned by their centre, so half the hero's height is added to put the feet
    // level with the checkpoint's bottom: bottom 200 and height 60 give y 230.
    hero->setPosition(checkPoint->getPositionX(), checkPoint->getBottom() + (hero->getTop() - hero->getBottom()) / 2);
    checkPoint->setActivated();
    getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
    // The sound plays half a second later, so the lambda holds a retained handle instead of the
    // raw pointer, which could outlive the checkpoint.
    getDelayer()->addDelay(CHECK_POINT_SOUND_AFTER, [held = engine::retainShared(checkPoint)]() { held->playSound(); });
}

// The base class goes first, and a hit it handles ends here. For a switch this merely pushes it;
// the gate opens when the switch reports `MSG_PUSHED` to the callback from `createBossObject`.
bool LevelBoss::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (entity && entity->getType() == EntityType::GATE_SWITCH) {
        static_cast<GateSwitch*>(entity)->push();
        return true;
    }
    return false;
}

// --- the shrouded ghost boss ---------------------------------------------------------------------------------

void LevelBoss::enemyListener(Enemy* enemy, int code) {
    // The base reaction runs for all enemies, including the boss; the throws and the landing quake
    // below are additions for `MURVEL_BOSS`.
    Level::enemyListener(enemy, code);
    if (!enemy || enemy->getEnemyType() != Enemy::MURVEL_BOSS) return;
    const int index = speedIndex(enemy->getAggressivity());
    switch (code) {
        case MSG_MURVEL_BOSS_THROW_LOW:
            throwEnemyBomb(enemy, LOW_THROW_SPEED[index], 0);
            break;
        case MSG_MURVEL_BOSS_THROW_HIGH:
            throwEnemyBomb(enemy, HIGH_THROW_SPEED[index], HIGH_THROW_RISE);
            break;
        case MSG_MURVEL_BOSS_LANDING:
            earthQuake(true, LANDING_QUAKE);
            heroHitQuake(enemy);
            break;
        default:
            break;
    }
}

// Throws a bomb to the side the boss faces, where a positive x scale means right. `speed` is
// passed as a magnitude and negated for a throw to the left, while `rise` is the same both ways.
void LevelBoss::throwEnemyBomb(Enemy* boss, float speed, float rise) {
    auto* bomb = new HeroBomb();
    const float half = bomb->getContentSize().width / 2;
    if (boss->getScaleX() > 0) {
        // Half the bomb's width is added so that its edge, not its centre, keeps `BOMB_GAP` from
        // the boss. A right side at 300 and a bomb 40 wide give 320 plus the gap.
        bomb->setPosition(boss->getRight() + half + BOMB_GAP, boss->getPositionY());
    } else {
        speed = -speed;
        bomb->setPosition(boss->getLeft() - half - BOMB_GAP, boss->getPositionY());
    }
    bomb->setV(speed, rise);
    addEntity(bomb);
    bomb->setEnemySide();
    bomb->setCallback([this](Entity* e, int c) { bombCallback(e, c); });
}

// --- rules board ---------------------------------------------------------------------------------------------

void LevelBoss::readNewspaper(Newspaper* newspaper) {
    // The null test matters on maps without a rules sign: there `ttSign` may be null too, and a
    // null newspaper would match it.
    if (newspaper && newspaper == ttSign) {
        showTTBoss();
        return;
    }
    Level::readNewspaper(newspaper);
}

void LevelBoss::showTTBoss() {
    // An open board blocks a second one, which would pause the level again and overwrite the
    // pointers needed to close the first.
    if (ttBoard) return;
    pauseLevel(false, false, true);
    const float W = getWidth();
    const float H = getHeight();
    ttBoard = engine::Node::create();
    addOverlayChild(ttBoard);

    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(
        engine::Rect(BOARD_INSET, BOARD_INSET, BOARD_INSET_SIZE, BOARD_INSET_SIZE), "images/tt_bg.png");
    if (panel) {
        panel->setContentSize(engine::Size(BOARD_WIDTH, BOARD_HEIGHT));
        panel->setAnchorPoint(engine::Vec2(0, 0));
        ttBoard->addChild(panel);
    }
    const float w = BOARD_WIDTH;
    const float h = BOARD_HEIGHT;
    ttBoard->setContentSize(engine::Size(w, h));
    // The children are laid out from the board's lower left corner, so that corner is placed half
    // a board away from the screen centre. A 1280 px screen and an 800 px board would give x 240.
    ttBoard->setPosition(W / 2 - w / 2, H / 2 - h / 2);

    engine::Sprite* head = Picture::file("images/title_head.png", engine::Size(HEAD_SIZE, HEAD_SIZE));
    // The y axis points up, so distances from the top edge are subtracted from the height here and
    // for the texts.
    head->setPosition(HEAD_X, h - HEAD_DOWN);
    ttBoard->addChild(head);

    const bool id = indonesian();
    auto addText = [this](const std::string& text, float fontSize) {
        engine::Label* label = engine::Label::createWithTTF(text, FONT, fontSize);
        label->setTextColor(engine::Color4B(0, 0, 0, 255));
        ttBoard->addChild(label);
        return label;
    };
    engine::Label* title1 = addText(id ? "Tata Tertib" : "The Rules of", TITLE1_SIZE);
    title1->setAnchorPoint(engine::Vec2(1, 0.5f));
    title1->setPosition(w - TITLE_RIGHT, h - TITLE1_DOWN);
    title1->setName("title1");
    engine::Label* title2 = addText(id ? "Level Boss" : "Boss Level", TITLE2_SIZE);
    title2->setAnchorPoint(engine::Vec2(1, 0.5f));
    title2->setPosition(w - TITLE_RIGHT, h - TITLE2_DOWN);
    title2->setName("title2");
    if (ttSign && !ttSign->getContent().empty()) {
        engine::Label* rules = addText(ttSign->getContent(), RULES_SIZE);
        // The fixed width makes the text wrap, and the top anchor set next lets longer rules grow
        // downwards from `RULES_DOWN`.
        rules->setWidth(w - RULES_MARGIN);
        rules->setAnchorPoint(engine::Vec2(0.5f, 1));
        rules->setPosition(w / 2, h - RULES_DOWN);
        rules->setName("rules");
    }

    // Covers the whole screen, so a click anywhere closes the board.
    ttTouch = InvButton::create(W, H, false);
    ttTouch->setPosition(W / 2, H / 2);
    addOverlayChild(ttTouch);
    ttTouch->setListener([this](int code) {
        // `ttTouch` is cleared by the first click, so a further one before the delayed removal
        // does nothing and does not resume the level twice.
        if (code != InvButton::CLICKED || !ttTouch) return;
        ttTouch->setEnable(false);
        resumeLevel();
        // The nodes are copied so that the members can be cleared now while removal waits for the
        // delayer. Removing the button at once could destroy this lambda while it is still
        // running.
        engine::Node* touch = ttTouch;
        engine::Node* board = ttBoard;
        ttTouch = nullptr;
        ttBoard = nullptr;
        getDelayer()->addDelay(0, [touch, board]() {
            touch->removeFromParent();
            board->removeFromParent();
        });
    });
}

// Closes the board without a click. Either node may be absent here, hence the null tests in the
// delayed removal.
void LevelBoss::hideTTBoss() {
    resumeLevel();
    engine::Node* touch = ttTouch;
    engine::Node* board = ttBoard;
    ttTouch = nullptr;
    ttBoard = nullptr;
    getDelayer()->addDelay(0, [touch, board]() {
        if (touch) touch->removeFromParent();
        if (board) board->removeFromParent();
    });
}

// --- parachute waves -------------------------------------------------------------------------------------------

std::vector<Parachute*> LevelBoss::placeParachutes(std::vector<DropItemData>& items, float minX, float maxX, float minY,
                                                   float maxY) {
    // Shuffles the caller's own list, so its order has changed after the call. Loads are then
    // assigned to parachutes in that new order.
    std::shuffle(items.begin(), items.end(), engine::RandomHelper::getEngine());
    std::vector<Parachute*> placed;
    bool crowded = false;
    for (const DropItemData& item : items) {
        auto* parachute = new Parachute();
        const float y = engine::random(minY, maxY);
        float x = minX;
        bool fits = false;
        // A range too narrow for its loads would never let a draw fit: the
        // draws are bounded and the wave is spread evenly instead.
        for (int attempt = 0; attempt < PARACHUTE_ATTEMPTS && !fits; ++attempt) {
            x = engine::random(minX, maxX);
            // Stays at this start value while no parachute has been placed yet. The spacing is
            // horizontal only; the random heights play no part in it.
            float nearest = PARACHUTE_NO_NEIGHBOUR;
            for (Parachute* other : placed) nearest = std::min(nearest, std::fabs(other->getPositionX() - x));
            fits = nearest >= PARACHUTE_SPACING;
        }
        // A single load without a free place is enough to respread the entire wave after the loop.
        crowded = crowded || !fits;
        parachute->setPosition(x, y);
        addEntity(parachute);
        placed.push_back(parachute);
        // An enemy kind takes precedence over a pickable id; with both zero the parachute gets no
        // load.
        if (item.enemyKind != 0)
            parachute->setEnemy(item.enemyKind, item.agr, item.special);
        else if (item.pickableId != 0)
            parachute->setPickable(item.pickableId);
    }
    if (crowded) {
        // Divides the range into equal cells and centres one parachute in each: 100 to 500 with
        // four loads gives 150, 250, 350 and 450. `crowded` can only be set after a load was
        // processed, so the divisor is not zero here.
        const float step = (maxX - minX) / static_cast<float>(placed.size());
        for (size_t i = 0; i < placed.size(); ++i)
            placed[i]->setPositionX(minX + step * (static_cast<float>(i) + 0.5f));
    }
    reportEvent("parachutes " + std::to_string(placed.size()));
    return placed;
}

// Answers a parachute's height request with the ground distance measured from the middle of its
// lower edge.
void LevelBoss::answerParachuteHeight(Parachute* parachute) {
    const engine::Vec2 from(parachute->getPositionX(), parachute->getBottom());
    parachute->onGetHeight(calculateDistanceToGround(from, GROUND_STEP, GROUND_MAX, GROUND_PRECISION, false));
}

// Creates the enemy without adding it to the level; the caller does that with `createEnemy`.
// Unlisted kinds give null, as does the kungfu kind when `withKungfu` is false. The teleport range
// matters to `KUNTI` alone.
Enemy* LevelBoss::makeDroppedEnemy(int kind, bool withKungfu, float teleportMin, float teleportMax) {
    switch (kind) {
        case Enemy::MURVEL:
            return new Enemy1(this);
        case Enemy::MURVEL_LASER:
            return new Enemy1Laser(this);
        case Enemy::MURVEL_KUNGFU:
            return withKungfu ? new Enemy1Kungfu(this) : nullptr;
        case Enemy::SUSTER:
            return new Enemy2();
        case Enemy::SUSTER_SKATE:
            return new Enemy2Var1();
        case Enemy::KUNTI: {
            auto* kunti = new Enemy3(this);
            kunti->setTeleportRange(teleportMin, teleportMax);
            return kunti;
        }
        default:
            return nullptr;
    }
}

std::vector<Parachute*> LevelBoss::dropEnemies(std::vector<DropItemData>& items, int tag, float minX, float maxX,
                                               float minY, float maxY) {
    std::vector<Parachute*> placed = placeParachutes(items, minX, maxX, minY, maxY);
    for (Parachute* parachute : placed) {
        // The range and tag are captured by value because the messages arrive long after this call
        // has returned. The drop range doubles as the teleport range, and the tag lets the hook
        // tell waves apart.
        parachute->setCallback([this, minX, maxX, tag](Entity* e, int code) {
            if (Enemy* enemy = onParachuteMessage(static_cast<Parachute*>(e), code, true, minX, maxX))
                onDroppedEnemyActivated(tag, enemy);
        });
    }
    return placed;
}

// Handles the two messages a parachute sends: a height request is answered, a landing unloads it.
// The result is non-null only when an enemy was created, so callers can tell that from a landed
// item.
Enemy* LevelBoss::onParachuteMessage(Parachute* chute, int code, bool withKungfu, float minX, float maxX) {
    if (code == Parachute::MSG_HEIGHT) {
        answerParachuteHeight(chute);
        return nullptr;
    }
    if (code != Parachute::MSG_LANDED) return nullptr;
    int kind = 0;
    int agr = 0;
    int pickable = 0;
    std::string special;
    chute->getData(kind, agr, pickable, special);
    const float x = chute->getPositionX();
    const float y = chute->getPositionY();
    if (kind != 0) {
        Enemy* enemy = makeDroppedEnemy(kind, withKungfu, minX, maxX);
        if (!enemy) return nullptr;
        // Aggressivity and special are packed as map properties, so a dropped enemy is set up by
        // the same path as one placed in the map. Activation follows once it has been created.
        createEnemy(x, y, enemy, engine::ValueMap{{"special", engine::Value(special)}, {"agr", engine::Value(agr)}});
        enemy->activate();
        reportEvent("dropped enemy kind " + std::to_string(kind));
        return enemy;
    }
    if (pickable != 0) {
        createPickable(pickable, x, y, 0, -1);
        reportEvent("dropped item " + std::to_string(pickable));
    }
    return nullptr;
}

// Does nothing with the tag or the enemy at this level.
void LevelBoss::onDroppedEnemyActivated(int, Enemy*) {}

// --- helpers ---------------------------------------------------------------------------------------------------

Entity* LevelBoss::debrisPiece(const std::string& picture, float size) {
    auto* piece = new Entity();
    piece->setRect(size, size);
    // With both collision kinds off, pieces fall through the level until `stepDebris` takes them
    // out.
    piece->setCollision(false);
    piece->setStaticCollision(false);
    piece->addChild(Picture::file(picture, engine::Size(size, size)));
    piece->setAngularSpeed(engine::random(-DEBRIS_SPIN, DEBRIS_SPIN));
    return piece;
}

// Lays a grid of pieces from the floor's top left corner. In the top row column 0 uses `corner`
// and the rest `edge`; lower rows use `inner`. With 32 px pieces, a floor centred at (200, 100)
// and 160 x 64 in size starts at (136, 116), next column 168, next row 84. The floor itself is
// left in place.
void LevelBoss::breakIntoDebris(const Entity* floor, int rows, int columns, const char* corner, const char* edge,
                                const char* inner) {
    if (!floor) return;
    const engine::Vec2 c = floor->getPosition();
    const float w = floor->getRight() - floor->getLeft();
    const float h = floor->getTop() - floor->getBottom();
    for (int i = 0; i < rows; ++i) {
        for (int col = 0; col < columns; ++col) {
            Entity* piece = debrisPiece(i > 0 ? inner : col == 0 ? corner : edge, DEBRIS_PIECE);
            piece->setPosition(c.x - w / 2 + DEBRIS_PIECE / 2 + DEBRIS_PIECE * static_cast<float>(col),
                               c.y + h / 2 - DEBRIS_PIECE / 2 - DEBRIS_PIECE * static_cast<float>(i));
            addEntity(piece);
            // The sideways speed goes either way, while the vertical one is zero or negative, so
            // no piece starts upwards.
            piece->setV(engine::random(-DEBRIS_SPEED_X, DEBRIS_SPEED_X), -engine::random(0.0f, DEBRIS_SPEED_Y));
            debris.push_back(piece);
        }
    }
}

void LevelBoss::stepDebris() {
    // Finds at most one fallen piece per call; several that drop out together are removed over
    // successive calls.
    auto out = std::find_if(debris.begin(), debris.end(), [](Entity* e) { return e->getPositionY() < DEBRIS_OUT_Y; });
    if (out == debris.end()) return;
    Entity* piece = *out;
    // Taken off the list before the entity is removed, so `debris` never keeps a pointer to a
    // removed piece.
    debris.erase(out);
    removeEntity(piece, true);
}

void LevelBoss::openBossGate(int id) {
    reportEvent("gate " + std::to_string(id) + " opens");
    openGate(id, false);
}

void LevelBoss::closeBossGate(int id) {
    reportEvent("gate " + std::to_string(id) + " closes");
    closeGate(id);
}

// Returns the first match in list order, or null. A negative `kind` accepts any type, which helps
// when a tid alone identifies the entity.
Entity* LevelBoss::findEntity(int tid, int kind) const {
    for (Entity* e : getEntityList())
        if (e->getTID() == tid && (kind < 0 || e->getType() == kind)) return e;
    return nullptr;
}

// Static and moving entities have separate removal calls, so the choice is made here and callers
// need not know which they hold. Null is ignored, which allows passing a `findEntity` result
// directly.
void LevelBoss::removeFromWorld(Entity* entity) {
    if (!entity) return;
    if (entity->isStatic())
        removeStatic(entity, true);
    else
        removeEntity(entity, true);
}
