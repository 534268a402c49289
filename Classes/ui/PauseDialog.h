// The pause dialog: continue, quit and, in debug builds of the game data,
// finish. Its buttons report through the node callback.
#pragma once

#include "framework/ui/NodeCB.h"

class PauseDialog : public NodeCB {
public:
    static constexpr int CODE_CONTINUE = 0;
    static constexpr int CODE_QUIT = 101;
    static constexpr int CODE_FINISH = 102;
    static constexpr float WIDTH = 560;
    static constexpr float HEIGHT = 420;

    /// The finish button is made only while `Settings::debug` is set.
    static PauseDialog* create();

    bool hasFinishButton() const { return finishButton_; }
    /// A button was pressed: reports its code; the finish code only when
    /// that button exists.
    void press(int code);

private:
    PauseDialog() = default;
    bool finishButton_ = false;
};
