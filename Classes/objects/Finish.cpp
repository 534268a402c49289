#include "Classes/objects/Finish.h"

Finish::Finish(float width, float height) {
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}
