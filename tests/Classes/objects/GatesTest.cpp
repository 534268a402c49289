// Gates, the code gate and its keypad in a bare world: how far and how fast
// they move, what they report, and when the keypad reports and opens.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/Gate2.h"
#include "Classes/objects/GateLock.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GatePWDSensor.h"
#include "Classes/objects/GateSwitch.h"
#include "Classes/ui/GatePDWDialog.h"
#include "engine/base/Ref.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// At 200 px a second, one such step moves a gate by 3.33 px.
constexpr float FRAME = 1.0f / 60;

// The gates stand in a world without a level, so their movement comes from the world's steps
// alone, and what they report lands in one list.
class GatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save data is one shared instance. Dropping it before and after each test keeps a
        // code or an opened gate from reaching the next test.
        GData::destroyInstance();
        ASSERT_TRUE(driver.start(std::make_unique<RecordingApp>()));
        world = new PlatformerWorld();
        world->retain();
        // The world has its own reference from the retain above, so emptying the pool here leaves
        // it alive until TearDown.
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override {
        world->release();
        GData::destroyInstance();
    }

    /// A gate standing on y 100, added as a static that counts its messages.
    template <typename T>
    T* stand(T* gate) {
        // A position is the middle of the body, so half the height is added: a gate of 192 stands
        // at y 196 with its bottom on 100.
        gate->setPosition(300, 100 + gate->getH() / 2);
        // All gates of a test write into the same list without saying which one spoke; a test with
        // two gates has to empty it in between.
        gate->setCallback([this](Entity*, int code) { messages.push_back(code); });
        world->addStatic(gate);
        return gate;
    }
    void run(float seconds) {
        // The small margin absorbs rounding: thirty additions of 1/60 may end just below 0.5 and
        // would otherwise cause a 31st step.
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) world->update(FRAME);
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    std::vector<int> messages;
};

TEST_F(GatesTest, AGateSinksAndRisesAt200PxASecondOnItsBottomAndReportsEachEndOnce) {
    Gate* gate = stand(new Gate(192, 7));
    EXPECT_EQ(gate->getType(), EntityType::GATE);
    EXPECT_EQ(gate->getID(), 7);
    EXPECT_TRUE(gate->isClosed());

    gate->open(false);
    // A gate counts as open from the call on, while it still has its full height and has yet to
    // sink.
    EXPECT_FALSE(gate->isClosed());
    run(0.5f);
    // Half a second at 200 px a second takes 100 px off: 192 - 100 = 92. The bottom stays on 100,
    // so the middle has to move down as the body shrinks.
    EXPECT_NEAR(gate->getCurrentHeight(), 92, 2);
    EXPECT_NEAR(gate->getBottom(), 100, 0.01f);
    EXPECT_TRUE(messages.empty());
    run(0.5f);
    // The 192 px are gone after 0.96 s; the height stops at 0 instead of going below it.
    EXPECT_FLOAT_EQ(gate->getCurrentHeight(), 0);
    EXPECT_FALSE(gate->isSinking());
    // Half a second more at rest, to show that the end is not reported again.
    run(0.5f);
    EXPECT_EQ(messages, std::vector<int>{Gate::MSG_CHANGED});

    gate->close();
    EXPECT_TRUE(gate->isClosed());
    run(0.9f);
    // 0.9 s of rising give 180 px, so the end at 192 is not reached and nothing new is reported.
    EXPECT_NEAR(gate->getCurrentHeight(), 180, 2);
    EXPECT_EQ(messages.size(), 1u);
    run(0.1f);
    EXPECT_FLOAT_EQ(gate->getCurrentHeight(), 192);
    EXPECT_NEAR(gate->getTop(), 292, 0.01f);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(GatesTest, AnImmediateOpeningReportsAtOnceAndACloseDuringTheSinkWaitsForItsEnd) {
    Gate* gate = stand(new Gate(128, 1));
    gate->open(true);
    // No world step has run: the call itself brings the height to 0 and sends the message.
    EXPECT_FLOAT_EQ(gate->getCurrentHeight(), 0);
    EXPECT_NEAR(gate->getBottom(), 100, 0.01f);
    EXPECT_EQ(messages.size(), 1u);

    Gate* other = stand(new Gate(128, 2));
    // The first gate's message is still in the shared list and would spoil the counts for the
    // second.
    messages.clear();
    other->open(false);
    run(0.2f);
    // After 0.2 s the gate has sunk 40 of its 128 px. The closing is remembered, not carried out
    // at once.
    other->close();
    // The sinking ends first, then the gate rises back.
    run(0.5f);
    // Sinking takes 128 / 200 = 0.64 s and 0.7 s have passed, so the rise has been running for
    // about 0.06 s.
    EXPECT_FALSE(other->isSinking());
    EXPECT_TRUE(other->isRising());
    EXPECT_EQ(messages.size(), 1u);
    // Together with the 0.06 s above this is more than the 0.64 s that the full rise needs.
    run(0.7f);
    EXPECT_FLOAT_EQ(other->getCurrentHeight(), 128);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(GatesTest, TheLockedAndTheCodeGateAreGatesOfIdZero) {
    GateLock* lock = stand(new GateLock(192));
    auto* sensor = new GatePWDSensor();
    GatePWD* code = stand(new GatePWD(192, sensor));
    // The casts give both pointers one type, which the braced list needs.
    for (Gate* gate : {static_cast<Gate*>(lock), static_cast<Gate*>(code)}) {
        EXPECT_EQ(gate->getType(), EntityType::GATE);
        EXPECT_EQ(gate->getID(), 0);
    }
    // Passing the sensor to the gate's constructor also tells the sensor who its owner is.
    EXPECT_EQ(sensor->getOwner(), code);
    EXPECT_EQ(sensor->getType(), EntityType::GATE_PWD_SENSOR);
    EXPECT_FLOAT_EQ(sensor->getContentSize().width, 192);
    EXPECT_FLOAT_EQ(sensor->getContentSize().height, 64);
    sensor->release();
}

TEST_F(GatesTest, TheBossGateIsAGateOfItsIdAndItsSwitchReportsOnce) {
    Gate2* gate = stand(new Gate2(128, 3));
    EXPECT_EQ(gate->getID(), 3);
    EXPECT_EQ(gate->getType(), EntityType::GATE);
    auto* button = new GateSwitch(3);
    EXPECT_EQ(button->getType(), EntityType::GATE_SWITCH);
    EXPECT_EQ(button->getID(), 3);
    int pushes = 0;
    // Only the push message is counted, so another code would not hide a missing one.
    button->setCallback([&pushes](Entity*, int code) { pushes += code == GateSwitch::MSG_PUSHED; });
    button->push();
    // The second push must do nothing: the button is already down and no longer takes collisions.
    button->push();
    EXPECT_EQ(pushes, 1);
    EXPECT_FALSE(button->isAllowCollision());
    EXPECT_TRUE(button->isPushed());
    button->release();
}

TEST_F(GatesTest, TheTalkButtonShowsWhileTheHeroIsAtTheClosedGateAndGoes03sAfterHeLeft) {
    GatePWD* gate = stand(new GatePWD(192, nullptr));
    ASSERT_NE(gate->getTalkButton(), nullptr);
    EXPECT_FALSE(gate->isTalkShown());
    // Counted from the gate's middle: -96 is the bottom of a gate of 192, and the button is
    // BUTTON_Y above that.
    EXPECT_FLOAT_EQ(gate->getTalkButton()->getPositionY(), -96 + GatePWD::BUTTON_Y);

    // Touched every frame for half a second, then left.
    for (int i = 0; i < 30; ++i) {
        // Each touch starts the 0.3 s anew, so the button outlasts any number of frames in which
        // the hero is there.
        gate->hitHero();
        world->update(FRAME);
    }
    EXPECT_TRUE(gate->isTalkShown());
    // 0.25 s after the last touch is within the 0.3 s; the next 0.1 s goes beyond it.
    run(0.25f);
    EXPECT_TRUE(gate->isTalkShown());
    run(0.1f);
    EXPECT_FALSE(gate->isTalkShown());

    // Pressing asks for the keypad only while the button shows.
    gate->pressTalk();
    EXPECT_TRUE(messages.empty());
    // A single touch is enough to show the button, without a world step before the press.
    gate->hitHero();
    gate->pressTalk();
    EXPECT_EQ(messages, std::vector<int>{GatePWD::MSG_SHOW_KEYPAD});

    // Once open it never shows again.
    gate->open(false);
    EXPECT_FALSE(gate->isTalkShown());
    run(0.5f);
    gate->hitHero();
    EXPECT_FALSE(gate->isTalkShown());
}

class KeypadTest : public GatesTest {
protected:
    void SetUp() override {
        GatesTest::SetUp();
        gate = stand(new GatePWD(192, nullptr));
        keypad = new GatePDWDialog(1280, 720, gate);
        keypad->retain();
        keypad->setCallback([this](engine::Node*, int code, int arg) { reports.push_back({code, arg}); });
    }
    void TearDown() override {
        // The keypad was built with the gate, so it is released before the world that the gate
        // stands in.
        keypad->release();
        GatesTest::TearDown();
    }
    void press(std::initializer_list<int> digits) {
        // No time passes between the digits; the check of a full entry comes only with the steps
        // of wait.
        for (int d : digits) keypad->pressButton(d);
    }
    /// The keypad's own step: its delayer runs the pending check.
    void wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) keypad->update(FRAME);
    }

    GatePWD* gate = nullptr;
    GatePDWDialog* keypad = nullptr;
    std::vector<std::pair<int, int>> reports;
};

TEST_F(KeypadTest, DigitsBuildTheEntryNeverFromAZeroAndNoMoreThanFour) {
    struct Row {
        const char* name;
        std::vector<int> digits;
        int entry;
    };
    const Row rows[] = {
        {"a leading zero is ignored", {0, 0, 4}, 4},
        {"zeros after the first digit count", {1, 0, 0, 0}, 1000},
        {"a fifth digit is ignored", {9, 8, 7, 6, 5}, 9876},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one keypad. No update runs in this test, so a full entry stays readable
        // and is not checked.
        keypad->clear();
        for (int d : row.digits) keypad->pressButton(d);
        EXPECT_EQ(keypad->getEntry(), row.entry);
    }
    // The digit buttons sit in a phone grid, each tagged with its digit.
    for (int d = 0; d <= 9; ++d) {
        ASSERT_NE(keypad->getDigitButton(d), nullptr);
        EXPECT_EQ(keypad->getDigitButton(d)->getTag(), d);
    }
    EXPECT_FLOAT_EQ(keypad->getDigitButton(1)->getPositionX(), -225 + 150);
    EXPECT_FLOAT_EQ(keypad->getDigitButton(0)->getPositionX(), -225 + 222);
    EXPECT_FLOAT_EQ(keypad->getDigitButton(0)->getPositionY(), -220 + 58);
}

TEST_F(KeypadTest, TheRightCodeOpensTheGateAndReportsOnceAWrongOneClearsTheEntry) {
    GData::getInstance()->generatePassword();
    const int code = GData::getInstance()->getPassword();
    ASSERT_GE(code, 1000);
    // The neighbouring number, kept to four digits without a leading zero: 1234 gives 1235, and
    // 9999 gives 1000.
    const int wrong = code == 9999 ? 1000 : code + 1;

    // Splits the number into its digits from the left: 1235 gives 1, 12 % 10 = 2, 123 % 10 = 3 and
    // 5.
    press({wrong / 1000, wrong / 100 % 10, wrong / 10 % 10, wrong % 10});
    wait(0.25f);
    // At 0.25 s the four digits still stand; the check comes before 0.35 s and clears a wrong
    // entry without a report.
    EXPECT_EQ(keypad->getDigitCount(), 4);
    wait(0.1f);
    EXPECT_EQ(keypad->getEntry(), 0);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(gate->isClosed());

    press({code / 1000, code / 100 % 10, code / 10 % 10, code % 10});
    wait(0.35f);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{GatePDWDialog::CODE_DONE, 0}}));
    EXPECT_FALSE(gate->isClosed());
    EXPECT_TRUE(gate->isSinking());
    EXPECT_TRUE(GData::getInstance()->isGatePWDHasOpened());

    // Taps that land after the success (the same frame, before the owner
    // removed the keypad) report nothing and open nothing more.
    keypad->pressClose();
    press({code / 1000, code / 100 % 10, code / 10 % 10, code % 10});
    wait(0.35f);
    // Called directly as well, past the delay, to show that the check itself does nothing after a
    // success.
    keypad->check();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(KeypadTest, WithoutACodeInTheSaveNoEntryOpensAndTheCloseButtonReportsOnce) {
    // Here 0 means that there is no code. As an entry can't start with a zero, four digits never
    // make 0.
    ASSERT_EQ(GData::getInstance()->getPassword(), 0);
    // Tries 1000, 5000 and 9000, each waited out so that its check has run before the next is
    // typed.
    for (int first = 1; first <= 9; first += 4) {
        press({first, 0, 0, 0});
        wait(0.35f);
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(gate->isClosed());
    keypad->pressClose();
    keypad->pressClose();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(gate->isClosed());
}

}  // namespace
