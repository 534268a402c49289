/*
 * Places the bubbles, steps their timers and drops the faded ones, each frame while the node is on
 * stage. items_ holds plain pointers kept alive as children, so both lists must change together.
 */
#include "Classes/ui/Notification.h"

#include <algorithm>

#include "Classes/ui/NotificationItem.h"

Notification* Notification::create() {
    auto* stack = new Notification();
    stack->init();
    stack->autorelease();
    return stack;
}

void Notification::addItem(NotificationItem* item) {
    items_.push_back(item);
    addChild(item);
}

void Notification::clear() {
    for (NotificationItem* item : items_) item->removeFromParent();
    items_.clear();
}

void Notification::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void Notification::onExit() {
    unscheduleUpdate();
    engine::Node::onExit();
}

void Notification::update(float dt) {
    // The top of the next bubble: heights 60 and 50 give centres at -30 and -64 - 25 = -89.
    float d = 0;
    std::vector<NotificationItem*> gone;
    for (NotificationItem* item : items_) {
        const float h = item->getContentSize().height;
        item->setPositionY(d - h / 2);
        item->step(dt);
        if (item->isFading() && item->getOpacity() == 0) gone.push_back(item);
        d -= h + GAP;
    }
    // Erasing inside the loop above would invalidate its iterators.
    for (NotificationItem* item : gone) {
        items_.erase(std::find(items_.begin(), items_.end(), item));
        item->removeFromParent();
    }
}
