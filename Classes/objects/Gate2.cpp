/*
 * Picks another foot picture and draws the bar in front; all motion is Gate's.
 */
#include "Classes/objects/Gate2.h"

namespace {
constexpr float FOOT_OFFSET = -4;
}  // namespace

Gate2::Gate2(float height, int id) : Gate(height, id, "gate_bot2.png", false, FOOT_OFFSET, true) {}
