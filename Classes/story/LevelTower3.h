// The third tower: a raft builder asks for materials. Without them the hero
// is sent back to the world map (mission 13, phase 9); with five wood and a
// cloth he hands them over, waits through a timed screen, and the raft lies
// ready at the dock (mission 14). Stepping onto it starts the raft ride.
#pragma once

#include "Classes/level/Level.h"
#include "Classes/story/Tower3WaitScreen.h"

class LevelTower3 : public Level {
public:
    using WaitScreen = Tower3WaitScreen;

    static constexpr int RAFT_BUILT = 12;
    static constexpr const char* RAFT_KEY = "rtt_ccllpp2";
    static constexpr int BARRIER_TID = 80;
    static constexpr float RAFT_LIFT = 20;
    static constexpr float BLOCKER_HEIGHT = 80;
    static constexpr float SCREEN_DELAY = 0.5f;
    static constexpr float RIDE_DELAY = 1;
    static constexpr float RIDE_FADE = 1;
    static constexpr float RIDE_REPORT = 1.1f;
    static constexpr float DOCK_LIFT = 10;
    static constexpr float DOCK_TIME_SCALE = 0.3f;

    explicit LevelTower3(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onAfterTalking(NPC* npc) override;
    bool onHeroHit(Entity* entity) override;
    void waitScreen();
    void startRide();
    void addRaft();

    bool isRaftReady() const { return raftReady; }
    bool hasRaftMaterials() const { return hasMaterials; }
    NPC* getRaftBuilder() const { return raftBuilder; }
    engine::Node* getRaftSprite() const { return raftSprite; }
    Entity* getRaftZone() const { return raftZone; }
    WaitScreen* getWaitScreen() const { return waitScreenNode; }

private:
    void onWaitScreen(int code);
    void showRaft();

    bool hasMaterials = false;
    bool raftReady = false;
    NPC* raftBuilder = nullptr;
    engine::Node* dockHero = nullptr;
    engine::Node* raftSprite = nullptr;
    Entity* raftZone = nullptr;
    WaitScreen* waitScreenNode = nullptr;
    engine::Node* topBlocker = nullptr;
};
