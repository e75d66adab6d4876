#pragma once

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace frontend {

// Where a player's presses and drags go: the engine's own click and slide, the
// one path for mouse, touch, keyboard and controller alike, so that the engine
// decides what a press reaches (nothing, while an ad covers the screen).
class InputSink {
public:
    virtual void click(engine::SceneObject& object) = 0;
    virtual void slide(engine::SceneObject& object, float value) = 0;

protected:
    ~InputSink() = default;
};

// Input straight to the engine, with nothing in between.
class EngineInput final : public InputSink {
public:
    explicit EngineInput(engine::Engine& engine) : engine_(engine) {}
    void click(engine::SceneObject& object) override { engine_.queueClick(object); }
    void slide(engine::SceneObject& object, float value) override { engine_.queueSlide(object, value); }

private:
    engine::Engine& engine_;
};

}  // namespace frontend
