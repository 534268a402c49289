// The desktop entries of the program: play in a window, or draw frames
// off-screen and save one as a PNG. Both expect the application to be
// launched already (the view set, the first scene running) and both step
// the director with a fixed frame time, so a screenshot of frame N is the
// same picture on every machine that has the same fonts.
#pragma once

#include <functional>
#include <string>

namespace engine::desktop {

class KeyAliases;

struct WindowOptions {
    std::string title = "murvel";
    /// Seconds of game time per frame.
    float frameStep = 1.0f / 60;
    /// Stops after this many frames; 0 runs until the game ends or the
    /// window is closed.
    unsigned maxFrames = 0;
    /// Keys that also stand for other keys (null: none); stays the caller's.
    KeyAliases* keyAliases = nullptr;
    /// Runs after every frame the window steps (may be empty).
    std::function<void()> afterFrame;
};

/// Opens a window the size of the view's frame (the director's default
/// frame size when there is no view), draws every frame and feeds mouse and
/// keys to the game at 60 frames per second, until the director ends. The
/// window's close box sends the back key, runs one more frame and ends the
/// director. Returns 0, or 1 when no window could be opened, with the
/// reason in `error` when given. SDL's off-screen and dummy video drivers
/// count as no display unless they were asked for (SDL_VIDEODRIVER).
int runWindow(const WindowOptions& options = WindowOptions(), std::string* error = nullptr);

/// Steps `frames` frames of `frameStep` seconds headless, drawing each one
/// into a picture the size of the view's frame, and writes the last as a
/// PNG to `file` (with `frames` 0 the current scene is drawn once, without
/// a step). No display is needed. False (logged) when it cannot draw or
/// write.
bool renderScreenshot(const std::string& file, int frames, float frameStep = 1.0f / 60);

}  // namespace engine::desktop
