// Terrain of a level: statics merge, breakable tiles, water, lava and
// darkness zones, and the route grid.
//
// The route grid is shared with one worker thread. The worker only runs
// while `routeBusy` is set, and the main thread touches the grid (the
// re-costing queue) and the route list only once it reads clear again, so
// neither needs a lock. The worker is a member joined before the grid goes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/level/Level.h"
#include "Classes/level/RouteGridFile.h"
#include "framework/physics/StaticGrid.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/objects/TileBreak.h"
#include "Classes/objects/WaterAnim.h"
#include "Classes/objects/WaterAnimDeep.h"
#include "Classes/objects/WaterDropItem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/ai/DouglasPeucker.h"
#include "framework/audio/MediaMap.h"
#include "framework/data/StringCompresser.h"
#include "framework/physics/EntityType.h"

namespace {

// --- numbers ------------------------------------------------------------------------------------------

/// Corners closer than this (squared px) are one corner.
constexpr float SAME_CORNER = 0.0001f;
/// Breakable tiles within this distance (px) of an explosion shatter.
constexpr float BREAK_RADIUS = 256;
constexpr int DEBRIS_PIECES = 4;
// Drawn per axis, since the corner directions are (±1, ±1) and not unit vectors: a drawn 200 flies
// at about 283 along the diagonal, a drawn 400 at about 566.
constexpr int DEBRIS_SPEED_MIN = 200;
constexpr int DEBRIS_SPEED_MAX = 400;
// Degrees to either side of the diagonal.
constexpr int DEBRIS_TURN = 20;
constexpr int DEBRIS_SPIN = 400;
constexpr float DEBRIS_LIFE_MIN = 0.4f;
constexpr float DEBRIS_LIFE_MAX = 0.7f;
constexpr float DEBRIS_SIZE = 32;
// Half a piece: four 32 px pieces centred 16 px off the tile's centre on both axes cover a 64 px
// square without overlap.
constexpr float DEBRIS_OFFSET = 16;
constexpr float PI = 3.14f;
constexpr float TILE_SIZE = 50;
/// Water and lava strips are 64 px per tile, whatever the map's tile size.
constexpr float STRIP_TILE = 64;
constexpr float WATER_SPEED_BACK = 25;
constexpr float WATER_SPEED_FRONT = 40;
constexpr float LAVA_SPEED_BACK = 20;
constexpr float LAVA_SPEED_FRONT = 25;
constexpr const char* WATER_STENCIL = "images/water_front_stencil.png";
/// Local id of the lava surface tile and of the dark tile.
constexpr uint32_t LAVA_TILE = 75;
constexpr uint32_t DARK_TILE = 9;
/// The cost rule probes this far (px) below and above a cell's centre.
constexpr float COST_PROBE = 20;
constexpr int COST_OPEN = 1;
constexpr int COST_BLOCKED = -1;
// In cells, not pixels: the route is thinned while it still holds cell columns and rows.
constexpr float ROUTE_TOLERANCE = 0.5f;
constexpr int ZLIB_LEVEL = 9;
constexpr const char* ASTAR_FOLDER = "astar/";
constexpr const char* STORED_GRID_MAP = "north_village.tmx";
// A landed drop's splash.
constexpr int DROP_SPLASHES_MIN = 3;
constexpr int DROP_SPLASHES_MAX = 4;
constexpr float DROP_SPLASH_JITTER = 4;
constexpr float DROP_SPLASH_LIFE_MIN = 0.5f;
constexpr float DROP_SPLASH_LIFE_MAX = 0.8f;
constexpr float DROP_SPLASH_SPEED = 200;
constexpr float DROP_SPLASH_TURN = 45;
constexpr float DEGREES_TO_RADIANS = 3.14f / 180;

/// Local ids of a tileset's special water tiles; 0 = the tileset has none.
struct WaterTiles {
    uint32_t surfaceA = 0;
    uint32_t surfaceB = 0;
    uint32_t deep = 0;
};

// Keyed by the tileset's image file name, with the values in the order surfaceA, surfaceB, deep.
// An unlisted image yields three zeros, at which `editWaters` leaves the layer untouched.
WaterTiles waterTilesOf(const std::string& image) {
    if (image == "tile_stage_1.png" || image == "tile_stage_2.png" || image == "tile_stage_3.png" ||
        image == "tile_stage_4.png")
        return {73, 71, 87};
    if (image == "tile_stage_5.png") return {125, 0, 0};
    if (image == "tile_stage_6.png" || image == "tile_stage_7.png") return {73, 0, 0};
    if (image == "tile_village.png") return {139, 141, 157};
    return {};
}

bool sameCorner(const engine::Vec2& a, const engine::Vec2& b) {
    // Compares squared lengths and so needs no root: the limit of 0.0001 means corners less than
    // 0.01 px apart.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < SAME_CORNER;
}

/// Counter-clockwise order around `pivot`; of collinear points the nearer first.
int compareAround(const engine::Vec2& pivot, const engine::Vec2& a, const engine::Vec2& b) {
    // The sign of the cross product tells the turning direction. Around pivot (0, 0), a = (1, 0)
    // and b = (0, 1) give 0 * -1 - 1 * 1 = -1, so a comes first. Doubles keep the products of
    // large map coordinates precise.
    const double o = static_cast<double>(a.y - pivot.y) * (b.x - a.x) - static_cast<double>(b.y - a.y) * (a.x - pivot.x);
    if (o < 0) return -1;
    if (o > 0) return 1;
    const double da = static_cast<double>(a.x - pivot.x) * (a.x - pivot.x) + static_cast<double>(a.y - pivot.y) * (a.y - pivot.y);
    const double db = static_cast<double>(b.x - pivot.x) * (b.x - pivot.x) + static_cast<double>(b.y - pivot.y) * (b.y - pivot.y);
    return da <= db ? -1 : 1;
}

}  // namespace

// --- route search and grid ------------------------------------------------------------------------------

bool Level::isRouteRequestTaken() const {
    // A route that waits for delivery would be overwritten by the next
    // search; the requester asks again on its own timer.
    return !astarReady || routeRequester != 0 || routeEntity != nullptr || isRouteBusy();
}

void Level::findRoute(int requester, const engine::Vec2& from, const engine::Vec2& to) {
    // Id 0 is what `routeRequester` holds when nobody waits, so it cannot name a requester. A
    // refused request is dropped silently and not queued.
    if (requester == 0 || isRouteRequestTaken()) return;
    // Set before the search starts and kept until delivery, which blocks further requests of both
    // kinds even after the worker has finished.
    routeRequester = requester;
    startRouteSearch(from, to);
}

void Level::findRoute(Entity* requester, const engine::Vec2& from, const engine::Vec2& to) {
    if (requester == nullptr || isRouteRequestTaken()) return;
    // Entity requests use their own slot but the same worker and route list, so one waiting here
    // also blocks requests by id.
    routeEntity = requester;
    startRouteSearch(from, to);
}

std::vector<engine::Vec2> Level::routePoints(const std::vector<int>& route) {
    std::vector<engine::Vec2> points;
    points.reserve(route.size() / 2);
    // The list alternates column and row. Cell (3, 1) becomes the point (3 * CELL_SIZE + CELL_SIZE
    // / 2, CELL_SIZE + CELL_SIZE / 2), the centre of the cell; a single number left at the end
    // would be ignored.
    for (size_t i = 0; i + 1 < route.size(); i += 2) {
        points.emplace_back(static_cast<float>(route[i] * CELL_SIZE + CELL_SIZE / 2),
                            static_cast<float>(route[i + 1] * CELL_SIZE + CELL_SIZE / 2));
    }
    return points;
}

void Level::onRouteSolved(int requester, const std::vector<int>& route) {
    // Nothing was found: the robot is not told, and `setRoute` is not called with an empty path.
    if (route.empty()) return;
    if (requester == ROUTE_ROBOT && robot) robot->setRoute(routePoints(route));
}

void Level::onRouteSolved(Entity*, const std::vector<int>& route) {
    if (route.empty()) return;
    routePoints(route);
}

void Level::startRouteSearch(const engine::Vec2& from, const engine::Vec2& to) {
    const int sx = static_cast<int>(from.x);
    const int sy = static_cast<int>(from.y);
    const int gx = static_cast<int>(to.x);
    const int gy = static_cast<int>(to.y);
    // Must be set before the worker starts. A quick search could otherwise clear the flag first,
    // and setting it afterwards would leave it busy for ever, blocking each later request and grid
    // refresh.
    routeBusy.store(true, std::memory_order_release);
    astar.setCancelFlag(&routeWorker.cancelFlag());
    // The coordinates are captured by value, since the search goes on after this call and its
    // arguments are gone.
    if (!routeWorker.start([this, sx, sy, gx, gy]() { runRouteSearch(sx, sy, gx, gy); })) {
        engine::log("Level: the route search could not be started");
        // Delivered as a search that found nothing.
        routeResult.clear();
        // The requester stays registered, so the next `deliverRouteSearch` passes on the empty
        // list and frees the slot.
        routeBusy.store(false, std::memory_order_release);
    }
}

// Runs on the worker thread, where it alone uses the grid and `routeResult` until the flag is
// cleared. Nothing else of the level may be touched from here.
void Level::runRouteSearch(int sx, int sy, int gx, int gy) {
    if (astar.findRoute(sx, sy, gx, gy, &routeResult) && !routeWorker.isCancelled()) {
        DouglasPeucker thinner;
        // Thins the list in place, so the handlers receive fewer points than the search stepped
        // through. A failed or cancelled search skips the step.
        thinner.simplify(routeResult, ROUTE_TOLERANCE, &routeResult);
    }
    // Has to be the last action: from here on the main thread may read the route, rewrite grid
    // cells or start another search.
    routeBusy.store(false, std::memory_order_release);
}

void Level::deliverRouteSearch() {
    // Each step re-reads the flag: a handler may start the next search.
    // Handlers get a copy, since that search writes the route list.
    if (!isRouteBusy() && routeRequester != 0) {
        const int requester = routeRequester;
        // Cleared before the handler runs, because `isRouteRequestTaken` would refuse a new
        // request made from inside it.
        routeRequester = 0;
        const std::vector<int> route = routeResult;
        onRouteSolved(requester, route);
    }
    if (!isRouteBusy() && routeEntity) {
        Entity* requester = routeEntity;
        routeEntity = nullptr;
        const std::vector<int> route = routeResult;
        onRouteSolved(requester, route);
    }
    // Comes last and only between searches. If a handler has just started one, the pending flag
    // stays set and a later call applies the queue.
    if (!isRouteBusy() && astarRefreshPending) {
        astarRefreshPending = false;
        refreshAStar2();
    }
}

void Level::stopRouteSearch() { routeWorker.stop(); }

bool Level::loadAStar() {
    const bool zipped = Settings::astarZLib;
    // The map's own extension stays in the name: north_village.tmx is looked up as
    // astar/north_village.tmx.bin when zipped and as astar/north_village.tmx.as when not.
    const std::string path = ASTAR_FOLDER + mapFile + (zipped ? ".bin" : ".as");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // False is no error for `initAStar`, which then computes the grid from the statics.
    if (!files->isFileExist(path)) return false;
    // The file must hold this map's grid, one cell per tile.
    const int columns = tiledMap ? static_cast<int>(tiledMap->getMapSize().width) : 0;
    const int rows = tiledMap ? static_cast<int>(tiledMap->getMapSize().height) : 0;
    std::string error;
    std::vector<int> costs;
    if (!RouteGridFile::read(path, zipped, columns, rows, &costs, &error)) {
        engine::log("Level: route grid %s %s; computing it", path.c_str(), error.c_str());
        return false;
    }
    // The costs lie row by row: with 10 columns, column 3 of row 2 is element 2 * 10 + 3 = 23.
    // Nothing is copied before the whole file has been accepted, so a rejected file leaves the
    // grid as it was.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            astar.setCostMap(column, row, costs[static_cast<size_t>(row) * columns + column]);
    }
    return true;
}

void Level::writeAStar() {
    const bool zipped = Settings::astarZLib;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Under the writable folder: the path does not depend on the working
    // directory, and the files are copied into the resources from there.
    const std::string folder = files->getWritablePath() + ASTAR_FOLDER;
    files->createDirectory(folder);
    const std::string path = folder + mapFile + (zipped ? ".bin" : ".as");
    std::string data = astar.toString();
    if (zipped) {
        try {
            data = StringCompresser().compress_string(data, ZLIB_LEVEL);
        } catch (const std::runtime_error&) {
            engine::log("Level: route grid of %s could not be compressed", mapFile.c_str());
            // Leaves before the write, so a failed compression produces no file and does not
            // replace an earlier one.
            return;
        }
    }
    if (!files->writeStringToFile(data, path)) engine::log("Level: cannot write %s", path.c_str());
}

namespace {

/// Blocked when a static holds the point 20 px below or above the centre.
/// `World` answers `isPointHitStatic(point)` over the whole static list.
template <typename World>
int cellCost(const World& statics, const engine::Size& tile, int column, int row) {
    // Rows count upwards from the world's y = 0, without the flip that layer tiles need. With 64
    // px tiles, column 2 of row 1 has its centre at (160, 96) and is probed at (160, 76) and (160,
    // 116).
    const engine::Vec2 centre(column * tile.width + tile.width / 2, row * tile.height + tile.height / 2);
    if (statics.isPointHitStatic(engine::Vec2(centre.x, centre.y - COST_PROBE)) ||
        statics.isPointHitStatic(engine::Vec2(centre.x, centre.y + COST_PROBE)))
        return COST_BLOCKED;
    return COST_OPEN;
}

/// The statics of a list filed in a grid: a point asks only those whose
/// extent meets it, with the answers of asking every static.
struct GridStatics {
    // Holds a reference, so the list must outlive the object and stay unchanged: the grid answers
    // with indices into it.
    explicit GridStatics(const std::vector<Entity*>& list) : statics(list) { grid.build(statics); }
    bool isPointHitStatic(const engine::Vec2& p) const {
        // A point is asked for as a box without extent. The hits are only candidates, and the
        // exact shape test below decides.
        grid.query(p.x, p.y, p.x, p.y, -1, {}, found);
        for (int i : found) {
            if (PlatformerWorld::isInside(p, statics[static_cast<size_t>(i)])) return true;
        }
        return false;
    }
    const std::vector<Entity*>& statics;
    mutable StaticGrid grid;
    // Refilled by each query and kept as a member to reuse its memory. One object must therefore
    // not be asked from two threads at once, although the method is const.
    mutable std::vector<int> found;
};

/// Every static of the world, tested in turn.
struct AllStatics {
    const PlatformerWorld& world;
    bool isPointHitStatic(const engine::Vec2& p) const { return world.isPointHitStatic(p, false); }
};

}  // namespace

void Level::initAStar() {
    if (astarReady) return;
    // Only levels with both a stage and a level number, and the one named map, use grid files;
    // other maps are computed each time.
    const bool stored = (stageId != 0 && levelId != 0) || mapFile == STORED_GRID_MAP;
    // A missing or rejected file falls through to the computation below.
    if (stored && Settings::astarLoadFile && loadAStar()) {
        astarReady = true;
        return;
    }
    // Without a map no cell is written, yet the grid still counts as ready and requests are
    // accepted.
    if (tiledMap) {
        const engine::Size& tile = tiledMap->getTileSize();
        const int columns = static_cast<int>(tiledMap->getMapSize().width);
        const int rows = static_cast<int>(tiledMap->getMapSize().height);
        // Each cell asks only the statics near it; the answers are those of
        // asking every static.
        const GridStatics statics(getStaticList());
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) astar.setCostMap(i, j, cellCost(statics, tile, i, j));
        }
    }
    // Until this is set `findRoute` refuses every request, so no worker can read the grid while
    // its cells are being filled.
    astarReady = true;
    // Reached only after computing, since a loaded grid has returned above and is not written
    // back.
    if (stored && Settings::astarWriteFile) writeAStar();
}

void Level::refreshAStar(int column, int row, int columns, int rows) {
    // Only files the rectangle, in cells. A search may be reading the grid right now, so
    // `deliverRouteSearch` applies the queue once none is running.
    astarRefreshQueue.push_back(CellRect{column, row, columns, rows});
    astarRefreshPending = true;
}

void Level::refreshAStar2() {
    const engine::Size tile = tiledMap ? tiledMap->getTileSize() : engine::Size(CELL_SIZE, CELL_SIZE);
    // Costs come from the statics as they are now, not as they were when the rectangle was filed.
    // Overlapping or repeated rectangles therefore only repeat work and do not change the result.
    for (const CellRect& r : astarRefreshQueue) {
        if (r.columns <= 0 || r.rows <= 0) continue;
        for (int i = r.column; i < r.column + r.columns; ++i) {
            for (int j = r.row; j < r.row + r.rows; ++j)
                astar.setCostMap(i, j, cellCost(AllStatics{*this}, tile, i, j));
        }
    }
    astarRefreshQueue.clear();
}

// --- statics merge and breakable tiles --------------------------------------------------------------------

void Level::optimizeStatics() {
    // Held while merging: a static queued for removal must not go under us.
    std::vector<Entity*> snapshot = getStaticList();
    for (Entity* s : snapshot) s->retain();

    std::vector<Entity*> triangles;
    for (Entity* s : snapshot) {
        // Only three-cornered polygons take part; other statics are left as they are.
        if (s->isStatic() && s->getShapeType() == Entity::SHAPE_POLY && s->getPoly().size() == 3)
            triangles.push_back(s);
    }
    std::vector<Entity*> merged;
    std::vector<engine::Vec2> outline;
    for (size_t a = 0; a < triangles.size(); ++a) {
        Entity* t = triangles[a];
        // Passes over a triangle that an earlier one has already absorbed, and over any static
        // whose id was 0 from the start.
        if (t->getTID() == 0) continue;
        for (size_t b = a + 1; b < triangles.size(); ++b) {
            Entity* u = triangles[b];
            if (!isTrianglesStick(t, u, &outline)) continue;
            // The first triangle takes over the joint outline and stays in the world; its partner
            // is the one that goes.
            t->set4angle(outline[0], outline[1], outline[2], outline[3]);
            // Id 0 marks the partner as used up, so neither loop picks it again. Its removal waits
            // until both loops have ended.
            u->_setTID(0);
            merged.push_back(u);
        }
    }
    // With cleanup: the world's creation reference goes with the static.
    for (Entity* u : merged) removeStatic(u, true);
    // Balances the retain above for each static, including those just removed, and so must come
    // after the last use of the snapshot.
    for (Entity* s : snapshot) s->release();
}

// Looks for two corners in common, adds the remaining ones and orders the four counter-clockwise
// from the lowest. `out` is written only when the answer is true, so a caller must not rely on it
// otherwise.
bool Level::isTrianglesStick(Entity* a, Entity* b, std::vector<engine::Vec2>* out) {
    if (!a || !b || !out || a->getTID() == 0 || b->getTID() == 0) return false;
    std::vector<engine::Vec2> pa;
    std::vector<engine::Vec2> pb;
    // Polygon corners are relative to their entity; adding the position puts both triangles into
    // world coordinates, where they can be compared.
    for (const engine::Vec2& p : a->getPoly()) pa.push_back(a->getPosition() + p);
    for (const engine::Vec2& p : b->getPoly()) pb.push_back(b->getPosition() + p);

    std::vector<engine::Vec2> points;
    int shared = 0;
    for (size_t i = 0; i < 3 && i < pa.size(); ++i) {
        for (size_t j = 0; j < 3 && j < pb.size(); ++j) {
            if (!sameCorner(pa[i], pb[j])) continue;
            points.push_back(pa[i]);
            if (++shared == 2) break;
        }
    }
    // A single common corner is a touch, not a common edge.
    if (shared < 2) return false;
    // Appends the corners not yet collected. Two triangles with one edge in common give 2 + 1 + 1
    // = 4 points, while the same triangle drawn twice has 3 shared corners, adds none and is
    // turned down below.
    for (const std::vector<engine::Vec2>* side : {&pa, &pb}) {
        for (const engine::Vec2& p : *side) {
            bool known = false;
            for (const engine::Vec2& q : points) known = known || sameCorner(p, q);
            if (!known) points.push_back(p);
        }
    }
    for (size_t i = 0; i < points.size() && i < 4; ++i) {
        // Cuts the fractions before the check for distinct corners, since cutting can merge two of
        // them: (10.2, 5) and (10.7, 5) both become (10, 5). Such a pair is refused instead of
        // giving a quadrangle with a side of no length.
        points[i] = engine::Vec2(std::trunc(points[i].x), std::trunc(points[i].y));
    }
    bool distinct = points.size() >= 4;
    for (size_t i = 0; distinct && i < 4; ++i) {
        for (size_t j = i + 1; j < 4; ++j) distinct = distinct && !(points[i] == points[j]);
    }
    if (!distinct) {
        // A slope drawn twice over itself: nothing to merge.
        engine::log("Level: triangles %d and %d have fewer than four distinct corners; not merged", a->getTID(),
                    b->getTID());
        return false;
    }
    // The lowest corner, and of equally low ones the leftmost. Seen from there the other three lie
    // within half a turn, which the comparison by cross product needs to give one consistent
    // order.
    size_t pivot = 0;
    for (size_t i = 1; i < 4; ++i) {
        if (points[i].y < points[pivot].y || (points[i].y == points[pivot].y && points[i].x < points[pivot].x))
            pivot = i;
    }
    std::swap(points[0], points[pivot]);
    // Insertion sort: the comparison is no strict ordering for equal points.
    for (size_t i = 2; i < 4; ++i) {
        // Slot 0 holds the pivot and is never moved. For (0, 0), (64, 64), (64, 0), (0, 64) the
        // third point turns earlier than the second and is swapped with it, while the fourth
        // stays, giving (0, 0), (64, 0), (64, 64), (0, 64).
        for (size_t j = i; j > 1 && compareAround(points[0], points[j], points[j - 1]) < 0; --j)
            std::swap(points[j], points[j - 1]);
    }
    *out = std::move(points);
    return true;
}

TileBreak* Level::addTileBreak(int kind, int ice, const engine::Vec2& position) {
    auto* tile = new TileBreak(kind, ice);
    tile->setPosition(position);
    addStatic(tile);
    // The tile is now in two lists, the world's statics and this one for explosions. Whoever
    // removes it must take it out of both, as `destroyTileBreak` does.
    tileBreaks.push_back(tile);
    return tile;
}

void Level::destroyTileBreak(const engine::Vec2& p) {
    // Collected first, because the loop that shatters the tiles erases from `tileBreaks`, which
    // must not happen while that list is being walked. A tile exactly 256 px away survives.
    std::vector<TileBreak*> hit;
    for (TileBreak* tile : tileBreaks) {
        const engine::Vec2 d = tile->getPosition() - p;
        if (d.x * d.x + d.y * d.y < BREAK_RADIUS * BREAK_RADIUS) hit.push_back(tile);
    }
    // In the order of the picture numbers: break_d1 flies up and left, 2 up and right, 3 down and
    // right, 4 down and left.
    static constexpr float corners[DEBRIS_PIECES][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (TileBreak* tile : hit) {
        const bool icy = tile->getTileVer() == TileBreak::ICE;
        for (int i = 0; i < DEBRIS_PIECES; ++i) {
            auto* piece = new Entity();
            piece->setRect(DEBRIS_SIZE, DEBRIS_SIZE);
            // With both collisions off, the debris neither hits entities nor is stopped by
            // statics.
            piece->setCollision(false);
            piece->setStaticCollision(false);
            piece->addChild(Picture::frame("break_d" + std::to_string(i + 1) + (icy ? "b.png" : ".png"),
                                           engine::Size(DEBRIS_SIZE, DEBRIS_SIZE)));
            const engine::Vec2 dir(corners[i][0], corners[i][1]);
            piece->setPosition(tile->getPosition() + dir * DEBRIS_OFFSET);
            const float speed = static_cast<float>(engine::random(DEBRIS_SPEED_MIN, DEBRIS_SPEED_MAX));
            const float turn = static_cast<float>(engine::random(-DEBRIS_TURN, DEBRIS_TURN)) * PI / 180;
            const engine::Vec2 v = dir * speed;
            // Rotates the diagonal velocity by the random turn. With speed 300 and no turn the
            // first piece gets (-300, 300); a positive turn swings it counter-clockwise.
            piece->setV(v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn));
            piece->setAngularSpeed(static_cast<float>(engine::random(-DEBRIS_SPIN, DEBRIS_SPIN)));
            addEntity(piece);
            // Each piece draws its own lifetime, so the four vanish at different moments. The
            // lambda keeps the bare pointer, so a piece must not be deleted by other code before
            // its time is up.
            getDelayer()->addDelay(engine::random(DEBRIS_LIFE_MIN, DEBRIS_LIFE_MAX),
                                   [this, piece]() { removeEntity(piece, true); }, -1);
        }
        // The extents are read while the tile is still whole, as they are needed after it has left
        // the world.
        const float left = tile->getLeft();
        const float bottom = tile->getBottom();
        const float width = tile->getRight() - left;
        const float height = tile->getTop() - bottom;
        removeStatic(tile, true);
        // Starts one cell before the tile and is two cells larger, because neighbouring cells may
        // have been blocked by it too: a tile one cell wide at column 5 files columns 4 to 6. The
        // static is already removed, so the later re-costing finds the space without it.
        refreshAStar(static_cast<int>(left / CELL_SIZE - 1), static_cast<int>(bottom / CELL_SIZE - 1),
                     static_cast<int>(width / CELL_SIZE + 2), static_cast<int>(height / CELL_SIZE + 2));
        // The tile came from this very list, so the search finds it.
        tileBreaks.erase(std::find(tileBreaks.begin(), tileBreaks.end(), tile));
        tile->destroy();
    }
}

void Level::createTile(float x, float y) {
    auto* tile = new Entity();
    tile->setRect(TILE_SIZE, TILE_SIZE);
    tile->setPosition(engine::Vec2(x, y));
    // Adds the static only; cells already costed for the route search change through
    // `refreshAStar`.
    addStatic(tile);
}

// --- water, lava and darkness ------------------------------------------------------------------------------

namespace {

/// Rows of the map the layer belongs to (a layer moved out of its map keeps its size).
int mapRowsOf(const engine::TMXTiledMap* map, const engine::TMXLayer* layer) {
    // The map's height is preferred because the flip from layer rows to world height has to start
    // at the map's top. Without a map the layer's own height stands in.
    return static_cast<int>(map ? map->getMapSize().height : layer->getLayerSize().height);
}

/// Length of the run of `gid` tiles starting at (column, row).
int runLength(const engine::TMXLayer* layer, int column, int row, uint32_t gid) {
    // Stops at the layer's edge or at the first different tile, so two kinds of surface side by
    // side become separate strips. The result is at least 1 when the start cell holds `gid`, which
    // keeps the callers' column loops moving.
    const int columns = static_cast<int>(layer->getLayerSize().width);
    int end = column;
    while (end < columns && layer->getTileGIDAt(end, row) == gid) ++end;
    return end - column;
}

}  // namespace

void Level::editWaters(engine::TMXLayer* layer) {
    if (!layer) return;
    const engine::TMXTilesetInfo* tileset = layer->getTileSet();
    const WaterTiles local = waterTilesOf(tileset->getImageFileName());
    if (local.surfaceA == 0 && local.surfaceB == 0 && local.deep == 0) return;
    engine::Node* parent = layer->getParent();
    if (!parent) {
        engine::log("Level: water layer %s has no parent; left as it is", layer->getLayerName().c_str());
        return;
    }
    // Local ids become map-wide ids: with firstGid 101, local id 73 is tile 174. A missing kind
    // stays 0, since adding firstGid would turn the tileset's first tile into water.
    const uint32_t surfaceA = local.surfaceA ? tileset->firstGid + local.surfaceA : 0;
    const uint32_t surfaceB = local.surfaceB ? tileset->firstGid + local.surfaceB : 0;
    const uint32_t deep = local.deep ? tileset->firstGid + local.deep : 0;
    const int rows = static_cast<int>(layer->getLayerSize().height);
    const int columns = static_cast<int>(layer->getLayerSize().width);
    const int mapRows = mapRowsOf(tiledMap, layer);
    const engine::Size& tile = layer->getMapTileSize();
    const int z = layer->getLocalZOrder();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            const uint32_t gid = layer->getTileGIDAt(c, r);
            // Empty cells are ruled out first; their 0 would otherwise equal the 0 that stands for
            // a missing kind.
            if (gid == 0 || (gid != surfaceA && gid != surfaceB && gid != deep)) {
                ++c;
                continue;
            }
            // Measured before the tiles are removed, as removing them would end the run at once.
            const int n = runLength(layer, c, r, gid);
            for (int k = c; k < c + n; ++k) layer->removeTileAt(k, r);
            // Layer rows count from the top while world y grows upwards. In a map of 20 rows,
            // layer row 17 is 20 - 17 - 1 = 2 rows above the ground line, so the strip starts at y
            // = 2 * tile height.
            const engine::Vec2 corner(c * tile.width, (mapRows - r - 1) * tile.height);
            const float width = n * STRIP_TILE;
            if (gid == deep) {
                // One band replaces the whole run. It goes under the layer's parent at the layer's
                // z, but unlike the surface strips it is not listed in `waterAnims`.
                auto* band = new WaterAnimDeep(width);
                band->setPosition(corner);
                parent->addChild(band, z);
            } else {
                const bool a = gid == surfaceA;
                const char* back = a ? "water_anim2.png" : "water_anim4.png";
                const char* front = a ? "water_anim3.png" : "water_anim5.png";
                // A surface run becomes two strips of equal place and width that move at different
                // speeds, the front one cut by the stencil. Both surface kinds differ only in
                // their pictures.
                for (WaterAnim* strip : {new WaterAnim(width, back, "", WATER_SPEED_BACK),
                                         new WaterAnim(width, front, WATER_STENCIL, WATER_SPEED_FRONT)}) {
                    strip->setPosition(corner);
                    parent->addChild(strip, z);
                    waterAnims.push_back(strip);
                }
            }
            // Jumps over the whole run, whose cells are now empty.
            c += n;
        }
    }
}

void Level::editLava(engine::TMXLayer* layer) {
    if (!layer) return;
    const engine::TMXTilesetInfo* tileset = layer->getTileSet();
    const std::string image = tileset->getImageFileName();
    // The lava id is a local one and is taken for lava only in these two tilesets; in all others
    // the same number is left alone.
    if (image != "tile_stage_4.png" && image != "tile_stage_7.png") return;
    engine::Node* parent = layer->getParent();
    const int mapRows = mapRowsOf(tiledMap, layer);
    if (!parent || mapRows <= 0) return;
    const uint32_t lava = tileset->firstGid + LAVA_TILE;
    const int rows = static_cast<int>(layer->getLayerSize().height);
    const int columns = static_cast<int>(layer->getLayerSize().width);
    const engine::Size& tile = layer->getMapTileSize();
    const int z = layer->getLocalZOrder();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns;) {
            if (layer->getTileGIDAt(c, r) != lava) {
                ++c;
                continue;
            }
            const int n = runLength(layer, c, r, lava);
            // The strips take the place of the tiles, so these must go or they would still be
            // drawn.
            for (int k = c; k < c + n; ++k) layer->removeTileAt(k, r);
            const engine::Vec2 corner(c * tile.width, (mapRows - r - 1) * tile.height);
            const float width = n * STRIP_TILE;
            // Built like a water surface, except that both strips get the stencil and move at lava
            // speed.
            for (WaterAnim* strip : {new WaterAnim(width, "lava_anim1.png", WATER_STENCIL, LAVA_SPEED_BACK),
                                     new WaterAnim(width, "lava_anim2.png", WATER_STENCIL, LAVA_SPEED_FRONT)}) {
                strip->setPosition(corner);
                parent->addChild(strip, z);
                waterAnims.push_back(strip);
            }
            c += n;
        }
    }
}

void Level::editWaterAndLava() {
    if (!tiledMap) return;
    // A copy: the strips join the map as children while it is walked.
    const std::vector<engine::Node*> children = tiledMap->getChildren();
    for (engine::Node* child : children) {
        auto* layer = dynamic_cast<engine::TMXLayer*>(child);
        if (!layer) continue;
        // Both passes run on every layer. The two lava tilesets also have water, and their ids do
        // not clash: 75 for lava against 73, 71 and 87 for water. One layer can therefore hold
        // both.
        editWaters(layer);
        editLava(layer);
    }
}

void Level::findDarkPlaces() {
    engine::TMXLayer* layer = tiledMap ? tiledMap->getLayer("dark") : nullptr;
    if (!layer) return;
    const uint32_t dark = layer->getTileSet()->firstGid + DARK_TILE;
    const int rows = static_cast<int>(layer->getLayerSize().height);
    const int columns = static_cast<int>(layer->getLayerSize().width);
    const int mapRows = mapRowsOf(tiledMap, layer);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (layer->getTileGIDAt(c, r) != dark) continue;
            // Stored flat as pairs of column and row, with the row counted from the bottom: in a
            // map of 20 rows, a tile in column 4 of the top row adds 4 and 19. Readers must step
            // by two, and a second call would append the same pairs again.
            darkPlaces.push_back(c);
            darkPlaces.push_back(mapRows - r - 1);
        }
    }
}

namespace {

bool isWithin(const engine::Vec2& p, const Entity* e) {
    // The borders count as inside, so a point exactly on the surface is already in.
    return p.x >= e->getLeft() && p.x <= e->getRight() && p.y >= e->getBottom() && p.y <= e->getTop();
}

}  // namespace

bool Level::isPointInWater(const engine::Vec2& p) {
    for (const Entity* e : getEntityList()) {
        if (e->getType() == EntityType::WATER && isWithin(p, e)) return true;
    }
    return false;
}

bool Level::isPointInLava(const engine::Vec2& p) {
    // Solid ground wins over lava: a point inside a static is not in lava even where a lava zone
    // overlaps it. `isPointInWater` has no such rule.
    if (isPointHitStatic(p, true)) return false;
    for (const Entity* e : getEntityList()) {
        if (e->getType() == EntityType::LAVA && isWithin(p, e)) return true;
    }
    return false;
}

void Level::addWaterDrop(const engine::Vec2& position) {
    // Drops come from a pool and may have been used before, so position, world and callback are
    // set anew each time.
    WaterDropItem* drop = waterDropPool.obtain();
    drop->setPosition(position);
    addEntity(drop);
    drop->setWorld(this);
    drop->setCallback([this](Entity* e, int code) {
        if (code != WaterDropItem::MSG_LANDED) return;
        auto* landed = static_cast<WaterDropItem*>(e);
        // Deferred to the next delayed call, so that the drop is not taken out of the world from
        // inside its own callback.
        getDelayer()->addDelay(0, [this, landed]() { removeWaterDrop(landed); }, -1);
    });
    // Tested at the drop's top, once its position is set: a drop that appears inside a wall is
    // told which one it is in.
    if (Entity* wall = isInLand2(engine::Vec2(drop->getPositionX(), drop->getTop()))) drop->setInWall(wall);
}

void Level::removeWaterDrop(WaterDropItem* drop) {
    if (!drop) return;
    // A drop out of view is removed without splashes or sound.
    if (drop->isInView()) {
        const int splashes = engine::random(DROP_SPLASHES_MIN, DROP_SPLASHES_MAX);
        for (int i = 0; i < splashes; ++i) {
            BulletWaterSplash* splash = waterSplashPool.obtain();
            splash->setPosition(drop->getPositionX() + engine::random(-DROP_SPLASH_JITTER, DROP_SPLASH_JITTER),
                                drop->getPositionY() + engine::random(-DROP_SPLASH_JITTER, DROP_SPLASH_JITTER));
            addEntity(splash);
            splash->setTime(engine::random(DROP_SPLASH_LIFE_MIN, DROP_SPLASH_LIFE_MAX));
            // Up to 45 degrees to either side of straight up: a turn of 0 gives the velocity (0,
            // 200), a turn of 45 about (-141, 141).
            const float turn = engine::random(-DROP_SPLASH_TURN, DROP_SPLASH_TURN) * DEGREES_TO_RADIANS;
            splash->setV(-DROP_SPLASH_SPEED * std::sin(turn), DROP_SPLASH_SPEED * std::cos(turn));
        }
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("water_drop", 1, 0);
    }
    // The removal hook gives it back to the pool once it is out.
    removeEntity(drop, false);
}

void Level::checkWaterDepth(Entity*) {}

void Level::createWater(float, float, const engine::Vec2&) {}
