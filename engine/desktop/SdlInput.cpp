/*
 * Translates SDL events, one at a time, into key and touch entries on the shared `InputQueue`.
 * Keys go through `toKeyCode` and then either to the alias table or straight to the queue; mouse
 * positions go through `toDesign` first. `mouseDown_` ties the mouse cases together: a press sets
 * it, a move needs it and `endTouch` clears it, so a touch that began gets at most one end.
 */
#include "engine/desktop/SdlInput.h"

#include "engine/desktop/KeyAliases.h"
#include "engine/input/InputQueue.h"

namespace engine::desktop {

namespace {

using Key = EventKeyboard::KeyCode;

constexpr int kMouseTouch = 0;

Vec2 toDesign(int x, int y) { return InputQueue::windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(y))); }

}  // namespace

EventKeyboard::KeyCode toKeyCode(SDL_Keycode key) {
    // The engine numbers letters, digits and function keys in runs.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::KEY_A) + (key - SDLK_a));
    // SDLK_7 is 7 past SDLK_0 and gives KEY_0 + 7. Keypad digits have SDL codes outside this run
    // and end as KEY_NONE.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::KEY_0) + (key - SDLK_0));
    // The range stops at F12 because SDL's codes for F13 and up do not follow on from it.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::KEY_F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        // SDL reports Android's back button under this code.
        case SDLK_AC_BACK:
            return Key::KEY_BACK;
        case SDLK_LEFT:
            return Key::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return Key::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return Key::KEY_UP_ARROW;
        case SDLK_DOWN:
            return Key::KEY_DOWN_ARROW;
        case SDLK_SPACE:
            return Key::KEY_SPACE;
        case SDLK_RETURN:
            return Key::KEY_RETURN;
        case SDLK_KP_ENTER:
            return Key::KEY_ENTER;
        case SDLK_BACKSPACE:
            return Key::KEY_BACKSPACE;
        case SDLK_TAB:
            return Key::KEY_TAB;
        case SDLK_PAUSE:
            return Key::KEY_PAUSE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::KEY_ALT;
        default:
            return Key::KEY_NONE;
    }
}

bool SdlInput::handle(const SDL_Event& event) {
    InputQueue* queue = InputQueue::getInstance();
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The game sees one press per key; auto-repeat is not a press.
            if (event.key.repeat) break;
            Key code = toKeyCode(event.key.keysym.sym);
            // Unknown keys stop here, so neither the alias table nor the queue is handed KEY_NONE.
            if (code == Key::KEY_NONE) break;
            if (aliases_) {
                aliases_->push(code, event.type == SDL_KEYDOWN);
            } else {
                queue->pushKey(code, event.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the button counts as held is dropped, so BEGAN is not queued
            // twice for one touch.
            if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            queue->pushTouch(EventTouch::EventCode::BEGAN, kMouseTouch, toDesign(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_)
                queue->pushTouch(EventTouch::EventCode::MOVED, kMouseTouch, toDesign(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // `mouseDown_` is not tested here because `endTouch` does it: a release after a focus
            // loss has already cancelled the touch queues nothing.
            if (event.button.button == SDL_BUTTON_LEFT)
                endTouch(EventTouch::EventCode::ENDED, event.button.x, event.button.y);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                int x = 0, y = 0;
                // The focus event carries no pointer position, so SDL is asked for the last known
                // one.
                SDL_GetMouseState(&x, &y);
                endTouch(EventTouch::EventCode::CANCELLED, x, y);
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlInput::pushBack() {
    InputQueue* queue = InputQueue::getInstance();
    queue->pushKey(Key::KEY_BACK, true);
    queue->pushKey(Key::KEY_BACK, false);
}

// Whichever comes first, release or focus loss, clears the flag and queues the end; the other then
// returns at once.
void SdlInput::endTouch(EventTouch::EventCode code, int x, int y) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    InputQueue::getInstance()->pushTouch(code, kMouseTouch, toDesign(x, y));
}

}  // namespace engine::desktop
