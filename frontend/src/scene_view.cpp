/*
 * Turns the live objects of a scene into a flat list of Visuals and works out where each one lies
 * on the screen. collectVisuals fills the list in scene order, and widgetAt searches it from the
 * back, so where two widgets overlap the later one takes the pointer. A Visual only points at the
 * object and its components, so the list has to be refilled before it is used again if any of
 * those have gone. The slider functions share one geometry, sliderShape.
 */
#include "frontend/scene_view.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace frontend {

namespace {

bool vertical(const Rect& area) {
    // A square counts as horizontal.
    return area.h > area.w;
}

// A knob and a track a mouse and a thumb both find, however tall the area is.
constexpr float kLargestKnobRadius = 20;
constexpr float kThickestBar = 14;

// Walks from the object itself up through its parents, so the nearest Scroller wins; null when
// there is none.
const engine::Scroller* scrollerOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* at = &object; at != nullptr; at = at->parent())
        if (const engine::ComponentRecord* record = at->findByType(typeid(engine::Scroller)))
            return static_cast<const engine::Scroller*>(record->component.get());
    return nullptr;
}

}  // namespace

Rect Visual::area() const {
    if (sprite == nullptr) return {};
    // A scroller moves things sideways only: y and the size stay the sprite's own.
    const float x = scroller != nullptr ? scroller->shifted(sprite->x(), sprite->w()) : sprite->x();
    return {x, sprite->y(), sprite->w(), sprite->h()};
}

float Visual::wheelTurn() const {
    return scroller != nullptr ? scroller->turn() : 0;
}

platform::Color Visual::spriteColor() const {
    // White is neutral when multiplied, so without a sprite the image's colour comes through
    // unchanged.
    const platform::Color base = sprite != nullptr ? sprite->color() : platform::Color{1, 1, 1, 1};
    return image != nullptr ? tinted(base, image->color()) : base;
}

Visual visualOf(engine::SceneObject& object) {
    Visual visual;
    visual.object = &object;
    for (const engine::ComponentRecord& record : object.components()) {
        // Types are compared exactly, so a type derived from one of these matches no branch. Of
        // two components of the same type, the later one is kept.
        const std::type_index type = record.cls->type;
        platform::Component* component = record.component.get();
        if (type == typeid(engine::Sprite))
            visual.sprite = static_cast<const engine::Sprite*>(component);
        else if (type == typeid(engine::Label))
            visual.label = static_cast<const engine::Label*>(component);
        else if (type == typeid(engine::Art))
            visual.art = static_cast<const engine::Art*>(component);
        else if (type == typeid(engine::ImageWidget))
            visual.image = static_cast<const platform::Image*>(component);
        else if (type == typeid(engine::ButtonWidget))
            visual.button = true;
        else if (type == typeid(engine::SliderWidget))
            visual.slider = static_cast<const engine::SliderWidget*>(component);
        else if (type == typeid(engine::PedalControl))
            visual.pedal = static_cast<const engine::PedalControl*>(component);
    }
    if (visual.sprite != nullptr || visual.label != nullptr) visual.scroller = scrollerOf(object);
    return visual;
}

void collectVisuals(const engine::Scene& scene, std::vector<Visual>& out) {
    out.clear();
    for (engine::SceneObject* object : scene.objects()) {
        if (!object->live()) continue;
        const Visual visual = visualOf(*object);
        if (visual.sprite != nullptr || visual.label != nullptr) out.push_back(visual);
    }
}

Rect textArea(const engine::Label& label, float width, float height) {
    return {label.centred() ? label.x() - width / 2 : label.x(), label.y(), width, height};
}

Rect backdropArea(const engine::Label& label, const Rect& text) {
    // At size 20 the backdrop reaches 7 past the text on either side and 1 above and below.
    const float across = 0.35f * label.size(), down = 0.05f * label.size();
    return {text.x - across, text.y - down, text.w + 2 * across, text.h + 2 * down};
}

// The result points into the caller's list and is good only until that list changes.
const Visual* widgetAt(std::span<const Visual> visuals, float x, float y) {
    for (auto visual = visuals.rbegin(); visual != visuals.rend(); ++visual)
        if (visual->takesPointer() && visual->area().contains(x, y)) return &*visual;
    return nullptr;
}

float sliderFraction(const engine::SliderWidget& slider) {
    const float range = slider.maxValue() - slider.minValue();
    // Written as a negation so that a NaN range ends here too, along with an empty or reversed
    // one.
    if (!(range > 0)) return 0;
    return std::clamp((slider.value() - slider.minValue()) / range, 0.0f, 1.0f);
}

SliderShape sliderShape(const Rect& area) {
    SliderShape shape;
    shape.upright = vertical(area);
    // An area of 200 by 30 gets a bar 9.6 thick and a knob of radius 13.5; at 200 by 100 the
    // limits hold them to 14 and 20.
    const float thickness = std::min(area.w, area.h), length = std::max(area.w, area.h);
    shape.bar = std::min(thickness * 0.32f, kThickestBar);
    shape.knobRadius = std::min({thickness * 0.45f, kLargestKnobRadius, length / 2});
    if (shape.upright) {
        shape.across = area.x + area.w / 2;
        // y grows downwards, so an upright slider starts at the bottom and its value rises towards
        // the top. Both ends stay a knob's radius inside the area.
        shape.start = area.y + area.h - shape.knobRadius;
        shape.end = area.y + shape.knobRadius;
    } else {
        shape.across = area.y + area.h / 2;
        shape.start = area.x + shape.knobRadius;
        shape.end = area.x + area.w - shape.knobRadius;
    }
    return shape;
}

float sliderValueAt(const engine::SliderWidget& slider, const Rect& area, float x, float y) {
    const SliderShape shape = sliderShape(area);
    const float along = ((shape.upright ? y : x) - shape.start) / (shape.end - shape.start);
    // An area without size makes start and end equal, and the division then gives no finite
    // number. Otherwise, with a track from 13.5 to 186.5, a pointer at 100 gives 0.5.
    const float fraction = std::isfinite(along) ? std::clamp(along, 0.0f, 1.0f) : 0.0f;
    const float value = slider.minValue() + fraction * (slider.maxValue() - slider.minValue());
    // std::clamp needs its lower bound no higher than its upper one, hence the min; a reversed
    // range therefore gives maxValue.
    return std::clamp(value, std::min(slider.minValue(), slider.maxValue()), slider.maxValue());
}

platform::Color tinted(platform::Color color, platform::Color tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace frontend
