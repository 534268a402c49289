// The scene shown when further levels are not ready; its back button
// reports `ComingSoonEvent::BACK`.
#pragma once

#include "framework/scene/StageGame.h"

class ComingSoon : public StageGame {
public:
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 120;

    ComingSoon();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
};
