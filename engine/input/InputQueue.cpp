/*
 * Holds touch and key input until the frame's dispatch, then hands it to the director's event
 * dispatcher in arrival order. Pushing only appends a record; the touch objects and the set of
 * held keys change when that record is dispatched. Unless cleared, a touch object lives from its
 * first record to its ended or cancelled one, so its start and previous locations carry over
 * between frames.
 */
#include "engine/input/InputQueue.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

InputQueue* InputQueue::getInstance() {
    static InputQueue queue;
    return &queue;
}

void InputQueue::pushTouch(EventTouch::EventCode code, int id, const Vec2& location) {
    events_.push_back(Raw{true, code, id, location, EventKeyboard::KeyCode::KEY_NONE, false});
}

void InputQueue::pushKey(EventKeyboard::KeyCode code, bool pressed) {
    events_.push_back(Raw{false, EventTouch::EventCode::BEGAN, 0, Vec2(), code, pressed});
}

Vec2 InputQueue::windowToDesign(const Vec2& windowPixel) {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return Vec2(windowPixel.x, director->getDefaultFrameSize().height - windowPixel.y);
    const Size& frame = view->getFrameSize();
    const Size& design = view->getDesignResolutionSize();
    float sx = view->getScaleX(), sy = view->getScaleY();
    // The design area is centred in the window (bars or cropping).
    float left = (frame.width - design.width * sx) / 2;
    float bottom = (frame.height - design.height * sy) / 2;
    // A 1000 x 600 window showing a 400 x 300 design at scale 2 has left = 100 and bottom = 0, so
    // pixel (300, 200) becomes (100, 200).
    return Vec2((windowPixel.x - left) / sx, (frame.height - windowPixel.y - bottom) / sy);
}

void InputQueue::dispatchAll() {
    // Input pushed by a handler waits for the next frame.
    std::vector<Raw> events;
    events.swap(events_);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const Raw& raw : events) {
        if (!raw.isTouch) {
            // Updated before the dispatch, so a handler that asks isKeyHeld sees this event's
            // state.
            if (raw.pressed)
                held_.insert(raw.keyCode);
            else
                held_.erase(raw.keyCode);
            EventKeyboard event(raw.keyCode, raw.pressed);
            dispatcher->dispatchEvent(&event);
            continue;
        }
        auto it = touches_.find(raw.id);
        // An id not yet tracked gets a new touch whatever its phase, so a stray move has zero
        // delta.
        if (raw.touchCode == EventTouch::EventCode::BEGAN || it == touches_.end()) {
            touches_[raw.id] = std::make_unique<Touch>(raw.id, raw.location);
            it = touches_.find(raw.id);
        } else {
            it->second->moveTo(raw.location);
        }
        // The touch may be dropped by `clear` from inside a handler: hold it.
        std::unique_ptr<Touch> touch = std::move(it->second);
        dispatcher->dispatchTouch(raw.touchCode, touch.get());
        bool finished =
            raw.touchCode == EventTouch::EventCode::ENDED || raw.touchCode == EventTouch::EventCode::CANCELLED;
        // Looked up by id again, since a clear inside the handler leaves `it` dangling.
        if (!finished)
            touches_[raw.id] = std::move(touch);
        else
            touches_.erase(raw.id);
    }
}

void InputQueue::clear() {
    events_.clear();
    touches_.clear();
    held_.clear();
}

}  // namespace engine
