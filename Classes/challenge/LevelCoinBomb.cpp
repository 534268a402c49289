#include "Classes/challenge/LevelCoinBomb.h"

#include "Classes/level/LevelMode.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/Equipment.h"

LevelCoinBomb::LevelCoinBomb(const LevelConfig& config) : LevelBonus(config) {}

int LevelCoinBomb::getMode() { return LevelMode::COIN_BOMB; }

void LevelCoinBomb::heroGetCoin(Coin* coin) {
    // A coin already taken neither pays nor blows up again.
    if (coin == nullptr || coin->isTaken()) return;
    const float x = coin->getPositionX();
    const float y = coin->getPositionY();
    addExplosion(x, y, EXPLOSION_SCALE);
    if (hero != nullptr) hero->_setAttackable();
    explosionAttack(x, y, EXPLOSION_RADIUS, EXPLOSION_MAX_DAMAGE, EXPLOSION_MIN_DAMAGE, engine::Vec2());
    Level::heroGetCoin(coin);
}

void LevelCoinBomb::onBlueCoinThrown(CoinBlue* coin) {
    Level::onBlueCoinThrown(coin);
    coin->setRemoveTime(THROWN_COIN_LIFE);
}

void LevelCoinBomb::onMagnetaHitCoin() {
    Level::onMagnetaHitCoin();
    if (robot == nullptr || robot->isToBag()) return;
    robot->died();
    if (Equipment* magnet = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) magnet->value = ROBOT_BATTERY_AFTER;
    saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
    loadEquipments();
    getDelayer()->addDelay(ROBOT_TAKEN_AFTER, [this] {
        // Put away with the little battery it was left, not the dead robot's
        // empty one.
        if (robot) robot->setBatteryValue(ROBOT_BATTERY_AFTER);
        destroyMagneta();
    });
}

void LevelCoinBomb::completed() {
    // A refused completion (the level no longer playing) pays nothing.
    if (phase != LevelPhase::PLAYING) return;
    addCoins(COMPLETION_COINS);
    LevelBonus::completed();
}

void LevelCoinBomb::showRules() {
    LevelBonus::showRules();
    addRuleLine(inLanguage("Do not collect coins", "Jangan mengambil koin"), ruleX(), ruleY());
}
