#include "engine/desktop/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/desktop/SdlBackend.h"
#include "engine/desktop/SdlInput.h"
#include "engine/desktop/SdlMixerOutput.h"
#include "engine/scene/Director.h"

namespace engine::desktop {

namespace {

Size frameSize() {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    return view ? view->getFrameSize() : director->getDefaultFrameSize();
}

int pixels(float points) { return std::max(1, static_cast<int>(std::lround(points))); }

/// Draws on the window; the renderer and the window stay the runner's.
class WindowBackend : public RenderBackend {
public:
    explicit WindowBackend(SDL_Renderer* renderer) : drawer_(renderer, true) {}
    void drawScene(Scene* scene) override { drawer_.drawScene(scene); }

private:
    SdlBackend drawer_;
};

/// A video driver that shows nothing, chosen by SDL only because no display
/// answered.
bool isFallbackDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked == nullptr || name != asked;
}

int fail(std::string* error, const std::string& reason) {
    log("runWindow: %s", reason.c_str());
    if (error) *error = reason;
    return 1;
}

}  // namespace

int runWindow(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(error, std::string("no display (") + SDL_GetError() + ")");
    if (isFallbackDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(error, "no display (set DISPLAY or WAYLAND_DISPLAY)");
    }
    const Size size = frameSize();
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          pixels(size.width), pixels(size.height), SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string reason = std::string("cannot open a window (") + SDL_GetError() + ")";
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(error, reason);
    }

    Director* director = Director::getInstance();
    director->setRenderBackend(std::make_unique<WindowBackend>(renderer));
    // Without a sound device the game runs silently on the audio clock.
    std::unique_ptr<SdlMixerOutput> sound = SdlMixerOutput::open();
    if (sound) AudioEngine::setOutput(sound.get());
    SdlInput input;
    input.setKeyAliases(options.keyAliases);
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    const Uint64 ticksPerFrame = std::max<Uint64>(1, static_cast<Uint64>(ticksPerSecond * options.frameStep));
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    bool closing = false;
    for (unsigned frame = 0; !director->isEnded() && (options.maxFrames == 0 || frame < options.maxFrames); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!input.handle(event)) closing = true;
        if (closing) {
            // The game hears the close box as its back key for one frame.
            SdlInput::pushBack();
            director->mainLoop(options.frameStep);
            if (options.afterFrame) options.afterFrame();
            director->end();
            break;
        }
        director->mainLoop(options.frameStep);
        if (options.afterFrame) options.afterFrame();
        if (sound) sound->update();

        // Game time advances by the fixed step; the wall clock only paces.
        nextFrame += ticksPerFrame;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < nextFrame) {
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / ticksPerSecond));
        } else if (now - nextFrame > ticksPerFrame * 4) {
            nextFrame = now;  // far behind (a pause in a debugger): do not race to catch up
        }
    }

    if (sound) {
        if (AudioEngine::getOutput() == sound.get()) AudioEngine::setOutput(nullptr);
        sound.reset();
    }
    // The backend's textures belong to the renderer: drop it first.
    director->setRenderBackend(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

bool renderScreenshot(const std::string& file, int frames, float frameStep) {
    const Size size = frameSize();
    Director* director = Director::getInstance();
    auto backend = std::make_unique<OffscreenBackend>(pixels(size.width), pixels(size.height));
    if (!backend->isReady()) return false;
    OffscreenBackend* picture = backend.get();
    director->setRenderBackend(std::move(backend));
    for (int i = 0; i < frames && !director->isEnded(); ++i) director->mainLoop(frameStep);
    // A frame that did not draw (none asked, the loop stopped or ended)
    // still gives the picture of what runs now.
    if (picture->getFramesDrawn() == 0) picture->drawScene(director->getRunningScene());
    bool written = picture->savePng(file);
    director->setRenderBackend(nullptr);
    return written;
}

}  // namespace engine::desktop
