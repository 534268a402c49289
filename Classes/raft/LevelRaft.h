// The raft ride (map "tiled/raft.tmx"), reached from the third tower's
// special finish. The raft runs leftwards by itself and floats on the
// river; the player only jumps: holding a touch charges the jump (full
// after 1/3 s), releasing it jumps. Any obstacle wrecks the raft and, a
// second later, a failure dialog offers a retry or the world map; the
// finish fades to black and reports success. Reports `RaftEvent` codes
// (AGAIN, QUIT, SUCCESS), always with the param -1.
//
// States: building (0), riding (1), over (2). While over the world stands
// still and only the pause-marked delays run, so the success report comes
// 1.1 s after the finish although nothing else moves.
#pragma once

#include <memory>
#include <vector>

#include "framework/physics/PlatformerWorld.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class DialogBox;
class InvButton;

class LevelRaft : public PlatformerWorld {
public:
    class HeroRaft;
    class Water;
    class Splash;
    class Gauge;
    class SplashPool;

    static constexpr int STATE_BUILDING = 0;
    static constexpr int STATE_RIDING = 1;
    static constexpr int STATE_OVER = 2;
    static constexpr const char* MAP_FILE = "tiled/raft.tmx";
    static constexpr const char* MAP_FOLDER = "tiled";
    static constexpr const char* BACKGROUND = "bgs/bg.png";
    static constexpr const char* MUSIC = "maze.ogg";
    static constexpr const char* HAT_PICTURE = "images/raft_hat.png";
    static constexpr const char* WRECK_PICTURE = "images/raft_die.png";
    static constexpr const char* BEATEN_PICTURE = "images/enemies_beat.png";
    static constexpr const char* STENCIL = "images/water_front_stencil.png";
    static constexpr const char* SURFACE_BACK = "water_anim2.png";
    static constexpr const char* SURFACE_FRONT = "water_anim3.png";
    /// px/s.
    static constexpr float SURFACE_BACK_SPEED = 25;
    static constexpr float SURFACE_FRONT_SPEED = 40;
    /// Width of one strip tile, px.
    static constexpr float STRIP_TILE = 64;
    static constexpr int MAP_Z = 1;
    /// The camera looks this far ahead (px, negative = left) of the raft.
    static constexpr float CAMERA_AHEAD = -300;
    static constexpr float GAUGE_ABOVE = 100;
    static constexpr int SPLASH_DROPS = 30;
    /// Charge gained per second of holding.
    static constexpr float CHARGE_RATE = 3;
    /// Spray drops start this far (px) left of the raft's right edge, upwards from its bottom.
    static constexpr float SPRAY_WIDTH = 100;
    static constexpr float SPRAY_HEIGHT = 20;
    static constexpr int SPRAY_SPEED_MIN = 200;
    static constexpr int SPRAY_SPEED_MAX = 300;
    static constexpr float SPEED_UP_LIMIT = -500;
    static constexpr float FAIL_DELAY = 1;
    static constexpr float SUCCESS_DELAY = 1.1f;
    static constexpr float FADE_TIME = 1;
    static constexpr float MUSIC_FADE_IN = 1;
    static constexpr float MUSIC_FADE_OUT = 0.3f;
    static constexpr float DIALOG_W = 530;
    static constexpr float DIALOG_H = 380;
    /// Dialog buttons: this far in from the box's side edges and up from its bottom, px.
    static constexpr float BUTTON_INSET_X = 122;
    static constexpr float BUTTON_Y = 45;
    static constexpr int TEXT_FAILED = 14;
    static constexpr int TEXT_RETRY = 15;
    static constexpr int TEXT_MAP = 16;
    static constexpr int HERO_CRASHED = 1;
    /// Engine key code of R.
    static constexpr int KEY_RETRY = 141;
    static constexpr engine::Vec2 HAT_OFFSET{16, 14};
    static constexpr engine::Vec2 HAT_SPEED{-300, 800};
    static constexpr int HAT_SPIN_MIN = -500;
    static constexpr int HAT_SPIN_MAX = -200;
    static constexpr engine::Vec2 WRECK_OFFSET{16, -18};
    static constexpr engine::Vec2 WRECK_SPEED{200, 500};
    static constexpr int WRECK_SPIN_MIN = 100;
    static constexpr int WRECK_SPIN_MAX = 400;

    LevelRaft();
    ~LevelRaft() override;

    void loadTMX();
    /// Replaces the water tiles of one tile layer by animated strips.
    void editWaters(engine::TMXLayer* layer);
    /// The raft's messages; HERO_CRASHED is the crash.
    void heroListener(int code);
    /// Puts one spray drop into the world at (x, y), px.
    void addSplash(float x, float y);
    void completed();
    void failed();
    void playMusic();
    void stopMusic();
    /// Hides the strips wholly outside the camera view and shows the others.
    void checkWaterAnimVisibility();

    /// One frame of dt seconds (see the top of the file).
    void update(float dt) override;
    /// R reports AGAIN in any state until the ride has reported; every other
    /// key is ignored.
    void onKeyDown(int keyCode) override;
    void onCollided(Entity* a, Entity* b) override;
    /// The tap area's codes: 0 starts charging, 1 jumps with the charge.
    void onTap(int code);

    int getState() const { return state_; }
    HeroRaft* getRaft() const { return raft_; }
    Water* getWater() const { return water_; }
    Gauge* getGauge() const { return gauge_; }
    Entity* getFinish() const { return finish_; }
    Entity* getSpeedUpZone() const { return speedUp_; }
    InvButton* getTapArea() const { return tapArea_; }
    bool isCharging() const { return charging_; }
    float getCharge() const { return charge_; }
    DialogBox* getFailedDialog() const { return failedDialog_; }
    /// Failure dialogs shown so far (one per ride at most).
    int getFailedCount() const { return failedCount_; }
    const std::vector<engine::Node*>& getWaterAnims() const { return waterAnims_; }
    SplashPool& getSplashPool() { return *splashPool_; }
    engine::TMXTiledMap* getMap() const { return map_; }

private:
    void addPiece(const char* picture, const engine::Vec2& at, const engine::Vec2& v, int spinMin, int spinMax);
    /// A sound by key at volume 1 (also for the ride's objects).
    static void playSound(const char* key);
    /// Reports `code` to the application, once per ride: later reports are dropped.
    void report(int code);

    int state_ = STATE_BUILDING;
    engine::TMXTiledMap* map_ = nullptr;
    HeroRaft* raft_ = nullptr;
    InvButton* tapArea_ = nullptr;
    bool charging_ = false;
    float charge_ = 0;
    std::vector<engine::Node*> waterAnims_;
    Gauge* gauge_ = nullptr;
    Entity* finish_ = nullptr;
    Entity* speedUp_ = nullptr;
    Water* water_ = nullptr;
    std::unique_ptr<SplashPool> splashPool_;
    DialogBox* failedDialog_ = nullptr;
    int failedCount_ = 0;
    bool reported_ = false;
};
