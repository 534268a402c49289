// The jail: the uncle opens the way on (barrier 74), and the old man sits
// down with the hero on a bench: the bench scene tells the story, hands
// over the sword and the second shield and ends the map. A blinking eye
// decorates the map until the hero's progress passes stage 7.
#pragma once

#include "Classes/level/Level.h"

class LevelJailDialog;

class LevelJail : public Level {
public:
    static constexpr int BARRIER_TID = 74;
    static constexpr int LAST_EYE_STAGE = 7;
    static constexpr float EYE_FRAME_TIME = 0.2f;
    static constexpr int SHIELD_ID = 2;

    explicit LevelJail(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onAfterTalking(NPC* npc) override;
    void updatePlay(float dt) override;
    void showDialogOldMan();

    LevelJailDialog* getBenchDialog() const { return benchDialog; }
    engine::Node* getEye() const { return eye; }

private:
    void onBench(int code);
    static int highestStage();

    LevelJailDialog* benchDialog = nullptr;
    engine::Node* eye = nullptr;
    engine::Node* eyeOpen = nullptr;
    engine::Node* eyeClosed = nullptr;
    float eyeClock = 0;
};
