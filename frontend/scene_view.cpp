/*
 * Flattens a scene into a list of visuals and answers questions about them: where one lies, its
 * colour, which widget is under a point, and how slider values map to positions. The list keeps
 * the scene's order, and the pointer search runs through it backwards so that the topmost widget
 * wins. Visuals hold plain pointers to objects and components, so a list must not be used after
 * those are gone.
 */
#include "frontend/scene_view.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace frontend {

namespace {

bool vertical(const Rect& area) {
    return area.h > area.w;
}

}  // namespace

Rect Visual::area() const {
    if (sprite == nullptr) return {};
    return {sprite->x(), sprite->y(), sprite->w(), sprite->h()};
}

platform::Color Visual::spriteColor() const {
    const platform::Color base = sprite != nullptr ? sprite->color() : platform::Color{1, 1, 1, 1};
    return image != nullptr ? tinted(base, image->color()) : base;
}

void collectVisuals(const engine::Scene& scene, std::vector<Visual>& out) {
    out.clear();
    for (engine::SceneObject* object : scene.objects()) {
        if (!object->live()) continue;
        Visual visual;
        visual.object = object;
        for (const engine::ComponentRecord& record : object->components()) {
            // Compared for the exact type, which is what makes the static casts below valid; a
            // derived class would match none of them.
            const std::type_index type = record.cls->type;
            platform::Component* component = record.component.get();
            if (type == typeid(engine::Sprite))
                visual.sprite = static_cast<const engine::Sprite*>(component);
            else if (type == typeid(engine::Label))
                visual.label = static_cast<const engine::Label*>(component);
            else if (type == typeid(engine::ImageWidget))
                visual.image = static_cast<const platform::Image*>(component);
            else if (type == typeid(engine::ButtonWidget))
                visual.button = true;
            else if (type == typeid(engine::SliderWidget))
                visual.slider = static_cast<const engine::SliderWidget*>(component);
        }
        // A button or slider with neither sprite nor label has nothing to show and is left out, so
        // widgetAt cannot find it either.
        if (visual.sprite != nullptr || visual.label != nullptr) out.push_back(visual);
    }
}

const Visual* widgetAt(std::span<const Visual> visuals, float x, float y) {
    for (auto visual = visuals.rbegin(); visual != visuals.rend(); ++visual)
        if (visual->takesPointer() && visual->area().contains(x, y)) return &*visual;
    return nullptr;
}

float sliderFraction(const engine::SliderWidget& slider) {
    const float range = slider.maxValue() - slider.minValue();
    // Written as a negation so that NaN is caught along with an empty or reversed range.
    if (!(range > 0)) return 0;
    return std::clamp((slider.value() - slider.minValue()) / range, 0.0f, 1.0f);
}

float sliderValueAt(const engine::SliderWidget& slider, const Rect& area, float x, float y) {
    // An upright slider grows upwards while y runs down. With y = 100 and a height of 200, a
    // pointer at 150 gives 0.75.
    const float along = vertical(area) ? (area.y + area.h - y) / area.h : (x - area.x) / area.w;
    // An area without size divides by zero; the infinity or NaN becomes 0.
    const float fraction = std::isfinite(along) ? std::clamp(along, 0.0f, 1.0f) : 0.0f;
    const float value = slider.minValue() + fraction * (slider.maxValue() - slider.minValue());
    // The lower bound is the smaller of the two ends, because clamp needs its bounds in order even
    // if the slider's are reversed.
    return std::clamp(value, std::min(slider.minValue(), slider.maxValue()), slider.maxValue());
}

platform::Color tinted(platform::Color color, platform::Color tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace frontend
