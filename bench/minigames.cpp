// The arcade games' hot paths: the match-three board's resolving pass
// (`clearLines`, the scan behind `checkLines`) on a settled board and on one
// with lines to clear, the shuffle at seven faces with the number of deals
// it needs, and one step of a 120-segment snake.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "minigames/M3Board.h"
#include "minigames/SnakeHead.h"
#include "minigames/SnakePart.h"

namespace {

M3Board::FaceSource seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int faces) { return std::uniform_int_distribution<int>(1, faces)(*engine); };
}

void BM_M3CheckLinesSettled(benchmark::State& state) {
    M3Board board(seeded(7));
    board.setFaces(7);
    board.shuffle();
    for (auto _ : state) {
        auto sets = board.clearLines();
        benchmark::DoNotOptimize(sets);
        benchmark::DoNotOptimize(board.ableToMove());
    }
}
BENCHMARK(BM_M3CheckLinesSettled);

// A board of random faces (as a refill leaves it, lines likely), resolved once per run.
void BM_M3CheckLinesAfterRefill(benchmark::State& state) {
    M3Board board(seeded(11));
    board.setFaces(7);
    M3Board::FaceSource faces = seeded(13);
    long cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.clearAll();
        for (int c = 0; c < M3Board::COLUMNS; ++c)
            for (int r = 0; r < M3Board::ROWS; ++r) board.put(c, r, faces(7));
        state.ResumeTiming();
        for (const auto& set : board.clearLines()) cleared += static_cast<long>(set.size());
    }
    state.counters["cleared_per_pass"] =
        benchmark::Counter(static_cast<double>(cleared), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_M3CheckLinesAfterRefill);

void BM_M3ShuffleSevenFaces(benchmark::State& state) {
    M3Board board(seeded(5));
    board.setFaces(7);
    long deals = 0;
    for (auto _ : state) deals += board.shuffle();
    state.counters["deals_per_shuffle"] =
        benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_M3ShuffleSevenFaces);

void BM_SnakeStep120(benchmark::State& state) {
    constexpr int SEGMENTS = 120;
    constexpr float CELL = 40;
    // The bundled sheet, so each segment carries its picture as in the game.
    engine::HeadlessDriver headless;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mini.plist");
    auto* head = new SnakeHead(static_cast<int>(CELL));
    head->placeAt(engine::Vec2(0, 0));
    head->setDir(1, 0);
    SnakePart* ahead = head;
    std::vector<SnakePart*> parts;
    for (int i = 1; i < SEGMENTS; ++i) {
        auto* part = new SnakePart(static_cast<int>(CELL), i == SEGMENTS - 1);
        part->placeAt(engine::Vec2(-CELL * static_cast<float>(i), 0));
        ahead->setNext(part, true);
        parts.push_back(part);
        ahead = part;
    }
    head->setSpeed(4.5f);
    const float interval = head->getStepInterval() + 0.001f;
    for (auto _ : state) {
        head->update(interval);
        for (SnakePart* part : parts) part->stopAllActions();
        head->stopAllActions();
    }
    for (SnakePart* part : parts) part->release();
    head->release();
}
BENCHMARK(BM_SnakeStep120);

}  // namespace
