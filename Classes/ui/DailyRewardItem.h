// One day's cell of the daily reward: coins (kind 1, with the amount) or a
// pass card (kind 2) on a background that shows its state: 0 a future day,
// 1 today not yet claimed, 2 a past or claimed day. It reports (1, 0) from
// its claim button and (2, 0) from its touch area.
#pragma once

#include "framework/ui/NodeCB.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class DailyRewardItem : public NodeCB {
public:
    static constexpr int KIND_COINS = 1;
    static constexpr int KIND_PASS = 2;
    static constexpr int STATE_FUTURE = 0;
    static constexpr int STATE_TODAY = 1;
    static constexpr int STATE_DONE = 2;
    static constexpr int CODE_CLAIM = 1;
    static constexpr int CODE_DESCRIPTION = 2;
    static constexpr float WIDTH = 70;
    static constexpr float HEIGHT = 60;
    static constexpr float CLAIM_Y = -45;
    static constexpr float NOTE_Y = 50;
    static constexpr float TRIANGLE_Y = 35;
    /// Text-table id of the note on tomorrow's cell.
    static constexpr int TOMORROW_TEXT_ID = 114;

    /// Autoreleased.
    static DailyRewardItem* create(int kind, int value, int state);

    void createClaimButton();
    /// The note marking tomorrow's cell: above a top-row cell, else below.
    void createTomorrowLabel(bool topRow);
    void enableDescription();

    int getKind() const { return kind_; }
    int getValue() const { return value_; }
    int getState() const { return state_; }
    engine::ui::Button* getClaimButton() const { return claimButton_; }
    bool hasTomorrowNote() const { return hasTomorrowNote_; }
    bool hasDescription() const { return hasDescription_; }

private:
    DailyRewardItem() = default;
    bool initItem(int kind, int value, int state);

    int kind_ = 0;
    int value_ = 0;
    int state_ = STATE_FUTURE;
    engine::Sprite* background_ = nullptr;
    engine::ui::Button* claimButton_ = nullptr;
    bool hasTomorrowNote_ = false;
    bool hasDescription_ = false;
};
