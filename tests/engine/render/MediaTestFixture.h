// A headless engine pointed at the media fixtures, with fresh texture and
// sprite-frame caches and a quiet, empty log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "murvel/SourceDir.h"

namespace engine {

class MediaTest : public ::testing::Test {
protected:
    static constexpr const char* kFixtures = MURVEL_SOURCE_DIR "/tests/fixtures/media/";

    void SetUp() override {
        driver_ = std::make_unique<HeadlessDriver>();
        FileUtils::getInstance()->setSearchPaths({kFixtures});
        TextureCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        Log::getInstance()->setEcho(false);
        Log::getInstance()->clear();
        Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        driver_.reset();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        Log::getInstance()->setEcho(true);
    }

    /// Lines of the log that contain the text.
    static int logCount(const std::string& text) {
        int n = 0;
        for (const std::string& line : Log::getInstance()->lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    HeadlessDriver& driver() { return *driver_; }

private:
    std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace engine
