// The duck escort challenge: a duck walks right through the map and the
// hero must bring it to the finish alive. The duck waits when it is more
// than 460 px ahead of the hero and walks on once he is within 200 px; a
// hero more than 1280 px ahead is held back; every hazard the duck touches
// takes one of its lives (3, 2 or 1 by difficulty). The duck, not the hero,
// wins the map at the finish.
#pragma once

#include <vector>

#include "Classes/challenge/LevelBonus.h"

class Duck;
class DuckLives;

class LevelDuck : public LevelBonus {
public:
    static constexpr float WAIT_AHEAD = 460;
    static constexpr float WALK_WITHIN = 200;
    static constexpr float HERO_TOO_FAR = 1280;
    static constexpr float WAIT_CHECK_AGAIN = 1;
    static constexpr int TEXT_FORBIDDEN_USED = 103;
    static constexpr int TEXT_WAIT = 118;
    static constexpr float RULE_WRAP = 480;
    static constexpr float RULE_BELOW_TOP = 100;
    static constexpr float LIVES_X = 200;
    static constexpr float LIVES_FROM_TOP = 66;

    /// The difficulty chosen last in any duck level (-1: none yet); it lasts
    /// for the whole run of the program.
    static int lastDifficultyLevel;

    explicit LevelDuck(const LevelConfig& config);

    void onCollided(Entity* a, Entity* b) override;
    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& properties) override;
    void enemyListener(Enemy* enemy, int code) override;
    void updatePlay(float dt) override;
    void onAfterItemUse(int type) override;
    void checkLaserCollision() override;
    void checkSandCollision() override;
    void createGUI() override;
    void showRules() override;
    void onDifficultySelected(int difficulty) override;

    void createDuckLives();
    void duckAttackedBy(Entity* attacker);
    void duckHit(Entity* entity);
    void duckCallback(int code);
    void showWaitForMe();

    Duck* getDuck() const { return escortedDuck; }
    DuckLives* getDuckLivesHud() const { return duckLivesHud; }
    int getDuckLives() const { return duckLives; }
    bool isDuckCloseEnough() const { return duckCloseEnough; }
    const std::vector<int>& getDuckHarmfulKinds() const { return duckHarmfulKinds; }

private:
    /// Lives and completion bonus of a difficulty.
    void applyDifficulty(int difficulty);
    void addFire(float scale);

    Duck* escortedDuck = nullptr;
    std::vector<int> duckHarmfulKinds;
    bool waitCheckArmed = true;
    bool duckCloseEnough = true;
    DuckLives* duckLivesHud = nullptr;
    int duckLives = 1;
    bool waitMessageAllowed = true;
    /// The duck has reached the finish (the completion is on its way).
    bool duckHome = false;
};
