// murvel: runs the game headless on a content folder through the same
// start-up entry as the device build, steps frames at 60 fps for a given
// time or until the game ends, replays timed input, and prints what a
// person wants to see: which screen is showing, what the host was asked and
// which analytics events left the game.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommands.h"
#include "Classes/app/Settings.h"
#include "Classes/level/Level.h"
#include "android/Startup.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/input/Events.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "murvel/SourceDir.h"

namespace {

constexpr float kFrameStep = 1.0f / 60;
constexpr double kMaxSeconds = 24 * 3600;

struct Options {
    std::string resources = MURVEL_SOURCE_DIR "/resources/";
    bool resourcesGiven = false;
    std::string saveFile;
    double seconds = 10;
    engine::Size windowSize{960, 540};
    std::string testerMap;
    std::string inputFile;
    bool showLog = false;
    bool window = false;
    std::string screenshot;
    int frames = -1;
    bool help = false;
};

const char* const kUsage =
    "usage: murvel [--resources DIR] [--save FILE] [--seconds N] [--size WxH]\n"
    "              [--tester MAP] [--input FILE] [--log] [--window]\n"
    "              [--screenshot FILE [--frames N]] [--help]\n"
    "  --resources DIR  folder of the game content (default: the bundled sample content)\n"
    "  --save FILE      save store to use and keep (default: a fresh one, removed at the end)\n"
    "  --seconds N      frame time to run, in seconds at 60 frames per second (default 10);\n"
    "                   the run also stops when the game ends\n"
    "  --size WxH       window size in pixels (default 960x540)\n"
    "  --tester MAP     tester mode: open the map file MAP (e.g. village.tmx) at once\n"
    "  --input FILE     timed input to replay (format below)\n"
    "  --log            also print the engine log\n"
    "  --window         play in a desktop window (mouse = finger, keys below)\n"
    "  --screenshot F   after the run, draw the screen off-screen and write it to the PNG F\n"
    "  --frames N       with --screenshot: run N frames (instead of --seconds)\n"
    "Window keys: arrows or A/D walk, W/Up/Space jump, letter keys act, F1/F2\n"
    "development keys, Escape is the back key; closing the window is back, then quit.\n"
    "\n"
    "Input file: one event per line, '#' starts a comment, blank lines are skipped.\n"
    "  TIME tap X Y       touch down at TIME, up one frame later\n"
    "  TIME down X Y      touch began     TIME move X Y   touch moved\n"
    "  TIME up X Y        touch ended\n"
    "  TIME key NAME      key pressed at TIME, released one frame later\n"
    "  TIME press NAME    key pressed     TIME release NAME   key released\n"
    "TIME is in seconds from the start; X and Y are design points (960 x 540, origin\n"
    "bottom left). Key names: back, enter, space, left, right, up, down, f1, f2, a-z, 0-9.\n"
    "Example: \"5.5 tap 330 270\" chooses English on the first title screen.\n";

bool parseSeconds(const std::string& text, double* out) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0 || value > kMaxSeconds) return false;
    *out = value;
    return true;
}

bool parseSize(const std::string& text, engine::Size* out) {
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return false;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    *out = engine::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

/// The options, or nothing (with the reason on stderr) when they are wrong.
std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--log") {
            options.showLog = true;
            continue;
        }
        if (arg == "--window") {
            options.window = true;
            continue;
        }
        if (arg != "--resources" && arg != "--seconds" && arg != "--size" && arg != "--save" && arg != "--tester" &&
            arg != "--input" && arg != "--screenshot" && arg != "--frames") {
            std::fprintf(stderr, "murvel: unknown option %s\n", arg.c_str());
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "murvel: %s needs a value\n", arg.c_str());
            return std::nullopt;
        }
        std::string value = argv[++i];
        bool ok = !value.empty();
        if (arg == "--resources") {
            options.resources = value;
            options.resourcesGiven = true;
        } else if (arg == "--seconds") {
            ok = parseSeconds(value, &options.seconds);
        } else if (arg == "--size") {
            ok = parseSize(value, &options.windowSize);
        } else if (arg == "--save") {
            options.saveFile = value;
        } else if (arg == "--tester") {
            options.testerMap = value;
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--frames") {
            char* end = nullptr;
            long frames = std::strtol(value.c_str(), &end, 10);
            ok = *end == '\0' && frames >= 0 && frames <= 10000000;
            options.frames = static_cast<int>(frames);
        } else {
            options.inputFile = value;
        }
        if (!ok) {
            std::fprintf(stderr, "murvel: bad value for %s: %s\n", arg.c_str(), value.c_str());
            return std::nullopt;
        }
    }
    return options;
}

// --- timed input ----------------------------------------------------------------

struct InputEvent {
    enum class Kind { TOUCH, KEY };
    double time = 0;
    Kind kind = Kind::TOUCH;
    engine::EventTouch::EventCode touch = engine::EventTouch::EventCode::BEGAN;
    engine::Vec2 location;
    engine::EventKeyboard::KeyCode key = engine::EventKeyboard::KeyCode::KEY_NONE;
    bool pressed = false;
};

std::optional<engine::EventKeyboard::KeyCode> keyByName(std::string name) {
    using Key = engine::EventKeyboard::KeyCode;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    struct Named {
        const char* name;
        Key key;
    };
    static const Named kNamed[] = {
        {"back", Key::KEY_BACK},        {"enter", Key::KEY_ENTER},     {"space", Key::KEY_SPACE},
        {"left", Key::KEY_LEFT_ARROW},  {"right", Key::KEY_RIGHT_ARROW}, {"up", Key::KEY_UP_ARROW},
        {"down", Key::KEY_DOWN_ARROW},  {"f1", Key::KEY_F1},           {"f2", Key::KEY_F2},
    };
    for (const Named& named : kNamed) {
        if (name == named.name) return named.key;
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::KEY_A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::KEY_0) + (name[0] - '0'));
    }
    return std::nullopt;
}

/// Reads one line into events; false (with the reason) when it is malformed.
bool parseInputLine(const std::string& line, std::vector<InputEvent>* events, std::string* error) {
    std::istringstream in(line);
    std::string timeText, action;
    if (!(in >> timeText)) return true;
    double time = 0;
    if (!parseSeconds(timeText, &time)) {
        *error = "bad time \"" + timeText + "\"";
        return false;
    }
    if (!(in >> action)) {
        *error = "no action";
        return false;
    }
    InputEvent event;
    event.time = time;
    if (action == "tap" || action == "down" || action == "move" || action == "up") {
        std::string xText, yText;
        double x = 0, y = 0;
        if (!(in >> xText >> yText) || !parseSeconds(xText, &x) || !parseSeconds(yText, &y)) {
            *error = "\"" + action + "\" needs X and Y (design points, not negative)";
            return false;
        }
        event.kind = InputEvent::Kind::TOUCH;
        event.location = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
        using Code = engine::EventTouch::EventCode;
        event.touch = action == "move" ? Code::MOVED : action == "up" ? Code::ENDED : Code::BEGAN;
        events->push_back(event);
        if (action == "tap") {
            event.touch = Code::ENDED;
            event.time = time + kFrameStep;
            events->push_back(event);
        }
    } else if (action == "key" || action == "press" || action == "release") {
        std::string name;
        std::optional<engine::EventKeyboard::KeyCode> key;
        if (!(in >> name) || !(key = keyByName(name))) {
            *error = "\"" + action + "\" needs a key name";
            return false;
        }
        event.kind = InputEvent::Kind::KEY;
        event.key = *key;
        event.pressed = action != "release";
        events->push_back(event);
        if (action == "key") {
            event.pressed = false;
            event.time = time + kFrameStep;
            events->push_back(event);
        }
    } else {
        *error = "unknown action \"" + action + "\"";
        return false;
    }
    std::string rest;
    if (in >> rest) {
        *error = "unexpected \"" + rest + "\"";
        return false;
    }
    return true;
}

/// The file's events in time order (stable for equal times), or nothing.
std::optional<std::vector<InputEvent>> readInput(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "murvel: cannot read the input file %s\n", path.c_str());
        return std::nullopt;
    }
    std::vector<InputEvent> events;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string error;
        if (!parseInputLine(line, &events, &error)) {
            std::fprintf(stderr, "murvel: %s:%d: %s\n", path.c_str(), number, error.c_str());
            return std::nullopt;
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return events;
}

void inject(const InputEvent& event) {
    auto* queue = engine::InputQueue::getInstance();
    if (event.kind == InputEvent::Kind::TOUCH) {
        queue->pushTouch(event.touch, 0, event.location);
    } else {
        queue->pushKey(event.key, event.pressed);
    }
}

// --- output --------------------------------------------------------------------------

double g_now = 0;

void printAt(const std::string& text) { std::printf("[%7.2f s] %s\n", g_now, text.c_str()); }

/// What the host was asked, one line per call.
void printHostCall(const engine::HostCall& call) {
    if (call.methodName == "trackEvent" && call.args.size() == 1) {
        printAt("analytics: " + call.argsText());
        return;
    }
    std::string owner = call.className == PlatformCommands::HOST_CLASS ? "host" : call.className;
    printAt(owner + ": " + call.methodName + "(" + call.argsText() + ")");
}

std::string screenName(const engine::Scene* scene) {
    if (!scene) return "(none)";
    if (app && app->getLevel() && scene == static_cast<const engine::Scene*>(app->getLevel())) {
        return "Level " + app->getLevel()->getTMX();
    }
    return scene->getName().empty() ? std::string(scene->getDescription()) : scene->getName();
}

/// A fresh store file in a new temp folder (removed at the end).
std::string makeTempSave(std::string* folder) {
    std::string pattern = "/tmp/murvel-run-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    *folder = pattern + "/";
    return *folder + "UserDefault.sqlite";
}

/// Launches the game, steps the frames, prints what happens; the exit code.
int run(const Options& options) {
    std::vector<InputEvent> input;
    if (!options.inputFile.empty()) {
        std::optional<std::vector<InputEvent>> read = readInput(options.inputFile);
        if (!read) return 1;
        input = std::move(*read);
    }
    auto* files = engine::FileUtils::getInstance();
    if (options.resourcesGiven && !files->isDirectoryExist(options.resources)) {
        std::fprintf(stderr, "murvel: no content folder at %s\n", options.resources.c_str());
        return 1;
    }
    std::string root = options.resources;
    if (!root.empty() && root.back() != '/') root += '/';
    files->setDefaultResourceRootPath(root);

    std::string tempFolder;
    std::string save = options.saveFile.empty() ? makeTempSave(&tempFolder) : options.saveFile;
    if (save.empty()) {
        std::fprintf(stderr, "murvel: cannot create a temp folder for the save\n");
        return 1;
    }
    files->setWritablePath(tempFolder.empty() ? std::filesystem::path(save).parent_path().string() + "/" : tempFolder);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath(save);

    engine::Log::getInstance()->setEcho(options.showLog);
    engine::HostBridge::setAnswerer(&printHostCall);

    auto* director = engine::Director::getInstance();
    director->setDefaultFrameSize(options.windowSize);
    std::printf("murvel: content %s, save %s%s\n", root.c_str(), save.c_str(),
                options.saveFile.empty() ? " (fresh)" : "");

    App* game = Startup::appInit(nullptr);
    if (!options.testerMap.empty()) {
        Settings::testerMode = true;
        game->setTmxTest(options.testerMap);
        printAt("tester mode: opening " + options.testerMap);
    }
    const bool launched = game->launch();

    int frames = 0;
    std::string shown;
    size_t next = 0;
    const int total = options.frames >= 0 && !options.screenshot.empty()
                          ? options.frames
                          : static_cast<int>(std::lround(options.seconds / kFrameStep));
    auto reportScreen = [&] {
        std::string name = screenName(director->getRunningScene());
        if (name != shown) {
            shown = name;
            printAt("screen: " + name);
        }
    };
    if (launched && options.window) {
        reportScreen();
        engine::desktop::runWindow();
        reportScreen();
    } else if (launched) {
        reportScreen();
        for (; frames < total && !director->isEnded(); ++frames) {
            g_now = frames * static_cast<double>(kFrameStep);
            // Input due up to the end of this frame goes into it.
            while (next < input.size() && input[next].time < g_now + kFrameStep * 0.5) inject(input[next++]);
            director->mainLoop(kFrameStep);
            g_now = (frames + 1) * static_cast<double>(kFrameStep);
            reportScreen();
        }
        if (director->isEnded()) printAt("the game ended");
        if (!options.screenshot.empty()) {
            bool written = engine::desktop::renderScreenshot(options.screenshot, 0);
            printAt(written ? "screenshot: " + options.screenshot : "screenshot failed: " + options.screenshot);
        }
    } else {
        std::fprintf(stderr, "murvel: the application did not start\n");
    }
    std::printf("murvel: %d frames (%.2f s), last screen %s\n", frames, frames * static_cast<double>(kFrameStep),
                shown.c_str());

    engine::HostBridge::setAnswerer(nullptr);
    Startup::shutdown();
    engine::Director::reset();
    engine::UserDefault::destroyInstance();
    if (!tempFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(tempFolder, error);
    }
    return launched ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return run(*options);
}
