// The older form of the sword reward: touching the sword gives it with the
// second shield in a framed dialog, then the map ends. No map name makes
// this level; it stays for maps that name the object "sword".
#pragma once

#include "Classes/level/Level.h"

class DialogBox;

class LevelSword : public Level {
public:
    static constexpr float DIALOG_DELAY = 0.6f;
    static constexpr float DIALOG_WIDTH = 530;
    static constexpr float DIALOG_HEIGHT = 380;
    static constexpr float BUTTON_ABOVE_BOTTOM = 46;
    static constexpr float FADE_TIME = 1;
    static constexpr float REPORT_DELAY = 1.1f;
    static constexpr int TITLE_TEXT = 95;
    static constexpr int OK_TEXT = 7;
    /// Reported after the finish; the application has no answer to it.
    static constexpr int AFTER_SWORD_EVENT = 50022;

    explicit LevelSword(const LevelConfig& config);

    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onHeroGetSword();
    void showSwordDialog();
    void hideSwordDialog();

    Entity* getSwordZone() const { return swordZone; }
    DialogBox* getSwordDialog() const { return swordDialog; }

private:
    Entity* swordZone = nullptr;
    DialogBox* swordDialog = nullptr;
};
