// A "Reward" dialog box over an invisible touch blocker of the given size.
// Kept for the world map's video offer; nothing opens it yet.
#pragma once

#include "framework/ui/NodeCB.h"

class DialogBox;

class GameMapRewardDialog : public NodeCB {
public:
    static constexpr float DIALOG_WIDTH = 530;
    static constexpr float DIALOG_HEIGHT = 414;

    /// Covers width x height points. Autoreleased.
    static GameMapRewardDialog* create(float width, float height);

    DialogBox* getDialog() const { return dialog_; }

private:
    GameMapRewardDialog() = default;
    void setup(float width, float height);

    DialogBox* dialog_ = nullptr;
};
