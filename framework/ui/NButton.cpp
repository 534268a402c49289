/*
 * Makes a node pressable by adding it as a child and scaling the button around it. Touch handlers
 * set up in setup drive onPressed and onReleased, which keep pressed_ and start the animations
 * through scaleTo. Separately, setEnable and setDisableImage pass through showLook, which picks
 * the visible child.
 */
#include "framework/ui/NButton.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "framework/ui/TouchArea.h"

NButton* NButton::create(engine::Node* node) {
    auto* button = new NButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->setup(node);
    button->autorelease();
    return button;
}

NButton::NButton() = default;

NButton::~NButton() {
    // Stays null for a button made without a node, since setup returns early.
    if (listener_) {
        if (engine::Director::peekInstance()) getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
    engine::safeRelease(node_);
}

void NButton::setup(engine::Node* node) {
    if (!node) return;
    node_ = node;
    // A reference besides the one held as a child, so node_ stays valid until the destructor even
    // if it is removed from the button.
    node_->retain();
    setCascadeOpacityEnabled(true);
    addChild(node_);
    setContentSize(node_->getContentSize());

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!isVisible() || !isPointInside(touch->getLocation())) return false;
        // Only the button's own visibility decides the claim; hidden ancestors merely prevent the
        // press.
        if (enabled_ && isAncestorsVisible(this)) onPressed();
        return true;
    };
    listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        // Dragging out ends the press, so lifting the finger afterwards makes no click, even back
        // over the button.
        if (pressed_ && enabled_ && !isPointInside(touch->getLocation())) onReleased();
    };
    listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (!pressed_) return;
        if (enabled_) onReleased();
        if (clickListener_) clickListener_(this);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void NButton::setEnable(bool enabled) {
    enabled_ = enabled;
    showLook();
}

void NButton::setDisableImage(engine::Node* image) {
    if (disabledImage_) removeChild(disabledImage_, true);
    disabledImage_ = image;
    if (!image) {
        // The node may have been hidden while disabled; with no image to replace it, it must show
        // again.
        if (node_) node_->setVisible(true);
        return;
    }
    addChild(image);
    image->setVisible(false);
    showLook();
}

void NButton::showLook() {
    // Without a disabled image, disabling leaves the look unchanged.
    if (!disabledImage_) return;
    if (node_) node_->setVisible(enabled_);
    disabledImage_->setVisible(!enabled_);
}

bool NButton::isPointInside(const engine::Vec2& point) const { return TouchArea::contains(this, point); }

bool NButton::isAncestorsVisible(const engine::Node* node) {
    if (!node) return true;
    // Starts at the parent: the node's own flag is not considered, and a node without a parent
    // counts as visible.
    for (const engine::Node* p = node->getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

void NButton::onPressed() {
    if (!enabled_ || !isAncestorsVisible(this)) return;
    pressed_ = true;
    scaleTo(PRESSED_SCALE, PRESS_TIME);
}

void NButton::onReleased() {
    if (!enabled_) return;
    pressed_ = false;
    scaleTo(1.0f, RELEASE_TIME);
}

void NButton::scaleTo(float scale, float seconds) {
    // A release during the press animation takes over from it.
    stopActionByTag(SCALE_ACTION_TAG);
    // The back-out ease overshoots, so a press dips a little below 0.9 before settling there.
    engine::Action* action = engine::EaseBackOut::create(engine::ScaleTo::create(seconds, scale));
    action->setTag(SCALE_ACTION_TAG);
    runAction(action);
}
