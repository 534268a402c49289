/*
 * Runs a splash screen inside a headless app and checks the timing of its fades, its sound and its
 * two reports. The splash is made the running scene first, then frames of fixed length drive it
 * through its phases until it is finished. Reports go to the callback when one is set and
 * otherwise to the app, so each test looks at both or just at the app.
 */
#include "framework/scene/Splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// The step is added by the test itself, so one comparison covers what was reported and when. The
// defaulted == is what lets whole vectors be compared.
struct Report {
    int step;
    int event;
    int param;
    bool operator==(const Report&) const = default;
};

int countPlays(const std::string& file) {
    const auto& log = engine::AudioEngine::getCallLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        // rfind with position 0 is a test for the start of the line, so text after the volume is
        // ignored. A play that loops or has another volume is not counted.
        return line.rfind("play2d " + file + " loop=0 volume=1", 0) == 0;
    }));
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingApp>();
        // The pointer is taken before ownership moves to the driver, so app can be used only while
        // the driver keeps the app.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        // The audio engine is reached through static calls, so it is ended before and after each
        // test to keep one from affecting the next.
        engine::AudioEngine::end();
        engine::AudioEngine::setDurationForTesting("sounds/logo.ogg", 2);
    }
    void TearDown() override { engine::AudioEngine::end(); }

    Splash* show(const std::string& sound) {
        logo = engine::Sprite::create();
        logo->setContentSize(engine::Size(200, 100));
        auto* splash = new Splash(logo, sound);
        app->changeScene(splash);
        // The replacement takes effect at the end of a frame; steps are
        // counted from the first one the splash runs.
        driver.step(1, 0);
        // EXPECT is needed here, as ASSERT works only in functions that return void.
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), splash);
        return splash;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    engine::Sprite* logo = nullptr;
};

TEST_F(SplashTest, QuarterSecondFramesReportInTheThirdAndNineteenthStep) {
    // The run without a sound must keep the same timing; only the play count differs.
    for (const std::string sound : {"sounds/logo.ogg", ""}) {
        SCOPED_TRACE(sound);
        engine::AudioEngine::clearCallLog();
        Splash* splash = show(sound);
        EXPECT_EQ(logo->getParent(), splash->getStage());
        EXPECT_EQ(logo->getPosition(), engine::Vec2(480, 270));
        EXPECT_EQ(logo->getOpacity(), 0);

        std::vector<Report> reports;
        int step = 0;
        // step is captured by reference, so each report carries the number of the frame that is
        // running when it arrives.
        splash->setCallback([&](int event, int param) { reports.push_back({step, event, param}); });
        int fadeOutStep = 0;
        // Going on to 30, well past the last report in step 19, shows that nothing is reported
        // twice.
        for (step = 1; step <= 30; ++step) {
            driver.step(1, 0.25f);
            if (step == 3) {
                EXPECT_EQ(countPlays("sounds/logo.ogg"), sound.empty() ? 0 : 1) << "played with (1, -1)";
            }
            // Only the first step in this phase is kept. Step 15 is 12 x 0.25 = 3.0 s after the
            // report in step 3, and the fade-out starts one step later.
            if (!fadeOutStep && splash->getPhase() == Splash::PHASE_FADE_OUT) fadeOutStep = step;
            if (step == 15) {
                EXPECT_EQ(logo->getOpacity(), 255) << "3.0 s is not enough to start the fade-out";
            }
        }
        EXPECT_EQ(reports, (std::vector<Report>{{3, 1, -1}, {19, 0, 0}}));
        EXPECT_EQ(fadeOutStep, 16);
        EXPECT_EQ(splash->getPhase(), Splash::PHASE_FINISHED);
        EXPECT_EQ(logo->getOpacity(), 0);
        EXPECT_EQ(countPlays("sounds/logo.ogg"), sound.empty() ? 0 : 1) << "once";
        EXPECT_TRUE(app->received.empty()) << "the callback took the reports";
    }
}

TEST_F(SplashTest, WithoutCallbackTheAppHearsWhenItIsDone) {
    Splash* splash = show("sounds/logo.ogg");
    // Short frames overshoot each phase by little, so the last report comes between 4.1 and 4.4 s,
    // against 19 x 0.25 = 4.75 s with quarter-second frames.
    driver.run(4.1f, 1.0f / 60);
    ASSERT_EQ(app->received.size(), 1u);
    EXPECT_EQ(app->received[0].scene, splash);
    EXPECT_EQ(app->received[0].event, 1);
    EXPECT_EQ(app->received[0].param, -1);
    driver.run(0.3f, 1.0f / 60);
    ASSERT_EQ(app->received.size(), 2u);
    EXPECT_EQ(app->received[1].event, 0);
    EXPECT_EQ(app->received[1].param, 0);
    driver.run(2, 1.0f / 60);
    EXPECT_EQ(app->received.size(), 2u);
}

}  // namespace
