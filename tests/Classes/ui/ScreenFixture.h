// A launched game past its splash, for the screens and dialogs: the title
// (or any screen the test shows) runs, and a dialog under test is added to
// the running screen's overlay so that taps reach its buttons.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/app/AppFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"

class ScreenFixture : public AppFixture {
protected:
    static constexpr float SPLASH_SECONDS = 4.4f;

    void SetUp() override {
        AppFixture::SetUp();
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        root_ = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    }
    void TearDown() override {
        AppFixture::TearDown();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root_);
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    /// Launches and runs past the splash; with `language` >= 0 that language
    /// is stored first, so the normal title shows.
    App* start(int language) {
        if (language >= 0) {
            GData::getInstance()->setLanguage(language);
            GData::getInstance()->flush();
        }
        App* game = launch();
        run(SPLASH_SECONDS);
        return game;
    }

    StageGame* screen() { return static_cast<StageGame*>(running()); }

    /// Taps the node's anchor point (the centre of buttons and sprites).
    void tapNode(const engine::Node* node) {
        const engine::Vec2 at = node->convertToWorldSpaceAR(engine::Vec2());
        tap(at.x, at.y);
        step();
    }

    static engine::Node* child(const engine::Node* parent, const std::string& name) {
        return parent ? parent->getChildByName(name) : nullptr;
    }

    /// A folder of its own as the first place files are looked for (with
    /// `only`, the one place).
    static std::string contentFolder(const std::string& name, bool only = false) {
        const std::string folder = testing::TempDir() + name + "/";
        std::filesystem::create_directories(folder + "tiled");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = only ? std::vector<std::string>() : files->getSearchPaths();
        paths.insert(paths.begin(), folder);
        files->setSearchPaths(paths);
        if (only) files->setDefaultResourceRootPath(folder);
        files->purgeCachedEntries();
        return folder;
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::vector<std::string> searchPaths_;
    std::string root_;
};
