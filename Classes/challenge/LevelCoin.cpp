/*
 * Holds the finish back until `levelCoins` reaches `coinTarget`. `build` reads the target from the
 * map description, makes the counter and hides the finish; `checkFinish` then tests again after a
 * coin, an arrival from another map and a retry. The counter is fed by `updateCoinCounter` and
 * reports when it is full, but that only starts the tick animation: the finish does not depend on
 * it. The target travels between maps in the `InterLevel` record.
 */
#include "Classes/challenge/LevelCoin.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/level/LevelMode.h"
#include "Classes/data/GData.h"
#include "Classes/ui/CoinCounter2.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/ItemCounterContainer.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/data/GameData.h"

namespace {

constexpr float SLIDE_SECONDS = 1;
constexpr float TICK_FADE = 0.2f;
constexpr float TICK_HIDE_AFTER = 1;
constexpr float TICK_SHRINK = 0.5f;
const engine::Size TICK_SIZE(48, 48);

}  // namespace

LevelCoin::LevelCoin(const LevelConfig& config) : LevelBonus(config) {}

int LevelCoin::getMode() { return LevelMode::COIN; }

void LevelCoin::createGUI() {
    Level::createGUI();
    if (itemCounters != nullptr) {
        itemCounters->setPosition(getWidth() - ITEM_COLUMN_FROM_RIGHT, getHeight() - ITEM_COLUMN_FROM_TOP);
    }
}

void LevelCoin::build() {
    LevelBonus::build();
    const char* text = levelDoc.child("level").child_value("coin");
    // A missing or empty `coin` text is passed over without a log and leaves the target at its
    // initial 0, so the finish is open from the start.
    if (*text != '\0' && !Util::readDecimal(text, &coinTarget)) {
        engine::logOnce("coin challenge %s: coin target \"%s\" is not a number; 0 is used", mapFile.c_str(), text);
        coinTarget = 0;
    }
    // A target is a count of coins: 0 up to what the balance can hold.
    const int target = std::clamp(coinTarget, 0, GameData::CHECKED_MAX);
    if (target != coinTarget) {
        engine::logOnce("coin challenge %s: coin target %d is out of range; %d is used", mapFile.c_str(), coinTarget,
                        target);
        coinTarget = target;
    }
    coinTargetCounter = CoinCounter2::create(coinTarget);
    coinTargetCounter->setPosition(getWidth() - COUNTER_FROM_RIGHT, getHeight() - COUNTER_FROM_TOP);
    // The callback is set before the first `setCount` below, so that anything the counter reports
    // from that count already reaches the level.
    coinTargetCounter->setCallback([this](engine::Node*, int code, int) {
        if (code == CoinCounter2::CODE_REACHED) onTargetReached();
    });
    addOverlayChild(coinTargetCounter);
    coinTargetCounter->setCount(levelCoins);
    // Hidden first, then tested at once: a target of 0, or a count already high enough, shows the
    // finish again right here.
    if (finish != nullptr) {
        finish->setVisible(false);
        checkFinish();
    }
}

void LevelCoin::onTargetReached() {
    // The place is read before the slide starts, so the tick appears where the counter stood. The
    // counter, 80 px from the right edge, moves 200 px and ends beyond it.
    const engine::Vec2 at = coinTargetCounter->getPosition();
    coinTargetCounter->runAction(engine::MoveBy::create(SLIDE_SECONDS, engine::Vec2(COUNTER_SLIDE, 0)));
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-double_coins.ogg", 1, 0);
    engine::Sprite* tick = Picture::file("images/tick.png", TICK_SIZE);
    tick->setPosition(at);
    tick->setOpacity(0);
    tick->runAction(engine::FadeIn::create(TICK_FADE));
    addOverlayChild(tick);
    // After 1 s the tick fades and shrinks to half its size together, and by 1.2 s it can no
    // longer be seen.
    getDelayer()->addDelay(TICK_HIDE_AFTER, [tick] {
        tick->runAction(
            engine::Spawn::create(engine::FadeOut::create(TICK_FADE), engine::ScaleTo::create(TICK_FADE, TICK_SHRINK)));
    });
}

void LevelCoin::checkFinish() {
    // This only ever shows the finish, so a count that drops later does not hide it again. A count
    // past the target passes as well, as when it steps from 49 to 54 with a target of 50.
    if (finish != nullptr && levelCoins >= coinTarget) finish->setVisible(true);
}

void LevelCoin::heroGetCoin(Coin* coin) {
    // The base goes first, so that the test sees the count with this coin in it.
    Level::heroGetCoin(coin);
    checkFinish();
}

void LevelCoin::onFromOtherTMX(const std::string& map) {
    Level::onFromOtherTMX(map);
    checkFinish();
}

void LevelCoin::retryFromCP(CheckPoint* checkPoint) {
    Level::retryFromCP(checkPoint);
    // A retry on a rebuilt map carries the count in after the build's test.
    checkFinish();
}

void LevelCoin::updateCoinCounter() {
    Level::updateCoinCounter();
    if (coinTargetCounter != nullptr) coinTargetCounter->setCount(levelCoins);
}

// The base hands out its record by reference; the target is added to that same record.
InterLevel& LevelCoin::getInterLevel() {
    InterLevel& record = Level::getInterLevel();
    record.coinTarget = coinTarget;
    return record;
}

void LevelCoin::setInterlevel(const InterLevel& record) {
    Level::setInterlevel(record);
    coinTarget = record.coinTarget;
    if (coinTargetCounter == nullptr) return;
    // With 30 of 50 coins the counter goes on under the carried target. With 50 of 50 there is
    // nothing left to count: it is removed, and the cleared pointer makes `updateCoinCounter` skip
    // it.
    if (levelCoins < coinTarget) {
        coinTargetCounter->setMax(coinTarget);
        updateCoinCounter();
    } else {
        removeOverlayChild(coinTargetCounter);
        coinTargetCounter = nullptr;
    }
}

void LevelCoin::createHero(float x, float bottomY, bool faceLeft) {
    GData* data = GData::getInstance();
    // The forbidden robot is switched off in the save data before the base makes the hero, so that
    // the base does not find it active.
    if (data->getActiveRobotID() == Equipment::TYPE_ROBOT_MAGNETA) data->setActiveRobotID(0);
    Level::createHero(x, bottomY, faceLeft);
}

void LevelCoin::onEquipmentActivated(int type) {
    Level::onEquipmentActivated(type);
    // Activating the robot is enough to fail, whether or not it pulls a coin.
    if (type == Equipment::TYPE_ROBOT_MAGNETA) failLater(TEXT_FORBIDDEN_USED, true);
}

void LevelCoin::showRules() {
    LevelBonus::showRules();
    const std::string count = Util::to_string(coinTarget);
    addRuleLine(inLanguage("- Collect " + count + " coins", "- Kumpulkan " + count + " koin"), ruleX(), ruleY());
    // The ban is listed only when the level has this equipment.
    if (getEquipment(Equipment::TYPE_ROBOT_MAGNETA) != nullptr) {
        addForbiddenLine(ruleX(), ruleY() - RULE_LINE_GAP, {{"images/icon_mag.png", 0}});
    }
}
