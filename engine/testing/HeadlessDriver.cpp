/*
 * Puts the engine's process-wide singletons into a known state, drives the application frame by
 * frame and undoes the setup at the end. The constructor prepares log, director, random engine,
 * clock, files and store; start() then launches the application. Touches and keys are only queued,
 * so they need a following step() or run() to take effect, whereas the background and foreground
 * hooks are called at once. Because this state is shared by the whole process, two drivers must
 * not be alive together.
 */
#include "engine/testing/HeadlessDriver.h"

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/InputQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "murvel/SourceDir.h"

namespace engine {

namespace {

std::string withSlash(std::string path) {
    // An empty path stays empty; adding a slash would turn it into the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Under TEST_TMPDIR, else TMPDIR, else /tmp, as the test framework's own
// temporary folder is: a test run keeps its folders in its own tree.
std::string tempRoot() {
    for (const char* variable : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = getenv(variable);
        // A variable that is set but empty counts as unset, and the search goes on.
        if (value != nullptr && *value != '\0') return withSlash(value);
    }
    return "/tmp/";
}

std::string makeTempDir() {
    const std::string root = tempRoot();
    std::error_code error;
    // The error is not examined here: if the root is unusable, mkdtemp fails below and that is
    // logged.
    std::filesystem::create_directories(root, error);
    std::string pattern = root + "murvel-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so from here on pattern holds the real
    // folder name. The name is unique, which keeps parallel runs apart.
    if (!mkdtemp(pattern.data())) {
        log("HeadlessDriver: cannot create a temp folder");
        return {};
    }
    return withSlash(pattern);
}

}  // namespace

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options()) {}

HeadlessDriver::HeadlessDriver(const Options& options) : options_(options) {
    Log* logger = Log::getInstance();
    logger->setEcho(options_.echoLog);
    // Old lines and the log-once memory are both dropped; otherwise a message already logged in an
    // earlier run would be missing from this one.
    logger->clear();
    logger->resetOnce();

    Director::reset();
    Director::getInstance()->setDefaultFrameSize(options_.frameSize);
    RandomHelper::seed(options_.randomSeed);
    Clock::setFixedTime(options_.fixedTime);

    tempDir_ = makeTempDir();
    // The old instance is destroyed first, so that no paths set by an earlier run remain.
    FileUtils::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(
        withSlash(options_.resourceRoot.empty() ? bundledResources() : options_.resourceRoot));
    files->setWritablePath(tempDir_);
    // The store is closed before its path changes, so the next instance opens the file in this
    // run's folder.
    UserDefault::destroyInstance();
    UserDefault::setFilePath(tempDir_ + "UserDefault.sqlite");
}

HeadlessDriver::~HeadlessDriver() {
    // The application goes first: it may hold scenes and flush the store.
    app_.reset();
    // Pending answers and playing tracks must not reach the next run.
    HttpClient::destroyInstance();
    AudioEngine::end();
    Director::reset();
    // The store is closed before the folder that contains its file is removed.
    UserDefault::destroyInstance();
    FileUtils::destroyInstance();
    // The name is empty when no folder could be created, and then there is nothing to remove.
    if (!tempDir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(tempDir_, error);
    }
    Log::getInstance()->resetOnce();
    Clock::useSystemTime();
}

std::string HeadlessDriver::bundledResources() { return MURVEL_SOURCE_DIR "/resources/"; }

bool HeadlessDriver::start(std::unique_ptr<Application> app) {
    if (!app) {
        log("HeadlessDriver: no application to start");
        return false;
    }
    // Ownership is taken before the launch, so after a failed launch getApplication() still
    // answers the application and the destructor cleans it up.
    app_ = std::move(app);
    return app_->launch();
}

void HeadlessDriver::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) director->mainLoop(dt);
}

void HeadlessDriver::run(float seconds, float dt) {
    if (dt <= 0) return;
    // Counted in frames so float sums do not add or drop one.
    double frames = static_cast<double>(seconds) / dt;
    // The cast rounds down and the next line adds a frame for a real remainder. 0.5 s at 1/60
    // gives about 29.999998, so 29 becomes 30; 0.3 s at 0.1 gives about 3.00000007 and stays 3; 1
    // s at 0.3 gives 3.33 and becomes 4.
    int whole = static_cast<int>(frames);
    if (frames - whole > 1e-4) ++whole;
    step(whole, dt);
}

void HeadlessDriver::touchBegan(const Vec2& location, int id) {
    InputQueue::getInstance()->pushTouch(EventTouch::EventCode::BEGAN, id, location);
}

void HeadlessDriver::touchMoved(const Vec2& location, int id) {
    InputQueue::getInstance()->pushTouch(EventTouch::EventCode::MOVED, id, location);
}

void HeadlessDriver::touchEnded(const Vec2& location, int id) {
    InputQueue::getInstance()->pushTouch(EventTouch::EventCode::ENDED, id, location);
}

void HeadlessDriver::touchCancelled(const Vec2& location, int id) {
    InputQueue::getInstance()->pushTouch(EventTouch::EventCode::CANCELLED, id, location);
}

void HeadlessDriver::tap(const Vec2& location, int id) {
    touchBegan(location, id);
    // The frame between the two phases lets the game see the touch held down. Both steps use the
    // default length, so a tap advances game time by 2/60 s.
    step();
    touchEnded(location, id);
    step();
}

void HeadlessDriver::keyPressed(EventKeyboard::KeyCode code) { InputQueue::getInstance()->pushKey(code, true); }

void HeadlessDriver::keyReleased(EventKeyboard::KeyCode code) { InputQueue::getInstance()->pushKey(code, false); }

void HeadlessDriver::enterBackground() {
    if (app_) app_->applicationDidEnterBackground();
}

void HeadlessDriver::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

// Holds what was logged since the constructor cleared the shared logger.
const std::vector<std::string>& HeadlessDriver::logLines() const { return Log::getInstance()->lines(); }

bool HeadlessDriver::logContains(const std::string& text) const { return Log::getInstance()->contains(text); }

}  // namespace engine
