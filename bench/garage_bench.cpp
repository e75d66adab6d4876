// The garage's frame hook beside its raw lower bounds: the same 80 flag stores and
// 80 active-flag stores through plain objects (the bare loop the hook is held to),
// and into two contiguous arrays.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_def.h"
#include "engine/scene_object.h"
#include "heap_count.h"

namespace {

// The menu scene reduced to the garage: the controller, its click sound and the 80
// previews, with the counters at 12 and 30 so that every frame does both passes.
engine::SceneDef garageScene(const engine::ClassRegistry& classes) {
    engine::SceneDef scene;
    scene.name = "m";
    scene.file = "m.scene";
    scene.addObject("Garage", -1, true);
    const engine::ClassInfo* garage = classes.find("MenuMAnager");
    scene.addComponent(garage);
    constexpr int kClick = 1, kFirstPreview = 2, kPerRow = 40;
    scene.addSetting(garage->field("clickSounds"), engine::ObjectIndex{kClick});
    int preview = kFirstPreview;
    for (const char* row : {"araba", "caraba"})
        for (int k = 1; k <= kPerRow; ++k)
            scene.addSetting(garage->field(row + std::to_string(k)), engine::ObjectIndex{preview++});
    scene.addSetting(garage->field("arabaSayisi"), std::int32_t{12});
    scene.addSetting(garage->field("carabaSayisi"), std::int32_t{30});
    scene.addObject("Click", -1, true);
    scene.addComponent(classes.find("AudioSource"));
    for (const char* row : {"araba", "caraba"})
        for (int k = 1; k <= kPerRow; ++k) scene.addObject(row + std::to_string(k), -1, true);
    return scene;
}

struct GarageEngine {
    GarageEngine()
        : classes(app::allClasses()),
          content(engine::Content::fromScenes("bench-content", {garageScene(classes)})),
          game(*content, classes, {}) {
        game.start();
        game.runFrame();  // start hooks done: what follows is the steady state
    }

    platform::Component& garage() { return *game.activeScene()->find("Garage")->findByClass("MenuMAnager")->component; }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    engine::Engine game;
};

void BM_GarageFrameHook(benchmark::State& state) {
    GarageEngine garage;
    platform::Component& manager = garage.garage();
    const bench::HeapCount heap;
    for (auto _ : state) {
        engine::runFrameHookOf(manager);
        benchmark::ClobberMemory();
    }
    heap.report(state);
}
BENCHMARK(BM_GarageFrameHook);

void BM_GarageSceneFrame(benchmark::State& state) {
    GarageEngine garage;
    const bench::HeapCount heap;
    for (auto _ : state) garage.game.runFrame();
    heap.report(state);
}
BENCHMARK(BM_GarageSceneFrame);

// A plain object with its active flag, each in a cache line of its own as a scene
// object's flag is.
struct PlainObject {
    float transform[12];
    bool active;
    char rest[64 - 48 - 1];
};
static_assert(sizeof(PlainObject) == 64);

// The bare loop the garage hook is held to: 80 process-wide flags and the active
// flags of 80 plain objects, set as the hook sets them, without handles or checks.
void BM_BareLoopThroughObjects(benchmark::State& state) {
    static std::array<bool, 40> row1{}, row2{};
    static std::array<PlainObject, 40> previews1{}, previews2{};
    std::size_t chosen1 = 11;
    std::size_t chosen2 = 29;
    for (void* escaped : {static_cast<void*>(&row1), static_cast<void*>(&row2), static_cast<void*>(&previews1),
                          static_cast<void*>(&previews2)})
        benchmark::DoNotOptimize(escaped);
    for (auto _ : state) {
        benchmark::DoNotOptimize(chosen1);
        benchmark::DoNotOptimize(chosen2);
        for (std::size_t k = 0; k < 40; ++k) row1[k] = k == chosen1;
        for (std::size_t k = 0; k < 40; ++k) previews1[k].active = k == chosen1;
        for (std::size_t k = 0; k < 40; ++k) row2[k] = k == chosen2;
        for (std::size_t k = 0; k < 40; ++k) previews2[k].active = k == chosen2;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoopThroughObjects);

// The floor below that: the same 160 stores into two contiguous arrays, with the
// chosen numbers hidden from the optimiser so that the loop cannot be folded away.
void BM_BareStoresOfAGarageFrame(benchmark::State& state) {
    std::array<bool, 80> flags{};
    std::array<bool, 80> active{};
    std::size_t chosen1 = 11;
    std::size_t chosen2 = 29;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chosen1);
        benchmark::DoNotOptimize(chosen2);
        for (std::size_t k = 0; k < 40; ++k) flags[k] = k == chosen1;
        for (std::size_t k = 0; k < 40; ++k) active[k] = k == chosen1;
        for (std::size_t k = 0; k < 40; ++k) flags[40 + k] = k == chosen2;
        for (std::size_t k = 0; k < 40; ++k) active[40 + k] = k == chosen2;
        benchmark::DoNotOptimize(flags.data());
        benchmark::DoNotOptimize(active.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareStoresOfAGarageFrame);

}  // namespace
