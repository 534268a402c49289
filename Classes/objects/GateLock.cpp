#include "Classes/objects/GateLock.h"

namespace {
/// The lock's foot is taller: it stands this far (px) from the gate's bottom.
constexpr float FOOT_OFFSET = -25;
}  // namespace

GateLock::GateLock(float height) : Gate(height, 0, "gate_bot3.png", false, FOOT_OFFSET, true) {}
