// Runs an application headless and deterministic: fixed frame steps,
// injected touches and keys, a resource root and a store in a temporary
// folder, and the log read back. Every test of game code drives it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/Events.h"

namespace engine {

class Application;

class HeadlessDriver {
public:
    struct Options {
        /// Resource root; empty = the project's bundled `resources/`.
        std::string resourceRoot;
        /// Window size in pixels.
        Size frameSize{960, 540};
        /// Seed of the shared random engine.
        unsigned int randomSeed = 1;
        /// Pinned wall clock (seconds since 1970).
        long long fixedTime = 1767225600;  // 2026-01-01 00:00 UTC
        /// Print log lines to stderr as well.
        bool echoLog = false;
    };

    /// Resets the director, seeds the random engine, pins the clock, points
    /// the file utilities at the resources and a fresh temp folder (also the
    /// writable path and the store's folder) and clears the log.
    HeadlessDriver();
    explicit HeadlessDriver(const Options& options);
    /// Destroys the application, resets the director, closes the store and
    /// the file utilities, removes the temp folder and puts the clock back
    /// on system time.
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// The folder holding the store and writable files for this run.
    const std::string& getTempDir() const { return tempDir_; }
    /// Bundled sample content folder of the project (ends with "/").
    static std::string bundledResources();

    /// Takes ownership of the application and launches it; false when its
    /// launch failed.
    bool start(std::unique_ptr<Application> app);
    Application* getApplication() const { return app_.get(); }

    /// Runs n frames of dt seconds each.
    void step(int frames = 1, float dt = 1.0f / 60);
    /// Runs frames until `seconds` of frame time have passed.
    void run(float seconds, float dt = 1.0f / 60);

    /// Queues touch phases for the next frame (points in design space).
    void touchBegan(const Vec2& location, int id = 0);
    void touchMoved(const Vec2& location, int id = 0);
    void touchEnded(const Vec2& location, int id = 0);
    void touchCancelled(const Vec2& location, int id = 0);
    /// Began in one frame, ended in the next: queues the began phase, steps
    /// one frame, queues the ended phase and steps one more frame.
    void tap(const Vec2& location, int id = 0);
    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);

    /// Calls the application's background / foreground hook.
    void enterBackground();
    void enterForeground();

    const std::vector<std::string>& logLines() const;
    bool logContains(const std::string& text) const;

private:
    Options options_;
    std::string tempDir_;
    std::unique_ptr<Application> app_;
};

}  // namespace engine
