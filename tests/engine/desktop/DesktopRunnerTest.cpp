/*
 * Checks the two ways to run an application on the desktop: saving a screenshot after a number of
 * frames, and looping over a window. The tests call show() with 0 frames, so the scene is launched
 * but not yet stepped and the frame totals come from the runner alone. The moving sprite turns
 * time into position, so a pixel tells how far the game has played.
 */
#include "engine/desktop/DesktopRunner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/input/EventDispatcher.h"
#include "engine/sprite/Sprite.h"
#include "tests/engine/desktop/DesktopFixture.h"

using namespace engine;

namespace desktop_test {
namespace {

using DesktopRunnerTest = DesktopTest;

/// A red sprite moving from x 100 to x 700 over one second.
void buildMover(Scene* scene) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
    auto* sprite = Sprite::create("red.png");
    sprite->setPosition(100, 270);
    sprite->runAction(MoveBy::create(1, Vec2(600, 0)));
    scene->addChild(sprite);
}

// Rows are pitch bytes apart, which can exceed the width in bytes, and a loaded picture may hold
// fewer than 4 bytes per pixel; value starts at 0 so the bytes not copied are defined.
Color4B pixelOf(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    SDL_memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
               surface->format->BytesPerPixel);
    Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(DesktopRunnerTest, ScreenshotIsTheLastOfNFramesAtTheWindowSize) {
    ASSERT_NE(show(buildMover, Size(960, 540), ResolutionPolicy::SHOW_ALL, 0), nullptr);
    const std::string file = folder_ + "shot.png";
    ASSERT_TRUE(desktop::renderScreenshot(file, 30));
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 30u);

    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 960);
    EXPECT_EQ(shot->h, 540);
    // Half a second in, the sprite is half way: x 400.
    EXPECT_COLOR(pixelOf(shot, 400, 270), kRed);
    // The sprite began over x 90 to 110, so background here shows that it left nothing behind.
    EXPECT_COLOR(pixelOf(shot, 100, 270), kBackground);
    SDL_FreeSurface(shot);
}

TEST_F(DesktopRunnerTest, ScreenshotOfNoFramesDrawsTheSceneAsItIs) {
    ASSERT_NE(show(buildMover, Size(480, 270), ResolutionPolicy::FIXED_HEIGHT, 0), nullptr);
    const std::string file = folder_ + "first.png";
    ASSERT_TRUE(desktop::renderScreenshot(file, 0));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 480);
    // At half scale the start (100, 270) is pixel (50, 135): no frames means no movement.
    EXPECT_COLOR(pixelOf(shot, 50, 135), kRed);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(desktop::renderScreenshot(folder_ + "no/such/folder/x.png", 1));
}

TEST_F(DesktopRunnerTest, WindowCloseSendsBackThenEnds) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_NE(show(buildMover, Size(320, 180), ResolutionPolicy::FIXED_HEIGHT, 0), nullptr);
    std::vector<int> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&keys](EventKeyboard::KeyCode code, Event*) { keys.push_back(int(code)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The event queue must be running before the push; the quit then waits there until runWindow
    // reads it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    desktop::WindowOptions options;
    options.maxFrames = 100;
    EXPECT_EQ(desktop::runWindow(options), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);

    EXPECT_EQ(keys, std::vector<int>{6});
    EXPECT_TRUE(Director::getInstance()->isEnded());
    // The close ends the loop in its first frame, far short of the 100 allowed.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 1u);
}

TEST_F(DesktopRunnerTest, WindowStepsTheGameEveryFrame) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_NE(show(buildMover, Size(320, 180), ResolutionPolicy::FIXED_HEIGHT, 0), nullptr);
    desktop::WindowOptions options;
    options.maxFrames = 3;
    EXPECT_EQ(desktop::runWindow(options), 0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    // The director is left without a backend, the off-screen one from show() included.
    EXPECT_EQ(Director::getInstance()->getRenderBackend(), nullptr);
}

}  // namespace
}  // namespace desktop_test
