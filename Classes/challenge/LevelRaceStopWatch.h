// The race's clock on the HUD: the seconds left as minutes and seconds.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class LevelRaceStopWatch : public engine::Node {
public:
    static constexpr float WIDTH = 128;
    static constexpr float HEIGHT = 58;
    static constexpr float FONT_SIZE = 32;

    /// Autoreleased.
    static LevelRaceStopWatch* create();

    /// Shows `seconds` as "mm:ss".
    void setTime(int seconds);
    engine::Label* getLabel() const { return label_; }

private:
    LevelRaceStopWatch() = default;

    engine::Label* label_ = nullptr;
};
