// Reading a content folder: the build list, a scene of N objects (plain objects,
// prefab instances, references by name, handler bindings, a clip), its prefab file
// and its clip, parsed and checked. Beside it, the raw lower bound of reading the
// same files' bytes; over 10 to 10,000 objects the cost should grow linearly.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_classes.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "heap_count.h"
#include "platform/component.h"

namespace {

namespace fs = std::filesystem;

// An empty folder of this run's own under the temporary folder: several people may run
// the benchmarks at once on one machine.
fs::path freshFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("garage_content_bench_" + name + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

// A game-like component: an object reference, a component reference, bindings.
class Switch : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Switch>& builder) {
        builder.field("target", &Switch::target)
            .field("peer", &Switch::peer)
            .field("onFlip", &Switch::onFlip)
            .handler("flip", &Switch::flip);
    }
    void flip() { flipped = !flipped; }

    platform::Ref<platform::GameObject> target;
    platform::Ref<Switch> peer;
    std::vector<platform::HandlerBinding> onFlip;
    bool flipped = false;
};

engine::ClassRegistry contentClasses() {
    engine::ClassRegistry classes;
    engine::registerEngineClasses(classes);
    classes.add(engine::describeClass<Switch>("Switch"));
    return classes;
}

std::string visuals(int i) {
    const std::string x = std::to_string(i % 32 * 40), y = std::to_string(i / 32 * 40);
    return R"({"class": "Sprite", "fields": {"x": )" + x + R"(, "y": )" + y +
           R"(, "w": 36, "h": 18, "color": [0.9, 0.2, 0.2, 1], "shape": "car"}},
        {"class": "Label", "fields": {"text": "No. )" +
           std::to_string(i) + R"(", "x": )" + x + R"(, "y": )" + y + R"(, "size": 12, "color": [1, 1, 1, 1]}})";
}

// `objects` objects: a controller, then items; every fourth item is a two-object
// prefab instance, the others carry visuals and a Switch that references the item
// before them by name and binds the controller.
std::string sceneText(int objects) {
    std::string text = R"({"objects": [
    {"name": "Controller", "components": [
        {"class": "Switch", "fields": {"target": null}},
        {"class": "Button", "fields": {"onClick": [{"target": "Controller", "class": "Switch", "handler": "flip"}]}},
        {"class": "AudioSource", "fields": {"clip": "clips/beep.json", "volume": 0.5}}]})";
    int count = 1;
    for (int i = 1; count < objects; ++i) {
        const std::string name = "Item" + std::to_string(i);
        if (i % 4 == 0 && count + 2 <= objects) {
            text += ",\n    {\"prefab\": \"prefabs/parts.json\", \"entry\": \"car\", \"name\": \"" + name + "\"}";
            count += 2;
            continue;
        }
        const std::string before = i == 1 ? "Controller" : "Item" + std::to_string(i - 1);
        text +=
            ",\n    {\"name\": \"" + name + "\", \"active\": " + (i % 2 == 0 ? "true" : "false") +
            ", \"components\": [\n        " + visuals(i) + R"(,
        {"class": "Switch", "fields": {"target": ")" +
            before +
            R"(", "peer": "Controller", "onFlip": [{"target": "Controller", "class": "Switch", "handler": "flip"}]}}]})";
        ++count;
    }
    return text + "\n]}\n";
}

const char* const kPrefabs = R"({"prefabs": {"car": {"name": "Car", "components": [
    {"class": "Sprite", "fields": {"x": 0, "y": 0, "w": 36, "h": 18, "color": [0.2, 0.4, 0.9, 1], "shape": "car"}}],
    "children": [{"name": "Wheel", "components": [{"class": "Sprite", "fields": {"w": 8, "h": 8, "shape": "rect"}}]}]}}}
)";

// A generated content folder, removed when the benchmarks end.
class GeneratedContent {
public:
    explicit GeneratedContent(int objects) : folder_(freshFolder(std::to_string(objects))) {
        write("build.json", R"({"scenes": [{"name": "bench", "file": "scenes/bench.json"}]})");
        write("scenes/bench.json", sceneText(objects));
        write("prefabs/parts.json", kPrefabs);
        write("clips/beep.json", R"({"wave": "square", "bpm": 480, "volume": 0.5, "notes": ["E6:0.5", "-", "C6"]})");
    }
    ~GeneratedContent() { fs::remove_all(folder_); }
    GeneratedContent(const GeneratedContent&) = delete;
    GeneratedContent& operator=(const GeneratedContent&) = delete;

    const fs::path& folder() const { return folder_; }
    const std::vector<fs::path>& files() const { return files_; }

private:
    void write(const std::string& relative, const std::string& text) {
        const fs::path path = folder_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        files_.push_back(path);
    }

    fs::path folder_;
    std::vector<fs::path> files_;
};

const GeneratedContent& generated(int objects) {
    static std::map<int, std::unique_ptr<GeneratedContent>> folders;
    std::unique_ptr<GeneratedContent>& folder = folders[objects];
    if (!folder) folder = std::make_unique<GeneratedContent>(objects);
    return *folder;
}

void BM_LoadContentFolder(benchmark::State& state) {
    const GeneratedContent& content = generated(static_cast<int>(state.range(0)));
    const engine::ClassRegistry classes = contentClasses();
    for (auto _ : state) {
        std::unique_ptr<engine::Content> loaded = engine::Content::load(content.folder(), classes);
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadContentFolder)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadContentFolder)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Shapes that once took quadratic time: one object of N keys (refused at its first
// unknown key, after the whole file is parsed and its keys tested for doubles), and a
// prefab file of N entries, every one checked. Both should grow linearly.
class ShapedContent {
public:
    ShapedContent(const std::string& name, const std::string& scene, const std::string& prefabs)
        : folder_(freshFolder(name)) {
        fs::create_directories(folder_ / "scenes");
        fs::create_directories(folder_ / "prefabs");
        std::ofstream(folder_ / "build.json") << R"({"scenes": [{"name": "bench", "file": "scenes/bench.json"}]})";
        std::ofstream(folder_ / "scenes" / "bench.json") << scene;
        std::ofstream(folder_ / "prefabs" / "many.json") << prefabs;
    }
    ~ShapedContent() { fs::remove_all(folder_); }
    ShapedContent(const ShapedContent&) = delete;
    ShapedContent& operator=(const ShapedContent&) = delete;
    const fs::path& folder() const { return folder_; }

private:
    fs::path folder_;
};

void BM_RefuseObjectOfManyKeys(benchmark::State& state) {
    std::string scene = R"({"objects": [{"name": "A")";
    for (std::int64_t i = 0; i < state.range(0); ++i) scene += ", \"k" + std::to_string(i) + "\": 0";
    scene += "}]}";
    const ShapedContent content("keys_" + std::to_string(state.range(0)), scene, "{}");
    const engine::ClassRegistry classes = contentClasses();
    for (auto _ : state) {
        try {
            engine::Content::load(content.folder(), classes);
        } catch (const engine::ContentError& refused) {
            benchmark::DoNotOptimize(refused.what());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RefuseObjectOfManyKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_LoadPrefabFileOfManyEntries(benchmark::State& state) {
    std::string prefabs = R"({"prefabs": {)";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        prefabs += std::string(i > 0 ? ", " : "") + "\"e" + std::to_string(i) + R"(": {"name": "E"})";
    prefabs += "}}";
    const ShapedContent content("entries_" + std::to_string(state.range(0)),
                                R"({"objects": [{"prefab": "prefabs/many.json", "entry": "e0"}]})", prefabs);
    const engine::ClassRegistry classes = contentClasses();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Content::load(content.folder(), classes));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadPrefabFileOfManyEntries)
    ->RangeMultiplier(2)
    ->Range(5000, 40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One shipped scene alone from its files: a copy of the shipped content folder whose
// build list keeps every name (scene-name fields are checked against it) but points
// every other scene at an empty one, so that only this scene's files are read.
class ShippedSceneAlone {
public:
    explicit ShippedSceneAlone(int buildIndex) : folder_(freshFolder("shipped_" + std::to_string(buildIndex))) {
        fs::copy(GARAGE_CONTENT, folder_, fs::copy_options::recursive);
        const engine::ClassRegistry classes = app::allClasses();
        const auto shipped = engine::Content::load(GARAGE_CONTENT, classes);
        std::string build = R"({"scenes": [)";
        for (std::size_t i = 0; i < shipped->buildList().size(); ++i) {
            const engine::BuildEntry& entry = shipped->buildList()[i];
            const std::string file = static_cast<int>(i) == buildIndex ? entry.file : "scenes/bench_empty.json";
            build += std::string(i > 0 ? ", " : "") + R"({"name": ")" + entry.name + R"(", "file": ")" + file + "\"}";
        }
        std::ofstream(folder_ / "build.json", std::ios::trunc) << build << "]}\n";
        std::ofstream(folder_ / "scenes" / "bench_empty.json") << R"({"objects": []})";
        name_ = shipped->buildList().at(static_cast<std::size_t>(buildIndex)).name;
    }
    ~ShippedSceneAlone() { fs::remove_all(folder_); }
    ShippedSceneAlone(const ShippedSceneAlone&) = delete;
    ShippedSceneAlone& operator=(const ShippedSceneAlone&) = delete;

    const fs::path& folder() const { return folder_; }
    const std::string& name() const { return name_; }

private:
    fs::path folder_;
    std::string name_;
};

// Read and checked from its files, then created, as starting the game on it does.
void BM_ShippedSceneFromFiles(benchmark::State& state) {
    const ShippedSceneAlone files(static_cast<int>(state.range(0)));
    const engine::ClassRegistry classes = app::allClasses();
    const bench::HeapCount heap;
    for (auto _ : state) {
        const std::unique_ptr<engine::Content> content = engine::Content::load(files.folder(), classes);
        engine::Engine game(*content, classes, {});
        game.start(files.name());
        benchmark::DoNotOptimize(game.activeScene());
    }
    heap.report(state);
    state.SetLabel(files.name());
}
BENCHMARK(BM_ShippedSceneFromFiles)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same, read and checked only.
void BM_ShippedSceneContentFromFiles(benchmark::State& state) {
    const ShippedSceneAlone files(static_cast<int>(state.range(0)));
    const engine::ClassRegistry classes = app::allClasses();
    const bench::HeapCount heap;
    for (auto _ : state) benchmark::DoNotOptimize(engine::Content::load(files.folder(), classes));
    heap.report(state);
    state.SetLabel(files.name());
}
BENCHMARK(BM_ShippedSceneContentFromFiles)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The raw lower bound: the same files' bytes, read and nothing more.
void BM_ReadContentFilesRaw(benchmark::State& state) {
    const GeneratedContent& content = generated(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const fs::path& file : content.files()) {
            std::ifstream in(file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadContentFilesRaw)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
