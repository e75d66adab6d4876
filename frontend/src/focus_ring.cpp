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

// The widgets in reading order, as Tab visits them: rows from the top, each left to
// right. A widget belongs to the row it overlaps vertically with the row's first one.
std::vector<const Visual*> readingOrder(std::span<const Visual> visuals) {
    std::vector<const Visual*> byTop;
    for (const Visual& visual : visuals)
        if (visual.takesPointer()) byTop.push_back(&visual);
    std::stable_sort(byTop.begin(), byTop.end(),
                     [](const Visual* a, const Visual* b) { return centre(*a).y < centre(*b).y; });
    std::vector<const Visual*> ring;
    ring.reserve(byTop.size());
    for (std::size_t start = 0; start < byTop.size();) {
        const Rect first = byTop[start]->area();
        std::size_t end = start + 1;
        while (end < byTop.size() && centre(*byTop[end]).y < first.y + first.h) ++end;
        std::stable_sort(byTop.begin() + static_cast<std::ptrdiff_t>(start),
                         byTop.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Visual* a, const Visual* b) { return a->area().x < b->area().x; });
        ring.insert(ring.end(), byTop.begin() + static_cast<std::ptrdiff_t>(start),
                    byTop.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return ring;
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
    const std::vector<const Visual*> ring = readingOrder(visuals);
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
