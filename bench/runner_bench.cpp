// The headless runner on the shipped content: menu frames per second, start to
// first frame, and resident memory, each beside what it is measured against in
// the budgets.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "app/runner.h"
#include "app/script.h"
#include "engine/content.h"
#include "engine/engine.h"

namespace {

// Resident memory of this process in kilobytes, from the kernel's own account.
double residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// A whole engine frame of the shipped menu scene, as a script's `frames N` runs it.
void BM_ShippedMenuFrame(benchmark::State& state) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    engine::Engine game(*content, classes, {});
    game.start();
    game.runFrame();
    for (auto _ : state) game.runFrame();
    state.SetItemsProcessed(state.iterations());
    state.counters["rss_kB"] = residentKilobytes();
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
    state.counters["rss_kB"] = residentKilobytes();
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
