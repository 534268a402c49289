#include "Classes/objects/GateLock.h"

GateLock::GateLock(float height) : height_(height) { setRect(WIDTH, height); }
