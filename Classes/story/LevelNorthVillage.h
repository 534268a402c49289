// The north hub of the later chapters: a sleeping boss (until stage 5), the
// market gem while the market still needs it, the ghost-sensor pickup, the
// item deposit booth (after stage 7 level 4) and a retry point. Leaving for
// the world map at phase 4 records the dream and moves the story on.
#pragma once

#include "Classes/level/Level.h"

class ItemDepo;
class ItemDepoDialog;

class LevelNorthVillage : public Level {
public:
    static constexpr int DEPOSIT_PRICE = 500;
    static constexpr float BOSS_LIFT = 32;
    static constexpr float SENSOR_SIZE = 64;
    static constexpr float SENSOR_LIFT = 10;
    static constexpr const char* WORLD_MAP = "game_map";

    explicit LevelNorthVillage(const LevelConfig& config);

    void loadTMX() override;
    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onBeforeEnterLevel(const std::string& map) override;

    void showItemDepoDialog();
    /// Appends "type,value,-1" to the stored depot text and saves the bag.
    void addDeposit(const PickableData& item);
    void hideItemDepoDialog();

    bool isGemWanted() const { return gemWanted; }
    Entity* getSensorPickup() const { return sensorPickup; }
    ItemDepo* getDepotBooth() const { return depotBooth; }
    ItemDepoDialog* getDepotDialog() const { return depotDialog; }
    engine::Node* getBossSkeleton() const { return bossSkeleton; }

private:
    void pickSensor();
    void onDepotReport(int code, int arg);
    void closeDepotDialog();

    engine::Node* bossSkeleton = nullptr;
    bool sleepingBossShown = true;
    bool gemWanted = false;
    engine::Vec2 retryPoint;
    Entity* sensorPickup = nullptr;
    bool depositAllowed = false;
    ItemDepo* depotBooth = nullptr;
    ItemDepoDialog* depotDialog = nullptr;
};
