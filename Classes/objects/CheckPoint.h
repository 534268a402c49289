// A checkpoint post (64 x 128 px). The hero's first touch activates it; a
// retry revives the hero at the last one.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class CheckPoint : public Entity {
public:
    static constexpr int KIND_NORMAL = 0;
    static constexpr int KIND_PORT = 1;
    static constexpr int KIND_BOSS = 2;
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 128;
    /// The post stands this far (px) below the box's bottom edge.
    static constexpr float POST_SINK = 4;
    /// Height (px) of the activation marker's middle above the box's bottom.
    static constexpr float MARKER_RISE = 60;

    explicit CheckPoint(int kind);

    /// Activates on the first call; true only for that call.
    bool hitHero();
    /// Activated without a touch (a restored map state or a retry).
    void setActivated();
    bool isActivated() const { return activated_; }
    int getCPType() const { return kind_; }
    bool isAllowReward() const { return allowReward_; }
    void playSound();

protected:
    /// Replaces the post and the hidden marker with these sheet frames; the
    /// marker's middle `markerRise` px above the box's bottom.
    void setLook(const std::string& post, const std::string& marker, float markerRise);

    int kind_;
    bool activated_ = false;
    bool allowReward_;
    std::string soundKey_ = "checkpoint";
    engine::Node* post_ = nullptr;
    engine::Node* marker_ = nullptr;
};
