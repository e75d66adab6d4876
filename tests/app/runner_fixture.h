/*
 * Builds a two-scene world in memory and runs script text against it, so that a test can judge a
 * run by its result and two captured streams. run() makes fresh scene definitions and content,
 * parses the source against the fixture's class registry and hands the script to app::runScript.
 * Clicks on bound buttons reach Ticker's handlers, and the lines these log are what scripts and
 * tests check. The registry, the clip and the static hit count are shared by the runs of one test.
 */
#pragma once

// A small world for the runner's tests: a scene made in code with widgets, an audio
// player and a component whose handlers count and log, so that scripts can drive it.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/runner.h"
#include "app/script.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine_classes.h"
#include "engine/scene_def.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/services.h"
#include "support/scene_builder.h"

namespace apptest {

// Counts and logs its clicks; logs "tick N" every frame while `ticking`.
class Ticker : public platform::Component {
public:
    static void describe(platform::ClassBuilder<Ticker>& b) {
        b.field("ticking", &Ticker::ticking)
            .field("target", &Ticker::target)
            .field("speaker", &Ticker::speaker)
            .field("broken", &Ticker::broken)
            .runtime("clicks", &Ticker::clicks)
            .global("hits", &hits)
            .handler("hit", &Ticker::hit)
            .handler("useBroken", &Ticker::useBroken);
    }

    void hit() {
        ++clicks;
        ++hits;
        services().log().write("hit " + std::to_string(clicks));
    }
    // Reaches through a reference the scene leaves unset: the engine reports it.
    void useBroken() { broken->setActive(true); }

    bool ticking = false;
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::AudioSource> speaker;
    platform::Ref<platform::GameObject> broken;
    std::int32_t clicks = 0;
    static inline std::int32_t hits = 0;

private:
    void update() override {
        // The counter moves only while ticking, so the first line is "tick 1" and the last number
        // equals the count of ticking frames.
        if (ticking) services().log().write("tick " + std::to_string(++ticks_));
    }
    std::int32_t ticks_ = 0;
};

struct RunOutput {
    app::RunResult result;
    std::string out;
    std::string err;
};

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        engine::registerEngineClasses(classes);
        classes.add(engine::describeClass<Ticker>("Ticker"));
        // hits is static and would carry over from an earlier test in the same process, so the
        // fixture zeroes it for each test.
        Ticker::hits = 0;
        // The scene's AudioSource gets a raw pointer to this clip, so the fixture owns it and
        // keeps it alive through the runs.
        tune = std::make_unique<platform::Clip>(platform::Clip{"tune", 2.0});
    }

    // The scene "menu":
    //   Root [Ticker]  Root/Hit [Button -> Root.Ticker.hit]  Root/Broken [Button -> Root.Ticker.useBroken]
    //   Root/Hidden (inactive)/Deep [Button]  Root/Pair/A, Root/Pair/B [Button]
    //   Root/Volume [Slider]  Root/Tint [Image]  Root/Music [AudioSource]
    //   Left/Twin  Right/Twin
    // and an empty scene "other".
    engine::SceneDef menuScene(bool ticking) const {
        testsupport::SceneBuilder scene(classes, "menu");
        auto object = [&](std::string name, int parent, bool active = true) {
            return scene.object(std::move(name), parent, active);
        };
        auto add = [&](int at, std::string_view className,
                       std::vector<std::pair<std::string, engine::FieldValue>> values) {
            scene.withUnchecked(at, className, std::move(values));
        };
        // A null handler leaves onClick with no bindings, so the button exists but calls nothing.
        // A named one is bound to object index 0, so Root has to stay the first object made.
        auto button = [&](int at, const char* handler) {
            std::vector<engine::BindingDef> bindings;
            if (handler != nullptr) bindings.push_back({engine::ObjectIndex{0}, "Ticker", handler});
            add(at, "Button", {{"onClick", std::move(bindings)}});
        };
        const int root = object("Root", -1);
        const int hit = object("Hit", root);
        button(hit, "hit");
        button(object("Broken", root), "useBroken");
        // Hidden is inactive while Deep keeps its own active flag, which makes Deep's button
        // present but not live.
        button(object("Deep", object("Hidden", root, false)), nullptr);
        const int pair = object("Pair", root);
        button(object("A", pair), nullptr);
        button(object("B", pair), nullptr);
        add(object("Volume", root), "Slider", {{"minValue", 0.0f}, {"maxValue", 1.0f}, {"value", 0.5f}});
        add(object("Tint", root), "Image", {{"color", platform::Color{1, 0, 0.5f, 1}}});
        const int music = object("Music", root);
        add(music, "AudioSource", {{"clip", tune.get()}, {"volume", 0.75f}});
        object("Twin", object("Left", -1));
        object("Twin", object("Right", -1));
        // Added last because it needs the indices of Hit and Music; broken is left out so that it
        // stays unset.
        add(root, "Ticker",
            {{"ticking", ticking}, {"target", engine::ObjectIndex{hit}}, {"speaker", engine::ObjectIndex{music}}});
        return scene.def();
    }

    RunOutput run(const std::string& source, app::RunOptions options = {}, bool ticking = false) {
        std::vector<engine::SceneDef> scenes;
        // menu goes first: a plain "start" loads it, and the error for an unknown scene lists the
        // names in this order.
        scenes.push_back(menuScene(ticking));
        testsupport::SceneBuilder other(classes, "other");
        other.object("Root");
        scenes.push_back(other.def());
        const std::unique_ptr<engine::Content> content = engine::Content::fromScenes("", std::move(scenes));
        const app::ParsedScript parsed = app::parseScript(source, "t.garage", classes);
        // The streamed front() is evaluated only if the check fails, when errors is not empty.
        EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        std::ostringstream out, err;
        const app::RunResult result = app::runScript(parsed.script, *content, classes, options, out, err);
        return {result, out.str(), err.str()};
    }

    engine::ClassRegistry classes;
    std::unique_ptr<platform::Clip> tune;
};

}  // namespace apptest
