#pragma once

#include <span>

#include "frontend/scene_view.h"
#include "platform/ref.h"

namespace frontend {

enum class Direction { Left, Right, Up, Down };

// Which widget the keyboard or a controller acts on. The ring holds every live
// button and slider of the screen in scene order; Tab walks it, the arrows jump to
// the nearest widget that way. What it holds is a handle: a scene load ends it,
// and then nothing is focused until the player moves the focus again.
class FocusRing {
public:
    // Tab (forward) or Shift-Tab; from nothing focused, the first or the last.
    void step(std::span<const Visual> visuals, bool forward);
    // The nearest widget whose centre lies that way; from nothing, the first.
    void move(std::span<const Visual> visuals, Direction direction);
    void clear() { focused_ = {}; }

    // The focused widget's visual in this frame's list, else null.
    const Visual* focused(std::span<const Visual> visuals) const;

private:
    platform::Ref<platform::GameObject> focused_;
};

// Where Left (-1) or Right (+1) moves a focused slider: a tenth of its range, within it.
float sliderStepped(const engine::SliderWidget& slider, float direction);

}  // namespace frontend
