// murvel: runs the game headless on a content folder through the same
// start-up entry as the device build, steps frames at 60 fps for a given
// time or until the game ends, replays timed input, and prints what a
// person wants to see: which screen is showing, what the host was asked and
// which analytics events left the game; in tester mode (or with --log) also
// the level's main events and each replayed input event.
//
// Exit codes: 0 the run went through; 1 the run could not be made (content,
// map, save, input file, screenshot, window) or its progress could not be
// saved; 2 the options are wrong.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/PlatformCommands.h"
#include "Classes/app/Settings.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "DesktopHost.h"
#include "android/NativeMethods.h"
#include "android/Startup.h"
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/desktop/DesktopRunner.h"
#include "engine/desktop/KeyAliases.h"
#include "engine/input/Events.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "murvel/SourceDir.h"

namespace {

constexpr float kFrameStep = 1.0f / 60;
constexpr double kMaxSeconds = 24 * 3600;
/// After a line of an input file has run, the game has this long (s) to
/// change the screen before a following +SECONDS line may run: a tap reaches
/// the next screen a frame or two after its release.
constexpr double kScreenSettle = 0.1;
/// How long the save check waits for another program's lock on the store, ms.
constexpr int kSaveBusyWaitMs = 500;
/// Tries, at the end of the run, to write changes that an earlier flush
/// could not, and the pause between two (each try also waits the store's
/// own lock timeout).
constexpr int kEndFlushTries = 3;
constexpr int kEndFlushPauseMs = 200;
/// The largest input file read, bytes. A line is some 20 bytes, so this
/// holds about 400,000 events: one every frame for close to two hours at
/// 60 fps, far beyond a written or recorded play. It keeps a device or a
/// runaway file from filling the memory before the run starts.
constexpr std::uintmax_t kInputFileMax = std::uintmax_t{8} << 20;

struct Options {
    std::string resources = MURVEL_SOURCE_DIR "/resources/";
    bool resourcesGiven = false;
    std::string saveFile;
    double seconds = 10;
    bool secondsGiven = false;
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
    "                   the run also stops when the game ends; not with --window\n"
    "  --size WxH       window size in pixels (default 960x540)\n"
    "  --tester MAP     tester mode: open the map file MAP (e.g. level01.tmx) at once\n"
    "  --input FILE     timed input to replay (format below; a regular file of at most 8 MiB)\n"
    "  --log            also print the engine log\n"
    "                   (with --tester or --log: the level's events and the input too)\n"
    "  --window         play in a desktop window until it is closed (mouse = finger, keys below)\n"
    "  --screenshot F   after the run, draw the screen off-screen and write it to the PNG F\n"
    "                   (not with --window)\n"
    "  --frames N       with --screenshot: run N frames (instead of --seconds)\n"
    "Exit: 0 the run went through, 1 it could not be made (content, map, save,\n"
    "input file, screenshot, window) or its progress could not be saved, 2 wrong options.\n"
    "\n"
    "Keys in a level (in a window and in input files alike):\n"
    "  Left, A / Right, D   walk left / right\n"
    "  Up, W, Space, L      jump (held: jump again on landing)\n"
    "  K  attack                  J  throw a fireball      B  throw a bomb\n"
    "  O  refill the water gun    E  go through the door    I  lamp on / off\n"
    "  P  pause / resume (the game stays in view)\n"
    "  Escape  back: the pause menu, or close an open panel\n"
    "  R  restart the map\n"
    "  Development: F1 win the map, F2 super hero on / off, F full health,\n"
    "  V vanish for 10 s\n"
    "In a window the mouse is the finger; closing the window is back, then quit.\n"
    "\n"
    "Input file: one event per line in file order, '#' starts a comment, blank lines\n"
    "are skipped.\n"
    "  TIME tap X Y       touch down at TIME, up one frame later\n"
    "  TIME down X Y      touch began     TIME move X Y   touch moved\n"
    "  TIME up X Y        touch ended\n"
    "  TIME key NAME      key pressed at TIME, released one frame later\n"
    "  TIME press NAME    key pressed     TIME release NAME   key released\n"
    "TIME is seconds from the start, or +SECONDS after the last screen change before\n"
    "the line runs, counting one the line before it causes (a +SECONDS line waits\n"
    "0.1 s after the line before it for that change); a line waits for the lines\n"
    "before it. X and Y are design points (960 x 540, origin bottom left).\n"
    "Key names: back, enter, space, left, right, up, down, f1, f2, a-z, 0-9.\n"
    "Example: \"5.5 tap 290 250\" chooses English on the first title screen.\n";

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

/// One line on stderr: what is wrong.
void complain(const std::string& text) { std::fprintf(stderr, "murvel: %s\n", text.c_str()); }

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
            complain("unknown option " + arg + " (murvel --help lists them)");
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            complain(arg + " needs a value (murvel --help lists the options)");
            return std::nullopt;
        }
        std::string value = argv[++i];
        bool ok = !value.empty();
        if (arg == "--resources") {
            options.resources = value;
            options.resourcesGiven = true;
        } else if (arg == "--seconds") {
            ok = parseSeconds(value, &options.seconds);
            options.secondsGiven = true;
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
            ok = ok && *end == '\0' && frames >= 0 && frames <= 10000000;
            options.frames = static_cast<int>(frames);
        } else {
            options.inputFile = value;
        }
        if (!ok) {
            complain("bad value for " + arg + ": " + value);
            return std::nullopt;
        }
    }
    if (options.frames >= 0 && options.screenshot.empty()) {
        complain("--frames counts the frames before a screenshot: give --screenshot FILE too");
        return std::nullopt;
    }
    // A window runs until it is closed and draws on the display only.
    if (options.window && options.secondsGiven) {
        complain("--seconds is for a headless run; a window runs until it is closed: give --window or --seconds");
        return std::nullopt;
    }
    if (options.window && !options.screenshot.empty()) {
        complain("--screenshot draws a headless run off-screen, not a window: give --window or --screenshot");
        return std::nullopt;
    }
    return options;
}

// --- timed input ----------------------------------------------------------------

struct InputEvent {
    enum class Kind { TOUCH, KEY };
    /// When the event is due: seconds from the start, seconds after the last
    /// screen change, or one frame after the event before it (the second
    /// phase of a tap or a key).
    enum class Timing { FROM_START, FROM_SCREEN, NEXT_FRAME };
    Timing timing = Timing::FROM_START;
    double time = 0;
    Kind kind = Kind::TOUCH;
    engine::EventTouch::EventCode touch = engine::EventTouch::EventCode::BEGAN;
    engine::Vec2 location;
    engine::EventKeyboard::KeyCode key = engine::EventKeyboard::KeyCode::KEY_NONE;
    bool pressed = false;
    /// As printed when it is replayed, e.g. "press right", "down 330 270".
    std::string text;
};

std::optional<engine::EventKeyboard::KeyCode> keyByName(std::string name) {
    using Key = engine::EventKeyboard::KeyCode;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    struct Named {
        const char* name;
        Key key;
    };
    static const Named kNamed[] = {
        {"back", Key::KEY_BACK},
        {"enter", Key::KEY_ENTER},
        {"space", Key::KEY_SPACE},
        {"left", Key::KEY_LEFT_ARROW},
        {"right", Key::KEY_RIGHT_ARROW},
        {"up", Key::KEY_UP_ARROW},
        {"down", Key::KEY_DOWN_ARROW},
        {"f1", Key::KEY_F1},
        {"f2", Key::KEY_F2},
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

/// The keys a keyboard player expects, onto the keys a level reads: the
/// arrows walk (A, D) and Up, W and Space jump (L). The keys themselves still
/// reach the game.
void addLevelKeyAliases(engine::desktop::KeyAliases* aliases) {
    using Key = engine::EventKeyboard::KeyCode;
    aliases->add(Key::KEY_LEFT_ARROW, Key::KEY_A);
    aliases->add(Key::KEY_RIGHT_ARROW, Key::KEY_D);
    aliases->add(Key::KEY_UP_ARROW, Key::KEY_L);
    aliases->add(Key::KEY_W, Key::KEY_L);
    aliases->add(Key::KEY_SPACE, Key::KEY_L);
}

/// Reads one line into events; false (with the reason) when it is malformed.
bool parseInputLine(const std::string& line, std::vector<InputEvent>* events, std::string* error) {
    std::istringstream in(line);
    std::string timeText, action;
    if (!(in >> timeText)) return true;
    InputEvent event;
    const bool fromScreen = timeText[0] == '+';
    if (!parseSeconds(fromScreen ? timeText.substr(1) : timeText, &event.time)) {
        *error = "bad time \"" + timeText + "\"";
        return false;
    }
    event.timing = fromScreen ? InputEvent::Timing::FROM_SCREEN : InputEvent::Timing::FROM_START;
    if (!(in >> action)) {
        *error = "no action";
        return false;
    }
    // The second phase of a tap or a key comes one frame after the first.
    auto followUp = [](InputEvent second) {
        second.timing = InputEvent::Timing::NEXT_FRAME;
        second.time = kFrameStep;
        return second;
    };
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
        const std::string at = " " + xText + " " + yText;
        event.text = (action == "tap" ? "down" : action) + at;
        events->push_back(event);
        if (action == "tap") {
            event.touch = Code::ENDED;
            event.text = "up" + at;
            events->push_back(followUp(event));
        }
    } else if (action == "key" || action == "press" || action == "release") {
        std::string name;
        if (!(in >> name)) {
            *error = "\"" + action + "\" needs a key name";
            return false;
        }
        std::optional<engine::EventKeyboard::KeyCode> key = keyByName(name);
        if (!key) {
            *error = "unknown key " + name;
            return false;
        }
        event.kind = InputEvent::Kind::KEY;
        event.key = *key;
        event.pressed = action != "release";
        event.text = (event.pressed ? "press " : "release ") + name;
        events->push_back(event);
        if (action == "key") {
            event.pressed = false;
            event.text = "release " + name;
            events->push_back(followUp(event));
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

/// What a file that is not a regular one is, e.g. "a folder".
std::string fileTypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

/// The bytes of the input file, at most kInputFileMax; false with the
/// reason when it is not a regular file, is larger or cannot be read. A
/// FIFO is opened without waiting and never read.
bool readInputBytes(const std::string& path, std::string* bytes, std::string* error) {
    const std::string tooLarge = "it is larger than " + std::to_string(kInputFileMax >> 20) + " MiB";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *error = "it is " + fileTypeName(info.st_mode) + ", not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kInputFileMax) {
        *error = tooLarge;
    }
    char chunk[65536];
    ssize_t got = 0;
    // Read to its end even if it grew since its size was read, but never
    // past the cap.
    while (error->empty() && (got = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = std::string("it cannot be read: ") + std::strerror(errno);
        } else if (bytes->size() + static_cast<size_t>(got) > kInputFileMax) {
            *error = tooLarge;
        } else {
            bytes->append(chunk, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return error->empty();
}

/// The file's events in file order, or nothing.
std::optional<std::vector<InputEvent>> readInput(const std::string& path) {
    std::string bytes, error;
    if (!readInputBytes(path, &bytes, &error)) {
        complain("cannot read the input file " + path + ": " + error);
        return std::nullopt;
    }
    std::istringstream file(bytes);
    std::vector<InputEvent> events;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (!parseInputLine(line, &events, &error)) {
            complain(path + ":" + std::to_string(number) + ": " + error);
            return std::nullopt;
        }
    }
    return events;
}

/// Feeds the events to the game in file order, each when it is due.
class InputReplay {
public:
    InputReplay(std::vector<InputEvent> events, engine::desktop::KeyAliases* aliases)
        : events_(std::move(events)), aliases_(aliases) {}

    void screenChanged(double at) { screenAt_ = at; }
    /// Injects every event due before the middle of the frame that starts at
    /// `frameStart` (s); `print` is told what was injected.
    template <class Print>
    void feed(double frameStart, Print print) {
        const double before = frameStart + kFrameStep * 0.5;
        while (next_ < events_.size()) {
            const InputEvent& event = events_[next_];
            // A screen change the line before may still cause is waited for,
            // so the line counts from it.
            if (event.timing == InputEvent::Timing::FROM_SCREEN && settledAt_ >= before) break;
            if (dueTime(event) >= before) break;
            ++next_;
            inject(event);
            lastAt_ = frameStart;
            settledAt_ = frameStart + kScreenSettle;
            print(event.text);
        }
    }

private:
    double dueTime(const InputEvent& event) const {
        switch (event.timing) {
            case InputEvent::Timing::FROM_SCREEN:
                return screenAt_ + event.time;
            case InputEvent::Timing::NEXT_FRAME:
                return lastAt_ + event.time;
            case InputEvent::Timing::FROM_START:
                break;
        }
        return event.time;
    }
    void inject(const InputEvent& event) {
        if (event.kind == InputEvent::Kind::TOUCH) {
            engine::InputQueue::getInstance()->pushTouch(event.touch, 0, event.location);
        } else {
            aliases_->push(event.key, event.pressed);
        }
    }

    std::vector<InputEvent> events_;
    engine::desktop::KeyAliases* aliases_;
    size_t next_ = 0;
    double screenAt_ = 0;
    double lastAt_ = 0;
    /// When a +SECONDS line may run at the earliest (s).
    double settledAt_ = -1;
};

// --- output --------------------------------------------------------------------------

double g_now = 0;

void printAt(const std::string& text) { std::printf("[%7.2f s] %s\n", g_now, text.c_str()); }

/// The stand-in host shows a rewarded video for this long (s), then reports
/// it watched through the native method the Android host calls.
constexpr double kVideoSeconds = 1.0;
/// When the asked video is over, -1 while none is shown.
double g_videoDue = -1;

/// Reports a shown video as watched once its time is over; a new one is
/// ready at once, so a player can try every reward.
void answerVideo() {
    if (g_videoDue < 0 || g_now < g_videoDue) return;
    g_videoDue = -1;
    printAt("host: rewarded video watched");
    NativeMethods::onRewarded();
    NativeMethods::setRewardedReady(true);
}

/// What the host was asked, one line per call.
void printHostCall(const engine::HostCall& call) {
    if (call.className == PlatformCommands::HOST_CLASS && call.methodName == "showRewardedAd") {
        g_videoDue = g_now + kVideoSeconds;
    }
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

/// The files the start-up reads that the content folder lacks, or "".
std::string missingStartupFiles() {
    const char* const needed[] = {App::SPRITE_SHEET, "soundmap.csv", "soundmap2.csv", Lang::FILE_NAME};
    std::string missing;
    for (const char* name : needed) {
        if (!engine::FileUtils::getInstance()->isFileExist(name))
            missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    return missing;
}

/// Where the bytes of `path` are: the path with its last part followed
/// through symbolic links, also to a target that does not exist yet (SQLite
/// follows them as well, and writes its journal beside the target).
std::filesystem::path linkTarget(const std::string& path) {
    // A loop, or more links than the system follows, is refused by the
    // look at the file before this is asked.
    constexpr int kMaxLinks = 40;
    std::filesystem::path file = path;
    std::error_code error;
    for (int hop = 0; hop < kMaxLinks && std::filesystem::is_symlink(file, error); ++hop) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

/// Why the store cannot write beside the save at `file`, or "": the journal
/// of every write is made in the save's folder, so a folder this user may
/// not write would lose every save of the run.
std::string folderProblem(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return {};
    const int error = errno;
    const std::string hint = error == EPERM   ? "clear that with chattr -ai or give another --save"
                             : error == EROFS ? "give another --save"
                                              : "let this user write it (chmod u+wx) or give another --save";
    return "the folder " + folder.string() + " cannot be written (" + std::strerror(error) +
           "), and the save is written through a journal beside it; " + hint;
}

/// Why the save file cannot be the store, or "" when it can: it must be a
/// regular file that this user may read and write and that holds a save
/// store (a damaged one is repaired when the store opens it), or be empty,
/// or be a path where one can be made (its folder is made when missing),
/// also the missing target of a symbolic link; and its folder must be one
/// this user may write. Nothing is changed in a file that is refused, and
/// nothing waits on a FIFO.
std::string saveProblem(const std::string& path) {
    using Kind = engine::UserDefault::FileKind;
    const std::string otherSave = "; give another --save";
    const engine::UserDefault::FileCheck check = engine::UserDefault::inspectFile(path, kSaveBusyWaitMs);
    const std::filesystem::path file = linkTarget(path);
    switch (check.kind) {
        case Kind::Missing: {
            // The store makes its folder as well; a link's target is made
            // as a plain path would be.
            std::error_code error;
            const std::filesystem::path folder = file.parent_path();
            if (!folder.empty() && !std::filesystem::is_directory(folder, error) &&
                !std::filesystem::create_directories(folder, error)) {
                return "cannot make the folder " + folder.string() + " (" + error.message() + ")";
            }
            if (std::string problem = folderProblem(file); !problem.empty()) return problem;
            // Made now, empty, so that it is known to be possible.
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST) return std::string("it cannot be made: ") + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return {};
        }
        case Kind::Empty:
        case Kind::Store:
        case Kind::Damaged:
            return folderProblem(file);
        case Kind::NotRegular:
            return "it is " + check.detail + ", not a regular file" + otherSave;
        case Kind::NoAccess:
            if (check.error == EPERM) {
                return "permission denied (" + check.detail + "); clear that with chattr -ai or give another --save";
            }
            if (check.error == EROFS) return "permission denied (" + check.detail + ")" + otherSave;
            return "permission denied (" + check.detail +
                   "); let this user read and write it (chmod u+rw) or give another --save";
        case Kind::Foreign:
            return "not a save store: it is a database of another program (it holds " + check.detail +
                   "); it is left as it was" + otherSave;
        case Kind::NotStore:
            return "not a save store (" + check.detail + "); it is left as it was" + otherSave;
        case Kind::Busy:
            // A store that another program holds is a store all the same.
            return "it is a save store, but another program holds it (" + check.detail +
                   "); close that program and try again";
        case Kind::Unreadable:
            break;
    }
    return check.detail + otherSave;
}

/// What the console says when the store moved a save aside.
std::string asideMessage(const engine::UserDefault::Aside& aside) {
    if (aside.tag != "bad") {
        if (aside.aside.empty()) return "the save " + aside.file + " failed its check; " + aside.reason;
        return "the save " + aside.file + " failed its check; a new one was started, and the old file is now " +
               aside.aside;
    }
    const std::string damaged =
        "the save " + aside.file + " is this game's save but is damaged and could not be read (" + aside.reason + "); ";
    const std::string kept = aside.kept == 0
                                 ? "nothing in it could be kept, so a new save was started in its place"
                                 : "the " + std::to_string(aside.kept) + " values that could be read were kept in " +
                                       "a new save in its place";
    return damaged + kept + ", and the damaged file is now " + aside.aside;
}

/// Writes what earlier flushes could not, trying a few times for a lock
/// another program holds. Whether nothing is left unwritten.
bool writePendingSave() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int attempt = 0; store->hasPendingChanges(); ++attempt) {
        if (store->flush()) return true;
        if (attempt + 1 >= kEndFlushTries) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kEndFlushPauseMs));
    }
    return true;
}

/// ", hero at X,Y" (its feet, px) while a level with a hero runs, else "".
std::string heroPlace() {
    const Level* level = app ? app->getLevel() : nullptr;
    const Hero* hero = level ? level->getHero() : nullptr;
    if (!hero) return {};
    char text[64];
    std::snprintf(text, sizeof text, ", hero at %.0f,%.0f", hero->getPositionX(), hero->getBottom());
    return text;
}

/// Whether the level's events and the replayed input are printed.
bool g_printPlay = false;

/// Prints what the current level reports from now on.
void watchLevel() {
    if (!g_printPlay || !app) return;
    if (Level* level = app->getLevel())
        level->setEventObserver([](const std::string& line) { printAt("level: " + line); });
}

/// Everything up to the launch that can be checked: the input file, the
/// content folder, the map, the save and the screenshot's folder. The exit
/// code when one is wrong.
std::optional<int> checkBeforeLaunch(const Options& options, const std::string& root) {
    auto* files = engine::FileUtils::getInstance();
    // Taken as given, from the working folder, as every other path option:
    // asked through the file utilities, a relative folder would be looked
    // for inside the content root it has just become.
    std::error_code unreadable;
    if (options.resourcesGiven && !std::filesystem::is_directory(options.resources, unreadable)) {
        complain("no content folder at " + options.resources);
        return 1;
    }
    if (std::string missing = missingStartupFiles(); !missing.empty()) {
        complain("the content folder " + root + " lacks " + missing + ", which the start-up reads");
        return 1;
    }
    if (!options.testerMap.empty() && !files->isFileExist("tiled/" + options.testerMap)) {
        complain("no map " + options.testerMap + " in " + root + "tiled/");
        return 1;
    }
    // A damaged map would run as an empty level where the hero falls.
    if (!options.testerMap.empty()) {
        if (std::string problem = engine::TMXMapInfo::problemOf("tiled/" + options.testerMap); !problem.empty()) {
            complain("the map " + root + "tiled/" + options.testerMap + " cannot be read: " + problem);
            return 1;
        }
    }
    if (!options.saveFile.empty()) {
        if (std::string problem = saveProblem(options.saveFile); !problem.empty()) {
            complain("cannot open the save file " + options.saveFile + ": " + problem);
            return 1;
        }
    }
    if (!options.screenshot.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
        std::error_code error;
        if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
            complain("cannot write the screenshot " + options.screenshot + ": no folder " + folder.string());
            return 1;
        }
    }
    return std::nullopt;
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
    std::string root = options.resources;
    if (!root.empty() && root.back() != '/') root += '/';
    files->setDefaultResourceRootPath(root);
    if (std::optional<int> failed = checkBeforeLaunch(options, root)) return *failed;

    std::string tempFolder;
    std::string save = options.saveFile.empty() ? makeTempSave(&tempFolder) : options.saveFile;
    if (save.empty()) {
        complain("cannot create a temp folder for the save");
        return 1;
    }
    files->setWritablePath(tempFolder.empty() ? std::filesystem::path(save).parent_path().string() + "/" : tempFolder);
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath(save);
    // Said whatever --log says: the player's save is no longer where it was,
    // or the progress is not in it yet.
    engine::UserDefault::setAsideListener(
        [](const engine::UserDefault::Aside& aside) { complain(asideMessage(aside)); });
    engine::UserDefault::setFlushFailureListener([](const std::string& file, const std::string& error) {
        complain("the save " + file + " could not be written (" + error +
                 "); the progress is kept and written at the next save or at the end of the run");
    });

    engine::Log::getInstance()->setEcho(options.showLog);
    // A folder beside the save stands in for the cloud.
    const std::string saveFolder = std::filesystem::path(save).parent_path().string();
    DesktopHost desktopHost((saveFolder.empty() ? std::string(".") : saveFolder) + "/murvel-cloud-stand-in/", &printAt);
    engine::HostBridge::setAnswerer([&desktopHost](const engine::HostCall& call) {
        printHostCall(call);
        desktopHost.answer(call);
    });
    g_printPlay = options.showLog || !options.testerMap.empty();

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
    // The stand-in host always has a video to show.
    NativeMethods::setRewardedReady(true);

    engine::desktop::KeyAliases aliases;
    addLevelKeyAliases(&aliases);
    InputReplay replay(std::move(input), &aliases);
    int status = launched ? 0 : 1;
    int frames = 0;
    std::string shown;
    const int total =
        options.frames >= 0 ? options.frames : static_cast<int>(std::lround(options.seconds / kFrameStep));
    auto printInput = [](const std::string& text) {
        if (g_printPlay) printAt("input: " + text);
    };
    auto reportScreen = [&] {
        std::string name = screenName(director->getRunningScene());
        if (name != shown) {
            shown = name;
            printAt("screen: " + name);
            replay.screenChanged(g_now);
        }
        watchLevel();
    };
    if (launched && options.window) {
        reportScreen();
        engine::desktop::WindowOptions window;
        window.keyAliases = &aliases;
        // The replay feeds the window's frames as it feeds headless ones.
        replay.feed(g_now, printInput);
        window.afterFrame = [&] {
            g_now = static_cast<double>(++frames) * kFrameStep;
            desktopHost.runPending();
            reportScreen();
            answerVideo();
            replay.feed(g_now, printInput);
        };
        std::string error;
        if (engine::desktop::runWindow(window, &error) != 0) {
            complain("cannot open a window: " + error);
            status = 1;
        }
        reportScreen();
    } else if (launched) {
        reportScreen();
        for (; frames < total && !director->isEnded(); ++frames) {
            g_now = frames * static_cast<double>(kFrameStep);
            // Input due up to the middle of this frame goes into it.
            replay.feed(g_now, printInput);
            director->mainLoop(kFrameStep);
            g_now = (frames + 1) * static_cast<double>(kFrameStep);
            desktopHost.runPending();
            reportScreen();
            answerVideo();
        }
        if (director->isEnded()) printAt("the game ended");
        if (!options.screenshot.empty()) {
            if (engine::desktop::renderScreenshot(options.screenshot, 0)) {
                printAt("screenshot: " + options.screenshot);
            } else {
                complain("cannot write the screenshot " + options.screenshot);
                status = 1;
            }
        }
    } else {
        complain("the application did not start");
    }
    // However the run ended (its time, the game's own end or the window's
    // close box), the game goes to the background first, as a phone's host
    // sends it there before the process goes: it writes what it holds then.
    if (launched) game->applicationDidEnterBackground();
    std::printf("murvel: %d frames (%.2f s), last screen %s%s\n", frames, frames * static_cast<double>(kFrameStep),
                shown.c_str(), heroPlace().c_str());

    engine::HostBridge::setAnswerer(nullptr);
    Startup::shutdown();
    engine::Director::reset();
    // The last chance for what a flush could not write.
    if (!writePendingSave()) {
        complain("the save " + save + " could still not be written at the end of the run; the progress since " +
                 "the last save that was written is lost");
        status = 1;
    }
    engine::UserDefault::setFlushFailureListener(nullptr);
    engine::UserDefault::setAsideListener(nullptr);
    engine::UserDefault::destroyInstance();
    if (!tempFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(tempFolder, error);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = parseArguments(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return run(*options);
}
