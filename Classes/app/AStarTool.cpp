// App's developer entry points: the tool that builds every map once so that
// each level writes its route grid, the save loader from "dummy.xml" and the
// custom-event listeners. No flow of the game calls them.
#include <pugixml.hpp>

#include <cstdint>
#include <string>

#include "Classes/app/App.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "engine/base/Log.h"
#include "engine/input/Events.h"
#include "engine/platform/FileUtils.h"
#include "framework/data/GameData.h"

namespace {

constexpr const char* ASTAR_FOLDER = "tiled_as";
constexpr const char* SKIPPED_PREFIX = "test_";
constexpr const char* MAP_EXTENSION = "tmx";
constexpr const char* SAVE_XML = "dummy.xml";
constexpr const char* SAVE_ROOT = "userDefaultRoot";
constexpr float LEVEL_EVENT_DELAY = 0.1f;

/// The file name after the last "/".
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The three characters after the last ".", or empty.
std::string extensionOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1, 3);
}

}  // namespace

void App::generateAllAStarMap() {
    for (const std::string& path : engine::FileUtils::getInstance()->listFiles(ASTAR_FOLDER)) {
        const std::string name = baseName(path);
        if (extensionOf(name) != MAP_EXTENSION || name.rfind(SKIPPED_PREFIX, 0) == 0) continue;
        astarMaps.push_back(name);
        astarIndex = 0;
    }
    if (astarMaps.empty()) return;
    // The level that was showing is dropped, not leaked, by the first build.
    if (level) hideLevel();
    generateAstarMap();
}

void App::generateAstarMap() {
    if (astarIndex < 0 || astarIndex >= static_cast<int>(astarMaps.size())) return;
    Level* made = createLevel(astarMaps[astarIndex], 0);
    if (!made) return;
    made->setId(1, 1);
    made->initLevel(false);
    made->retain();
    changeScene(made);
    made->setCallback([this, made](int event, int) {
        if (event != LevelEvent::BUILD_COMPLETE) return;
        ++astarIndex;
        if (astarIndex >= static_cast<int>(astarMaps.size())) return;
        made->dispose();
        // The running scene keeps the finished level alive until the next
        // one replaces it, so this callback may still return into it.
        made->release();
        if (level == made) level = nullptr;
        generateAstarMap();
    });
}

void App::debugSkipIntroPlay() {
    GData* store = GData::getInstance();
    if (store->getPhase() > 0) return;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(SAVE_XML);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) {
        engine::logOnce("debugSkipIntroPlay: %s could not be read", SAVE_XML);
        return;
    }
    for (pugi::xml_node entry : doc.child(SAVE_ROOT).children()) {
        if (entry.type() != pugi::node_element) continue;
        store->getGameData()->setString(entry.name(), entry.text().get());
    }
    store->flush();
}

void App::levelListener(engine::EventCustom* event) {
    if (!event || !event->getUserData()) return;
    const auto* pair = static_cast<const int32_t*>(event->getUserData());
    const int code = pair[0];
    const int param = pair[1];
    // App's own delayer rather than an action on a detached node, which the
    // engine would keep paused.
    delayer.addDelay(LEVEL_EVENT_DELAY, [this, code, param]() { levelListener2(code, param); });
}

void App::introListener(engine::EventCustom* event) {
    if (!event || !event->getUserData()) return;
    const int code = *static_cast<const int32_t*>(event->getUserData());
    // Codes 0 to 6 are the title screen's own and act the same.
    if (code >= 0 && code <= 6) onIntroEvent(code, 0);
}
