// Raw input waiting for the next frame. Platforms (the headless driver, the
// desktop window, the Android entry) push here; the director dispatches the
// queue at the start of each frame, in arrival order.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/Events.h"

namespace engine {

class InputQueue {
public:
    static InputQueue* getInstance();

    /// Locations in design points, y up.
    void pushTouch(EventTouch::EventCode code, int id, const Vec2& location);
    void pushKey(EventKeyboard::KeyCode code, bool pressed);
    /// Window pixels (y down) to design points through the running view.
    static Vec2 windowToDesign(const Vec2& windowPixel);

    /// Dispatches and empties the queue (the director calls it).
    void dispatchAll();
    /// Forgets the waiting input, the touches and the held keys.
    void clear();
    /// Whether the key's last dispatched phase was a press: a screen that
    /// comes up while the key is held learns of it here.
    bool isKeyHeld(EventKeyboard::KeyCode code) const { return held_.count(code) > 0; }
    bool empty() const { return events_.empty(); }

private:
    struct Raw {
        bool isTouch;
        EventTouch::EventCode touchCode;
        int id;
        Vec2 location;
        EventKeyboard::KeyCode keyCode;
        bool pressed;
    };
    std::vector<Raw> events_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    std::set<EventKeyboard::KeyCode> held_;
};

}  // namespace engine
