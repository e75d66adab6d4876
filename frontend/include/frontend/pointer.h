#pragma once

#include <span>

#include "engine/engine.h"
#include "frontend/input_sink.h"
#include "frontend/scene_view.h"
#include "platform/ref.h"

namespace frontend {

// The mouse (or a finger, which SDL reports as the mouse) in screen coordinates.
// A button clicks when it is released over the button it was pressed on, as users
// expect of buttons; a slider follows the pointer from the press on. What it holds
// is a handle, not a pointer: a scene load between frames ends the objects.
class Pointer {
public:
    void move(float x, float y, std::span<const Visual> visuals, InputSink& input);
    void press(float x, float y, std::span<const Visual> visuals, InputSink& input);
    void release(float x, float y, std::span<const Visual> visuals, InputSink& input);
    // The pointer left the window: nothing is under it, a held widget stays held.
    void leave() { hovered_ = {}; }
    // Something covers the game: what was held is let go without a click.
    void cancel();

    // For feedback: the button under the pointer, and the one held down.
    bool hovering(const engine::SceneObject& object) const;
    bool holding(const engine::SceneObject& object) const;
    bool overWidget() const { return !hovered_.missing(); }

private:
    static engine::SceneObject* liveObject(const platform::Ref<platform::GameObject>& ref);
    void slideTo(float x, float y, std::span<const Visual> visuals, InputSink& input);

    platform::Ref<platform::GameObject> hovered_;
    platform::Ref<platform::GameObject> held_;
    bool dragging_ = false;  // held_ is a slider
};

}  // namespace frontend
