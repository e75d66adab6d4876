#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "engine/content.h"
#include "engine/race.h"
#include "engine/scene.h"
#include "engine/sinks.h"
#include "platform/services.h"

namespace engine {

class AudioBackend;
class SimulatedAdNetwork;

// Runs one component's frame hook by itself, outside any frame and without the
// engine's error boundary: for benchmarks that measure a single hook.
void runFrameHookOf(platform::Component& component);

// The host platform's answer to the runtime-platform query.
platform::RuntimePlatform hostPlatform();

struct EngineOptions {
    platform::RuntimePlatform platform = hostPlatform();
    double realStep = 1.0 / 60.0;  // headless frames; the front end passes measured steps
};

class Engine {
public:
    Engine(const Content& content, const engine::ClassRegistry& classes, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads build index 0, or the named scene, at once (frame 0): objects created,
    // scene values applied, creation hooks run. False, with an error reported, for
    // a name not in the build list.
    bool start(std::optional<std::string_view> sceneName = std::nullopt);

    // One frame, in the order written down in engine.cpp. runFrame() takes the fixed
    // step of the options; a negative or NaN measured step counts as none.
    void runFrame();
    void runFrame(double realStep);

    std::uint64_t frame() const;  // frames run so far
    double realTime() const;
    double gameTime() const;

    Scene* activeScene();  // null before start
    platform::Services& services();
    SimulatedAdNetwork& adNetwork();

    // User input, delivered at the next frame. The caller checks liveness first.
    // Input that meets an ad covering the screen at delivery is dropped.
    void queueClick(SceneObject& object);
    void queueSlide(SceneObject& object, float value);
    // A player's pedal pressed (down) or let go, delivered at the next frame with the
    // rest of the input; `player` 0 is row 1, 1 is row 2, others are ignored. The first
    // pedal of player 1 takes row 2's car from the computer for the rest of the race.
    void queuePedal(int player, Pedal pedal, bool down);

    // The running scene's race (phase None when it has none), as of the last frame.
    const RaceView& race() const;
    // One fixed physics step of the running race by itself, outside any frame: for
    // benchmarks that measure the physics alone. Nothing in a scene without a race.
    void stepRace();

    // The app is out of sight (its window lost the focus or was minimised): its sound
    // pauses. The caller runs no frames meanwhile, so game time, routines and the
    // ad's countdown wait with it, and all resume together.
    void setInBackground(bool background);

    // Scenes loaded from now on come from `content` (the files were edited while the
    // game runs); the scene that runs keeps what it has. The caller keeps every
    // content it has handed in alive for as long as the engine.
    void useContent(const Content& content);

    void addLogSink(LogSink& sink);
    void setTraceSink(TraceSink* sink);  // null: no tracing, no cost
    void setErrorSink(ErrorSink* sink);
    // Null: headless, the model keeps time alone. The engine stops its players on the
    // backend as it ends, so a backend outlives the engine or is unset first.
    void setAudioBackend(AudioBackend* backend);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
