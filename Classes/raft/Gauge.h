// The five-bar charge meter shown above the raft while a touch is held;
// the bars grow wider upwards. A plain node owned by its parent.
#pragma once

#include <vector>

#include "Classes/raft/LevelRaft.h"
#include "engine/scene/Node.h"

namespace engine {
class Scale9Sprite;
}

class LevelRaft::Gauge : public engine::Node {
public:
    static constexpr int BARS = 5;
    static constexpr const char* LIT = "images/raft_gauge.png";
    static constexpr const char* UNLIT = "images/raft_gauge_off.png";
    /// Bar i is (BAR_W + BAR_GROW x i) x BAR_H px at (0, BAR_STEP x i).
    static constexpr float BAR_W = 20;
    static constexpr float BAR_GROW = 6;
    static constexpr float BAR_H = 10;
    static constexpr float BAR_STEP = 16;

    /// Autoreleased.
    static Gauge* create();

    /// Lights the first floor(5 v) bars for a charge v in [0, 1].
    void setValue(float v);
    /// Bars lit for a charge v.
    static int litBars(float v);
    /// Whether bar i shows its lit picture.
    bool isLit(int i) const;

private:
    Gauge();

    std::vector<engine::Scale9Sprite*> lit_;
    std::vector<engine::Scale9Sprite*> unlit_;
};
