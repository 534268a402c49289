// Shared by the fuzz targets that feed a level's own input files: one
// headless app for the whole run, a small map with an object of each kind
// that reads the description (talking character, sign, newspaper, thought)
// and numbered coins for the failure-help list, written once into the run's
// folder; then one level build per input, stepped until it is playable.
#pragma once

#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/level/Level.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"

namespace fuzz {

class LevelHarness {
public:
    static constexpr const char* MAP = "fuzz.tmx";
    static constexpr int STAGE = 1;
    static constexpr int LEVEL = 2;
    static constexpr int FAILURES = 3;
    static constexpr float BUILD_SECONDS = 0.1f;

    static LevelHarness& get() {
        static LevelHarness harness;
        return harness;
    }

    /// Writes a file under the run's folder (plainly: no sync per input).
    void write(const std::string& path, const std::string& text) {
        std::ofstream(driver_.getTempDir() + path, std::ios::binary | std::ios::trunc) << text;
    }

    /// Builds a level of the map in `language` and lets it run briefly.
    void buildLevel(int language) {
        Lang::getInstance()->setLang(language);
        auto* level = new Level(LevelConfig{MAP});
        level->setId(STAGE, LEVEL);
        app_->changeScene(level);
        level->initLevel(false);
        driver_.run(BUILD_SECONDS);
        engine::Log::getInstance()->clear();
        engine::Log::getInstance()->resetOnce();
    }

private:
    /// Swallows what the build prints, which would bury the fuzzer's own lines.
    struct Silence : std::streambuf {
        int overflow(int c) override { return c; }
    };

    LevelHarness() {
        engine::Log::getInstance()->setEcho(false);
        previous_ = std::cout.rdbuf(&silence_);
        auto owned = std::make_unique<BaseApp>("Fuzz", 960, 540);
        app_ = owned.get();
        driver_.start(std::move(owned));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver_.getTempDir() + "tiled/");
        files->createDirectory(driver_.getTempDir() + "cfg/");
        files->addSearchPath(driver_.getTempDir(), true);
        write(std::string("tiled/") + MAP, mapText());
        write(std::string("tiled/") + MAP + ".xml", "");
        write("cfg/loss2.txt", "");
        files->purgeCachedEntries();
        // The hunting-bonus panel reads the description too.
        Settings::enableHuntingBonus = true;
        GData* data = GData::getInstance();
        data->setCurrentStage(STAGE);
        data->setStageProgress(STAGE, LEVEL);
        data->setPlayFailedCount(FAILURES);
    }

    ~LevelHarness() { std::cout.rdbuf(previous_); }

    static std::string object(int id, const std::string& name, int x, const std::string& properties = "") {
        std::string text = "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" +
                           std::to_string(x) + "\" y=\"512\" width=\"64\" height=\"128\"";
        if (properties.empty()) return text + "/>\n";
        return text + "><properties>" + properties + "</properties></object>\n";
    }
    static std::string property(const std::string& name, const std::string& value) {
        return "<property name=\"" + name + "\" value=\"" + value + "\"/>";
    }
    static std::string mapText() {
        std::string objects = object(10, "hero", 64) + object(11, "npc", 200, property("npc_name", "pak")) +
                              object(12, "sign", 300, property("sign_name", "s1")) +
                              object(13, "newspaper", 400, property("paper_name", "p1")) +
                              object(14, "think", 500, "<property name=\"think_id\" type=\"int\" value=\"4\"/>");
        for (int id = 1; id <= 8; ++id) objects += object(id, "coin", 600 + id * 80);
        return "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"40\" "
               "height=\"12\" tilewidth=\"64\" tileheight=\"64\">\n"
               " <objectgroup id=\"1\" name=\"static\">\n"
               "  <object id=\"100\" name=\"ground\" x=\"0\" y=\"640\" width=\"2560\" height=\"128\"/>\n"
               " </objectgroup>\n"
               " <objectgroup id=\"2\" name=\"object\">\n" +
               objects + " </objectgroup>\n</map>\n";
    }

    Silence silence_;
    std::streambuf* previous_ = nullptr;
    engine::HeadlessDriver driver_;
    BaseApp* app_ = nullptr;
};

}  // namespace fuzz
