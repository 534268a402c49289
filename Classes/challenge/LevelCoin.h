// The coin challenge: the map's finish stays hidden until the hero has
// collected the description's `coin` target in this level; the coin-magnet
// robot is forbidden. The target and the count follow the hero through
// doors and check-point retries.
#pragma once

#include "Classes/challenge/LevelBonus.h"

class CoinCounter2;

class LevelCoin : public LevelBonus {
public:
    static constexpr float ITEM_COLUMN_FROM_TOP = 132;
    static constexpr float ITEM_COLUMN_FROM_RIGHT = 10;
    static constexpr float COUNTER_FROM_RIGHT = 80;
    static constexpr float COUNTER_FROM_TOP = 100;
    static constexpr float COUNTER_SLIDE = 200;
    static constexpr int TEXT_FORBIDDEN_USED = 103;

    explicit LevelCoin(const LevelConfig& config);

    InterLevel& getInterLevel() override;
    void setInterlevel(const InterLevel& record) override;
    void onFromOtherTMX(const std::string& map) override;
    void retryFromCP(CheckPoint* checkPoint) override;
    int getMode() override;
    void build() override;
    void onEquipmentActivated(int type) override;
    void createHero(float x, float bottomY, bool faceLeft) override;
    void heroGetCoin(Coin* coin) override;
    void updateCoinCounter() override;
    void createGUI() override;
    void showRules() override;

    int getCoinTarget() const { return coinTarget; }
    CoinCounter2* getCoinTargetCounter() const { return coinTargetCounter; }
    Entity* getFinish() const { return finish; }

private:
    /// Shows the finish once the collected coins reach the target.
    void checkFinish();
    void onTargetReached();

    int coinTarget = 0;
    CoinCounter2* coinTargetCounter = nullptr;
};
