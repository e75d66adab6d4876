// The engine's own costs, each beside a raw lower bound: a frame over 200 live
// components, an empty frame, and creating a 100-object scene from its parsed form
// and from its file; the frame, the first creation and the reload also over 10 to
// 10,000 objects, where the cost should grow linearly. Last, every shipped scene
// re-created and its frame. Frame rows count their heap allocations.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "app/game_classes.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/scene_def.h"
#include "engine/scene_object.h"
#include "heap_count.h"
#include "platform/component.h"

namespace {

// A component whose frame hook does one store: what is measured is the engine.
class Ticker : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Ticker>& builder) { builder.runtime("ticks", &Ticker::ticks); }
    std::int32_t ticks = 0;

private:
    void update() override { ++ticks; }
};

engine::ClassRegistry benchClasses() {
    engine::ClassRegistry classes;
    engine::registerEngineClasses(classes);
    classes.add(engine::describeClass<Ticker>("Ticker"));
    return classes;
}

// `count` objects under one root, each with a Ticker and a Sprite with its values.
engine::SceneDef tickerScene(const engine::ClassRegistry& classes, int count) {
    engine::SceneDef scene;
    scene.name = "bench";
    scene.file = "scenes/bench.json";
    scene.addObject("Root", -1, true);
    const engine::ClassInfo* sprite = classes.find("Sprite");
    for (int i = 0; i < count; ++i) {
        scene.addObject("Item" + std::to_string(i), 0, true);
        scene.addComponent(classes.find("Ticker"));
        scene.addComponent(sprite);
        scene.addSetting(sprite->field("x"), static_cast<float>(i));
        scene.addSetting(sprite->field("y"), 10.0f);
        scene.addSetting(sprite->field("w"), 32.0f);
        scene.addSetting(sprite->field("h"), 16.0f);
        scene.addSetting(sprite->field("shape"), std::string("car"));
    }
    return scene;
}

struct BenchEngine {
    explicit BenchEngine(int objects)
        : classes(benchClasses()),
          content(engine::Content::fromScenes("bench", {tickerScene(classes, objects)})),
          game(*content, classes, {}) {
        game.start();
        game.runFrame();  // start hooks done: what follows is the steady state
    }

    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    engine::Engine game;
};

// A frame over N live components with a frame hook (and N Sprites, which have none).
void BM_EngineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchEngine bench(count);
    const bench::HeapCount heap;
    for (auto _ : state) bench.game.runFrame();
    heap.report(state);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_EngineFrame)->Arg(200);
BENCHMARK(BM_EngineFrame)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

// The lower bound of that frame: the same 200 frame hooks called straight from a list.
void BM_Raw200FrameHooks(benchmark::State& state) {
    std::vector<std::shared_ptr<platform::Component>> tickers;
    std::vector<platform::Component*> list;
    for (int i = 0; i < 200; ++i) {
        tickers.push_back(std::make_shared<Ticker>());
        list.push_back(tickers.back().get());
    }
    for (auto _ : state) {
        for (platform::Component* component : list) engine::runFrameHookOf(*component);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Raw200FrameHooks);

void BM_EmptyFrame(benchmark::State& state) {
    BenchEngine bench(0);
    const bench::HeapCount heap;
    for (auto _ : state) bench.game.runFrame();
    heap.report(state);
}
BENCHMARK(BM_EmptyFrame);

// Creating the scene again from its parsed form, as a reload does (the old one is
// destroyed first, inside the measured step).
void BM_CreateSceneFromDef(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchEngine bench(count - 1);
    for (auto _ : state) bench.game.start();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_CreateSceneFromDef)->Arg(100);
BENCHMARK(BM_CreateSceneFromDef)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

// Creating the scene for the first time in a new engine: its values are laid out
// for the class offsets once, then written.
void BM_CreateSceneFirstTime(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const engine::ClassRegistry classes = benchClasses();
    const auto content = engine::Content::fromScenes("bench", {tickerScene(classes, count - 1)});
    for (auto _ : state) {
        engine::Engine game(*content, classes, {});
        game.start();
        benchmark::DoNotOptimize(game.activeScene());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_CreateSceneFirstTime)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

// The lower bound of that: copying the parsed scene, which allocates about as
// much as the objects and components themselves.
void BM_CopySceneDef100Objects(benchmark::State& state) {
    const engine::ClassRegistry classes = benchClasses();
    const engine::SceneDef scene = tickerScene(classes, 99);
    for (auto _ : state) {
        engine::SceneDef copy = scene;
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CopySceneDef100Objects);

// The file form of tickerScene, in a content folder of its own that lives as long
// as the benchmark program.
class GeneratedContent {
public:
    explicit GeneratedContent(int count)
        : folder_(std::filesystem::temp_directory_path() / ("garage-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_ / "scenes");
        std::ofstream(folder_ / "build.json")
            << R"({ "scenes": [ { "name": "bench", "file": "scenes/bench.json" } ] })";
        std::ofstream scene(folder_ / "scenes" / "bench.json");
        scene << R"({ "objects": [ { "name": "Root", "children": [)";
        for (int i = 0; i < count; ++i) {
            scene << (i > 0 ? "," : "") << R"({ "name": "Item)" << i << R"(", "components": [)"
                  << R"({ "class": "Ticker", "fields": {} },)"
                  << R"({ "class": "Sprite", "fields": { "x": )" << i
                  << R"(, "y": 10, "w": 32, "h": 16, "shape": "car" } } ] })";
        }
        scene << "] } ] }\n";
    }
    ~GeneratedContent() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// Reading and checking the file, then creating the scene from it.
void BM_CreateScene100ObjectsFromFile(benchmark::State& state) {
    const engine::ClassRegistry classes = benchClasses();
    const GeneratedContent files(99);
    for (auto _ : state) {
        std::unique_ptr<engine::Content> content = engine::Content::load(files.folder(), classes);
        engine::Engine game(*content, classes, {});
        game.start();
        benchmark::DoNotOptimize(game.activeScene());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateScene100ObjectsFromFile);

// Every scene of the shipped build list, created again from its parsed form as a
// restart does, and its steady frame; one row per scene, read from the build list.
struct ShippedContent {
    engine::ClassRegistry classes = app::allClasses();
    std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
};

const ShippedContent& shipped() {
    static const ShippedContent loaded;
    return loaded;
}

void BM_ShippedSceneRecreated(benchmark::State& state, const std::string& scene) {
    engine::Engine game(*shipped().content, shipped().classes, {});
    game.start(scene);
    const bench::HeapCount heap;
    for (auto _ : state) game.start(scene);
    heap.report(state);
}

void BM_ShippedSceneFrame(benchmark::State& state, const std::string& scene) {
    engine::Engine game(*shipped().content, shipped().classes, {});
    game.start(scene);
    // A minute of frames first: the ad network's start-up answers and the music
    // that starts after a wait are behind, and what follows is the steady state.
    for (int i = 0; i < 3600; ++i) game.runFrame();
    const bench::HeapCount heap;
    for (auto _ : state) game.runFrame();
    heap.report(state);
}

// A frame that delivers a click on a row's step button of the shipped garage: the
// handler bound to it runs (the selection moves and the click sounds), beside the
// garage's steady frame above.
void BM_ShippedGarageClickFrame(benchmark::State& state) {
    engine::Engine game(*shipped().content, shipped().classes, {});
    game.start("m");
    for (int i = 0; i < 3600; ++i) game.runFrame();
    engine::SceneObject& step = *game.activeScene()->find("Row1/Row1Up");
    for (auto _ : state) {
        game.queueClick(step);
        game.runFrame();
    }
}
BENCHMARK(BM_ShippedGarageClickFrame);

const bool shippedRowsRegistered = [] {
    for (const auto& scene : shipped().content->buildList()) {
        benchmark::RegisterBenchmark(("BM_ShippedSceneRecreated/" + scene.name).c_str(), BM_ShippedSceneRecreated,
                                     scene.name)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_ShippedSceneFrame/" + scene.name).c_str(), BM_ShippedSceneFrame, scene.name);
    }
    return true;
}();

}  // namespace
