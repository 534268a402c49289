#include "Classes/hero/GameChar.h"

#include <algorithm>

GameChar::GameChar(PlatformerWorld* world) : world_(world) {}

float GameChar::getHPValue() const {
    return maxHp_ > 0 ? std::clamp(static_cast<float>(hp_) / (maxHp_ * 100), 0.0f, 1.0f) : 0.0f;
}

void GameChar::setHPValue(float fraction) {
    hp_ = static_cast<int>(maxHp_ * 100 * std::clamp(fraction, 0.0f, 1.0f));
}
