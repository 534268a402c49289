#include "Classes/objects/Pendulum.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// The chain starts 4 px above the pivot and stops 100 px short of the
/// ball's distance; links overlap by 8 px. Sizes when the sheet lacks it.
constexpr float CHAIN_START = -4;
constexpr float CHAIN_SHORTER = 100;
constexpr float LINK_OVERLAP = 8;
constexpr float LINK_WIDTH = 12;
constexpr float LINK_HEIGHT = 24;
}  // namespace

Pendulum::Pendulum(Entity* ball, float length) : ball_(ball), length_(length) {
    setType(EntityType::PENDULUM);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    if (ball_) ball_->setTag(1);
    addChild(makeChain(length));
    if (ball_) ball_->addChild(Picture::frame("pendulum_spike.png", engine::Size(BALL_SIZE, BALL_SIZE)));
}

engine::Node* Pendulum::makeChain(float length) {
    engine::Node* chain = engine::Node::create();
    const float end = length - CHAIN_SHORTER;
    for (float c = CHAIN_START; c < end;) {
        engine::Sprite* link = Picture::frame("pendulum_chain.png", engine::Size(LINK_WIDTH, LINK_HEIGHT));
        link->setAnchorPoint(engine::Vec2(0.5f, 1));
        link->setPosition(0, -c);
        chain->addChild(link);
        c += link->getContentSize().height - LINK_OVERLAP;
    }
    return chain;
}
