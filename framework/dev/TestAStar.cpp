/*
 * Turns a tile map's obstacle rectangles into a cost grid, searches one route over it and shows
 * both. The constructor does the loading, the grid and the search in that order; update later
 * hands the route to onRouteSolved, which draws it. A nonzero requester_ marks a request as
 * pending from findRoute until that delivery.
 */
#include "framework/dev/TestAStar.h"

#include "engine/base/Value.h"
#include "engine/draw/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr engine::Color4B BACKGROUND_COLOUR{163, 223, 98, 255};
constexpr engine::Vec2 ROUTE_START{9, 5};
constexpr engine::Vec2 ROUTE_GOAL{1, 9};
constexpr int FIRST_REQUESTER = 1;
constexpr int COST_FREE = 1;
constexpr int COST_BLOCKED = -1;

// A missing key reads as 0, so an object without a size becomes an empty rectangle at its
// position.
float number(const engine::ValueMap& values, const char* key) {
    auto it = values.find(key);
    return it == values.end() ? 0.0f : it->second.asFloat();
}

}  // namespace

TestAStar::TestAStar() : astar_(std::make_unique<Kerno::AStar>()) {
    getBackgroundLayer()->addChild(engine::LayerColor::create(BACKGROUND_COLOUR));

    tiledMap_ = engine::TMXTiledMap::create(MAP_FILE);
    // The map is never added to the scene, so this reference keeps it alive until the destructor
    // releases it.
    tiledMap_->retain();
    tileWidth_ = static_cast<int>(tiledMap_->getTileSize().width);
    tileHeight_ = static_cast<int>(tiledMap_->getTileSize().height);
    if (const engine::TMXObjectGroup* group = tiledMap_->getObjectGroup(OBSTACLE_GROUP)) {
        for (const engine::Value& object : group->getObjects()) {
            if (object.getType() != engine::Value::Type::MAP) continue;
            const engine::ValueMap& values = object.asValueMap();
            obstacles_.emplace_back(number(values, "x"), number(values, "y"), number(values, "width"),
                                    number(values, "height"));
        }
    }

    astar_->setAllowDiagonal(true);
    // Must come before the search, which runs on the costs set here.
    draw1();
    if (requester_ == 0) findRoute(FIRST_REQUESTER, ROUTE_START, ROUTE_GOAL);
}

TestAStar::~TestAStar() { engine::safeRelease(tiledMap_); }

void TestAStar::draw1() {
    const int rows = static_cast<int>(tiledMap_->getMapSize().height);
    const int columns = static_cast<int>(tiledMap_->getMapSize().width);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const int x = j * tileWidth_;
            const int y = i * tileHeight_;
            // The centre alone decides: an obstacle that overlaps a tile but misses its centre
            // leaves the tile free.
            const engine::Vec2 centre(static_cast<float>(x + tileWidth_ / 2), static_cast<float>(y + tileHeight_ / 2));
            bool blocked = false;
            for (const engine::Rect& obstacle : obstacles_) {
                if (obstacle.containsPoint(centre)) {
                    blocked = true;
                    break;
                }
            }
            drawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(tileWidth_),
                     static_cast<float>(tileHeight_), blocked,
                     blocked ? engine::Color4F::WHITE : engine::Color4F::BLACK);
            // The column goes first here, although the outer loop runs over rows.
            astar_->setCostMap(j, i, blocked ? COST_BLOCKED : COST_FREE);
        }
    }
}

void TestAStar::drawRect(float x, float y, float width, float height, bool filled, const engine::Color4F& colour) {
    engine::DrawNode* node = engine::DrawNode::create();
    if (filled) {
        node->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(width, height), colour);
        node->setPosition(x, y);
    } else {
        node->setLineWidth(1);
        node->drawRect(engine::Vec2(-width / 2, -height / 2), engine::Vec2(width / 2, height / 2),
                       engine::Color4F::BLACK);
        // The outline is drawn around the node's origin, hence the half-size shift: x 64 with
        // width 32 puts the node at 80.
        node->setPosition(x + width / 2, y + height / 2);
    }
    addChild(node);
}

bool TestAStar::findRoute(int requester, const engine::Vec2& from, const engine::Vec2& to) {
    // False therefore has two meanings for the caller: the request was refused, or no route was
    // found.
    if (requester_ != 0) return false;
    requester_ = requester;
    busy_.store(true, std::memory_order_release);
    const bool found = astar_->findRoute(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
                                         static_cast<int>(to.y), &route_);
    // The release store pairs with the acquire load in update, so a reader that sees false also
    // sees the finished route_.
    busy_.store(false, std::memory_order_release);
    return found;
}

void TestAStar::drawRoute(const std::vector<int>& route) {
    const engine::Color4F grey(engine::Color4B(engine::Color3B::GRAY, 255));
    // Testing k + 1 skips an unpaired last value and copes with an empty route, where size() - 1
    // would wrap around.
    for (size_t k = 0; k + 1 < route.size(); k += 2) {
        // With tiles 32 px wide, column 3 gives 3 * 32 + 16 - 5 = 107, so the square spans 107 to
        // 117 around the tile centre 112.
        const float x = static_cast<float>(route[k] * tileWidth_ + tileWidth_ / 2) - ROUTE_SQUARE / 2;
        const float y = static_cast<float>(route[k + 1] * tileHeight_ + tileHeight_ / 2) - ROUTE_SQUARE / 2;
        drawRect(x, y, ROUTE_SQUARE, ROUTE_SQUARE, true, grey);
    }
}

void TestAStar::onRouteSolved(int, const std::vector<int>& route) { drawRoute(route); }

void TestAStar::update(float dt) {
    StageGame::update(dt);
    if (requester_ != 0 && !busy_.load(std::memory_order_acquire)) {
        onRouteSolved(requester_, route_);
        // Cleared only after the callback, so a findRoute call made inside it is refused and
        // cannot overwrite the route being read.
        requester_ = 0;
    }
}
