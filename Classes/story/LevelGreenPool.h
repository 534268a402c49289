// The green pool: six vases found elsewhere belong in six sockets by the
// pool. In the throw area, with the cat dictionary, the hero uses a vase: it
// drops into its socket, three souls fly up, and it is stored as delivered.
// With all six the souls speak, mission 17 completes, the barrier opens and
// the note with the gate code drops.
#pragma once

#include <map>

#include "Classes/level/Level.h"

class LevelGreenPool : public Level {
public:
    static constexpr int VASES = 6;
    static constexpr int USE_TEXT = 91;
    static constexpr int BARRIER_TID = 81;
    static constexpr float NOTE_X = 2592;
    static constexpr float NOTE_Y = 320;
    static constexpr float SPLASH_Y = 370;
    static constexpr float SOCKET_DROP = 34;
    static constexpr float BOTTOM_DROP = 32;
    static constexpr float VASE_SCALE = 0.5f;
    static constexpr float THROW_FROM = 64;
    static constexpr float THROW_TIME = 1;
    static constexpr float SPLASH_LIFT = 30;
    static constexpr float SOUL_LIFT = 32;
    static constexpr float SOULS_AT[] = {3, 4, 5};
    static constexpr float SPEAK_AT = 8;
    static constexpr float SPLASH_STOP = 2;

    explicit LevelGreenPool(const LevelConfig& config);

    void build() override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool isAllowUsingItem(int type, std::string& message) override;
    bool onAdditionalItemUsed(int type) override;
    void onAfterTalking(NPC* npc) override;

    void throwVase(int id);
    void addExistingVase(int id, const engine::Vec2& centre);
    bool isVaseComplete(int id);
    void setVaseComplete(int id);
    /// Every vase stored as delivered.
    static bool allVasesDelivered();

    Entity* getThrowArea() const { return throwArea; }
    const std::map<int, engine::Vec2>& getVaseSockets() const { return vaseSockets; }

private:
    static bool isVase(int type);
    void splash(const engine::Vec2& at);
    void releaseSoul(const engine::Vec2& socket);
    void dropNote();

    Entity* throwArea = nullptr;
    std::map<int, engine::Vec2> vaseSockets;
};
