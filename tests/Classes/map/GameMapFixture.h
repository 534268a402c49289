// The launched game with the world map built by the application from a
// save prepared by the test: the story phase, stage progress and the saved
// lists. Taps go through the headless driver's touch input at a node's
// place on the screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/app/AppFixture.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapButton.h"
#include "engine/input/Events.h"
#include "engine/scene/Node.h"

class GameMapFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GameMap::lastButtonId = -1;
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
        // Past the first village visit: the map keeps its missions.
        data()->setVillagetartCompleted();
    }

    static GData* data() { return GData::getInstance(); }

    /// The application shows the map (not a stage screen left open); one
    /// frame lets it enter the scene.
    GameMap* openMap() {
        game->setCurrentStage(0);
        game->showGameMap();
        step();
        return game->getGameMap();
    }
    GameMap* openMapAtPhase(int phase) {
        data()->setPhase(phase);
        return openMap();
    }

    /// Marks the stage complete: its progress past its number of levels.
    static void completeStage(int stage) {
        data()->setStageNumLevels(stage, 3);
        data()->setStageProgress(stage, 4);
    }

    /// Taps the screen at the node's origin (a node whose content is
    /// centred on it: buttons, touch areas).
    void tapNode(const engine::Node* node, const engine::Vec2& offset = engine::Vec2()) {
        const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition()) + offset;
        tap(at.x, at.y);
        step();
    }
    /// Taps the centre of a node's content box.
    void tapCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        tap(at.x, at.y);
        step();
    }
    void pressBack() {
        driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
        driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
        step();
    }

    /// Replaces the application's callback on the map with a recorder.
    void recordReports(GameMap* map) {
        map->setCallback([this](int event, int param) { reports.emplace_back(event, param); });
    }

    App* game = nullptr;
    std::vector<std::pair<int, int>> reports;
};
