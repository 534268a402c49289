// The record carried from one map to the next through a door or a retry on
// another map: the hero's and the run's values. The application only copies
// it; the level and the hero write and read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"

class InterLevel {
public:
    bool hideNPCs = false;
    /// Fraction of the maximum.
    float health = 1.0f;
    bool lampOn = false;
    int32_t lives = 0;
    int32_t coins = 0;
    int32_t coinsCollected = 0;
    int32_t powerBankCharge = 0;
    /// Gun value / 100.
    float waterGunFill = 1.0f;
    int32_t bulletType = 0;
    int32_t fireballs = 0;
    int32_t weapon = 0;
    /// Seconds.
    float vanishTime = 0;
    int32_t bombs = 0;
    /// Seconds.
    float antiFlameTime = 0;
    /// 1 race, 3 coin.
    int32_t mode = 0;
    float raceTimeLeft = 0;
    int32_t coinTarget = 0;
    /// Map file of the hero's last checkpoint; empty for none.
    std::string cpMap;
    int32_t cpId = 0;
    std::string text2;
    std::vector<PickableData> items;
};
