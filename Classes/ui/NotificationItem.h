// One message bubble of the HUD's notification stack: a title over a text on
// "notification_bg.png", fading away after its time-out (0 or less: never).
#pragma once

#include <string>

#include "engine/scene/Node.h"

class NotificationItem : public engine::Node {
public:
    static constexpr float WIDTH = 320;
    static constexpr float TEXT_WIDTH = 285;
    static constexpr float INSET_X = 12;
    static constexpr float INSET_Y = 6;
    static constexpr float FADE_TIME = 0.5f;

    static NotificationItem* create(const std::string& title, const std::string& text, float timeout);

    float getTimeout() const { return timeout_; }
    bool isFading() const { return fading_; }
    /// Counts the time-out down; at 0 or less the fade starts.
    void step(float dt);

private:
    NotificationItem() = default;

    float timeout_ = 0;
    bool fading_ = false;
};
