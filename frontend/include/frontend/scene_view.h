#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/pedal_control.h"
#include "engine/scene_object.h"
#include "engine/scroller.h"
#include "engine/visuals.h"
#include "engine/widgets.h"
#include "platform/color.h"

namespace frontend {

// The screen the content is laid out on; the window scales it, letterboxed.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Half-open, so that two areas side by side never both contain a point.
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What one live object shows and how it takes the pointer. The pointers live as
// long as the scene, so a list of visuals is good for one frame only.
struct Visual {
    engine::SceneObject* object = nullptr;
    const engine::Sprite* sprite = nullptr;
    const engine::Label* label = nullptr;
    const platform::Image* image = nullptr;  // tints the sprite
    bool button = false;
    const engine::SliderWidget* slider = nullptr;
    const engine::Art* art = nullptr;             // drawn in the sprite's box instead of its shape
    const engine::Scroller* scroller = nullptr;   // the nearest on the object or above it
    const engine::PedalControl* pedal = nullptr;  // a race pedal: held, not clicked

    Rect area() const;  // the sprite's, moved by the scroller; empty without a sprite
    // How far the wheels of its drawing have turned under the scroller, in turns.
    float wheelTurn() const;
    platform::Color spriteColor() const;
    bool takesPointer() const { return sprite != nullptr && (button || slider != nullptr || pedal != nullptr); }
};

// What the object shows, live or not; nothing (no sprite, no label) for most.
Visual visualOf(engine::SceneObject& object);

// Where a label's text stands, once its width and height are measured.
Rect textArea(const engine::Label& label, float width, float height);
// The label's backdrop around that text.
Rect backdropArea(const engine::Label& label, const Rect& text);

// Every live object that shows something, in scene order: parents before their
// children, so that drawing in this order puts children on top.
void collectVisuals(const engine::Scene& scene, std::vector<Visual>& out);

// The topmost visual under the point that has a button or a slider, else null.
const Visual* widgetAt(std::span<const Visual> visuals, float x, float y);

// How a slider's area is drawn: a track along its long side (left to right, or
// bottom to top for an area taller than wide) and a round knob whose centre travels
// from `start` to `end`, inset by the knob's radius, so that the whole knob lies
// within the area, and under the pointer that grabs it, at every value. An area
// taller than the knob (a thumb's target) keeps the track and the knob their size.
struct SliderShape {
    bool upright = false;
    float across = 0;  // the track's centre line
    float start = 0, end = 0;
    float bar = 0;  // the track's thickness
    float knobRadius = 0;
    // The knob's centre at a fraction 0..1.
    float knobAt(float fraction) const { return start + std::clamp(fraction, 0.0f, 1.0f) * (end - start); }
};
SliderShape sliderShape(const Rect& area);

// Where along a slider's travel a value sits, 0..1.
float sliderFraction(const engine::SliderWidget& slider);
// The value for a pointer at (x, y), kept within the slider's range: the value whose
// knob is centred under it.
float sliderValueAt(const engine::SliderWidget& slider, const Rect& area, float x, float y);

platform::Color tinted(platform::Color color, platform::Color tint);

}  // namespace frontend
