#include "Classes/objects/Gate.h"

#include "framework/physics/EntityType.h"

Gate::Gate(float height, int id) : height_(height), id_(id) {
    setType(EntityType::GATE);
    setRect(WIDTH, height);
}

void Gate::setOpened(bool opened) {
    if (opened_ == opened) return;
    opened_ = opened;
    sendMessage(MSG_CHANGED);
}
