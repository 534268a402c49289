/*
 * Checks that particle systems take their settings and picture from a file, and that they emit,
 * stop, finish and leave the scene at the right times. Loading tests only create a system and read
 * it back; timing tests put it into a running scene and step frames of fixed length, so the
 * moments can be worked out from the duration and particle life in the file. Bad files and bad
 * pictures must still give a usable object plus a single log line.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/MediaTestFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class ParticleSystemTest : public MediaTest {
protected:
    // A system advances only as part of the running scene, so the timing tests call this before
    // they add one.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    /// Steps frames of 1/100 s until `seconds` have passed.
    void run(float seconds) {
        // Adding a half rounds to the nearest frame; plain truncation could lose a frame when a
        // float product lands just below a whole number.
        int frames = static_cast<int>(seconds * 100 + 0.5f);
        driver().step(frames, 0.01f);
    }
};

TEST_F(ParticleSystemTest, ReadsEveryParameterOfTheFile) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("particles/burst.plist");
    ASSERT_TRUE(p->isLoaded());
    EXPECT_TRUE(p->isActive());
    struct Row {
        const char* name;
        float actual, expected;
    };
    // The names are the keys of the particle file, shown when a value differs. The last row is
    // derived: 40 particles over a life of 1 s give 40 a second.
    const Row rows[] = {
        {"maxParticles", static_cast<float>(p->getTotalParticles()), 40},
        {"duration", p->getDuration(), 0.5f},
        {"angle", p->getAngle(), 90},
        {"angleVariance", p->getAngleVar(), 15},
        {"gravityx", p->getGravity().x, 10},
        {"gravityy", p->getGravity().y, -200},
        {"speed", p->getSpeed(), 120},
        {"speedVariance", p->getSpeedVar(), 30},
        {"radialAcceleration", p->getRadialAccel(), 5},
        {"radialAccelVariance", p->getRadialAccelVar(), 1},
        {"tangentialAcceleration", p->getTangentialAccel(), -3},
        {"tangentialAccelVariance", p->getTangentialAccelVar(), 2},
        {"particleLifespan", p->getLife(), 1},
        {"particleLifespanVariance", p->getLifeVar(), 0.25f},
        {"startParticleSize", p->getStartSize(), 32},
        {"startParticleSizeVariance", p->getStartSizeVar(), 4},
        {"finishParticleSize", p->getEndSize(), 8},
        {"finishParticleSizeVariance", p->getEndSizeVar(), 2},
        {"rotationStartVariance", p->getStartSpinVar(), 45},
        {"rotationEnd", p->getEndSpin(), 180},
        {"sourcePositionx", p->getSourcePosition().x, 160},
        {"sourcePositiony", p->getSourcePosition().y, 240},
        {"sourcePositionVariancex", p->getPosVar().x, 7},
        {"sourcePositionVariancey", p->getPosVar().y, 3},
        {"startColorGreen", p->getStartColor().g, 0.5f},
        {"startColorBlue", p->getStartColor().b, 0.25f},
        {"startColorVarianceGreen", p->getStartColorVar().g, 0.1f},
        {"finishColorRed", p->getEndColor().r, 0.5f},
        {"finishColorAlpha", p->getEndColor().a, 0},
        {"emission rate = maxParticles / particleLifespan", p->getEmissionRate(), 40},
    };
    for (const Row& row : rows) EXPECT_FLOAT_EQ(row.actual, row.expected) << row.name;
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::GROUPED);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(p->getBlendFunc(), (BlendFunc{BlendFactor::SRC_ALPHA, BlendFactor::ONE}));
    EXPECT_EQ(p->getConfigName(), "burst");
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8) << "the picture beside the particle file";
}

TEST_F(ParticleSystemTest, RadiusModeAndAGivenEmissionRate) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("particles/smoke.plist");
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(p->getStartRadius(), 60);
    EXPECT_FLOAT_EQ(p->getStartRadiusVar(), 5);
    EXPECT_FLOAT_EQ(p->getEndRadius(), 10);
    EXPECT_FLOAT_EQ(p->getRotatePerSecond(), 90);
    // This file states its own rate, which is used instead of the quotient of particle count and
    // life.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 10);
    EXPECT_EQ(p->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_TRUE(p->getTexture()->isPlaceholder()) << "a missing picture gets the placeholder";
}

// The timeline follows from the file: emission runs for 0.5 s and a particle lives at most 1 +
// 0.25 s, so the last one is gone by 1.75 s. The checks at 1.65 s and 1.80 s lie on either side of
// that moment.
TEST_F(ParticleSystemTest, AFiniteSystemRemovesItselfAfterItsLongestLife) {
    Scene* scene = runScene();
    ParticleSystemQuad* p = ParticleSystemQuad::create("particles/burst.plist");
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    run(0.25f);
    EXPECT_TRUE(p->isActive());
    // 25 frames of 0.01 s at 40 particles a second make 10; the tolerance of 1 allows for a
    // fraction still carried over.
    EXPECT_NEAR(p->getParticleCount(), 10, 1) << "about rate x elapsed while filling up";
    run(0.30f);  // 0.55 s: the 0.5 s duration is over
    EXPECT_FALSE(p->isActive());
    run(1.10f);  // 1.65 s: 1.15 s after the stop, the longest life is 1.25 s
    EXPECT_EQ(p->getParent(), scene);
    EXPECT_GT(p->getParticleCount(), 0);
    run(0.15f);  // 1.80 s
    // The scene held the system, so after its removal the pointer may be dangling; the test asks
    // the scene and leaves p alone.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The duration is infinite, so only stopSystem() ends the emission. The two runs bracket the end
// between 1.9 s and 2.1 s after the stop, when the last particles have died.
TEST_F(ParticleSystemTest, AStoppedSystemFinishesAndCanBeReset) {
    Scene* scene = runScene();
    ParticleSystemQuad* p = ParticleSystemQuad::create("particles/smoke.plist");
    scene->addChild(p);
    run(1);
    EXPECT_TRUE(p->isActive());
    p->stopSystem();
    run(1.9f);
    EXPECT_FALSE(p->isFinished());
    run(0.2f);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene) << "without auto-remove the finished system stays";

    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_FALSE(p->isFinished());
    EXPECT_FLOAT_EQ(p->getElapsed(), 0);
    // Auto-remove is set only for the second round. The stop comes before any frame has run since
    // the reset, and the system must still finish and leave the scene.
    p->setAutoRemoveOnFinish(true);
    p->stopSystem();
    run(2.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A value set by hand replaces the one from the file: the rate becomes 20 although count and life
// still give 40. Negating the speed of 120 must yield -120, so negative speeds are not clamped.
TEST_F(ParticleSystemTest, SettersTheGameUses) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("particles/burst.plist");
    p->setPositionType(ParticleSystem::PositionType::RELATIVE);
    p->setGravity(Vec2());
    p->setSpeed(-p->getSpeed());
    p->setStartSize(150);
    p->setEndSize(32);
    p->setEmissionRate(20);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::RELATIVE);
    EXPECT_EQ(p->getGravity(), Vec2());
    EXPECT_FLOAT_EQ(p->getSpeed(), -120);
    EXPECT_FLOAT_EQ(p->getStartSize(), 150);
    EXPECT_FLOAT_EQ(p->getEndSize(), 32);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 20);
}

TEST_F(ParticleSystemTest, MissingAndBrokenFilesGiveInactiveSystems) {
    Scene* scene = runScene();
    // The missing file appears twice to show that its log line is written once, not once per
    // system.
    const char* files[] = {"particles/none.plist", "particles/truncated.plist", "particles/none.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ParticleSystemQuad* p = ParticleSystemQuad::create(file);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isLoaded());
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->getTotalParticles(), 0);
        scene->addChild(p);
        // Calls on a system that failed to load must be harmless, because callers get an object
        // and not a null pointer. It also stays in the scene, as auto-remove was not requested.
        p->stopSystem();
        p->setScale(2);
    }
    run(0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_EQ(logCount("ParticleSystem: missing particle file \"particles/none.plist\""), 1);
    EXPECT_EQ(logCount("ParticleSystem: particle file \"particles/truncated.plist\" is not readable"), 1);
}

// A particle file whose named picture is not there uses the picture it
// embeds; data that is malformed or too large is refused with a line.
TEST_F(ParticleSystemTest, AnEmbeddedPictureIsDecodedWhenTheNamedOneIsMissing) {
    const struct {
        const char* file;
        int width, height;  // 0: not decoded
        // Null for rows that decode. A row with width 0 needs a text here, because it is appended
        // to a std::string, which cannot take a null pointer.
        const char* logged;
    } rows[] = {
        {"particles/embedded_gzip.plist", 6, 4, nullptr},
        {"particles/embedded_zlib.plist", 3, 5, nullptr},
        {"particles/embedded_not_base64.plist", 0, 0, "is not base64"},
        {"particles/embedded_not_packed.plist", 0, 0, "is not gzip or zlib data"},
        {"particles/embedded_not_png.plist", 0, 0, "is not a PNG picture"},
        {"particles/embedded_damaged.plist", 0, 0, "is a damaged PNG"},
        {"particles/embedded_too_wide.plist", 0, 0, "is a picture of 2048 x 1 pixels, more than 1024 on a side"},
        {"particles/embedded_bomb.plist", 0, 0, "inflates to more than 4194304 bytes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        ParticleSystemQuad* p = ParticleSystemQuad::create(row.file);
        ASSERT_TRUE(p->isLoaded());
        Texture2D* texture = p->getTexture();
        if (row.width) {
            ASSERT_NE(texture, nullptr);
            EXPECT_FALSE(texture->isPlaceholder());
            EXPECT_EQ(texture->getPixelsWide(), row.width);
            EXPECT_EQ(texture->getPixelsHigh(), row.height);
            // Comparing the pointers shows that a second system shares the texture instead of
            // decoding the picture again.
            EXPECT_EQ(ParticleSystemQuad::create(row.file)->getTexture(), texture) << "decoded once per file";
        } else {
            // The named picture stays asked for: a placeholder, logged.
            ASSERT_NE(texture, nullptr);
            // A refused picture does not fail the system: isLoaded() held above, and only the
            // texture falls back to the placeholder.
            EXPECT_TRUE(texture->isPlaceholder());
            EXPECT_EQ(logCount(std::string("the picture embedded in \"") + row.file + "\" " + row.logged), 1);
        }
    }
    // Six rows end with the placeholder, yet the missing name is logged once for all of them.
    EXPECT_EQ(logCount("missing image \"gone.png\""), 1);

    ParticleSystemQuad* named = ParticleSystemQuad::create("particles/embedded_named.plist");
    ASSERT_NE(named->getTexture(), nullptr);
    EXPECT_NE(named->getTexture()->getPath().find("particles/spark.png"), std::string::npos)
        << "a picture that is there wins over the embedded one";
}

}  // namespace
