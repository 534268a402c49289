#include "Classes/objects/Chain.h"

#include "Classes/objects/Pendulum.h"

Chain::Chain(Entity* ball, float length) : ball_(ball), length_(length) {
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    // The chain's ball hangs unseen; only the links show.
    addChild(Pendulum::makeChain(length));
    if (ball_) ball_->setVisible(false);
}
