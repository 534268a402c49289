// A stage's level-select screen: a horizontally scrolling picture map
// ("tiled/stage" + id + ".tmx") on which the stage's levels stand as
// numbered icons, with its boss, extra and bonus levels and a gift. Levels
// the player has not reached are locked and the next one is marked; the
// choice is reported with `StageScreenEvent` codes.
//
// `App` creates the screen, calls `build` (virtual: the stage-4 and stage-7
// screens extend it, calling the base first) and installs its callback.
// `createObject` and `loadTMX` are the other two steps the variants extend.
//
// Scrolling: a drag moves the map with the finger; a released map glides on
// at 0.9 of its speed each frame and never passes either end. Icons ignore
// a click that ends a drag of more than 64 px.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "framework/scene/StageGame.h"

class GiftDialog;
class LayerBlock;
class LevelStageIcon;
class LevelStageIconBonus;
class MapMenu;

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class TMXTiledMap;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class LevelStage : public StageGame {
public:
    /// Charge of a full robot battery.
    static constexpr int ROBOT_FULL_CHARGE = 100;
    /// Camera travel (px) since the touch began that makes a release a drag.
    static constexpr float DRAG_LIMIT = 64;
    /// Share of the glide speed kept each frame.
    static constexpr float GLIDE_KEEP = 0.9f;
    static constexpr int ICON_Z = 100;
    static constexpr int HILITE_Z = 110;
    /// The scroll listener's place among the touch listeners (first).
    static constexpr int SCROLL_PRIORITY = -10;

    /// The stage map's name under "tiled/": "stage" + id + ".tmx".
    static std::string mapFile(int stageId);

    explicit LevelStage(int stageId);
    ~LevelStage() override;

    /// Lays the whole screen out.
    virtual void build();
    /// One object of the map's "objects" group, from its values.
    virtual void createObject(const engine::ValueMap& properties);
    /// Loads the stage map and creates its icons. A map that is not in the
    /// content or cannot be read is logged once (`MapFile`) and leaves the
    /// screen without a map (`getMap()` null), icons or stored level count.
    virtual void loadTMX();

    const std::string& getSelectedTMX() const { return selectedTMX_; }
    int getStageId() const { return stageId_; }
    int getNumLevels() const { return numLevels_; }
    const std::string& getTmx() const { return tmx_; }
    int getProgress() const { return currentProgress_; }

    /// Locks, opens and marks the icons and gifts by the saved progress.
    void updateProgress();
    void onLevelClicked(LevelStageIcon* icon);
    void onLevelBonusClicked(LevelStageIconBonus* icon);
    /// The camera moved more than 64 px since the last touch began.
    bool isClickDragged() const;
    /// Puts the bouncing marker on the node and scrolls to it.
    void hiliteButton(engine::Node* node);
    /// Moves the camera's left edge by -dx, held to the map.
    void moveMap(float dx);
    void setLayerVisible(const std::string& name, bool visible);
    void addGift(const std::string& name, const engine::Vec2& at, int levelId);
    void onGiftOpen(const std::string& name, int levelId);
    void onGiftTaken(const std::string& name, int levelId);
    void showMapMenu();
    void hideMapmenu();

    /// The back key closes the side menu, else reports BACK.
    void onKeyDown(int keyCode) override;
    /// A granted rewarded video the side menu asked for refills the robot's
    /// battery and reports SAVE; without the request nothing happens.
    void onRewarded();
    /// The scene's step, then the map's glide.
    void update(float dt) override;

    /// Sets every robot equipment record of the saved list to a full charge.
    static void refillRobotBattery();

    engine::TMXTiledMap* getMap() const { return map_; }
    const std::vector<LevelStageIcon*>& getLevelIcons() const { return icons_; }
    const std::vector<engine::ui::Button*>& getGifts() const { return gifts_; }
    const std::vector<LevelStageIconBonus*>& getBonusIcons() const { return bonusIcons_; }
    engine::ui::Button* getComingSoon() const { return comingSoon_; }
    MapMenu* getMapMenu() const { return mapMenu_; }
    GiftDialog* getGiftDialog() const { return giftDialog_; }
    engine::ui::Button* getBackButton() const { return backButton_; }
    engine::ui::Button* getMenuButton() const { return menuButton_; }
    float getScrollVelocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    bool isRewardedVideoAsked() const { return rewardedVideo_; }
    /// The icon with this id among the level icons, or null.
    LevelStageIcon* getLevelIcon(int id) const;

protected:
    void installScrolling();
    /// Shows the map from this left edge at once, held to the map.
    void scrollTo(float left);
    void addLevelIcon(const engine::ValueMap& object);
    void addExtraLevel(const engine::ValueMap& object);
    void showBonusIcons();
    float mapWidth() const;

    int stageId_;
    /// The stage progress read at creation.
    int progress_;
    int currentProgress_;
    std::string tmx_;
    std::string selectedTMX_;
    engine::TMXTiledMap* map_ = nullptr;
    engine::LayerColor* background_ = nullptr;
    std::vector<LevelStageIcon*> icons_;
    int numLevels_ = 0;
    std::vector<engine::ui::Button*> gifts_;
    std::vector<LevelStageIconBonus*> bonusIcons_;
    engine::ui::Button* comingSoon_ = nullptr;
    MapMenu* mapMenu_ = nullptr;
    GiftDialog* giftDialog_ = nullptr;
    LayerBlock* giftBlock_ = nullptr;
    engine::ui::Button* backButton_ = nullptr;
    engine::ui::Button* menuButton_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    bool dragging_ = false;
    float touchStartX_ = 0;
    float velocity_ = 0;
    float lastLeft_ = 0;
    bool rewardedVideo_ = false;
};
