// Off-screen screenshots of the sample map through the whole application in
// tester mode, at its start, at the checkpoint and at the finish: the
// objects there are drawn, each in the colours of its sheet frame or map
// tile (or, for an enemy whose skeleton file is missing, its named box)
// inside its own box on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/CPReward.h"
#include "Classes/objects/Finish.h"
#include "android/Startup.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// Colours of the generated sample art (tools/gen_sample_art.py) and of the
// backend's box for a missing picture.
constexpr Color4B GOLD{240, 196, 40, 255};
constexpr Color4B SILVER{214, 218, 228, 255};
constexpr Color4B FLAG{200, 40, 40, 255};
constexpr Color4B DOOR{150, 110, 200, 255};
constexpr Color4B MISSING_BOX{255, 64, 160, 255};
constexpr Color4B BONES{96, 200, 255, 255};
/// The checkpoint reward panel's face.
constexpr Color4B CREAM{246, 233, 196, 255};
/// The shrouded ghost's cloth, light and shaded.
constexpr Color4B SHROUD{236, 235, 228, 255};
constexpr Color4B SHROUD_DARK{184, 180, 170, 255};

bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

/// The spotlight's warm light over the sky: bright red and green, little blue.
bool spotlight(const Color4B& c) { return c.r > 200 && c.g > 200 && c.b < 170; }

class SampleScreenshot {
public:
    SampleScreenshot() {
        driver_ = std::make_unique<engine::HeadlessDriver>();
        Settings::restoreDefaults();
        reset();
        Settings::testerMode = true;
        game_ = Startup::appInit(nullptr);
        game_->setTmxTest("level01.tmx");
        game_->launch();
        driver_->run(0.5f);
    }
    ~SampleScreenshot() {
        engine::Director::getInstance()->setRenderBackend(nullptr);
        Startup::shutdown();
        reset();
        driver_.reset();
        Settings::restoreDefaults();
    }

    Level* level() const { return game_->getLevel(); }

    /// Puts the hero on the ground at x and lets the camera and the enemies near him settle.
    void heroTo(float x) {
        Hero* hero = level()->getHero();
        hero->setV(0, 0);
        hero->setPosition(x, GROUND + (hero->getTop() - hero->getBottom()) / 2 + 1);
        level()->getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
        driver_->step(SETTLE_FRAMES);
    }
    void frames(int n) { driver_->step(n); }

    /// Draws the next frame off-screen.
    void shoot() {
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
        picture_ = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        driver_->step(1);
    }
    void save(const std::string& name) const { picture_->savePng(testing::TempDir() + name); }

    /// Screen pixels inside the entity's box (shrunk to the screen) that pass `test`.
    int pixelsIn(const Rect& worldBox, const std::function<bool(const Color4B&)>& test) const {
        int count = 0;
        const int x0 = std::max(0, static_cast<int>(worldBox.getMinX()));
        const int x1 = std::min(WIDTH, static_cast<int>(worldBox.getMaxX()));
        const int y0 = std::max(0, HEIGHT - static_cast<int>(worldBox.getMaxY()));
        const int y1 = std::min(HEIGHT, HEIGHT - static_cast<int>(worldBox.getMinY()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += test(picture_->pixelAt(x, y));
        return count;
    }
    /// The box of an entity (or any node's content) on the screen, in design points.
    static Rect screenBox(const engine::Node* parent, const Rect& box) {
        const Vec2 low = parent->convertToWorldSpace(box.origin);
        const Vec2 high = parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
        return Rect(low, engine::Size(high.x - low.x, high.y - low.y));
    }
    static Rect screenBox(const Entity* e) {
        return screenBox(e->getParent(), Rect(e->getLeft(), e->getBottom(), e->getRight() - e->getLeft(),
                                              e->getTop() - e->getBottom()));
    }
    static bool onScreen(const Rect& r) {
        return r.getMinX() >= 0 && r.getMaxX() <= WIDTH && r.getMinY() >= 0 && r.getMaxY() <= HEIGHT;
    }
    std::vector<Entity*> ofKind(int kind) const {
        std::vector<Entity*> found;
        for (Entity* e : level()->getEntityList())
            if (e->getType() == kind) found.push_back(e);
        return found;
    }

    static constexpr int WIDTH = 960;
    static constexpr int HEIGHT = 540;

private:
    static constexpr float GROUND = 192;
    static constexpr int SETTLE_FRAMES = 90;

    static void reset() {
        GData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        MissionData::destroyInstance();
    }

    std::unique_ptr<engine::HeadlessDriver> driver_;
    App* game_ = nullptr;
    engine::desktop::OffscreenBackend* picture_ = nullptr;
};

/// Each entity of the kind that is wholly on the screen shows `enough`
/// pixels of its colour inside its box; at least `least` of them are seen.
void expectDrawn(const SampleScreenshot& shot, int kind, const char* what,
                 const std::function<bool(const Color4B&)>& colour, int enough, int least = 1) {
    int seen = 0;
    for (Entity* e : shot.ofKind(kind)) {
        const Rect box = SampleScreenshot::screenBox(e);
        if (!SampleScreenshot::onScreen(box)) continue;
        ++seen;
        EXPECT_GE(shot.pixelsIn(box, colour), enough)
            << what << " at " << e->getPositionX() << "," << e->getPositionY() << " is not drawn in its box";
    }
    EXPECT_GE(seen, least) << "no " << what << " on the screen";
}

/// An enemy shows its skeleton's colours, bone lines or a missing-file box.
bool drawnEnemy(const Color4B& p) {
    return near(p, SHROUD) || near(p, SHROUD_DARK) || near(p, MISSING_BOX) || near(p, BONES);
}

auto like(Color4B c) {
    return [c](const Color4B& p) { return near(p, c); };
}

TEST(SampleScreenshotTest, StartCheckpointAndFinishShowTheirObjects) {
    SampleScreenshot shot;
    ASSERT_NE(shot.level(), nullptr);
    ASSERT_NE(shot.level()->getHero(), nullptr);

    // The start, once the entry curtain has gone: the ground coins, the
    // platform's coins and the spike past the rock.
    shot.frames(60);
    shot.shoot();
    shot.save("sample_start.png");
    expectDrawn(shot, EntityType::COIN, "a coin", like(GOLD), 20, 5);
    expectDrawn(shot, EntityType::SPIKE, "the spike", like(SILVER), 20);

    // At the checkpoint: its flag, and the ghost that wakes as the hero
    // comes near.
    shot.heroTo(1180);
    shot.shoot();
    shot.save("sample_checkpoint.png");
    expectDrawn(shot, EntityType::CHECKPOINT, "the checkpoint", like(FLAG), 50);
    expectDrawn(
        shot, EntityType::ENEMY, "an enemy", drawnEnemy,
        20);

    // Near the finish: the door on the ramp's far side, the nurse ghost and
    // the finish's spotlight.
    shot.heroTo(2180);
    shot.shoot();
    // The spotlight flickers dim for a frame now and then; the picture is
    // taken again until it shows the light at full strength.
    const Finish* lit = nullptr;
    for (Entity* e : shot.level()->getEntityList())
        if (auto* f = dynamic_cast<Finish*>(e)) lit = f;
    for (int i = 0; i < 10 && lit && lit->getSpotlight()->getOpacity() != 255; ++i) shot.shoot();
    shot.save("sample_finish.png");
    expectDrawn(shot, EntityType::DOOR, "the door", like(DOOR), 200);
    expectDrawn(
        shot, EntityType::ENEMY, "an enemy", drawnEnemy,
        20);
    Finish* finish = nullptr;
    for (Entity* e : shot.level()->getEntityList())
        if (auto* f = dynamic_cast<Finish*>(e)) finish = f;
    ASSERT_NE(finish, nullptr);
    const engine::Node* spot = finish->getSpotlight();
    ASSERT_NE(spot, nullptr);
    const Rect spotBox = SampleScreenshot::screenBox(
        spot->getParent(), Rect(spot->getPositionX() - spot->getContentSize().width, spot->getPositionY(),
                                spot->getContentSize().width, spot->getContentSize().height));
    EXPECT_GE(shot.pixelsIn(spotBox, spotlight), 500) << "the finish's spotlight is not drawn";
}

TEST(SampleScreenshotTest, TheCheckpointRewardShowsItsPanelAboveTheHero) {
    SampleScreenshot shot;
    ASSERT_NE(shot.level(), nullptr);
    // Offered as on the first map of stage 1, with a video to watch.
    Settings::videoReady = true;
    shot.level()->setId(1, 1);
    std::vector<Entity*> checkpoints = shot.ofKind(EntityType::CHECKPOINT);
    ASSERT_FALSE(checkpoints.empty());
    shot.level()->cpReward(checkpoints.front());
    std::vector<Entity*> stands = shot.ofKind(EntityType::CP_REWARD);
    ASSERT_EQ(stands.size(), 1u);
    shot.heroTo(stands.front()->getPositionX());
    shot.shoot();
    shot.save("sample_cp_reward.png");
    const engine::Node* panel = static_cast<CPReward*>(stands.front())->getPanel();
    ASSERT_NE(panel, nullptr);
    const engine::Size size = panel->getContentSize();
    const Rect box = SampleScreenshot::screenBox(
        panel->getParent(), Rect(panel->getPositionX() - size.width / 2, panel->getPositionY() - size.height / 2,
                                 size.width, size.height));
    ASSERT_TRUE(SampleScreenshot::onScreen(box));
    EXPECT_GE(shot.pixelsIn(box, like(CREAM)), 2000) << "the panel's own picture is drawn";
    EXPECT_EQ(shot.pixelsIn(box, like(MISSING_BOX)), 0) << "no picture of the panel is missing";
}

}  // namespace
