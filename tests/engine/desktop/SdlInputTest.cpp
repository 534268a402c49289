/*
 * Feeds hand-built SDL events to SdlInput and compares what the engine's listeners hear. Events go
 * from handle() into a queue that is delivered only when driver_->step() runs a frame, so a test
 * steps before it reads the log. The fixture registers a keyboard and a touch listener that write
 * text lines into the shared heard_, which lets one comparison check kind, value and order
 * together. The window is half the design size, so expected touch points are twice the pixel
 * values, with y counted from the bottom edge.
 */
#include "engine/desktop/SdlInput.h"

#include "engine/desktop/KeyAliases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/engine/desktop/DesktopFixture.h"

using namespace engine;
using Key = EventKeyboard::KeyCode;

namespace desktop_test {
namespace {

// Checks toKeyCode() alone, with no window or queue. Several SDL keys land on an engine code of
// another name, such as Escape on KEY_BACK and left Shift on KEY_SHIFT, while Caps Lock stands for
// a key without an engine code and gives KEY_NONE. The loop goes on after a mismatch, and the
// printed key name tells which row failed.
TEST(SdlKeyCodeTest, KeysTheGameReadsMapToTheEngineCodes) {
    struct Row {
        SDL_Keycode sdl;
        Key engine;
    } rows[] = {
        {SDLK_ESCAPE, Key::KEY_BACK}, {SDLK_LEFT, Key::KEY_LEFT_ARROW}, {SDLK_RIGHT, Key::KEY_RIGHT_ARROW},
        {SDLK_UP, Key::KEY_UP_ARROW}, {SDLK_DOWN, Key::KEY_DOWN_ARROW}, {SDLK_SPACE, Key::KEY_SPACE},
        {SDLK_a, Key::KEY_A},         {SDLK_d, Key::KEY_D},             {SDLK_s, Key::KEY_S},
        {SDLK_w, Key::KEY_W},         {SDLK_z, Key::KEY_Z},             {SDLK_0, Key::KEY_0},
        {SDLK_9, Key::KEY_9},         {SDLK_F1, Key::KEY_F1},           {SDLK_F2, Key::KEY_F2},
        {SDLK_F12, Key::KEY_F12},     {SDLK_RETURN, Key::KEY_RETURN},   {SDLK_LSHIFT, Key::KEY_SHIFT},
        {SDLK_CAPSLOCK, Key::KEY_NONE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(desktop::toKeyCode(row.sdl), row.engine) << SDL_GetKeyName(row.sdl);
    // The tests below compare codes as text, such as "press 6", so the number behind KEY_BACK
    // matters and not just its name.
    EXPECT_EQ(static_cast<int>(Key::KEY_BACK), 6);
}

// A nonzero repeat marks the extra key-downs that SDL sends while a key is held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

// x and y are window pixels as SDL reports them, measured from the top left corner with y growing
// downwards.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The button mask is left at zero even for a drag, so a moved touch has to follow from an earlier
// button-down event.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

/// Records what the game hears: key presses and releases, touch phases at
/// design points.
class SdlInputTest : public DesktopTest {
protected:
    // The base set-up runs first because show() and the dispatcher depend on it. If the window
    // can't be shown, the assertion leaves SetUp and the test body is not run.
    void SetUp() override {
        DesktopTest::SetUp();
        // Half-size window: 2 design points per pixel.
        ASSERT_NE(show([](Scene*) {}, Size(480, 270), ResolutionPolicy::FIXED_HEIGHT, 0), nullptr);
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](Key code, Event*) { heard_.push_back("press " + std::to_string(int(code))); };
        keys->onKeyReleased = [this](Key code, Event*) { heard_.push_back("release " + std::to_string(int(code))); };
        // Fixed priorities must not be 0, which the dispatcher refuses.
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
        auto* touches = EventListenerTouchOneByOne::create();
        // Builds the handler for one phase. It keeps the bare phase pointer, which stays valid
        // because the callers pass string literals. Casting to int drops fractions, so the tests
        // use pixels that give whole design points.
        auto record = [this](const char* phase) {
            return [this, phase](Touch* touch, Event*) {
                heard_.push_back(std::string(phase) + " " + std::to_string(int(touch->getLocation().x)) + "," +
                                 std::to_string(int(touch->getLocation().y)));
            };
        };
        // Returning true claims the touch. Without that, the moved, ended and cancelled handlers
        // would not be called for it.
        touches->onTouchBegan = [record](Touch* touch, Event* event) {
            record("began")(touch, event);
            return true;
        };
        touches->onTouchMoved = record("moved");
        touches->onTouchEnded = record("ended");
        touches->onTouchCancelled = record("cancelled");
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
    }

    // Lines in the order of arrival, appended for the whole length of a test.
    std::vector<std::string> heard_;
};

// Five events give three lines: the repeated D is dropped and Caps Lock has no engine code to
// send. handle() still returns true for both, as a dropped event is no reason to quit.
TEST_F(SdlInputTest, KeysArriveOncePerPressAndRepeatsAreDropped) {
    desktop::SdlInput input;
    for (const SDL_Event& event : {keyEvent(SDL_KEYDOWN, SDLK_d), keyEvent(SDL_KEYDOWN, SDLK_d, 1),
                                   keyEvent(SDL_KEYUP, SDLK_d), keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK),
                                   keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)})
        EXPECT_TRUE(input.handle(event));
    EXPECT_TRUE(heard_.empty());  // queued for the next frame
    driver_->step();
    EXPECT_EQ(heard_, (std::vector<std::string>{"press 127", "release 127", "press 6"}));
}

TEST_F(SdlInputTest, AliasedKeysArriveThemselvesAndThenAsTheirAlias) {
    // Declared before input so that it is destroyed after it, which keeps the address given to
    // setKeyAliases() valid for as long as input exists.
    desktop::KeyAliases aliases;
    aliases.add(Key::KEY_LEFT_ARROW, Key::KEY_A);
    aliases.add(Key::KEY_UP_ARROW, Key::KEY_L);
    aliases.add(Key::KEY_W, Key::KEY_L);
    desktop::SdlInput input;
    input.setKeyAliases(&aliases);
    const int left = int(Key::KEY_LEFT_ARROW), up = int(Key::KEY_UP_ARROW), w = int(Key::KEY_W);
    const int a = int(Key::KEY_A), l = int(Key::KEY_L), d = int(Key::KEY_D);
    // Up and W both hold L: it is released with the last of them.
    for (const SDL_Event& event :
         {keyEvent(SDL_KEYDOWN, SDLK_LEFT), keyEvent(SDL_KEYDOWN, SDLK_LEFT, 1), keyEvent(SDL_KEYUP, SDLK_LEFT),
          keyEvent(SDL_KEYDOWN, SDLK_UP), keyEvent(SDL_KEYDOWN, SDLK_w), keyEvent(SDL_KEYUP, SDLK_UP),
          keyEvent(SDL_KEYUP, SDLK_w), keyEvent(SDL_KEYDOWN, SDLK_d)})
        input.handle(event);
    driver_->step();
    auto press = [](int code) { return "press " + std::to_string(code); };
    auto release = [](int code) { return "release " + std::to_string(code); };
    // The repeat of Left adds neither the key nor its alias. Pressing W adds only W because Up
    // already holds L, and releasing Up leaves L down because W still holds it. D has no alias and
    // arrives alone.
    EXPECT_EQ(heard_, (std::vector<std::string>{press(left), press(a), release(left), release(a), press(up),
                                                press(l), press(w), release(up), release(w), release(l),
                                                press(d)}));
}

TEST_F(SdlInputTest, LeftMouseButtonIsOneTouchInDesignPoints) {
    desktop::SdlInput input;
    input.handle(mouseMotion(10, 10));  // not pressed: nothing
    // The window is 270 pixels high and y is turned over: 270 - 220 = 50 pixels above the bottom,
    // times 2 gives the design point (100,100).
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 220));
    // Another button pressed during the touch neither starts a second one nor disturbs the first.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 60, 220, SDL_BUTTON_RIGHT));
    input.handle(mouseMotion(60, 210));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 70, 200));
    // The touch has ended by now, so this motion adds no line, just like the one before the press.
    input.handle(mouseMotion(80, 200));
    driver_->step();
    EXPECT_EQ(heard_, (std::vector<std::string>{"began 100,100", "moved 120,120", "ended 140,140"}));
    EXPECT_FALSE(input.isMouseDown());
}

TEST_F(SdlInputTest, LosingFocusMidPressCancelsTheTouch) {
    desktop::SdlInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 220));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle(focus);
    // The cancel has already closed the touch, so this release must not add an "ended" after it.
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 50, 220));
    driver_->step();
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[0], "began 100,100");
    // rfind with position 0 tests for a prefix. The point of the cancelled touch is left open.
    EXPECT_EQ(heard_[1].rfind("cancelled", 0), 0u);
}

TEST_F(SdlInputTest, QuitAsksToCloseAndBackIsPressedAndReleased) {
    desktop::SdlInput input;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False is the request to close; the ordinary events in the tests above return true.
    EXPECT_FALSE(input.handle(quit));
    // Called on the class, so it needs no SdlInput object. It queues the press and the release
    // together, and both arrive in the same frame.
    desktop::SdlInput::pushBack();
    driver_->step();
    EXPECT_EQ(heard_, (std::vector<std::string>{"press 6", "release 6"}));
}

}  // namespace
}  // namespace desktop_test
