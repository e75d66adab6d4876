#pragma once

// A real headless engine over scenes made in code, for the game's and the front
// end's tests:
//
//     testsupport::TestGame game;
//     auto& menu = game.scene("m");
//     ...
//     game.start();
//     game.frames(1);
//
// Process-wide values of game classes outlive a TestGame: a test that depends on
// them sets them first.

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/game_classes.h"
#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log_sinks.h"
#include "engine/scene_def.h"
#include "engine/scene_object.h"
#include "support/scene_builder.h"
#include "support/sinks.h"

namespace testsupport {

// The game's registry, scenes in build order, clips, and an engine over them with
// a memory log, a recording error sink and, when asked, a recording trace sink.
class TestGame {
public:
    TestGame() : classes_(app::allClasses()) {}
    explicit TestGame(engine::ClassRegistry classes) : classes_(std::move(classes)) {}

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
        const engine::FieldInfo* info = record->cls->field(fieldName);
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
        const engine::HandlerInfo* handler = record->cls->handler(handlerName);
        if (handler == nullptr) throw std::invalid_argument("no handler " + std::string(handlerName));
        handler->call(*record->component);
    }

    // A user's click, delivered with the next frame.
    void click(std::string_view pathOrName) { engine().queueClick(object(pathOrName)); }

    const engine::ClassRegistry& classes() const { return classes_; }

    engine::MemoryLogSink log;
    ErrorRecorder errors;
    TraceRecorder trace;

private:
    engine::ClassRegistry classes_;
    std::deque<SceneBuilder> scenes_;
    std::vector<std::unique_ptr<platform::Clip>> clips_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
