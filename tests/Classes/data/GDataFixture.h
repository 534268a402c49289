// A GData over a store in the headless driver's temp folder, with the
// analytics events it reports. `freshStore` drops GData, GameData and the
// engine store so that the next reads come from the file alone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/GData.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/analytics/EventTracker.h"

class GDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        Kerno::EventTracker::getInstance()->setCallback(
            [this](const std::string& name, int value) { events.emplace_back(name, value); });
    }
    void TearDown() override {
        // Before the driver closes the store that GData points into.
        GData::destroyInstance();
        Kerno::EventTracker::getInstance()->setCallback(nullptr);
    }

    static GData* data() { return GData::getInstance(); }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static void freshStore() {
        GData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    static bool storeFileExists() { return std::filesystem::exists(engine::UserDefault::getFilePath()); }
    /// Files a reset moved aside beside the store.
    static std::vector<std::string> asideFiles() {
        namespace fs = std::filesystem;
        const fs::path store = engine::UserDefault::getFilePath();
        const std::string prefix = store.filename().string() + ".reset-";
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(store.parent_path(), ec)) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        }
        return found;
    }
    int tamperReports() const {
        int count = 0;
        for (const auto& [name, value] : events) count += name == "DATA_TAMPERED" && value == 1;
        return count;
    }

    engine::HeadlessDriver driver;
    std::vector<std::pair<std::string, int>> events;
};
