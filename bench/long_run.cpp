// Resident memory of a long headless session: the whole application in
// tester mode on the sample map, the hero walking right and left and jumping
// by scripted keys (he dies and retries on the way, sounds are asked for on
// every jump, coin and hurt). Not a timing: one iteration, and the counters
// are the resident set (MB) after 10 000 and 250 000 frames and at the end
// of the run (the argument, in frames), the growth from 10 000 frames and
// from 250 000 frames to the end (kB), and the lengths of the logs the
// engine keeps (audio calls, host calls, engine log lines).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"

namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr int WARM_UP_FRAMES = 10000;
/// By then the audio call log has filled up to its bound.
constexpr int SETTLED_FRAMES = 250000;
/// One walking cycle: right for half of it, left for the other half.
constexpr int WALK_CYCLE = 240;
constexpr int JUMP_EVERY = 45;

double residentMegabytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void resetSingletons() {
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
}

void step(engine::HeadlessDriver& driver, int frame) {
    const int phase = frame % WALK_CYCLE;
    if (phase == 0) {
        driver.keyReleased(Key::KEY_LEFT_ARROW);
        driver.keyPressed(Key::KEY_RIGHT_ARROW);
    } else if (phase == WALK_CYCLE / 2) {
        driver.keyReleased(Key::KEY_RIGHT_ARROW);
        driver.keyPressed(Key::KEY_LEFT_ARROW);
    }
    if (frame % JUMP_EVERY == 0) driver.keyPressed(Key::KEY_UP_ARROW);
    if (frame % JUMP_EVERY == 10) driver.keyReleased(Key::KEY_UP_ARROW);
    driver.step(1);
}

void BM_LongRun(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::HeadlessDriver driver;
        engine::Log::getInstance()->setEcho(false);
        Settings::restoreDefaults();
        resetSingletons();
        Settings::testerMode = true;
        App* game = Startup::appInit(nullptr);
        game->setTmxTest("level01.tmx");
        if (!game->launch()) {
            state.SkipWithError("the application did not start");
            break;
        }
        double warm = 0, settled = 0;
        for (int frame = 0; frame < frames; ++frame) {
            step(driver, frame);
            if (frame + 1 == WARM_UP_FRAMES) warm = residentMegabytes();
            if (frame + 1 == SETTLED_FRAMES) settled = residentMegabytes();
        }
        const double end = residentMegabytes();
        state.counters["rss_10k_mb"] = warm;
        state.counters["rss_end_mb"] = end;
        state.counters["growth_kb"] = (end - warm) * 1024;
        if (settled > 0) {
            state.counters["rss_250k_mb"] = settled;
            state.counters["growth_after_250k_kb"] = (end - settled) * 1024;
        }
        state.counters["audio_log_lines"] = static_cast<double>(engine::AudioEngine::getCallLog().size());
        state.counters["host_calls"] = static_cast<double>(engine::HostBridge::getCalls().size());
        state.counters["log_lines"] = static_cast<double>(engine::Log::getInstance()->lines().size());
        Startup::shutdown();
        resetSingletons();
        Settings::restoreDefaults();
    }
}

BENCHMARK(BM_LongRun)->Arg(WARM_UP_FRAMES)->Arg(1000000)->Arg(5000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
