// The last map of the game: three rooms, each shut behind the hero by a gang
// fight and opened by the death of its boss (the laser ghost, the
// long-haired boss and the skull pirate), a scripted scene with the tiny
// Gendruwo, and the finale that leads to the ending screen.
//
// The level turns the bosses' attack messages into knives, fireballs,
// icicles, bombs and the laser beam (LevelColosseumAttacks.cpp), and ties the
// hero to the bosses through the sword combo and the dance duel
// (LevelColosseumCombo.cpp). It derives from `Level` directly: no rules
// board, no parachutes.
#pragma once

#include <string>
#include <vector>

#include "Classes/level/Level.h"

class CheckPoint;
class Enemy3Boss;
class Enemy3BossKnife;
class EnemyColo;
class EnemyColoLaser;
class EnemyColoLaserLaser;
class EnemySkullPirate;

namespace engine {
class LayerColor;
}

class LevelColosseum : public Level {
public:
    // --- numbers ----------------------------------------------------------
    static constexpr const char* MAP = "colosseum.tmx";
    static constexpr const char* DANCE_MUSIC = "finish.ogg";
    static constexpr float MUSIC_FADE = 1;
    static constexpr float DANCE_MUSIC_FADE = 0.1f;
    static constexpr int FINALE_MISSION = 18;
    static constexpr float CHECK_POINT_SOUND_AFTER = 0.5f;
    /// Finale: the white fade starts, lasts, and the ending is asked (s).
    static constexpr float FINALE_FADE_AT = 2;
    static constexpr float FINALE_FADE_TIME = 3;
    static constexpr float FINALE_END_AT = 5.1f;
    /// Tiny-Gendruwo scene (s, px).
    static constexpr float MINI_TURN_AT = 0.7f;
    static constexpr float MINI_BLACK_AT = 0.9f;
    static constexpr float MINI_FADE = 0.7f;
    static constexpr float MINI_SHOW_AT = 2;
    static constexpr float MINI_GAP = 130;
    static constexpr float MINI_READY_AFTER = 0.1f;
    static constexpr float MINI_CLOSE_ZOOM = 0.1f;
    static constexpr float MINI_ZOOM_BACK_AT = 4;
    static constexpr float MINI_ZOOM_BACK_TIME = 2;
    static constexpr float MINI_FREE_AT = 9;
    static constexpr float MINI_STEP_QUAKE = 5;
    static constexpr int BLACK_Z = 10;
    /// Attack angles (radians) and speeds (px/s).
    static constexpr float ANGLE_A = 0.3488889f;
    static constexpr float ANGLE_B = 0.5233333f;
    static constexpr float KNIFE_SPEED = 1500;
    static constexpr float KNIFE_B_X = 50;
    static constexpr float KNIFE_B_Y = 120;
    static constexpr int RAIN_KNIVES = 10;
    static constexpr float RAIN_STEP = 0.1f;
    static constexpr float RAIN_SPREAD = 400;
    static constexpr float RAIN_HEIGHT = 300;
    static constexpr float TRAIL_FADE = 0.5f;
    static constexpr float TRAIL_SEGMENT = 5;
    static constexpr float TRAIL_WIDTH = 25;
    static constexpr float FIRE_START_Y = 100;
    static constexpr float FIRE_SPEED = 800;
    static constexpr float FIRE_MIN_VX = 100;
    static constexpr float FIRE_GRAVITY = 0.3f;
    static constexpr float FIRE_START_SIZE = 150;
    static constexpr float FIRE_END_SIZE = 32;
    static constexpr float FIRE_LIGHT_SCALE = 3;
    static constexpr float ICE_START_Y = -70;
    static constexpr float ICE_SPEED = 1500;
    static constexpr float ICE_LEAD = 200;
    static constexpr float ICE_LEAD_SPEED = 100;
    static constexpr int ICE_DEBRIS_SPEED = 200;
    static constexpr float BEAM_START_X = 90;
    static constexpr float BEAM_START_Y = 20;
    static constexpr float BEAM_STEP = 32;
    static constexpr float BEAM_MAX = 2000;
    static constexpr float BEAM_EFFECT_SCALE = 3;
    static constexpr int BEAM_EFFECT_Z = 2;
    static constexpr float BEAM_TEST_STEP = 10;
    static constexpr float BEAM_PUSH = 400;
    static constexpr float BEAM_HIT_STOP = 0.2f;
    static constexpr float BEAM_HIT_REMOVE = 1;
    static constexpr float LANDING_QUAKE = 150;
    static constexpr float BOMB_SPEED_RATIO = 2;
    static constexpr float BOMB_MAX_SPEED = 600;
    static constexpr float BOMB_GAP = 4;
    static constexpr float PIT_JUMP_VX = 200;
    static constexpr float PIT_JUMP_VY = 1200;
    /// Combo (px, s, zoom).
    static constexpr float COMBO_GAP = 140;
    static constexpr float COMBO_OVERLAP = 20;
    static constexpr float COMBO_FIRST = 1;
    static constexpr float COMBO_NEXT = 0.5f;
    static constexpr float COMBO_ZOOM = 0.8f;
    static constexpr float COMBO_ZOOM_IN = 0.2f;
    static constexpr float COMBO_ZOOM_BACK_AT = 1;
    static constexpr float COMBO_ZOOM_BACK = 0.4f;
    static constexpr float SPARK_STOP = 0.2f;
    static constexpr float SPARK_REMOVE = 1;
    static constexpr int SPARK_Z = 2;
    /// Dance duel (px, s).
    static constexpr float DANCE_POINT_X = 100;
    static constexpr float DANCE_POINT_Y = 100;
    static constexpr float DANCE_TIME = 14;
    static constexpr float DANCE_END_AT = 11.2f;
    static constexpr float DANCE_MUSIC_END_AT = 12;
    static constexpr float MUSICIAN_X = 100;
    static constexpr float MUSICIAN_Y = 350;
    static constexpr float MUSICIAN_SCALE = 1.2f;
    static constexpr float MUSICIAN_TRACK_START = 0.3f;
    static constexpr float MUSICIAN_DROP = 150;
    static constexpr float MUSICIAN_DROP_TIME = 3;
    static constexpr float MUSICIAN_RISE_AT = 8;
    static constexpr float MUSICIAN_RISE_TIME = 1.9f;
    static constexpr float MUSICIAN_VIEW = 300;
    static constexpr float MUSICIAN_WIDTH = 120;
    static constexpr float MUSICIAN_HEIGHT = 160;

    explicit LevelColosseum(const LevelConfig& config);
    ~LevelColosseum() override;

    // --- redefined Level hooks ----------------------------------------------
    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void onGangStart(Gang* gang) override;
    void onEnemyDied(Enemy* enemy) override;
    void onHeroDie() override;
    bool onHeroHit(Entity* entity) override;
    /// A boss checkpoint on a freshly built map with a living hero: the hero
    /// is put there; anything else gets the whole revival of the level.
    void retryFromCP(CheckPoint* checkPoint) override;
    void completed() override;
    void onEntityAdded(Entity* e) override;
    void onEntityRemoved(Entity* e) override;
    void enemyListener(Enemy* enemy, int code) override;
    void updatePlay(float dt) override;
    void onStickHitEnemy(Enemy* enemy) override;

    // --- arena ---------------------------------------------------------------
    void showMiniGend();
    void showMiniGend2();

    // --- boss attacks ----------------------------------------------------------
    void enemy3BossCallback(int code);
    void enemy3BossThrowKnife(Enemy3BossKnife* knife);
    void enemy3BossKnifeRain();
    void skullThrowFire(const engine::Vec2& start, const engine::Vec2& velocity);
    void skullThrowIce(const engine::Vec2& start, const engine::Vec2& velocity);
    /// The beam's length from `start` along `direction`: 32-px steps until a
    /// static is hit or 2000 px are passed (so at most 2016).
    float measureBeam(const engine::Vec2& start, const engine::Vec2& direction) const;
    /// `v` scaled to `length`; a zero vector gives `fallback` scaled instead.
    static engine::Vec2 aim(const engine::Vec2& v, float length, const engine::Vec2& fallback);
    static engine::Vec2 rotated(const engine::Vec2& v, float radians);

    // --- combo and dance ---------------------------------------------------------
    void addComboEffect(float x, float y);
    void checkHeroDance();
    void createE3Music();
    void destroyE3Music();
    void playMusicDance();
    void stopMusicDance();

    // --- state, read by the tests ---------------------------------------------------
    EnemyColoLaser* getLaserBoss() const { return laserBoss; }
    Enemy3Boss* getKuntiBoss() const { return kuntiBoss; }
    EnemySkullPirate* getPirate() const { return pirate; }
    EnemyColoLaserLaser* getBeam() const { return beam; }
    Entity* getDanceSensor() const { return danceSensor; }
    Entity* getMiniSensor() const { return miniSensor; }
    Entity* getPitLeft() const { return pitLeft; }
    Entity* getPitRight() const { return pitRight; }
    Entity* getMusician() const { return musician; }
    const std::vector<Entity*>& getIceKnives() const { return iceKnives; }
    const std::vector<engine::Vec2>& getSharpenPoints() const { return sharpenPoints; }
    bool isMiniSceneShown() const { return miniShown; }

protected:
    /// The combo part of a colosseum boss, null for every other enemy.
    EnemyColo* coloPart(Enemy* enemy) const;
    void openArenaGate(int id);
    void closeArenaGate(int id);
    void castBeam(Enemy* boss);
    void removeBeam();
    void throwLaserBomb(Enemy* boss);
    void stepPitRescue();
    void stepBeamDamage();
    Entity* makeSensor(const engine::Vec2& centre, const engine::Size& size, bool reports);

    EnemyColoLaser* laserBoss = nullptr;
    Enemy3Boss* kuntiBoss = nullptr;
    EnemySkullPirate* pirate = nullptr;
    EnemyColoLaserLaser* beam = nullptr;
    Entity* pitLeft = nullptr;
    Entity* pitRight = nullptr;
    Entity* danceSensor = nullptr;
    std::vector<Entity*> iceKnives;
    std::vector<engine::Vec2> sharpenPoints;
    Entity* musician = nullptr;
    Entity* miniSensor = nullptr;
    Entity* miniGend = nullptr;
    engine::Vec2 miniGround;
    engine::LayerColor* blackLayer = nullptr;
    bool miniShown = false;
};
