// The mysterious forest: a toll keeper opens gate 1 for 500 coins (once per
// game); a metal detector at gate 2 sounds while the hero carries metal and
// a guard keeps that gear; inside, kill lists open gates 3 to 7, wood and
// cloth open gate 8, and dead enemies far from the hero come back every 5 s.
//
// The kept gear comes back on every way out of the map: completion, quitting,
// a door, and a death (whatever the retry then stores is the full gear),
// together with what was picked up since; the laid items not picked up go
// back into the bag (except at completion, where they stay in the map) and
// out of the world, so none is had twice.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "Classes/boss/LevelBossStage5.h"
#include "Classes/level/Level.h"
#include "Classes/story/MysForestMetalDetector.h"

class LevelMysForest : public Level {
public:
    using MetalDetector = MysForestMetalDetector;

    static constexpr int TOLL = 500;
    static constexpr int TOLL_PAID = 3;
    static constexpr const char* TOLL_KEY = "lmyffr_ossp";
    /// The toll keeper's talk set for a player who cannot pay.
    static constexpr int POOR_TALK = 1;
    static constexpr float REVIVE_PERIOD = 5;
    static constexpr float REVIVE_DISTANCE = 5760;
    static constexpr float DEPOSIT_X = 18560;
    static constexpr float DEPOSIT_Y = 480;
    static constexpr float DEPOSIT_SPACING = 128;
    static constexpr float DEPOSIT_ROW = 512;
    static constexpr float ALARM_DELAY = 1.5f;
    static constexpr float DETECTOR_HOLD = 2;
    static constexpr float RECHECK_AFTER = 5;
    static constexpr int WOOD_NEEDED = 5;
    static constexpr int WOOD_GATE = 8;
    static constexpr int KILL_LISTS = 5;

    explicit LevelMysForest(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override;
    bool onHeroHit(Entity* entity) override;
    void onEnemyDied(Enemy* enemy) override;
    bool heroPick(PickableItem* item) override;
    void updatePlay(float dt) override;
    void retryFromCP(CheckPoint* checkPoint) override;
    void completed() override;
    void quitLevel(int arg) override;
    void onBeforeEnterLevel(const std::string& map) override;
    void onHeroDie() override;
    /// Forgets a laid item that leaves the world (picked up or taken back).
    void onEntityRemoved(Entity* e) override;

    void checkMetalDetector();
    void depositMetals();
    /// Enemies made again this pass.
    int reviveEnemies();
    bool heroHaveMetal();
    /// Lays out the items this deposit took (`taken`, in bag order: the
    /// last ids of the deposited list), each with its record's number.
    void putDepositItems(const std::vector<PickableData>& taken);
    void showMetalDetectorDialog();

    MetalDetector* getMetalDetector() const { return metalDetector; }
    NPC* getTollKeeper() const { return tollKeeper; }
    NPC* getDepositGuard() const { return depositGuard; }
    const std::vector<int>& getDepositedItemIds() const { return depositedItemIds; }
    const std::vector<int>& getKillList(int i) const { return killLists[i]; }
    /// The spring block rows, in map order.
    const std::vector<LevelBossStage5::Trap1*>& getSpringRows() const { return springRows; }

private:
    /// Puts the kept weapons and equipment back into the level's lists, in
    /// their places, beside whatever came since; with `bag`, the laid items
    /// not picked up go back into the bag and out of the world. What was
    /// given back is not given twice. True when something came back.
    bool restoreMetalGear(bool bag);
    void sendRobotToBag();
    /// A yes to the toll from a balance below it: nothing is taken and the
    /// keeper answers with his talk set for a player who cannot pay.
    void refuseToll();
    /// A laid item picked up (it is in the bag now) or gone from the world.
    void forgetLaid(const Entity* e);
    /// A spring row launched: throws the hero standing on it.
    void onSpringLaunched(LevelBossStage5::Trap1* row);

    std::vector<int> metalWeapons;
    std::vector<int> metalEquipments;
    std::vector<int> metalItems;
    std::vector<int> depositedItemIds;
    std::vector<Weapon> savedWeapons;
    std::vector<Equipment> savedEquipments;
    /// The deposited items lying in the row, with the records they came from.
    std::vector<std::pair<PickableItem*, PickableData>> laidItems;
    MetalDetector* metalDetector = nullptr;
    Entity* startZone = nullptr;
    std::vector<LevelBossStage5::Trap1*> springRows;
    NPC* tollKeeper = nullptr;
    NPC* depositGuard = nullptr;
    float reviveTimer = 0;
    std::array<std::vector<int>, KILL_LISTS> killLists;
};
