#include "frontend/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace frontend {

namespace {

constexpr float kSliderKeyStep = 0.1f;

struct Point {
    float x, y;
};

Point centre(const Visual& visual) {
    const Rect area = visual.area();
    return {area.x + area.w / 2, area.y + area.h / 2};
}

// How far `to` lies from `from` along `direction`, with sideways distance counting
// double so that the widget straight ahead wins over one diagonally nearer; none
// when it does not lie that way at all.
float distanceTowards(Point from, Point to, Direction direction) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    float ahead = 0, aside = 0;
    switch (direction) {
        case Direction::Left: ahead = -dx, aside = dy; break;
        case Direction::Right: ahead = dx, aside = dy; break;
        case Direction::Up: ahead = -dy, aside = dx; break;
        case Direction::Down: ahead = dy, aside = dx; break;
    }
    if (ahead <= 0.5f) return std::numeric_limits<float>::infinity();
    return ahead + 2 * std::abs(aside);
}

}  // namespace

const Visual* FocusRing::focused(std::span<const Visual> visuals) const {
    const platform::GameObject* object = focused_.tryGet();
    if (object == nullptr) return nullptr;
    for (const Visual& visual : visuals)
        if (visual.object == object && visual.takesPointer()) return &visual;
    return nullptr;
}

void FocusRing::step(std::span<const Visual> visuals, bool forward) {
    std::vector<const Visual*> ring;
    for (const Visual& visual : visuals)
        if (visual.takesPointer()) ring.push_back(&visual);
    if (ring.empty()) return clear();
    const Visual* current = focused(visuals);
    std::size_t at = forward ? ring.size() - 1 : 0;  // so that nothing focused steps onto an end
    for (std::size_t i = 0; i < ring.size(); ++i)
        if (ring[i] == current) at = i;
    const std::size_t next = forward ? (at + 1) % ring.size() : (at + ring.size() - 1) % ring.size();
    focused_ = ring[next]->object->ref();
}

void FocusRing::move(std::span<const Visual> visuals, Direction direction) {
    const Visual* current = focused(visuals);
    if (current == nullptr) return step(visuals, true);
    const Point from = centre(*current);
    const Visual* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Visual& visual : visuals) {
        if (!visual.takesPointer() || &visual == current) continue;
        const float distance = distanceTowards(from, centre(visual), direction);
        if (distance < bestDistance) bestDistance = distance, best = &visual;
    }
    if (best != nullptr) focused_ = best->object->ref();
}

float sliderStepped(const engine::SliderWidget& slider, float direction) {
    const float range = slider.maxValue() - slider.minValue();
    return std::clamp(slider.value() + direction * kSliderKeyStep * range, slider.minValue(),
                      std::max(slider.minValue(), slider.maxValue()));
}

}  // namespace frontend
