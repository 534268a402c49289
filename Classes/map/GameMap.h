// The world map: the tile map "tiled/game_map.tmx" with one button per
// place of the story world. Each build reads the story phase, may advance
// it by one step when the stage it waits for is complete, and derives from
// it which places are enabled, labelled and blinking, which road layer
// shows, whether the colosseum stands (its rise plays once per save) and
// whether the coming-soon notice is offered. It opens and completes the
// map's missions, offers the floating daily reward and the rewarded videos
// (coins, the robot's battery), and reports `GameMapEvent` codes; a map
// chosen to play is read back with `getSelectedTMX` before PLAY_MAP. The
// map never changes screens itself.
//
// Every open widget (side menu, coming-soon notice, daily-reward and
// reward dialogs) is at most one of its kind, forgotten when it closes.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/scene/Delayer.h"
#include "framework/scene/StageGame.h"

class CoinCounter;
class DailyReward;
class DialogBox;
class GameMapButton;
class GameMapComingSoon;
class GameMapDust;
class GameMapFloatReward;
class LayerBlock;
class MapMenu;

namespace engine {
class ClippingNode;
class Sprite;
class TMXTiledMap;
namespace ui {
class Button;
}
}  // namespace engine

class GameMap : public StageGame {
public:
    static constexpr const char* FILE_NAME = "tiled/game_map.tmx";
    static constexpr const char* MUSIC = "intro.ogg";
    static constexpr float MUSIC_FADE = 1;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";

    /// Kinds of reward waiting for a finished rewarded video.
    static constexpr int REWARD_NONE = 0;
    static constexpr int REWARD_COINS = 1;
    static constexpr int REWARD_ROBOT_BATTERY = 2;

    /// Place ids (the "id" of the "buttons" objects).
    static constexpr int PLACE_VILLAGE = 0;
    static constexpr int PLACE_NORTH_VILLAGE = 7;
    static constexpr int PLACE_STAGE_4 = 9;
    static constexpr int PLACE_TOWER_3 = 11;
    static constexpr int PLACE_COLOSSEUM = 15;
    static constexpr int PLACE_COUNT = 17;
    /// Phases above this show as this one.
    static constexpr int LAST_PHASE = 13;
    /// From this phase the colosseum stands.
    static constexpr int COLOSSEUM_PHASE = 12;
    /// The saved marker that the colosseum's rise was played.
    static constexpr const char* COLOSSEUM_KEY = "colo";
    static constexpr int COLOSSEUM_SHOWN = 26;
    /// Label of stage 4, raised above the usual place under the button, px.
    static constexpr float STAGE_4_LABEL_OFFSET = 70;

    /// Layout, px.
    static constexpr float MARGIN = 10;
    static constexpr float COIN_COUNTER_DX = -130;
    static constexpr float COIN_COUNTER_DY = -22;
    static constexpr float MARKER_ABOVE = 15;
    static constexpr float LABEL_BELOW = 15;
    static constexpr float LABEL_SIZE = 20;
    static constexpr float FLOAT_REWARD_FROM_RIGHT = 113;
    static constexpr float FLOAT_REWARD_Y = 40;
    static constexpr float GEM_HINT_SCALE = 0.7f;
    static constexpr float GEM_HINT_DX = -36;
    /// The gem hint shows in stage 5 past this level or after more failures than this.
    static constexpr int GEM_HINT_STAGE = 5;
    static constexpr int GEM_HINT_LEVEL = 6;
    static constexpr int GEM_HINT_FAILURES = 7;
    static constexpr int GEM_HINT_MISSION = 11;
    static constexpr int GEM_HINT_GEM = 3;
    /// Alpha of the backdrop behind the reward dialogs (of 255).
    static constexpr uint8_t BACKDROP_ALPHA = 102;
    static constexpr float DIALOG_WIDTH = 530;
    static constexpr float DIALOG_HEIGHT = 414;
    /// Delay of the save flush after the coins of a video, s.
    static constexpr float COINS_SAVE_DELAY = 1;
    static constexpr float ROBOT_FULL_CHARGE = 100;

    /// The colosseum's rise: its time, the picture's start below its place,
    /// the shake step and reach, the dust's rate, speeds and life.
    static constexpr float COLO_RISE_TIME = 6;
    static constexpr float COLO_START_Y = -35;
    static constexpr float COLO_DX = -2;
    static constexpr float COLO_DY = -4;
    static constexpr float COLO_SHADOW_DX = -3;
    static constexpr float COLO_SHADOW_DY = -22;
    static constexpr float COLO_MASK_THRESHOLD = 0.5f;
    static constexpr float COLO_RUMBLE_EVERY = 2;
    static constexpr int COLO_RUMBLES = 3;
    static constexpr float SHAKE_STEP = 0.05f;
    static constexpr float SHAKE_REACH = 2;
    static constexpr float DUST_MIN_EVERY = 0.1f;
    static constexpr float DUST_MAX_EVERY = 0.2f;
    static constexpr float DUST_SPREAD = 40;
    static constexpr float DUST_BELOW = 25;
    static constexpr float DUST_MIN_VY = 120;
    static constexpr float DUST_MAX_VY = 140;
    static constexpr float DUST_MAX_VX = 70;
    static constexpr float DUST_LIFE = 0.6f;
    static constexpr float DUST_GRAVITY = -400;

    /// The place last clicked, for the whole run (-1 before any).
    static int lastButtonId;

    GameMap();
    ~GameMap() override;

    /// The map file chosen to play (set before PLAY_MAP).
    const std::string& getSelectedTMX() const { return selectedTMX_; }
    void loadTMX();
    void onButtonClick(int id);
    /// Enables every button of the place and adds its name label.
    void enableButtonId(int id, float labelOffsetY);
    void hiliteButtonId(int id);
    void unHiliteAllButtons();
    static bool isStageCompleted(int stage);
    /// The saved bag holds an item of this kind.
    static bool haveItem(int itemId);

    void showMapMenu();
    void hideMapmenu();
    void showComingSoon();
    void hideComingSoon();

    void showDailyRewardDialog();
    void hideDailyRewardDialog();
    void showRewardDialog();
    void hideRewardDialog();
    /// Grants the pending reward (coins or the robot's battery) once and clears it.
    void onRewarded();
    /// The reward the next finished video grants.
    void setPendingReward(int kind) { pendingReward_ = kind; }
    int getPendingReward() const { return pendingReward_; }

    void startColoAnim();
    void stopColoAnim();

    /// Back: closes the open widget, else reports TITLE.
    void onKeyDown(int keyCode) override;
    /// The scene's step, the map's delayer, the colosseum's rise and the dust.
    void update(float dt) override;

    // --- read access (tests) -------------------------------------------------
    engine::TMXTiledMap* getTileMap() const { return tileMap_; }
    const std::vector<GameMapButton*>& getButtons() const { return buttons_; }
    /// The first button of the place, or null.
    GameMapButton* getButton(int id) const;
    /// The name label of the place, or null when it has none.
    engine::Node* getLabel(int id) const;
    engine::Sprite* getHeroMarker() const { return heroMarker_; }
    engine::Sprite* getGemHint() const { return gemHint_; }
    MapMenu* getMapMenu() const { return mapMenu_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }
    engine::ui::Button* getBackButton() const { return backButton_; }
    engine::ui::Button* getMenuButton() const { return menuButton_; }
    engine::ui::Button* getComingSoonButton() const { return comingSoonButton_; }
    GameMapComingSoon* getComingSoon() const { return comingSoon_; }
    DialogBox* getRewardDialog() const { return rewardDialog_; }
    LayerBlock* getDialogBackdrop() const { return dialogBackdrop_; }
    GameMapFloatReward* getFloatReward() const { return floatReward_; }
    DailyReward* getDailyReward() const { return dailyReward_; }
    bool isColosseumOpen() const { return coloOpen_; }
    bool isColoAnimRunning() const { return coloAnimRunning_; }
    engine::Sprite* getColosseumPicture() const { return coloPicture_; }
    const std::vector<GameMapDust*>& getDust() const { return dust_; }
    Delayer& getMapDelayer() { return mapDelayer_; }

private:
    void advancePhase();
    void enablePlaces(int u);
    /// Highlights by phase; returns the road number to show.
    int highlightPlaces(int u);
    void showRoad(int road);
    void placeHeroMarker();
    void addFloatReward();
    void addGemHint();
    void onDailyReward(int code, int param);
    void showPassCard(int kind);
    void grantCoins();
    void grantRobotBattery();
    void updateColoAnim(float dt);
    void updateDust(float dt);
    void setLayerVisible(const std::string& name, bool visible);
    void playMusic();

    engine::TMXTiledMap* tileMap_ = nullptr;
    std::string selectedTMX_;
    std::vector<GameMapButton*> buttons_;
    std::vector<std::pair<int, engine::Node*>> labels_;
    engine::Sprite* heroMarker_ = nullptr;
    engine::Sprite* gemHint_ = nullptr;
    MapMenu* mapMenu_ = nullptr;
    CoinCounter* coinCounter_ = nullptr;
    engine::ui::Button* backButton_ = nullptr;
    engine::ui::Button* menuButton_ = nullptr;
    engine::ui::Button* comingSoonButton_ = nullptr;
    GameMapComingSoon* comingSoon_ = nullptr;
    Delayer mapDelayer_;
    DialogBox* rewardDialog_ = nullptr;
    LayerBlock* dialogBackdrop_ = nullptr;
    int pendingReward_ = REWARD_NONE;
    GameMapFloatReward* floatReward_ = nullptr;
    DailyReward* dailyReward_ = nullptr;
    bool coloOpen_ = false;
    bool coloAnimPending_ = false;
    bool coloAnimRunning_ = false;
    engine::Sprite* coloPicture_ = nullptr;
    engine::ClippingNode* coloClip_ = nullptr;
    engine::Sprite* coloShadow_ = nullptr;
    float shakeCountdown_ = 0;
    float dustCountdown_ = 0;
    engine::Vec2 coloPosition_;
    std::vector<GameMapDust*> dust_;
};
