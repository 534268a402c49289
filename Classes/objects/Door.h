// A door to another map (64 x 128 px). Type 0 shows an enter button while the
// hero stands at it; type 1 is an automatic passage at the map's side that
// sends message 1 as soon as the hero touches it.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class Door : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 128;
    static constexpr int TYPE_BUTTON = 0;
    static constexpr int TYPE_PASS = 1;
    static constexpr int MSG_ENTER = 1;
    /// The enter button stays this long after the last touch (s).
    static constexpr float BUTTON_TIME = 0.2f;
    /// The enter button's size (px) when its picture is missing.
    static constexpr float BUTTON_SIZE = 64;

    /// `map` is the target map file, `doorId` the door there to arrive at.
    Door(const std::string& map, int doorId, int type);

    void setLocked(bool locked) { locked_ = locked; }
    bool isLocked() const { return locked_; }
    /// The hero touches the door.
    void heroPresent();
    bool isButtonShowed() const { return buttonTimer_ > 0; }
    const std::string& getTMX() const { return map_; }
    int getDoorId() const { return doorId_; }
    int getDoorType() const { return type_; }
    bool isOpened() const { return opened_; }
    void reset();
    /// Hides the help arrow for a while.
    void tmpDisableHelp() { helpDisabled_ = true; }

    void update(float dt) override;

    /// The enter button above the door (shown while the hero is at a door of type 0).
    engine::Node* getButton() const { return button_; }

protected:
    std::string map_;
    int doorId_;
    int type_;
    bool locked_ = false;
    bool opened_ = false;
    bool helpDisabled_ = false;
    float buttonTimer_ = 0;
    engine::Node* button_ = nullptr;
};
