#include "Classes/hero/GameChar.h"

#include <algorithm>

GameChar::GameChar(PlatformerWorld* world) : world_(world) {}

float GameChar::getHPValue() const { return maxHp_ > 0 ? std::clamp(hp_ / maxHp_, 0.0f, 1.0f) : 0.0f; }

void GameChar::setHPValue(float fraction) { hp_ = std::clamp(fraction, 0.0f, 1.0f) * maxHp_; }
