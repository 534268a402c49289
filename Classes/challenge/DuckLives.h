// The escorted duck's lives on the HUD: one heart per life, full while the
// life is left.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class DuckLives : public engine::Node {
public:
    static constexpr float HEART_SPACING = 17.5f;
    static constexpr float FIRST_HEART = 50;

    /// Autoreleased.
    static DuckLives* create(int count);

    /// Heart i full for i < n, empty otherwise.
    void setCount(int n);
    int getCount() const { return count_; }
    bool isHeartFull(int i) const;

private:
    DuckLives() = default;

    std::vector<engine::Sprite*> full_;
    std::vector<engine::Sprite*> empty_;
    int count_ = 0;
};
