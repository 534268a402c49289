// Developer screen for the grid path finder: the rectangles of the map's
// object group "object" become blocked cells, the grid is drawn, one route
// is searched and drawn on the next frame.
//
// The search runs on the calling thread, but the busy flag and the pending
// requester are kept as a level keeps them, so the frame step delivers the
// route only once the flag reads clear.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "framework/ai/AStar.h"
#include "framework/scene/StageGame.h"

namespace engine {
class TMXTiledMap;
}

class TestAStar : public StageGame {
public:
    static constexpr const char* MAP_FILE = "tiled/test_star.tmx";
    static constexpr const char* OBSTACLE_GROUP = "object";
    /// Side of a route square (px).
    static constexpr float ROUTE_SQUARE = 10;

    TestAStar();
    ~TestAStar() override;

    /// Marks every tile blocked (-1) or free (1) and draws it.
    void draw1();
    /// A draw node in the world layer: filled from (0, 0) to (width, height)
    /// placed at (x, y), or a black 1 px outline placed at the centre (px).
    void drawRect(float x, float y, float width, float height, bool filled, const engine::Color4F& colour);
    /// Searches from cell `from` to cell `to` (coordinates truncated); ignored
    /// (false) while a request is pending.
    bool findRoute(int requester, const engine::Vec2& from, const engine::Vec2& to);
    /// A grey square centred on every x, y cell pair.
    void drawRoute(const std::vector<int>& route);
    virtual void onRouteSolved(int requester, const std::vector<int>& route);

    /// Scene step first, then delivery of a finished route.
    void update(float dt) override;

    Kerno::AStar* getAStar() const { return astar_.get(); }
    engine::TMXTiledMap* getTiledMap() const { return tiledMap_; }
    const std::vector<engine::Rect>& getObstacles() const { return obstacles_; }
    const std::vector<int>& getRoute() const { return route_; }
    int getRequester() const { return requester_; }

private:
    std::unique_ptr<Kerno::AStar> astar_;
    std::vector<engine::Rect> obstacles_;
    engine::TMXTiledMap* tiledMap_ = nullptr;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<int> route_;
    int requester_ = 0;
    std::atomic<bool> busy_{false};
};
