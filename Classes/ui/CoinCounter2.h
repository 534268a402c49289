// A coin counter with a bar filling toward a maximum ("coin_counter2.png");
// reports 101 once, on the first count that reaches a non-zero maximum, and
// ignores every count after that.
#pragma once

#include "Classes/ui/ItemCounter.h"

namespace engine {
class Scale9Sprite;
}

class CoinCounter2 : public ItemCounter {
public:
    static constexpr int CODE_REACHED = 101;
    static constexpr float BAR_FULL = 71;
    static constexpr float BAR_X = -6.24f;
    static constexpr float BAR_Y = -18.8f;
    static constexpr float LABEL_INSET = 12;

    static CoinCounter2* create(int maximum);

    void setCount(int count) override;
    /// Changes the maximum only; nothing is redrawn.
    void setMax(int maximum) { maximum_ = maximum; }
    bool isReached() const { return reached_; }
    engine::Scale9Sprite* getBar() const { return bar_; }

private:
    CoinCounter2() = default;

    engine::Scale9Sprite* bar_ = nullptr;
    int maximum_ = 0;
    bool reached_ = false;
};
