// The garage's frame hook beside its raw lower bound: the same 80 flag stores and
// 80 active-flag stores into plain memory.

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

namespace {

void setField(engine::ComponentDef& component, const std::string& name, engine::FieldValue value) {
    component.settings.push_back({component.cls->field(name), std::move(value)});
}

// The menu scene reduced to the garage: the controller, its click sound and the 80
// previews, with the counters at 12 and 30 so that every frame does both passes.
engine::SceneDef garageScene(const engine::ClassRegistry& classes) {
    engine::SceneDef scene{"m", "m.scene", {}};
    scene.objects.push_back({"Garage", -1, true, {}});
    scene.objects.push_back({"Click", -1, true, {{classes.find("AudioSource"), {}}}});
    engine::ComponentDef garage{classes.find("MenuMAnager"), {}};
    setField(garage, "clickSounds", engine::ObjectIndex{1});
    for (const char* row : {"araba", "caraba"}) {
        for (int k = 1; k <= 40; ++k) {
            setField(garage, row + std::to_string(k), engine::ObjectIndex{static_cast<int>(scene.objects.size())});
            scene.objects.push_back({row + std::to_string(k), -1, true, {}});
        }
    }
    setField(garage, "arabaSayisi", std::int32_t{12});
    setField(garage, "carabaSayisi", std::int32_t{30});
    scene.objects[0].components.push_back(std::move(garage));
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
    for (auto _ : state) {
        engine::runFrameHookOf(manager);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GarageFrameHook);

void BM_GarageSceneFrame(benchmark::State& state) {
    GarageEngine garage;
    for (auto _ : state) garage.game.runFrame();
}
BENCHMARK(BM_GarageSceneFrame);

// The lower bound: the same 160 stores, with the chosen numbers hidden from the
// optimiser so that the loop cannot be folded away.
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
