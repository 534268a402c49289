// murvel: runs the engine headless on the bundled sample content, steps a
// fixed number of frames at 60 fps and prints what the running scene shows.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 540;
constexpr float kFrameStep = 1.0f / 60;
constexpr double kMaxSeconds = 24 * 3600;

struct Options {
    std::string resources = MURVEL_SOURCE_DIR "/resources/";
    bool resourcesGiven = false;
    double seconds = 3;
    engine::Size windowSize{960, 540};
    bool help = false;
};

const char* const kUsage =
    "usage: murvel [--resources DIR] [--seconds N] [--size WxH] [--help]\n"
    "  --resources DIR  folder of the game content (default: the bundled sample content)\n"
    "  --seconds N      frame time to run, in seconds at 60 frames per second (default 3)\n"
    "  --size WxH       window size in pixels (default 960x540)\n";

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
        if (arg != "--resources" && arg != "--seconds" && arg != "--size") {
            std::fprintf(stderr, "murvel: unknown option %s\n", arg.c_str());
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "murvel: %s needs a value\n", arg.c_str());
            return std::nullopt;
        }
        std::string value = argv[++i];
        bool ok = true;
        if (arg == "--resources") {
            options.resources = value;
            options.resourcesGiven = !value.empty();
        } else if (arg == "--seconds") {
            ok = parseSeconds(value, &options.seconds);
        } else {
            ok = parseSize(value, &options.windowSize);
        }
        if (!ok) {
            std::fprintf(stderr, "murvel: bad value for %s: %s\n", arg.c_str(), value.c_str());
            return std::nullopt;
        }
    }
    return options;
}

/// The engine's own demo: a colour layer with a moving and a turning node.
class DemoApplication : public engine::Application {
public:
    explicit DemoApplication(const engine::Size& windowSize) : windowSize_(windowSize) {}

    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("murvel", windowSize_.width, windowSize_.height));
        // Wider than the design keeps the height and shows more width;
        // narrower keeps the width and shows more height.
        bool wider = windowSize_.width * kDesignHeight >= windowSize_.height * kDesignWidth;
        director->getOpenGLView()->setDesignResolutionSize(
            kDesignWidth, kDesignHeight,
            wider ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH);

        auto* scene = engine::Scene::create();
        scene->setName("demo");
        auto* background = engine::LayerColor::create(engine::Color4B(24, 32, 64, 255));
        background->setName("background");
        scene->addChild(background);

        auto* mover = engine::Node::create();
        mover->setName("mover");
        mover->setContentSize(engine::Size(64, 64));
        mover->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mover->setPosition(120, kDesignHeight / 2);
        mover->runAction(engine::MoveBy::create(2, engine::Vec2(240, 0)));
        background->addChild(mover, 1);

        auto* spinner = engine::Node::create();
        spinner->setName("spinner");
        spinner->setContentSize(engine::Size(32, 32));
        spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spinner->setPosition(kDesignWidth - 120, kDesignHeight / 2);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        background->addChild(spinner);

        director->runWithScene(scene);
        return true;
    }

private:
    engine::Size windowSize_;
};

void dumpNode(const engine::Node* node, int depth) {
    const engine::Vec2& p = node->getPosition();
    const engine::Size& s = node->getContentSize();
    std::printf("%*s%s \"%s\" pos=(%g, %g) size=(%g x %g)\n", depth * 2, "", node->getDescription(),
                node->getName().c_str(), p.x, p.y, s.width, s.height);
    for (const engine::Node* child : node->getChildren()) dumpNode(child, depth + 1);
}

void printView() {
    const auto* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    engine::Size visible = view->getVisibleSize();
    bool fixedWidth = view->getResolutionPolicy() == engine::ResolutionPolicy::FIXED_WIDTH;
    std::printf("window %gx%g, design %gx%g (%s), visible %gx%g\n", view->getFrameSize().width,
                view->getFrameSize().height, kDesignWidth, kDesignHeight, fixedWidth ? "fixed width" : "fixed height",
                visible.width, visible.height);
}

/// Launches the demo, steps the frames and prints the scene; the exit code.
int run(const Options& options) {
    auto* files = engine::FileUtils::getInstance();
    // The demo scene reads no file, so only a folder the user named must exist.
    if (options.resourcesGiven && !files->isDirectoryExist(options.resources)) {
        std::fprintf(stderr, "murvel: no content folder at %s\n", options.resources.c_str());
        return 1;
    }
    files->setDefaultResourceRootPath(options.resources);

    auto* director = engine::Director::getInstance();
    director->setDefaultFrameSize(options.windowSize);
    int frames = 0;
    {
        DemoApplication app(options.windowSize);
        if (!app.launch()) {
            std::fprintf(stderr, "murvel: the application did not start\n");
            engine::Director::reset();
            return 1;
        }
        const int total = static_cast<int>(std::lround(options.seconds / kFrameStep));
        for (; frames < total && !director->isEnded(); ++frames) director->mainLoop(kFrameStep);

        printView();
        if (const engine::Scene* scene = director->getRunningScene()) dumpNode(scene, 0);
        std::printf("frames: %d\n", frames);
        engine::Director::reset();
    }
    return 0;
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
