#include "Classes/objects/Tree1.h"

#include "Classes/app/Picture.h"
#include "engine/spine/SkeletonAnimation.h"

namespace {
/// The placeholder box shows the whole tree, wider than its body.
constexpr float LOOK_WIDTH = 128;
}  // namespace

Tree1::Tree1() {
    treeType = KIND;
    engine::Node* look = Picture::skeleton("tree1", engine::Size(LOOK_WIDTH, HEIGHT));
    skeleton = dynamic_cast<spine::SkeletonAnimation*>(look);
    // The skeleton's origin is the tree's foot.
    if (skeleton) look->setPositionY(-HEIGHT / 2);
    addChild(look);
}

void Tree1::strike(const std::string& name) {
    animation = name;
    if (skeleton) skeleton->setAnimation(0, name, false);
    checkTimer = STRIKE_REST;
}

void Tree1::attackLeft() { strike("attack_left"); }
void Tree1::attackRight() { strike("attack_right"); }
