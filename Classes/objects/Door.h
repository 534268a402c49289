// A door to another map (64 x 128 px). Type 0 shows an enter button on its
// top edge while the hero stands at it; pressing the button sends message 1.
// Type 1 is an automatic passage at the map's side that sends message 1 as
// soon as the hero steps into it. The level touches only open, unlocked
// doors (`isOpened`).
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class HandHint;

class Door : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 128;
    static constexpr int TYPE_BUTTON = 0;
    static constexpr int TYPE_PASS = 1;
    static constexpr int MSG_ENTER = 1;
    /// The enter button stays this long after the last touch (s); a
    /// passage fires again only after the hero was away this long.
    static constexpr float BUTTON_TIME = 0.2f;
    /// No pointing hand for this long after `tmpDisableHelp` (s).
    static constexpr float HELP_PAUSE = 1;
    /// The enter button stands this far (px) above the door's centre plus
    /// half its own height, on the door's top edge.
    static constexpr float BUTTON_LIFT = 64;
    /// The enter button's size (px) when its picture is missing.
    static constexpr float BUTTON_SIZE = 64;
    static constexpr float VIEW_TOLERANCE = 100;

    /// `map` is the target map file, `doorId` the door there to arrive at.
    Door(const std::string& map, int doorId, int type);

    /// The hero (alive) touches the door: keeps the button up and lets a
    /// passage that was not touched a moment ago send message 1.
    void heroPresent();
    /// Shows the enter button of a type-0 door (and the help hand on a first play).
    void showButton();
    /// Hides the enter button of a type-0 door and drops the hand.
    void hideButton();
    /// The hero has just come out of this door: a passage he stands in does
    /// not send him straight back.
    void reset();
    /// No pointing hand for a second.
    void tmpDisableHelp() { helpPause_ = HELP_PAUSE; }

    const std::string& getTMX() const { return map_; }
    int getDoorId() const { return doorId_; }
    int getDoorType() const { return type_; }
    bool isButtonShowed() const;
    void setOpen(bool open) { open_ = open; }
    /// Open and not locked: the hero can use it.
    bool isOpened() const { return open_ && !locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool isLocked() const { return locked_; }

    void update(float dt) override;

    /// The enter button above the door.
    engine::Node* getButton() const { return button_; }
    /// The pointing hand while it is shown, else null.
    HandHint* getHand() const { return hand_; }
    float getButtonTimer() const { return buttonTimer_; }

protected:
    void removeHand();

    std::string map_;
    int doorId_;
    int type_;
    bool open_ = true;
    bool locked_ = false;
    float buttonTimer_ = 0;
    float helpPause_ = 0;
    engine::Node* button_ = nullptr;
    HandHint* hand_ = nullptr;
};
