/*
 * Turns Enemy1 into a tougher variant by overwriting its body, hop and look values after the base
 * constructor has run, and by changing which states and death clip it uses.
 */
#include "Classes/enemies/Enemy7.h"

#include "engine/spine/SkeletonAnimation.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy7::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy7::Enemy7(PlatformerWorld* world) : Enemy1(world, "enemy7", spinejsonData) {
    enemyType = MURVEL_MUMMY;
    bodyHeight = BODY_HEIGHT;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    setFullHP(HP);
    jumpSpeed_ = JUMP_SPEED;
    hopSpeed = HOP_SPEED;
    numCoins = COINS;
    renderY = RENDER_Y;
    skeletonWrapper->setPosition(0, renderY);
}

bool Enemy7::isAllowStateChange(int state) {
    if (state == STATE_LAUGH) return false;
    return Enemy1::isAllowStateChange(state);
}

void Enemy7::onAnimLaugh() {}

void Enemy7::onAnimDying() {
    if (skeleton && getSlope() != 0) {
        // The slope is taken as radians: 0.5 facing right gives about -28.7 degrees. Facing left
        // the node is mirrored, so the sign turns round.
        const float turn = getScaleX() >= 0 ? -180.0f : 180.0f;
        skeleton->setRotation(getSlope() * turn / GAME_PI);
    }
    playAnimation("dying", 1, false);
}
