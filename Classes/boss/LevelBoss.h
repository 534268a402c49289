// The base of every boss map. What all of them share: the rules board read
// from the sign "tt_boss", the switch between the map's music and the battle
// track, the bombs and landing quakes of the shrouded ghost boss, sliding
// gates with floor switches, and waves of enemies or items that come down on
// parachutes.
//
// Stage variants extend `build`, `createOtherObject` (calling
// `createBossObject` first), the enemy and hero hooks of `Level`, and the
// three hooks below. Gate openings and closings and the battle music go
// through this class so that the level's event report tells them.
#pragma once

#include <string>
#include <vector>

#include "Classes/level/Level.h"

class CheckPoint;
class Gate;
class InvButton;
class Parachute;
class TTBoss;

namespace engine {
class Node;
}

class LevelBoss : public Level {
public:
    // --- numbers ----------------------------------------------------------
    static constexpr float MUSIC_FADE = 1;
    /// Pieces of a broken floor: size (px), spin (deg/s), scatter speed
    /// (px/s), and the y (px) below which a piece leaves the world.
    static constexpr float DEBRIS_PIECE = 64;
    static constexpr float DEBRIS_SPIN = 300;
    static constexpr float DEBRIS_SPEED_X = 20;
    static constexpr float DEBRIS_SPEED_Y = 20;
    static constexpr float DEBRIS_OUT_Y = -100;
    /// Messages of the shrouded ghost boss.
    static constexpr int MSG_MURVEL_BOSS_THROW_LOW = 2001;
    static constexpr int MSG_MURVEL_BOSS_THROW_HIGH = 2002;
    static constexpr int MSG_MURVEL_BOSS_LANDING = 2003;
    /// Bomb speeds (px/s) by the boss's aggressivity 0, 1, 2 and above.
    static constexpr float LOW_THROW_SPEED[3] = {600, 800, 1000};
    static constexpr float HIGH_THROW_SPEED[3] = {800, 1000, 1200};
    static constexpr float HIGH_THROW_RISE = 300;
    /// The bomb starts this far (px) beyond the boss's edge, plus half its width.
    static constexpr float BOMB_GAP = 4;
    static constexpr float LANDING_QUAKE = 150;
    /// Parachutes of one wave keep at least this far apart (px).
    static constexpr float PARACHUTE_SPACING = 200;
    /// The "no parachute yet" distance of the spacing rule (px).
    static constexpr float PARACHUTE_NO_NEIGHBOUR = 1000;
    /// Draws of x per parachute before the wave falls back to even spacing.
    static constexpr int PARACHUTE_ATTEMPTS = 50;
    /// The height query: steps, reach and precision (px).
    static constexpr float GROUND_STEP = 30;
    static constexpr float GROUND_MAX = 400;
    static constexpr float GROUND_PRECISION = 1;
    /// Rules board layout (px).
    static constexpr float BOARD_WIDTH = 450;
    static constexpr float BOARD_HEIGHT = 440;
    static constexpr float BOARD_INSET = 44;
    static constexpr float BOARD_INSET_SIZE = 4;
    static constexpr float TT_PICTURE_GAP = 5;

    /// One parachute load.
    struct DropItemData {
        int pickableId = 0;
        int enemyKind = 0;
        int agr = 0;
        std::string special;
    };

    explicit LevelBoss(const LevelConfig& config);

    // --- hooks added to those of Level, in slot order ------------------------
    /// Opens the rules board (pauses the level without the pause dialog).
    virtual void showTTBoss();
    /// A wave: shuffles `items` in place and returns the parachutes made in
    /// that order, at least 200 px apart in x within [minX, maxX) (evenly
    /// spread when the range is too narrow), y in [minY, maxY).
    virtual std::vector<Parachute*> dropEnemies(std::vector<DropItemData>& items, int tag, float minX, float maxX,
                                                float minY, float maxY);
    /// A parachute's enemy was made and activated. Empty.
    virtual void onDroppedEnemyActivated(int tag, Enemy* enemy);

    // --- redefined Level hooks ----------------------------------------------
    void build() override;
    /// A boss checkpoint on a freshly built map: the hero is put there alive;
    /// any other checkpoint, or a dead hero, gets the base revival.
    void retryFromCP(CheckPoint* checkPoint) override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;
    void onHeroDie() override;
    void enemyListener(Enemy* enemy, int code) override;
    void readNewspaper(Newspaper* newspaper) override;

    // --- own operations ---------------------------------------------------------
    void hideTTBoss();
    bool isTTBossShown() const { return ttBoard != nullptr; }
    engine::Node* getTTBoard() const { return ttBoard; }
    TTBoss* getTTSign() const { return ttSign; }
    size_t getDebrisCount() const { return debris.size(); }

protected:
    /// The map objects every boss map knows; true when `name` was one of them.
    bool createBossObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                          engine::ValueMap& values);
    /// Places one wave's parachutes (shuffled loads, spacing rule) and loads them.
    std::vector<Parachute*> placeParachutes(std::vector<DropItemData>& items, float minX, float maxX, float minY,
                                            float maxY);
    /// Message 1 of a parachute: its height above the first static below it.
    void answerParachuteHeight(Parachute* parachute);
    /// The enemy of a landed load, for the kinds a wave may carry; null for others.
    Enemy* makeDroppedEnemy(int kind, bool withKungfu, float teleportMin, float teleportMax);
    /// A wave's parachute reporting: its height asked, or its landing, which
    /// makes and wakes its enemy (returned) or drops its item.
    Enemy* onParachuteMessage(Parachute* chute, int code, bool withKungfu, float minX, float maxX);
    /// Opens or closes the gates with that id, and tells the event report.
    void openBossGate(int id);
    void closeBossGate(int id);
    /// The first entity with that map id and entity kind (any kind for -1).
    Entity* findEntity(int tid, int kind) const;
    /// Removes an entity of the world with clean-up; nothing for null.
    void removeFromWorld(Entity* entity);
    void throwEnemyBomb(Enemy* boss, float speed, float rise);
    /// A spinning piece of `picture`, not yet in the world.
    Entity* debrisPiece(const std::string& picture, float size);
    /// Breaks `floor` into rows x columns falling pieces: the top row's first
    /// piece shows `corner`, the rest of the top row `edge`, the rows below `inner`.
    void breakIntoDebris(const Entity* floor, int rows, int columns, const char* corner, const char* edge,
                         const char* inner);
    /// Takes one piece that fell out of the map out of the world.
    void stepDebris();

    engine::Node* ttBoard = nullptr;
    TTBoss* ttSign = nullptr;
    InvButton* ttTouch = nullptr;
    std::vector<Entity*> debris;
};
