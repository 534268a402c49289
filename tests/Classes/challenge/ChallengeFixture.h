// A challenge map opened the way the player opens it: the stage screen, its
// challenge icon, then the level; or straight from the tester option. The
// helpers step the game, press keys and read the level's counters.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/challenge/LevelBonus.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/DifficultySelect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "tests/Classes/app/AppFixture.h"

/// Reads the members the level keeps to itself.
struct LevelPeek : Level {
    static int Level::*levelCoinsOf() { return &LevelPeek::levelCoins; }
    static int Level::*coinBalanceOf() { return &LevelPeek::coinBalance; }
    static int Level::*bonusCoinsOf() { return &LevelPeek::bonusCoins; }
    static bool Level::*retryBuildOf() { return &LevelPeek::isRetryBuild; }
};

/// The file a stage screen's challenge icon names, as a tap on it sets it.
struct StagePeek : LevelStage {
    static std::string LevelStage::*selected() { return &StagePeek::selectedTMX_; }
};

class ChallengeFixture : public AppFixture {
protected:
    using Key = engine::EventKeyboard::KeyCode;

    void SetUp() override {
        AppFixture::SetUp();
        resetChoices();
        Level::isFirstInstance = true;
        engine::AudioEngine::clearCallLog();
    }
    void TearDown() override {
        AppFixture::TearDown();
        resetChoices();
        if (!searchPaths_.empty()) {
            engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
            engine::FileUtils::getInstance()->purgeCachedEntries();
        }
    }
    /// The choices a challenge keeps for the whole process.
    static void resetChoices() {
        LevelRace::selDifficulty = -1;
        LevelRace::selTime = 0;
        LevelRace::selBonus = 0;
        LevelDuck::lastDifficultyLevel = -1;
    }

    /// A map of the sample content under a new name, with its own
    /// description; looked up before the sample content.
    void writeMapVariant(const std::string& from, const std::string& name, const std::string& description) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        if (searchPaths_.empty()) searchPaths_ = files->getSearchPaths();
        // A folder of the test's own: the tests run side by side.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string own = std::string(test->test_suite_name()) + "_" + test->name();
        std::replace(own.begin(), own.end(), '/', '_');
        const std::string folder = testing::TempDir() + "challenge_content_" + own + "/";
        std::filesystem::create_directories(folder + "tiled");
        for (const char* file : {"tiled/tile_stage_1.tsx", "tiled/tile_stage_1.png"}) {
            if (std::filesystem::exists(folder + file)) continue;
            std::filesystem::copy_file(files->fullPathForFilename(file), folder + file);
        }
        std::filesystem::copy_file(files->fullPathForFilename("tiled/" + from), folder + "tiled/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(folder + "tiled/" + name + ".xml", std::ios::binary) << description;
        std::vector<std::string> paths = searchPaths_;
        paths.insert(paths.begin(), folder);
        files->setSearchPaths(paths);
        files->purgeCachedEntries();
    }

    /// The stage screen, a tap on challenge icon `icon` naming `map`, and
    /// the first frame of the level.
    LevelBonus* openFromStage(const std::string& map, int stage = 2, int icon = 3) {
        if (game == nullptr) game = launch();
        // The player leaves a level before he picks the next icon.
        if (game->getLevel() != nullptr) {
            game->hideLevel();
            game->clearLevels();
        }
        step();
        game->showStage(stage);
        step();
        auto* screen = dynamic_cast<LevelStage*>(running());
        if (screen == nullptr) return nullptr;
        screen->*StagePeek::selected() = map;
        report(StageScreenEvent::CHALLENGE, icon);
        untilBuilt();
        return challenge();
    }

    /// The map in tester mode, as `--tester map` opens it.
    LevelBonus* openTester(const std::string& map) {
        Settings::testerMode = true;
        game = Startup::appInit(nullptr);
        game->setTmxTest(map);
        game->launch();
        untilBuilt();
        return challenge();
    }

    /// Steps until the map is built (the level's first frames).
    void untilBuilt() {
        for (int i = 0; i < 120 && hero() == nullptr; ++i) step();
    }

    LevelBonus* challenge() const { return game ? dynamic_cast<LevelBonus*>(game->getLevel()) : nullptr; }
    Hero* hero() const { return challenge() ? challenge()->getHero() : nullptr; }
    int phase() const { return challenge() ? challenge()->getPhase() : -1; }

    int levelCoins() const { return challenge()->*LevelPeek::levelCoinsOf(); }
    int coinBalance() const { return challenge()->*LevelPeek::coinBalanceOf(); }
    int bonusCoins() const { return challenge()->*LevelPeek::bonusCoinsOf(); }

    /// The first child of the HUD of type T (named `name` when given).
    template <class T>
    T* onHud(const std::string& name = "") const {
        if (challenge() == nullptr) return nullptr;
        for (engine::Node* node : challenge()->getOverlayLayer()->getChildren()) {
            auto* found = dynamic_cast<T*>(node);
            if (found != nullptr && (name.empty() || node->getName() == name)) return found;
        }
        return nullptr;
    }

    /// Chooses `difficulty` on the open chooser and presses its OK.
    void choose(int difficulty) {
        auto* chooser = onHud<DifficultySelect>();
        ASSERT_NE(chooser, nullptr) << "the difficulty chooser is open";
        chooser->setSelected(difficulty);
        tapNode(chooser->getOkButton());
    }

    /// Presses the OK of the open rules dialog.
    void closeRules() {
        DialogBox* rules = challenge()->getRulesDialog();
        ASSERT_NE(rules, nullptr) << "the rules are open";
        for (engine::Node* child : rules->getChildren()) {
            if (auto* ok = dynamic_cast<engine::ui::Button*>(child); ok != nullptr && ok != rules->getCloseButton()) {
                tapNode(ok);
                return;
            }
        }
        FAIL() << "the rules have an OK button";
    }

    void tapNode(const engine::Node* node) {
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
        tap(at.x, at.y);
        step();
    }

    /// Texts of the labels directly inside `parent`.
    static std::vector<std::string> texts(const engine::Node* parent) {
        std::vector<std::string> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) found.push_back(label->getString());
        }
        return found;
    }

    static int soundsPlayed(const std::string& key) {
        int n = 0;
        for (const std::string& call : engine::AudioEngine::getCallLog())
            n += call.rfind("play2d ", 0) == 0 && call.find(key) != std::string::npos;
        return n;
    }

    void press(Key key) { driver_->keyPressed(key); }
    void release(Key key) { driver_->keyReleased(key); }

    App* game = nullptr;
    std::vector<std::string> searchPaths_;
};
