#pragma once

// What the engine's tests share besides the test support library: a probe
// component that records its hooks, an ad listener, a routine, and a fixture.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ad_network.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/engine_classes.h"
#include "engine/log_sinks.h"
#include "engine/scene_def.h"
#include "engine/scene_object.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "support/scene_builder.h"
#include "support/sinks.h"

namespace enginetest {

// Records "label:hook" for every hook, and runs the test's action for it, if any.
class Probe : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Probe>& builder) {
        builder.field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("speaker", &Probe::speaker)
            .runtime("pokes", &Probe::pokes)
            .handler("poke", &Probe::poke);
    }

    static inline std::vector<std::string> events;
    static inline std::function<void(Probe&, std::string_view hook)> action;

    static void reset() {
        events.clear();
        action = nullptr;
    }

    void poke() {
        ++pokes;
        record("poke");
    }

    std::string label;
    platform::Ref<platform::GameObject> target;
    platform::Ref<Probe> peer;
    platform::Ref<platform::AudioSource> speaker;
    std::int32_t pokes = 0;

private:
    void awake() override { record("awake"); }
    void start() override { record("start"); }
    void update() override { record("update"); }

    void record(std::string_view hook) {
        events.push_back(label + ":" + std::string(hook));
        if (action) action(*this, hook);
    }
};

// Hears the ad network's answers, in the order they come.
struct AdListener final : platform::InitializationListener, platform::LoadListener, platform::ShowListener {
    void OnInitializationComplete() override { heard.push_back("initialized"); }
    void OnInitializationFailed(platform::InitializationError, std::string) override { heard.push_back("init failed"); }
    void OnNimboAdsAdLoaded(std::string) override { heard.push_back("loaded"); }
    void OnNimboAdsFailedToLoad(std::string, platform::LoadError, std::string) override { heard.push_back("no load"); }
    void OnNimboAdsShowFailure(std::string, platform::ShowError, std::string) override { heard.push_back("no show"); }
    void OnNimboAdsShowStart(std::string) override { heard.push_back("show start"); }
    void OnNimboAdsShowClick(std::string) override { heard.push_back("show click"); }
    void OnNimboAdsShowComplete(std::string, platform::ShowCompletionState) override {
        heard.push_back("show complete");
    }
    std::vector<std::string> heard;
};

// Hands out the given waits one per step, calling `onStep(step)` at each step
// (0 is the step the runner takes at once); done after the last wait.
class StepRoutine final : public platform::Routine {
public:
    StepRoutine(std::vector<float> waits, std::function<void(std::size_t step)> onStep)
        : waits_(std::move(waits)), onStep_(std::move(onStep)) {}

    bool advance() override {
        onStep_(step_);
        if (step_ >= waits_.size()) return false;
        current_ = platform::WaitForSeconds{waits_[step_++]};
        return true;
    }
    std::optional<platform::WaitForSeconds> current() const override { return current_; }
    void rewind() override { throw platform::NotSupportedError("a step routine runs once"); }

private:
    std::vector<float> waits_;
    std::function<void(std::size_t)> onStep_;
    std::size_t step_ = 0;
    std::optional<platform::WaitForSeconds> current_;
};

// An engine over scenes made in code. Tests register their classes, make the
// scenes with maker(), then call run().
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::registerEngineClasses(classes);
        classes.add(engine::describeClass<Probe>("Probe"));
        Probe::reset();
    }
    ~EngineTest() override { Probe::reset(); }

    testsupport::SceneBuilder maker(std::string name) const {
        return testsupport::SceneBuilder(classes, std::move(name));
    }

    // Builds the engine over `scenes` (build index = position) and starts the first.
    void run(std::vector<engine::SceneDef> scenes, engine::EngineOptions options = {}) {
        content = engine::Content::fromScenes("", std::move(scenes), std::move(clips));
        engine = std::make_unique<engine::Engine>(*content, classes, options);
        engine->setTraceSink(&trace);
        engine->setErrorSink(&errors);
        engine->addLogSink(log);
        ASSERT_TRUE(engine->start());
    }

    // Initialises the network, loads an ad and shows it, so that it covers the game.
    void showAd(AdListener& listener) {
        platform::Advertising& ads = engine->services().advertising();
        ads.initialize("1234", true, listener);
        frames(60);
        ads.load("Interstitial_Android", listener);
        frames(60);
        ads.show("Interstitial_Android", listener);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->runFrame();
    }

    const platform::Clip* clip(std::string name, double lengthSeconds) {
        clips.push_back(std::make_unique<platform::Clip>(platform::Clip{std::move(name), lengthSeconds}));
        return clips.back().get();
    }

    engine::SceneObject& object(std::string_view pathOrName) {
        engine::SceneObject* found = engine->activeScene()->find(pathOrName);
        if (found == nullptr) throw std::invalid_argument("no object " + std::string(pathOrName));
        return *found;
    }

    template <class T>
    T& component(std::string_view pathOrName) {
        const engine::ComponentRecord* record = object(pathOrName).findByType(typeid(T));
        if (record == nullptr) throw std::invalid_argument("no such component on " + std::string(pathOrName));
        return static_cast<T&>(*record->component);
    }

    // The trace lines that contain `part`, as the runner prints them.
    std::vector<std::string> traced(std::string_view part) const { return trace.linesWith(part); }

    // The sinks come before the engine, which reports to them until it is gone.
    engine::ClassRegistry classes;
    std::vector<std::unique_ptr<platform::Clip>> clips;
    testsupport::TraceRecorder trace;
    testsupport::ErrorRecorder errors;
    engine::MemoryLogSink log;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace enginetest
