/*
 * Converts health between stored hundredths and a 0 to 1 fraction, and keeps a duplicate-free list
 * of the water zones touched.
 */
#include "Classes/hero/GameChar.h"

#include <algorithm>

GameChar::GameChar(PlatformerWorld* world) : world_(world) {}

float GameChar::getHPValue() const {
    return maxHp_ > 0 ? std::clamp(static_cast<float>(hp_) / (maxHp_ * 100), 0.0f, 1.0f) : 0.0f;
}

// With a maximum of 5, a fraction of 0.5 stores 250.
void GameChar::setHPValue(float fraction) { hp_ = static_cast<int>(maxHp_ * 100 * std::clamp(fraction, 0.0f, 1.0f)); }

void GameChar::addWater(Entity* water) {
    if (std::find(waters_.begin(), waters_.end(), water) == waters_.end()) waters_.push_back(water);
}

void GameChar::removeWater(Entity* water) {
    auto it = std::find(waters_.begin(), waters_.end(), water);
    if (it != waters_.end()) waters_.erase(it);
    if (currentWater_ == water) currentWater_ = nullptr;
}
