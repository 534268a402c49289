// The desktop entries of the program: play in a window, or draw frames
// off-screen and save one as a PNG. Both expect the application to be
// launched already (the view set, the first scene running) and both step
// the director with a fixed frame time, so a screenshot of frame N is the
// same picture on every machine that has the same fonts.
#pragma once

#include <string>

namespace engine::desktop {

struct WindowOptions {
    std::string title = "murvel";
    /// Seconds of game time per frame.
    float frameStep = 1.0f / 60;
    /// Stops after this many frames; 0 runs until the game ends or the
    /// window is closed.
    unsigned maxFrames = 0;
};

/// Opens a window the size of the view's frame (the director's default
/// frame size when there is no view), draws every frame and feeds mouse and
/// keys to the game at 60 frames per second, until the director ends. The
/// window's close box sends the back key, runs one more frame and ends the
/// director. Returns 0, or 1 when no window could be opened.
int runWindow(const WindowOptions& options = WindowOptions());

/// Steps `frames` frames of `frameStep` seconds headless, drawing each one
/// into a picture the size of the view's frame, and writes the last as a
/// PNG to `file` (with `frames` 0 the current scene is drawn once, without
/// a step). No display is needed. False (logged) when it cannot draw or
/// write.
bool renderScreenshot(const std::string& file, int frames, float frameStep = 1.0f / 60);

}  // namespace engine::desktop
