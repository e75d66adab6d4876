// The headless runner on the shipped content, inside this program: the shipped
// menu frame, a million frames through the runner, and start to first frame without
// the process around it (process_bench.cpp measures `garage run` itself).

#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "app/runner.h"
#include "app/script.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "heap_count.h"

namespace {

// A whole engine frame of the shipped menu scene, as a script's `frames N` runs it.
void BM_ShippedMenuFrame(benchmark::State& state) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    engine::Engine game(*content, classes, {});
    game.start();
    // A minute of frames first: the ad network's start-up answers and the music
    // that starts after a wait are behind, and what follows is the steady state.
    for (int i = 0; i < 3600; ++i) game.runFrame();
    const bench::HeapCount heap;
    for (auto _ : state) game.runFrame();
    heap.report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShippedMenuFrame);

// `garage run` of a script that runs a million menu frames: the runner's own cost
// on top of the frames.
void BM_RunnerMillionMenuFrames(benchmark::State& state) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    const app::ParsedScript parsed = app::parseScript("start\nframes 1000000\n", "bench.garage", classes);
    for (auto _ : state) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(app::runScript(parsed.script, *content, classes, {}, out, err));
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_RunnerMillionMenuFrames)->Unit(benchmark::kMillisecond);

// What `garage run` does before its first frame: read and check all content,
// make the engine, load the menu, and run one frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const engine::ClassRegistry classes = app::allClasses();
        const auto content = engine::Content::load(GARAGE_CONTENT, classes);
        engine::Engine game(*content, classes, {});
        game.start();
        game.runFrame();
        benchmark::DoNotOptimize(game.frame());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
