// The box a story map hands an item over with: the level pauses without its
// pause dialog, "abs-double_coins.ogg" plays, and a 530 x 380 dialog with a
// text-table title shows the item's picture and an OK button. OK or the
// box's own close button resumes play and removes the box at the end of the
// frame; a second report of the same box does nothing.
#pragma once

#include <string>

class DialogBox;
class Level;

class StoryRewardBox {
public:
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    /// The OK button's centre sits this far above the box's bottom edge, px.
    static constexpr float BUTTON_ABOVE_BOTTOM = 46;
    static constexpr float PICTURE_SIZE = 160;
    static constexpr int TEXT_OK = 7;
    static constexpr const char* SOUND = "abs-double_coins.ogg";

    /// Opens the box over `level`; the caller adds and saves the item.
    static DialogBox* show(Level* level, int titleTextId, const std::string& picture);
};
