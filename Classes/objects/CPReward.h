// A reward stand at a checkpoint: while the hero stands on it, a panel above
// it offers an item for watching a video. The panel shows at the first touch
// and goes 0.2 s after the last one; its button sends message 1, and the
// level asks for the video.
#pragma once

#include "framework/physics/Entity.h"

class CPReward : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 64;
    static constexpr int MSG_WATCH = 1;
    /// The panel stays this long after the last touch (s).
    static constexpr float PANEL_TIME = 0.2f;
    static constexpr float PANEL_WIDTH = 240;
    static constexpr float PANEL_HEIGHT = 150;
    /// The panel's middle stands this far (px) above the stand, plus half its height.
    static constexpr float PANEL_LIFT = 90;
    /// The item's icon, above the panel's middle (px).
    static constexpr float ICON_Y = 10;
    static constexpr float ICON_SIZE = 96;
    /// The button: x from the panel's middle, and below its bottom edge (px).
    static constexpr float BUTTON_X = 15;
    static constexpr float BUTTON_DROP = 8;
    /// The video picture, from the button's middle (px).
    static constexpr float VIDEO_ICON_X = -87;
    static constexpr float VIDEO_ICON_Y = 19;
    static constexpr float VIDEO_ICON_SIZE = 48;
    /// Text id of the button's title.
    static constexpr int WATCH_TEXT = 54;

    /// A stand offering the pickable item `itemId`.
    explicit CPReward(int itemId);

    int getItemID() const { return itemId_; }
    /// The hero stands on it: shows the panel unless it is up, and keeps it 0.2 s more.
    void heroPresent();
    /// Adds the panel above the stand; nothing while it is shown.
    void showDialog();
    void hideDialog();

    /// The panel while it is shown, else null.
    engine::Node* getPanel() const { return panel_; }
    float getPanelTimer() const { return panelTimer_; }

    void update(float dt) override;

private:
    int itemId_;
    engine::Node* panel_ = nullptr;
    float panelTimer_ = 0;
};
