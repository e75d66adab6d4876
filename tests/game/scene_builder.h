#pragma once

// Builds scenes in code against the game's class registry and runs them in a real
// headless engine, for the game's unit tests.
//
//     gametest::TestGame game;
//     auto& menu = game.scene("m");
//     const int car = menu.object("Car1", -1, false);
//     const int garage = menu.object("Garage");
//     menu.add(garage, "MenuMAnager").set("araba1", gametest::ref(car));
//     game.start();
//     game.frames(1);
//
// Process-wide values of game classes outlive a TestGame: a test that depends on
// them sets them first.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log_sinks.h"
#include "engine/scene_def.h"
#include "engine/scene_object.h"
#include "platform/class_info.h"

namespace gametest {

// A field value naming another object of the same scene, by its object index.
inline engine::ObjectIndex ref(int objectIndex) {
    return {objectIndex};
}

// A widget binding: the handler `handler` of the `className` component on `target`.
inline engine::BindingDef bind(int target, std::string className, std::string handler) {
    return {{target}, std::move(className), std::move(handler)};
}

class RecordingErrorSink final : public engine::ErrorSink {
public:
    void error(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

struct TraceEvent {
    std::uint64_t frame;
    std::string text;
};

class RecordingTraceSink final : public engine::TraceSink {
public:
    void event(std::uint64_t frame, std::string_view text) override { events.push_back({frame, std::string(text)}); }
    // The texts of the events, without their frames, optionally only those of one frame.
    std::vector<std::string> texts(std::optional<std::uint64_t> frame = std::nullopt) const {
        std::vector<std::string> out;
        for (const TraceEvent& e : events)
            if (!frame || e.frame == *frame) out.push_back(e.text);
        return out;
    }
    std::vector<TraceEvent> events;
};

namespace detail {
inline bool fits(const engine::FieldValue& value, platform::FieldKind kind) {
    using K = platform::FieldKind;
    switch (value.index()) {
        case 0: return kind == K::Bool;
        case 1: return kind == K::Int;
        case 2: return kind == K::Float;
        case 3: return kind == K::Text || kind == K::SceneName;
        case 4: return kind == K::Color;
        case 5: return kind == K::Object || kind == K::ComponentRef;
        case 6: return kind == K::Clip;
        case 7: return kind == K::ClipList;
        case 8: return kind == K::Bindings;
        default: return false;
    }
}
}  // namespace detail

class SceneBuilder;

// Sets scene values on one component of a SceneBuilder, by field name. A wrong
// field name or a value of the wrong type throws std::invalid_argument at once, so
// a typo in a test fails loudly instead of leaving a field unset.
class ComponentSetter {
public:
    ComponentSetter(SceneBuilder& scene, int object, std::size_t component)
        : scene_(&scene), object_(object), component_(component) {}
    ComponentSetter& set(std::string_view fieldName, engine::FieldValue value);

private:
    SceneBuilder* scene_;
    int object_;
    std::size_t component_;
};

class SceneBuilder {
public:
    SceneBuilder(const platform::ClassRegistry& classes, std::string name) : classes_(&classes) {
        def_.name = name;
        def_.file = name + ".scene";
    }

    // Adds an object and returns its index. The list is the scene order, depth
    // first: add each object after its parent and its parent's earlier descendants.
    int object(std::string name, int parent = -1, bool active = true) {
        if (parent >= static_cast<int>(def_.objects.size())) throw std::invalid_argument("parent added after child");
        def_.objects.push_back({std::move(name), parent, active, {}});
        return static_cast<int>(def_.objects.size()) - 1;
    }

    ComponentSetter add(int object, std::string_view className) {
        const platform::ClassInfo* cls = classes_->find(className);
        if (cls == nullptr) throw std::invalid_argument("unknown class " + std::string(className));
        auto& components = objectDef(object).components;
        components.push_back({cls, {}});
        return {*this, object, components.size() - 1};
    }

    engine::ObjectDef& objectDef(int object) {
        if (object < 0 || object >= static_cast<int>(def_.objects.size()))
            throw std::invalid_argument("no object " + std::to_string(object));
        return def_.objects[static_cast<std::size_t>(object)];
    }
    int objectCount() const { return static_cast<int>(def_.objects.size()); }
    const engine::SceneDef& def() const { return def_; }

private:
    const platform::ClassRegistry* classes_;
    engine::SceneDef def_;
};

inline ComponentSetter& ComponentSetter::set(std::string_view fieldName, engine::FieldValue value) {
    engine::ComponentDef& component = scene_->objectDef(object_).components.at(component_);
    const platform::FieldInfo* field = component.cls->field(fieldName);
    const std::string where = component.cls->name + "." + std::string(fieldName);
    if (field == nullptr || !field->sceneSet) throw std::invalid_argument("no scene-set field " + where);
    if (!detail::fits(value, field->kind)) throw std::invalid_argument("wrong value type for " + where);
    if (const auto* target = std::get_if<engine::ObjectIndex>(&value))
        scene_->objectDef(target->index);  // throws for an object not added yet
    component.settings.push_back({field, std::move(value)});
    return *this;
}

// The game's registry, scenes in build order, clips, and an engine over them with
// a memory log, a recording error sink and, when asked, a recording trace sink.
class TestGame {
public:
    TestGame() : classes_(app::allClasses()) {}

    // Adds a scene at the next build index.
    SceneBuilder& scene(std::string name) { return scenes_.emplace_back(classes_, std::move(name)); }

    platform::AudioClip clip(std::string name, double lengthSeconds) {
        clips_.push_back(std::make_unique<platform::Clip>(platform::Clip{std::move(name), lengthSeconds}));
        return clips_.back().get();
    }

    // Makes the content and the engine from the scenes built so far; later edits of
    // the builders do not reach it.
    engine::Engine& build(bool tracing = false, engine::EngineOptions options = {}) {
        if (engine_) throw std::logic_error("engine already built");
        std::vector<engine::SceneDef> defs;
        for (const SceneBuilder& s : scenes_) defs.push_back(s.def());
        content_ = engine::Content::fromScenes("test-content", std::move(defs), std::move(clips_));
        engine_ = std::make_unique<engine::Engine>(*content_, classes_, options);
        engine_->addLogSink(log);
        engine_->setErrorSink(&errors);
        if (tracing) engine_->setTraceSink(&trace);
        return *engine_;
    }

    // Builds the engine if needed and starts it (frame 0); throws when the engine refuses.
    engine::Engine& start(std::optional<std::string_view> sceneName = std::nullopt) {
        if (!engine_) build();
        if (!engine_->start(sceneName)) throw std::runtime_error("engine refused to start");
        return *engine_;
    }

    engine::Engine& engine() {
        if (!engine_) throw std::logic_error("engine not built yet");
        return *engine_;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine().runFrame();
    }

    engine::SceneObject& object(std::string_view pathOrName) {
        engine::Scene* scene = engine().activeScene();
        engine::SceneObject* found = scene == nullptr ? nullptr : scene->find(pathOrName);
        if (found == nullptr) throw std::invalid_argument("no object " + std::string(pathOrName));
        return *found;
    }

    // The one component of class T on the object (found by type, so an engine
    // class is found through its interface too).
    template <class T>
    T& component(std::string_view pathOrName) {
        const engine::ComponentRecord* record = object(pathOrName).findByType(typeid(T));
        if (record == nullptr) throw std::invalid_argument("no such component on " + std::string(pathOrName));
        return static_cast<T&>(*record->component);
    }

    // A field of a component, by class and field name, scene-set or run-time; V must
    // be the field's own type.
    template <class V>
    V& field(std::string_view pathOrName, std::string_view className, std::string_view fieldName) {
        const engine::ComponentRecord* record = object(pathOrName).findByClass(className);
        if (record == nullptr)
            throw std::invalid_argument("no " + std::string(className) + " on " + std::string(pathOrName));
        const platform::FieldInfo* info = record->cls->field(fieldName);
        if (info == nullptr) throw std::invalid_argument("no field " + std::string(fieldName));
        if (info->kind != platform::detail::FieldKindOf<V>::kind)
            throw std::invalid_argument("wrong type for field " + std::string(fieldName));
        return *static_cast<V*>(info->address(*record->component));
    }

    // Calls a public handler directly, outside the engine's error boundary: a
    // missing reference reaches the caller as MissingReferenceError.
    void call(std::string_view pathOrName, std::string_view className, std::string_view handlerName) {
        const engine::ComponentRecord* record = object(pathOrName).findByClass(className);
        if (record == nullptr)
            throw std::invalid_argument("no " + std::string(className) + " on " + std::string(pathOrName));
        const platform::HandlerInfo* handler = record->cls->handler(handlerName);
        if (handler == nullptr) throw std::invalid_argument("no handler " + std::string(handlerName));
        handler->call(*record->component);
    }

    // A user's click, delivered with the next frame.
    void click(std::string_view pathOrName) { engine().queueClick(object(pathOrName)); }

    const platform::ClassRegistry& classes() const { return classes_; }

    engine::MemoryLogSink log;
    RecordingErrorSink errors;
    RecordingTraceSink trace;

private:
    platform::ClassRegistry classes_;
    std::deque<SceneBuilder> scenes_;
    std::vector<std::unique_ptr<platform::Clip>> clips_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
};

// Names the cases of a TEST_P table by their `name` member.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace gametest
