/*
 * Plays lists of frames on a Clip and compares what the listener is told with the sprite the clip
 * shows. Most tests call updateClip with chosen time steps, so the clock is known at each check;
 * the last two attach the clip to a screen and let the driver step it. At 30 entries a second, the
 * clock times 30, rounded down, picks the entry. Reports and picture are checked apart because
 * they do not always change together, as with singleFrame and the end of a list.
 */
#include "framework/ui/Clip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using Report = std::pair<Clip::ClipStateType, int>;

// A clip of `count` empty sprites whose reports are recorded.
class ClipTest : public UiFixture {
protected:
    // The array of sprites lasts only until this returns, so the clip must have taken what it
    // needs from it during create. The listener writes into the fixture, so the clip may report
    // only while the fixture lives.
    Clip* makeClip(int count) {
        std::vector<engine::Sprite*> sprites;
        for (int i = 0; i < count; ++i) sprites.push_back(engine::Sprite::create());
        Clip* clip = Clip::create(sprites.data(), count);
        clip->setListener([this](Clip::ClipStateType state, int frame) { reports.emplace_back(state, frame); });
        return clip;
    }
    // The sprite the clip shows: its only child.
    static engine::Node* shown(Clip* clip) { return clip->getChildrenCount() == 1 ? clip->getChildren()[0] : nullptr; }
    static engine::Node* sprite(Clip* clip, int i) { return clip->getFrame(i)->sprite; }

    std::vector<Report> reports;
};

// One updateClip call: the time to add, the exact reports it must cause and the frame whose sprite
// must then be the clip's child.
struct ClipRow {
    float dt;
    std::vector<Report> told;
    int shownFrame;
};

// Reaching the last entry of a list played once gives CLIP_END with -1 instead of a CLIP_FRAME
// report. So a listener hears of frames 0, 1 and 2, while frame 3 is only seen. Steps after the
// end report nothing.
TEST_F(ClipTest, ListPlayedOnceEndsOnItsLastEntry) {
    Clip* clip = makeClip(4);
    EXPECT_EQ(clip->getName(), "clip");
    clip->playFrames(0, 3, false);
    // Clock after each step: 0.01, 0.035, 0.068, 0.101 (3.03 entries at 30 fps).
    const ClipRow rows[] = {
        {0.01f, {{Clip::CLIP_FRAME, 0}}, 0},
        {0.025f, {{Clip::CLIP_FRAME, 1}}, 1},
        {0.033f, {{Clip::CLIP_FRAME, 2}}, 2},
        {0.033f, {{Clip::CLIP_END, -1}}, 3},
        {0.5f, {}, 3},
    };
    for (const ClipRow& row : rows) {
        reports.clear();
        clip->updateClip(row.dt);
        EXPECT_EQ(reports, row.told) << "clock " << clip->getTime();
        EXPECT_EQ(shown(clip), sprite(clip, row.shownFrame));
    }
    EXPECT_TRUE(clip->getPlayList().empty());
    EXPECT_EQ(clip->getCurrentFrame(), 2) << "the last entry is shown, not taken as current";
}

// In a loop the last entry is reported like the others and no end comes. Four entries last 4 / 30
// = 0.1333 s, so a clock of 0.14 keeps 0.0067 and shows entry 0. Keeping the remainder, not
// starting at zero, stops the loop from drifting.
TEST_F(ClipTest, LoopWrapsToTheRemainder) {
    Clip* clip = makeClip(4);
    clip->playFrames(0, 3, true);
    const ClipRow rows[] = {
        {0.01f, {{Clip::CLIP_FRAME, 0}}, 0},  {0.025f, {{Clip::CLIP_FRAME, 1}}, 1},
        {0.033f, {{Clip::CLIP_FRAME, 2}}, 2}, {0.033f, {{Clip::CLIP_FRAME, 3}}, 3},
        {0.039f, {{Clip::CLIP_FRAME, 0}}, 0},  // 0.14 wraps to 0.0067
    };
    for (const ClipRow& row : rows) {
        reports.clear();
        clip->updateClip(row.dt);
        EXPECT_EQ(reports, row.told);
        EXPECT_EQ(shown(clip), sprite(clip, row.shownFrame));
    }
    EXPECT_NEAR(clip->getTime(), 0.14f - 4.0f / 30, 1e-5);

    // A random phase: 0.5167 s on a 10-frame loop wraps modulo 1/3 s to
    // position 5.5.
    Clip* ten = makeClip(10);
    ten->playAllFrames(true);
    ten->setTime(0.5f);
    reports.clear();
    ten->updateClip(1.0f / 60);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 5}}));
}

// The clip has its own wrap, which must agree with fmod in each bit. Comparing with == would not
// do: it takes 0 and -0 for equal and never finds NaN equal to itself. For NaN it is enough that
// both are NaN.
TEST(ClipClock, WrapIsTheLibraryRemainderBitForBit) {
    const auto same = [](float clock, float period) {
        const float want = std::fmod(clock, period);
        const float got = Clip::wrapClock(clock, period);
        if (std::isnan(want)) return std::isnan(got);
        return std::bit_cast<uint32_t>(want) == std::bit_cast<uint32_t>(got);
    };
    const float third = 1.0f / 3;
    // These are the places where a shortcut by subtraction goes wrong: exact multiples and the
    // floats just below them, negative zero and negative clocks, subnormal values, and 2.0e38,
    // whose double is beyond the float range. Infinity must give NaN, as fmod does.
    const float edges[][2] = {
        {0.0f, third},
        {-0.0f, third},
        {third, third},
        {2 * third, third},
        {std::nextafter(2 * third, 0.0f), third},
        {std::nextafter(third, 0.0f), third},
        {5.25f, third},
        {-0.1f, third},
        {1e-40f, 3e-40f},
        {3.0e38f, 2.0e38f},
        {std::numeric_limits<float>::infinity(), third},
        {std::numeric_limits<float>::quiet_NaN(), third},
    };
    for (const auto& edge : edges) EXPECT_TRUE(same(edge[0], edge[1])) << edge[0] << " mod " << edge[1];
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> periods(1e-3f, 10.0f);
    // Up to 2.5 periods, so the random clocks fall into the first, second and third round. The
    // fixed seed repeats the same values on each run.
    std::uniform_real_distribution<float> share(0.0f, 2.5f);
    for (int i = 0; i < 100000; ++i) {
        const float period = periods(rng);
        const float clock = period * share(rng);
        ASSERT_TRUE(same(clock, period)) << clock << " mod " << period;
    }
}

TEST_F(ClipTest, OneEntryLoopReportsOnceAndBadEntriesAreSkipped) {
    Clip* clip = makeClip(4);
    clip->playFrames(std::vector<int>{2}, true);
    // Ten steps of 0.05 s are 0.5 s, or 15 rounds of a one-entry loop, yet the frame is reported
    // once: a report marks a change, not a round.
    for (int i = 0; i < 10; ++i) clip->updateClip(0.05f);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 2}}));

    reports.clear();
    const int list[] = {1, 99, 3, 0};
    clip->playFrames(list, 4, false);
    clip->updateClip(0.01f);
    // The clock stands at 0.045, and 0.045 * 30 = 1.35 picks the second entry. There is no frame
    // 99, so nothing is reported and both the picture and the current frame stay at 1.
    clip->updateClip(0.035f);  // entry 99
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 1}}));
    EXPECT_EQ(shown(clip), sprite(clip, 1)) << "picture unchanged";
    EXPECT_EQ(clip->getCurrentFrame(), 1);

    // A list whose last entry is no frame still ends, leaving the picture.
    reports.clear();
    clip->playFrames(std::vector<int>{-5}, false);
    clip->updateClip(0.01f);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_END, -1}}));
    EXPECT_EQ(shown(clip), sprite(clip, 1));
    clip->playFrames(3, 2, false);
    EXPECT_TRUE(clip->getPlayList().empty()) << "last < first";
}

TEST_F(ClipTest, SettledOneEntryLoopKeepsItsClockAndHearsNewLists) {
    Clip* clip = makeClip(4);
    clip->playFrames(std::vector<int>{2}, true);
    // The clock of a one-entry loop at 30 fps wraps modulo 1/30 s.
    float clock = 0;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> steps(0.0f, 0.1f);
    for (int i = 0; i < 200; ++i) {
        const float dt = steps(rng);
        clip->updateClip(dt);
        // The clock is compared exactly, so a clip that has nothing new to show must still add and
        // wrap its time in float as this line does.
        clock = std::fmod(clock + dt, 1.0f / 30);
        ASSERT_EQ(clip->getTime(), clock) << "step " << i;
    }
    // A clock set before the list start waits there, then wraps again.
    clip->setTime(-0.05f);
    clip->updateClip(0.01f);
    EXPECT_FLOAT_EQ(clip->getTime(), -0.04f);
    clip->updateClip(0.05f);
    EXPECT_FLOAT_EQ(clip->getTime(), 0.01f);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 2}}));
    EXPECT_EQ(shown(clip), sprite(clip, 2));

    reports.clear();
    clip->playFrames(0, 1, true);
    clip->updateClip(0.01f);
    clip->updateClip(0.03f);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 0}, {Clip::CLIP_FRAME, 1}}));
    EXPECT_EQ(shown(clip), sprite(clip, 1));
    reports.clear();
    clip->singleFrame(3);
    clip->updateClip(0.01f);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 3}, {Clip::CLIP_END, -1}}));
    EXPECT_EQ(shown(clip), sprite(clip, 3));
}

TEST_F(ClipTest, SingleFrameIsToldAtOnceAndEndsOnTheNextStep) {
    Clip* clip = makeClip(4);
    // The frame report is sent from inside singleFrame, so the listener runs before the call
    // returns. The sprite changes only in the next updateClip, which also sends the end.
    clip->singleFrame(2);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 2}}));
    EXPECT_EQ(shown(clip), nullptr) << "shown at the next step";
    clip->updateClip(0.01f);
    EXPECT_EQ(reports.back(), (Report{Clip::CLIP_END, -1}));
    EXPECT_EQ(shown(clip), sprite(clip, 2));
}

TEST_F(ClipTest, SheetIsCutAlongTheTopRowFirst) {
    auto* texture = new engine::Texture2D("sheet.png", "", 512, 512, false);
    engine::Sprite* sheet = engine::Sprite::createWithTexture(texture, engine::Rect(100, 50, 256, 128));
    // The sheet's sprite keeps the texture alive from here on, so the pointer stays good for the
    // comparison further down.
    texture->release();
    Clip* clip = Clip::create(sheet, 64, 64);
    // The clip takes the size of one tile. The sheet gives 256 / 64 = 4 columns and 128 / 64 = 2
    // rows, so frame 5 is column 1 of row 1. Its rectangle starts from the sheet's own corner in
    // the texture, not from zero.
    EXPECT_EQ(clip->getContentSize(), engine::Size(64, 64));
    ASSERT_EQ(clip->getFramesCount(), 8);
    auto* fifth = static_cast<engine::Sprite*>(sprite(clip, 5));
    EXPECT_EQ(fifth->getTextureRect(), engine::Rect(100 + 64, 50 + 64, 64, 64)) << "column 1, row 1";
    EXPECT_EQ(fifth->getTexture(), texture);
    EXPECT_EQ(clip->getFrame(5)->width, 64);

    // Stored turned in the atlas: the tile is taken turned and shown at -90.
    engine::Sprite* turned = engine::Sprite::createWithTexture(texture, engine::Rect(10, 20, 128, 64), true);
    Clip* turnedClip = Clip::create(turned, 32, 32);
    ASSERT_EQ(turnedClip->getFramesCount(), 8);
    auto* tile = static_cast<engine::Sprite*>(sprite(turnedClip, 5));  // column 1, row 1
    // Turned, the 128 x 64 picture takes 64 across and 128 down in the atlas. Its columns run
    // down, so column 1 adds 32 to y. Its rows run from right to left, so row 1 starts at 10 + 64
    // - 2 * 32 = 10.
    EXPECT_EQ(tile->getTextureRect(), engine::Rect(10 + 64 - 64, 20 + 32, 32, 32));
    EXPECT_FLOAT_EQ(tile->getRotation(), -90);

    // A tile width of 0 gives a clip without frames, not a null pointer or a division by zero.
    EXPECT_EQ(Clip::create(sheet, 0, 64)->getFramesCount(), 0);
}

TEST_F(ClipTest, StepsItselfWhileAttached) {
    Clip* clip = makeClip(3);
    clip->playAllFrames(true);
    screen->addChild(clip);
    driver.step(1, FRAME);
    EXPECT_EQ(reports, (std::vector<Report>{{Clip::CLIP_FRAME, 0}}));
    driver.step(2, FRAME);
    EXPECT_EQ(reports.back(), (Report{Clip::CLIP_FRAME, 1}));

    clip->setAutoUpdate(false);
    const float clock = clip->getTime();
    driver.step(10, FRAME);
    EXPECT_EQ(clip->getTime(), clock);
}

TEST_F(ClipTest, ListenerMayRemoveTheClipAtItsEnd) {
    Clip* clip = makeClip(2);
    clip->playAllFrames(false);
    // By the time the list ends the pool has let go, so the stage's reference may be the clip's
    // last one. The listener drops it in the middle of the clip's own update, and the clip has to
    // get through the rest of that update.
    clip->setListener([clip](Clip::ClipStateType state, int) {
        if (state == Clip::CLIP_END) clip->removeFromParent();
    });
    screen->addChild(clip);
    driver.step(10, FRAME);
    EXPECT_TRUE(screen->getStage()->getChildren().empty());
}

}  // namespace
