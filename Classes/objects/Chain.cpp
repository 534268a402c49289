#include "Classes/objects/Chain.h"

Chain::Chain(Entity* ball, float length) : ball_(ball), length_(length) {
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}
