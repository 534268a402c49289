// The raft ride on the headless engine with the sample river: floating,
// jumping with a charged touch, crashing into a rock with its one failure
// dialog, finishing (an autopilot jumps every rock) and the spray.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/app/AppFixture.h"
#include "Classes/raft/Gauge.h"
#include "Classes/raft/HeroRaft.h"
#include "Classes/raft/LevelRaft.h"
#include "Classes/raft/RaftEvent.h"
#include "Classes/raft/Splash.h"
#include "Classes/raft/SplashPool.h"
#include "Classes/raft/Water.h"
#include "Classes/ui/DialogBox.h"
#include "engine/audio/AudioEngine.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr float WATER_TOP = 192;
constexpr engine::Vec2 TOUCH{480, 300};
constexpr engine::Vec2 RETRY_BUTTON{480 + 265 - 122, 270 + 45 - 190};
constexpr engine::Vec2 MAP_BUTTON{480 - 265 + 122, 270 + 45 - 190};

class RaftRide : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app_ = launch();
        app_->showLevelRaft();
        step();
        ride_ = dynamic_cast<LevelRaft*>(running());
        ASSERT_NE(ride_, nullptr);
        raft_ = ride_->getRaft();
        ASSERT_NE(raft_, nullptr);
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        AppFixture::TearDown();
    }

    void press() { driver_->touchBegan(TOUCH); }
    void release() { driver_->touchEnded(TOUCH); }
    /// Holds a touch for `frames` frames and releases it in the next.
    void chargedJump(int frames) {
        press();
        step(frames);
        release();
        step();
    }

    /// The nearest rock ahead (to the left) of the raft, or null.
    Entity* rockAhead() const {
        Entity* best = nullptr;
        for (Entity* s : ride_->getStaticList())
            if (s->getRight() < raft_->getLeft() && (!best || s->getRight() > best->getRight())) best = s;
        return best;
    }
    /// Steps frames, jumping each rock at full charge, until the ride is
    /// over or `seconds` have passed.
    void autopilot(float seconds) {
        bool holding = false;
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && ride_->getState() == LevelRaft::STATE_RIDING; ++i) {
            if (Entity* rock = rockAhead()) {
                const float speed = std::fabs(raft_->getV().x);
                const float gap = raft_->getLeft() - rock->getRight();
                const float releaseGap = 0.3f * speed;
                if (!holding && gap < releaseGap + 0.36f * speed && gap > releaseGap &&
                    raft_->getBottom() < WATER_TOP) {
                    press();
                    holding = true;
                } else if (holding && gap <= releaseGap) {
                    release();
                    holding = false;
                }
            }
            step();
        }
    }
    int dropsInWorld() const {
        int n = 0;
        for (Entity* e : ride_->getEntityList()) n += dynamic_cast<LevelRaft::Splash*>(e) != nullptr;
        return n;
    }
    int dialogsShown() const {
        int n = 0;
        for (engine::Node* child : ride_->getOverlayLayer()->getChildren())
            n += dynamic_cast<DialogBox*>(child) != nullptr;
        return n;
    }

    App* app_ = nullptr;
    LevelRaft* ride_ = nullptr;
    LevelRaft::HeroRaft* raft_ = nullptr;
};

TEST_F(RaftRide, BuildsTheRiverFromItsMap) {
    EXPECT_EQ(ride_->getState(), LevelRaft::STATE_RIDING);
    EXPECT_EQ(raft_->getWaterLevel(), WATER_TOP);
    EXPECT_EQ(ride_->getWater()->getHero(), raft_);
    EXPECT_EQ(ride_->getStaticList().size(), 6u);
    ASSERT_NE(ride_->getFinish(), nullptr);
    ASSERT_NE(ride_->getSpeedUpZone(), nullptr);
    // One surface run across the map: a back and a masked front strip.
    ASSERT_EQ(ride_->getWaterAnims().size(), 2u);
    EXPECT_EQ(ride_->getWaterAnims()[0]->getPosition(), engine::Vec2(0, 128));
    EXPECT_EQ(ride_->getSplashPool().freeCount() + dropsInWorld(), 30u);
    EXPECT_FALSE(ride_->getGauge()->isVisible());
    EXPECT_EQ(raft_->getAnimationName(), "run");
}

TEST(RaftFloat, TheControllerLiftsOnlyUnderTheSurface) {
    engine::HeadlessDriver driver;
    struct Row {
        float bottom;
        float previousError;
        float expectedDv;
    } rows[] = {
        {200, 0, 0},                         // above the water: no force at all
        {192, 0, 0},                         // at the surface: only the damping of a zero change
        {182, 0, 100 * 10 * 0.1f + 6 * 10},  // 10 px deep, from a zero error
        {182, 10, 100 * 10 * 0.1f},          // 10 px deep, holding
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bottom);
        auto* raft = new LevelRaft::HeroRaft();
        raft->setWaterLevel(WATER_TOP);
        raft->setPosition(engine::Vec2(0, row.bottom + LevelRaft::HeroRaft::HEIGHT / 2));
        if (row.previousError != 0) {
            // Sets the previous error by one step at that depth.
            raft->pid(1);
            raft->setV(0, 0);
        }
        raft->pid(0.1f);
        EXPECT_NEAR(raft->getV().y, row.expectedDv, 0.01f);
        raft->pid(0);
        EXPECT_NEAR(raft->getV().y, row.expectedDv, 0.01f);
        raft->release();
    }
}

TEST_F(RaftRide, FloatsJustUnderTheSurfaceAndSpeedsUpToItsLimit) {
    run(2.2f);
    EXPECT_NEAR(raft_->getBottom(), WATER_TOP - 15, 5);
    EXPECT_NEAR(raft_->getV().y, 0, 40);
    EXPECT_EQ(raft_->getV().x, LevelRaft::HeroRaft::SPEED_LIMIT);
    EXPECT_TRUE(raft_->isRaftActive());
    // The camera looks ahead of the raft, to the left.
    EXPECT_LT(ride_->getCamera()->getPosition().x, raft_->getPositionX() - 200);
}

TEST_F(RaftRide, AHeldTouchChargesTheGaugeAndTheReleaseJumps) {
    run(1.5f);
    press();
    step(10);
    EXPECT_TRUE(ride_->isCharging());
    EXPECT_NEAR(ride_->getCharge(), 0.5f, 0.06f);
    EXPECT_TRUE(ride_->getGauge()->isVisible());
    EXPECT_TRUE(ride_->getGauge()->isLit(1));
    EXPECT_FALSE(ride_->getGauge()->isLit(2));
    EXPECT_EQ(ride_->getGauge()->getPosition(), raft_->getPosition() + engine::Vec2(0, 100));
    engine::AudioEngine::clearCallLog();
    release();
    step();
    EXPECT_FALSE(ride_->isCharging());
    EXPECT_FALSE(ride_->getGauge()->isVisible());
    EXPECT_NEAR(raft_->getV().y, 800 * ride_->getCharge(), 60);
    EXPECT_EQ(raft_->getAnimationName(), "jump");

    // In the air, a press is lost: no jump, and the next one charges from 0.
    step(8);
    ASSERT_GT(raft_->getBottom(), WATER_TOP + 10);
    const float vy = raft_->getV().y;
    chargedJump(2);
    EXPECT_LT(raft_->getV().y, vy);
    // Back in the water the picture runs again, and a full charge lights
    // every bar (the raft is put back upstream, clear of the first rock).
    raft_->setPositionX(raft_->getPositionX() + 600);
    run(1.5f);
    EXPECT_EQ(raft_->getAnimationName(), "run");
    press();
    step(25);
    EXPECT_EQ(ride_->getCharge(), 1.0f);
    for (int i = 0; i < LevelRaft::Gauge::BARS; ++i) EXPECT_TRUE(ride_->getGauge()->isLit(i)) << i;
    release();
    step();
    EXPECT_NEAR(raft_->getV().y, 800, 60);
}

TEST_F(RaftRide, ARockWrecksTheRaftAndOneFailureDialogFollowsASecondLater) {
    int frames = 0;
    while (raft_->isRaftActive() && frames++ < 600) step();
    ASSERT_FALSE(raft_->isRaftActive());
    EXPECT_EQ(raft_->getAnimationName(), "crash");
    EXPECT_FALSE(raft_->isAllowStaticCollision());
    EXPECT_EQ(ride_->getWater()->getHero(), nullptr);
    const engine::Vec2 camera = ride_->getCamera()->getPosition();
    // A second contact of the wreck (two statics in one step) is no second crash.
    raft_->onHitStatic(ride_->getStaticList().front());
    run(0.9f);
    EXPECT_EQ(ride_->getState(), LevelRaft::STATE_RIDING);
    EXPECT_EQ(ride_->getCamera()->getPosition(), camera);
    EXPECT_EQ(dialogsShown(), 0);
    run(0.2f);
    EXPECT_EQ(ride_->getState(), LevelRaft::STATE_OVER);
    EXPECT_EQ(dialogsShown(), 1);
    run(2);
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(ride_->getFailedCount(), 1);

    tap(RETRY_BUTTON.x, RETRY_BUTTON.y);
    step();
    auto* again = dynamic_cast<LevelRaft*>(running());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, ride_);
}

TEST_F(RaftRide, TheFailureDialogsMapButtonLeavesForTheWorldMap) {
    raft_->onHitStatic(ride_->getStaticList().front());
    run(1.2f);
    ASSERT_EQ(dialogsShown(), 1);
    tap(MAP_BUTTON.x, MAP_BUTTON.y);
    step();
    EXPECT_EQ(runningName(), "GameMap");
}

TEST_F(RaftRide, TwoPressesInOneFrameReportOnce) {
    raft_->onHitStatic(ride_->getStaticList().front());
    run(1.2f);
    ASSERT_EQ(dialogsShown(), 1);
    for (const engine::Vec2& first : {RETRY_BUTTON, MAP_BUTTON}) {
        SCOPED_TRACE(first.x);
        std::vector<int> reports;
        ride_->setCallback([&reports](int code, int) { reports.push_back(code); });
        tap(first.x, first.y);
        tap(RETRY_BUTTON.x, RETRY_BUTTON.y);
        tap(MAP_BUTTON.x, MAP_BUTTON.y);
        driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_R);
        step();
        driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_R);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], first == RETRY_BUTTON ? RaftEvent::AGAIN : RaftEvent::QUIT);
        // A fresh ride for the second row, its dialog up.
        ride_->setCallback(nullptr);
        app_->showLevelRaft();
        step();
        ride_ = dynamic_cast<LevelRaft*>(running());
        ASSERT_NE(ride_, nullptr);
        raft_ = ride_->getRaft();
        raft_->onHitStatic(ride_->getStaticList().front());
        run(1.2f);
    }
}

TEST_F(RaftRide, JumpingEveryRockReachesTheFinishAndReportsSuccessWhileTheWorldStandsStill) {
    autopilot(8);
    // The speed-up zone was passed: it is gone and the limit raised.
    EXPECT_EQ(ride_->getSpeedUpZone(), nullptr);
    EXPECT_EQ(raft_->getSpeedLimit(), LevelRaft::SPEED_UP_LIMIT);
    autopilot(10);
    ASSERT_TRUE(raft_->isRaftActive());
    ASSERT_EQ(ride_->getState(), LevelRaft::STATE_OVER);
    const engine::Vec2 at = raft_->getPosition();
    run(1.0f);
    EXPECT_EQ(raft_->getPosition(), at);
    EXPECT_EQ(runningName(), "LevelRaft");
    run(0.2f);
    EXPECT_EQ(runningName(), "GameMap");
    EXPECT_EQ(GData::getInstance()->getPhase(), 10);
}

TEST_F(RaftRide, TheRaftSpraysOnTheWaterOnlyAndEveryDropGoesBackToThePool) {
    run(1);
    EXPECT_GT(dropsInWorld(), 0);
    for (Entity* e : ride_->getEntityList()) {
        auto* drop = dynamic_cast<LevelRaft::Splash*>(e);
        if (!drop) continue;
        ASSERT_NE(drop->getShownPicture(), nullptr);
        EXPECT_GE(drop->getShownPicture()->getScale(), 0.8f);
        EXPECT_LT(drop->getShownPicture()->getScale(), 1.7f);
        EXPECT_LT(drop->getLifetime(), 1.0f);
        EXPECT_FALSE(drop->isAllowStaticCollision());
    }
    // In the air: no requests, the countdown stands still.
    chargedJump(20);
    step(6);
    ASSERT_GT(raft_->getBottom(), WATER_TOP);
    const float countdown = ride_->getWater()->getCountdown();
    const size_t made = ride_->getSplashPool().madeCount();
    step(10);
    EXPECT_EQ(ride_->getWater()->getCountdown(), countdown);
    EXPECT_EQ(ride_->getSplashPool().madeCount(), made);
    // A crash ends the spray; a drop lives under a second once stepped.
    raft_->onHitStatic(ride_->getStaticList().front());
    run(1.2f);
    EXPECT_EQ(dropsInWorld(), 0);
    EXPECT_EQ(ride_->getSplashPool().freeCount(), ride_->getSplashPool().madeCount());
    EXPECT_LE(ride_->getSplashPool().madeCount(), 80u);
}

TEST_F(RaftRide, RPlaysAgainAtAnyTimeAndBackIsIgnored) {
    driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(running(), ride_);
    driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_R);
    step();
    driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_R);
    step();
    auto* again = dynamic_cast<LevelRaft*>(running());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, ride_);
}

TEST_F(RaftRide, TheScreenShowsTheRaftOnTheRiver) {
    run(1.5f);
    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(960, 540);
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    step();
    picture->savePng(testing::TempDir() + "raft_ride.png");
    // Screen point of a world point: the camera's centre sits at the window's centre.
    const engine::Vec2 centre = ride_->getCamera()->getPosition();
    auto screenOf = [&](const engine::Vec2& world) {
        return engine::Vec2(world.x - centre.x + 480, 540 - (world.y - centre.y + 270));
    };
    int water = 0;
    int logs = 0;
    const engine::Vec2 river = screenOf(engine::Vec2(raft_->getPositionX() - 250, 100));
    const engine::Vec2 raft = screenOf(engine::Vec2(raft_->getPositionX(), raft_->getBottom() + 12));
    for (int dy = -10; dy < 10; ++dy)
        for (int dx = -40; dx < 40; ++dx) {
            const engine::Color4B w = picture->pixelAt(static_cast<int>(river.x) + dx, static_cast<int>(river.y) + dy);
            water += w.b > 150 && w.b > w.r + 60;
            const engine::Color4B l = picture->pixelAt(static_cast<int>(raft.x) + dx, static_cast<int>(raft.y) + dy);
            logs += l.r > 120 && l.r > l.b + 40;
        }
    EXPECT_GT(water, 1000);
    EXPECT_GT(logs, 200);
}

}  // namespace
