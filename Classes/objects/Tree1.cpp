#include "Classes/objects/Tree1.h"

Tree1::Tree1() {
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}
