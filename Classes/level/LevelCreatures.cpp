// The level's answers to its creatures and breakables: scorpions, spiders,
// rolling stones and attacking trees.
#include "Classes/level/Level.h"

#include <cmath>
#include <vector>

#include "Classes/hero/Hero.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/RollingStoneDebris.h"
#include "Classes/objects/Scorpio.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/Tree1.h"
#include "engine/base/Random.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr int SCORPIO_DUST_COUNT = 10;
constexpr float SCORPIO_DUST_SPREAD_X = 64;
constexpr float SCORPIO_DUST_SPREAD_Y = 16;
// Used upward when a scorpion appears and sideways when it goes.
constexpr float SCORPIO_DUST_SPEED = 100;

// Measured to either side, so the strip watched below a spider is 160 px wide.
constexpr float SPIDER_SIGHT = 80;
/// Inside a static the rope's start moves down this far (px) at a time.
constexpr float SPIDER_ROPE_STEP = 4;
/// At most this many steps (the longest rope, 1000 px): a spider placed
/// deep inside ground gives up measuring there.
constexpr int SPIDER_ROPE_MAX_STEPS = 250;
// Coarse steps of 31 px keep a probe of up to 1000 px cheap; the hit is then refined to 0.04 px.
constexpr float SPIDER_GROUND_STEP = 31;
constexpr float SPIDER_GROUND_MAX = 1000;
constexpr float SPIDER_GROUND_PRECISION = 0.04f;
constexpr float SPIDER_LIGHT_SCALE = 3;

constexpr float STONE_VIEW_MARGIN = 32;
constexpr int STONE_DEBRIS_Z = 3;
constexpr int STONE_DEBRIS_SPEED_MIN = 300;
constexpr int STONE_DEBRIS_SPEED_MAX = 600;
// Each offset serves twice: as a piece's starting place from the stone's position and, normalised,
// as its direction of flight. The order matches the order of getDebris().
const engine::Vec2 STONE_DEBRIS_OFFSETS[RollingStone::PIECES] = {{-10, 44}, {26, 10}, {6, -33}, {-26, 0}};

/// The hero's feet between 1 px below and 64 px above the tree's foot...
constexpr float TREE_REACH_BELOW = 1;
constexpr float TREE_REACH_ABOVE = 64;
/// ...and 50 to 150 px to its side.
constexpr float TREE_REACH_NEAR = 50;
constexpr float TREE_REACH_FAR = 150;
constexpr float TREE_PUSH = 400;
constexpr float TREE_DAMAGE = 1;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

void Level::onScorpioMessage(Entity* sender, int code) {
    // The sender arrives as a plain Entity; anything that is not a Scorpio is ignored.
    auto* scorpion = dynamic_cast<Scorpio*>(sender);
    if (!scorpion) return;
    switch (code) {
        case Scorpio::MSG_CHECK_HERO:
            if (hero) scorpion->onCheckHero(hero);
            break;
        case Scorpio::MSG_APPEAR:
            throwDust(0, scorpion->getPosition(), SCORPIO_DUST_SPREAD_X, SCORPIO_DUST_SPREAD_Y,
                      engine::Vec2(0, SCORPIO_DUST_SPEED), SCORPIO_DUST_COUNT);
            break;
        case Scorpio::MSG_GONE: {
            // The dust moves against the sign of scaleX: a positive scale sends it left at 100,
            // otherwise right.
            const float vx = scorpion->getScaleX() > 0 ? -SCORPIO_DUST_SPEED : SCORPIO_DUST_SPEED;
            throwDust(0, scorpion->getPosition(), SCORPIO_DUST_SPREAD_X, SCORPIO_DUST_SPREAD_Y, engine::Vec2(vx, 0),
                      SCORPIO_DUST_COUNT);
            break;
        }
        default:
            break;
    }
}

void Level::onSpiderMessage(Entity* sender, int code) {
    auto* spider = dynamic_cast<Spider*>(sender);
    if (!spider) return;
    switch (code) {
        case Spider::MSG_CHECK_HERO: {
            if (!hero || !hero->isAttackable()) return;
            const float dx = hero->getPositionX() - spider->getPositionX();
            const float dy = hero->getPositionY() - spider->getPositionY();
            // The hero must be under the spider and within the rope's reach. With a rope of 200, a
            // hero 60 px aside and 150 px below is seen; at 250 px below he is not, nor is one
            // level with the spider or above it.
            if (std::fabs(dx) < SPIDER_SIGHT && dy < 0 && spider->getRopeLength() > -dy) spider->onSeeHero(hero);
            break;
        }
        case Spider::MSG_MEASURE: {
            engine::Vec2 p = spider->getPosition();
            float inside = 0;
            // A spider may hang from a point inside a ceiling. The start is moved down until it
            // leaves the static, so that the ground probe does not begin inside it.
            for (int i = 0; i < SPIDER_ROPE_MAX_STEPS && isPointHitStatic(p, true); ++i) {
                p.y -= SPIDER_ROPE_STEP;
                inside += SPIDER_ROPE_STEP;
            }
            const float below =
                calculateDistanceToGround(p, SPIDER_GROUND_STEP, SPIDER_GROUND_MAX, SPIDER_GROUND_PRECISION, true);
            // The rope covers both parts: 3 steps inside the ceiling (12 px) and 300 px of free
            // drop give 312.
            spider->onGndCalculated(inside + below);
            break;
        }
        case Spider::MSG_SHOW:
            // Levels without a dark layer need no light, so both showing and hiding are skipped
            // there.
            if (darkLayer)
                darkLayer->addEntity(spider, SPIDER_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false,
                                     nullptr);
            break;
        case Spider::MSG_HIDE:
            if (darkLayer) darkLayer->removeEntity(spider);
            break;
        case Spider::MSG_KILLED:
            objectThrowCoin(spider, 1);
            break;
        default:
            break;
    }
}

void Level::onRollingStoneMessage(Entity* sender, int code) {
    if (code == RollingStone::MSG_BREAK) stoneBreak(sender);
}

void Level::stoneBreak(Entity* sender) {
    auto* stone = dynamic_cast<RollingStone*>(sender);
    // Out of view the pieces go with the stone, unseen and unheard.
    if (!stone || !isInView(stone, STONE_VIEW_MARGIN)) return;
    const std::vector<RollingStoneDebris*> pieces = stone->getDebris();
    // Bounded by the list as well as the offset table, so a stone with fewer pieces is fine and
    // extra ones never read past the table.
    for (size_t i = 0; i < pieces.size() && i < RollingStone::PIECES; ++i) {
        RollingStoneDebris* piece = pieces[i];
        const engine::Vec2 offset = STONE_DEBRIS_OFFSETS[i];
        piece->setPosition(stone->getPosition() + offset);
        addEntity(piece);
        piece->setLocalZOrder(STONE_DEBRIS_Z);
        // The world holds the piece now; the stone's reference goes.
        piece->release();
        const float speed = static_cast<float>(engine::random(STONE_DEBRIS_SPEED_MIN, STONE_DEBRIS_SPEED_MAX));
        // Normalising leaves only the direction, so pieces that start farther out are not faster.
        // Offset (-26, 0) at speed 400 gives (-400, 0), straight left.
        piece->setV(offset.getNormalized() * speed);
    }
    playSound("stone_break");
}

void Level::treeListener(Tree1* tree, int) {
    // Only trees of type KIND strike, and only at a hero who can be attacked now.
    if (!tree || tree->getTreeType() != Tree1::KIND || !hero || !hero->isAttackable()) return;
    const float rise = hero->getBottom() - tree->getBottom();
    // The lower limit is included and the upper one is not: feet 1 px below the tree's foot are in
    // reach, feet exactly 64 px above are not.
    if (rise < -TREE_REACH_BELOW || rise >= TREE_REACH_ABOVE) return;
    const float dx = hero->getPositionX() - tree->getPositionX();
    bool left = false;
    // Both ends count on either side. A dx of -100 is a strike to the left and 100 one to the
    // right, while at 30 the hero is too close to the trunk and nothing happens.
    if (dx >= -TREE_REACH_FAR && dx <= -TREE_REACH_NEAR) {
        left = true;
        tree->attackLeft();
    } else if (dx >= TREE_REACH_NEAR && dx <= TREE_REACH_FAR) {
        tree->attackRight();
    } else {
        return;
    }
    // The push is away from the tree and upward.
    hero->attackedBy(tree, engine::Vec2(left ? -TREE_PUSH : TREE_PUSH, TREE_PUSH), TREE_DAMAGE, true);
    // The hit mark goes on the hero's side that faces the tree: his right edge when he stands to
    // its left.
    addHit(left ? hero->getRight() : hero->getLeft(), hero->getPositionY());
    playSound("hit");
}
