// The maze's coin counter: ten coin places in two rows of five, each showing
// either a collected coin or a missing one.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class LevelMazeCoinCounter : public engine::Node {
public:
    static constexpr int PLACES = 10;
    static constexpr int PER_ROW = 5;
    /// Distance between two places, px.
    static constexpr float SPACING = 14;
    static constexpr const char* COLLECTED_PICTURE = "images/t_coin.png";
    static constexpr const char* MISSING_PICTURE = "images/t_coin_off.png";
    /// Size of the placeholder box when a picture is missing, px.
    static constexpr float PICTURE_BOX = 12;

    LevelMazeCoinCounter();

    /// The first n places show a collected coin, the others a missing one.
    void setCount(int n);

    const std::vector<engine::Sprite*>& getCollected() const { return collected_; }
    const std::vector<engine::Sprite*>& getMissing() const { return missing_; }

private:
    std::vector<engine::Sprite*> collected_;
    std::vector<engine::Sprite*> missing_;
};
