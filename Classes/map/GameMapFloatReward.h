// The floating coin reward bobbing in the sea of the world map: a float
// vest with a coin on it over moving water. A click on its 60 x 70 area
// reports (0, 0); the map opens the daily reward on it.
#pragma once

#include "framework/ui/NodeCB.h"

class InvButton;

class GameMapFloatReward : public NodeCB {
public:
    static constexpr int CODE_TAPPED = 0;
    static constexpr float WIDTH = 60;
    static constexpr float HEIGHT = 70;
    /// The holder stands this high; it bobs by BOB px every BOB_TIME s.
    static constexpr float HOLDER_Y = 6;
    static constexpr float BOB = 5;
    static constexpr float BOB_TIME = 1;
    /// The water stands this far right of the centre and sways by SWAY px.
    static constexpr float WATER_X = 3;
    static constexpr float SWAY = 6;
    static constexpr float SWAY_TIME = 3;

    /// Autoreleased.
    static GameMapFloatReward* create();

    engine::Node* getHolder() const { return holder_; }
    InvButton* getTouchArea() const { return touchArea_; }
    engine::Node* getWater() const { return water_; }

private:
    GameMapFloatReward() = default;
    void setup();

    engine::Node* holder_ = nullptr;
    engine::Node* water_ = nullptr;
    InvButton* touchArea_ = nullptr;
};
