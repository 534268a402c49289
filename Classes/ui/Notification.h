// The HUD's stack of message bubbles hanging below its position: the oldest
// on top, 4 px apart; a faded bubble leaves and the rest move up.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class NotificationItem;

class Notification : public engine::Node {
public:
    static constexpr float GAP = 4;

    static Notification* create();

    void addItem(NotificationItem* item);
    /// Removes every bubble at once.
    void clear();
    const std::vector<NotificationItem*>& getItems() const { return items_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    Notification() = default;

    std::vector<NotificationItem*> items_;
};
