// The underground market: a lock with four gem sockets closes it. "npc1"
// opens mission 11; the hero installs each gem by using it near the lock;
// the installed gems show as icons over the lock. With the fourth gem the
// market is stored as opened, mission 11 completes, the bag is saved and the
// hero leaves the map (one frame after the build when it happens there).
#pragma once

#include "Classes/level/Level.h"

class InvButton;

class LevelUndergroundMarket : public Level {
public:
    static constexpr float LOCK_X = 2880;
    static constexpr float LOCK_Y = 405;
    static constexpr float LOCK_REACH = 256;
    static constexpr float ICONS_X = 2816;
    static constexpr float ICONS_Y = 576;
    static constexpr float ICON_SCALE = 0.2f;
    static constexpr int USE_TEXT = 69;
    static constexpr int HIDDEN_TID = 63;

    explicit LevelUndergroundMarket(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onAfterTalking(NPC* npc) override;
    void showThinkScreen(int id, const std::vector<std::string>& texts,
                         const std::vector<std::string>& images) override;
    bool isAllowUsingItem(int type, std::string& message) override;
    bool onAdditionalItemUsed(int type) override;

    void updateGems();
    void startGemAnimation(int id);
    void onAnimationCompleted();
    void hideDialog();

    engine::Node* getLockPanel() const { return lockPanel; }
    InvButton* getLockPanelButton() const { return lockPanelButton; }
    engine::Node* getGemIcons() const { return gemIcons; }

private:
    static bool isGem(int type);
    void openMarket();

    engine::Node* lockPanel = nullptr;
    InvButton* lockPanelButton = nullptr;
    engine::Vec2 lockPosition{LOCK_X, LOCK_Y};
    engine::Node* gemIcons = nullptr;
    engine::Node* gemScreen = nullptr;
    bool leaving = false;
};
