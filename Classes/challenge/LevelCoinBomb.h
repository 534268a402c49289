// The coin-bomb challenge: every coin explodes in the hero's face when he
// takes it; the map is won at the finish as usual and pays 150 coins more.
#pragma once

#include "Classes/challenge/LevelBonus.h"

class LevelCoinBomb : public LevelBonus {
public:
    static constexpr int COMPLETION_COINS = 150;
    static constexpr float EXPLOSION_SCALE = 0.6f;
    static constexpr float EXPLOSION_RADIUS = 100;
    /// Damage in health units (a full hero has 5, 100 health points each):
    /// one unit at the coin's centre, falling to 0.05 at the radius.
    static constexpr float EXPLOSION_MAX_DAMAGE = 1;
    static constexpr float EXPLOSION_MIN_DAMAGE = 0.05f;
    /// Coins out of a blue coin vanish after this long (s).
    static constexpr float THROWN_COIN_LIFE = 3;
    /// The coin-magnet robot's battery after it tried to pull a coin.
    static constexpr float ROBOT_BATTERY_AFTER = 12;
    static constexpr float ROBOT_TAKEN_AFTER = 2;

    explicit LevelCoinBomb(const LevelConfig& config);

    int getMode() override;
    /// 150 coins more, then the challenge's completion; nothing when the
    /// level is not playing.
    void completed() override;
    void heroGetCoin(Coin* coin) override;
    void onMagnetaHitCoin() override;
    void onBlueCoinThrown(CoinBlue* coin) override;
    void showRules() override;
};
