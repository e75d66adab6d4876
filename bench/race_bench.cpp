// A race of the shipped game: level1's ground and its two default cars, player 1 on
// the gas and the computer driving row 2. One physics step alone, and whole frames of
// the running race (the engine's frame with its step, the drivers and the rules),
// measured only while both cars race: each lap of the measurement starts the level
// again and runs its countdown untimed.

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "heap_count.h"

namespace {

// Frames from "go" that both cars are still racing in, on level1 (the first car is
// across after some 1,000).
constexpr int kRacingFrames = 900;

struct RaceEngine {
    RaceEngine()
        : classes(app::allClasses()),
          content(engine::Content::load(GARAGE_CONTENT, classes)),
          game(*content, classes, {}),
          level(content->buildIndexOf("level1")) {
        game.start("level1");
        game.queuePedal(0, engine::Pedal::Gas, true);
        toTheStart();
    }

    // The level afresh, its countdown run: the next frame races.
    void again() {
        game.services().scenes().loadScene(level);
        game.runFrame();  // the load is carried out at the next frame
        toTheStart();
    }

    void toTheStart() {
        while (game.race().phase != engine::RacePhase::Running) game.runFrame();
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    engine::Engine game;
    int level;
};

void BM_RacePhysicsStep(benchmark::State& state) {
    RaceEngine race;
    int frames = 0;
    for (auto _ : state) {
        race.game.stepRace();
        if (++frames == kRacingFrames) {
            state.PauseTiming();
            race.again();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RacePhysicsStep);

void BM_RaceFrame(benchmark::State& state) {
    RaceEngine race;
    // Only the racing frames' allocations count: starting the level again makes a scene.
    std::uint64_t allocations = 0;
    std::uint64_t before = bench::heapAllocations();
    int frames = 0;
    for (auto _ : state) {
        race.game.runFrame();
        if (++frames == kRacingFrames) {
            state.PauseTiming();
            allocations += bench::heapAllocations() - before;
            race.again();
            frames = 0;
            before = bench::heapAllocations();
            state.ResumeTiming();
        }
    }
    allocations += bench::heapAllocations() - before;
    state.counters["heap_allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceFrame);

}  // namespace
