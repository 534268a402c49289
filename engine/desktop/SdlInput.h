// Turns SDL events into the engine's input: the left mouse button is touch
// 0 (began on press, moved while held, ended on release, cancelled when the
// window loses the focus mid-press), keys become the engine's
// key codes (Escape is the back key), each followed by its alias when the
// program gave a table of them. Events are queued for the next frame in the
// order they arrive.
#pragma once

#include <SDL.h>

#include "engine/input/Events.h"

namespace engine::desktop {

class KeyAliases;

/// The engine's key code for an SDL key; KEY_NONE for keys the game does
/// not know.
EventKeyboard::KeyCode toKeyCode(SDL_Keycode key);

class SdlInput {
public:
    /// Queues what the event means for the game. Returns false when the
    /// window is to close (the caller sends the back key and ends).
    bool handle(const SDL_Event& event);
    /// Queues the back key pressed and released (the window's close box).
    static void pushBack();
    bool isMouseDown() const { return mouseDown_; }
    /// Keys also stand for their aliases from now on (null: none; the
    /// table stays the caller's).
    void setKeyAliases(KeyAliases* aliases) { aliases_ = aliases; }

private:
    void endTouch(EventTouch::EventCode code, int x, int y);

    bool mouseDown_ = false;
    KeyAliases* aliases_ = nullptr;
};

}  // namespace engine::desktop
