// The gem screen of the underground market: the lock with its installed
// gems; the new gem is stored as installed at once, snaps into its socket
// 1 s later and the screen reports 1 after 2 s. Its steps run on the
// level's delayer, also while the level is paused.
#pragma once

#include "engine/base/Types.h"
#include "framework/ui/NodeCB.h"

class Delayer;

class AnimationGem : public NodeCB {
public:
    static constexpr int CODE_DONE = 1;
    static constexpr float PANEL_WIDTH = 480;
    static constexpr float PANEL_HEIGHT = 460;
    static constexpr float SHOW_AT = 1;
    static constexpr float DONE_AT = 2;
    static constexpr int GEMS = 4;
    static constexpr const char* PAPER = "images/paper_bg.png";
    static constexpr const char* LOCK = "images/market_lock.png";

    /// The socket offset of gem `index` (0 to 3) from the lock's centre, px.
    static engine::Vec2 socketOffset(int index);
    /// 0, 1, 2 for the first three gem items; 3 for any other id.
    static int gemIndex(int itemId);
    /// The panel and lock of `size` centred in a node of that size, with
    /// every installed gem in its socket; the panel node is returned.
    static engine::Node* lockPanel(const engine::Size& size);

    static AnimationGem* create(float width, float height, int gemId, Delayer* delayer);

private:
    AnimationGem() = default;
    void setup(float width, float height, int gemId, Delayer* delayer);
};
