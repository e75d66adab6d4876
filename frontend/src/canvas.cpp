/*
 * Draws shapes, panels and sliders through an SDL renderer and picks shades on which text stays
 * readable. Polygons, rounded rectangles and circles first become an outline, which is then cut
 * into a fan of triangles, transformed and sent off. The outline and vertex lists are scratch
 * space reused from call to call, so an outline must be flushed before the next is built. A fan
 * spreads from the first point, so outlines should be convex.
 */
#include "frontend/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace frontend {

namespace {

// Enough segments that a knob or a wheel stays round at the window's largest scale.
constexpr int kCornerSegments = 8;
constexpr int kCircleSegments = 40;

// Out-of-range values are clamped before scaling, as they would wrap in a byte. 0.5 becomes 128.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float mixed(float from, float to, float amount) {
    return from + (to - from) * amount;
}

// The ratio of relative luminances by which text is judged readable (4.5:1 and up).
double contrast(platform::Color a, platform::Color b) {
    const auto linear = [](float channel) {
        const double c = std::clamp(channel, 0.0f, 1.0f);
        // Undoes the sRGB curve, which is a straight line near black and a power above it.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](platform::Color c) {
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 on both sides avoids dividing by zero for black, and gives black on white a ratio
    // of 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr float kPointerShade = 0.2f;
constexpr double kReadable = 4.5;
// The white that a panel lays over the top of its fill.
constexpr float kPanelSheen = 0.08f;

// How well text reads on the fill, where a panel's sheen lightens it too.
double textContrast(platform::Color fill, platform::Color text) {
    // The worse of the two counts, since the text may lie over either part of the panel.
    return std::min(contrast(fill, text), contrast(lighter(fill, kPanelSheen), text));
}

}  // namespace

platform::Color lighter(platform::Color color, float amount) {
    return {mixed(color.r, 1, amount), mixed(color.g, 1, amount), mixed(color.b, 1, amount), color.a};
}

platform::Color darker(platform::Color color, float amount) {
    return {mixed(color.r, 0, amount), mixed(color.g, 0, amount), mixed(color.b, 0, amount), color.a};
}

// Holding darkens and hovering lightens, unless that makes the text hard to read. The opposite
// shade is taken only if the usual one is below 4.5:1 and the opposite has the higher contrast, so
// a switch never makes the text less readable.
platform::Color pointerShade(platform::Color fill, std::optional<platform::Color> text, bool held) {
    const platform::Color usual = held ? darker(fill, kPointerShade) : lighter(fill, kPointerShade);
    if (!text) return usual;
    const platform::Color other = held ? lighter(fill, kPointerShade) : darker(fill, kPointerShade);
    const double usualContrast = textContrast(usual, *text);
    return usualContrast >= kReadable || usualContrast >= textContrast(other, *text) ? usual : other;
}

SDL_Color toSdl(platform::Color color) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

Transform Transform::placing(SDL_FPoint from, SDL_FPoint to, float angle, float scale) {
    // The screen's y runs down, so a turn the player sees as counter-clockwise is a
    // negative angle in screen coordinates.
    const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    // The turn and scale work about the origin, so the offset is found afterwards from where they
    // send the anchor. With no turn, scale 2, from 10, 0 and to 50, 50, the anchor moves to 20, 0
    // and the offset becomes 30, 50.
    Transform t{c, s, -s, c, 0, 0};
    const SDL_FPoint moved = t.apply(from);
    t.dx = to.x - moved.x;
    t.dy = to.y - moved.y;
    return t;
}

void Canvas::fillRect(const Rect& rect, platform::Color color) {
    // SDL fills only upright rectangles, so under a transform the four corners go through the
    // polygon path, which applies it.
    if (!transform_.identity()) {
        const std::array corners = {SDL_FPoint{rect.x, rect.y}, SDL_FPoint{rect.x + rect.w, rect.y},
                                    SDL_FPoint{rect.x + rect.w, rect.y + rect.h}, SDL_FPoint{rect.x, rect.y + rect.h}};
        fillPolygon(corners, color);
        return;
    }
    const SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &area);
}

void Canvas::fillPolygon(std::span<const SDL_FPoint> points, platform::Color color) {
    outline_.assign(points.begin(), points.end());
    flushFan(color);
}

void Canvas::fillTriangles(std::span<const SDL_FPoint> points, platform::Color color) {
    const SDL_Color c = toSdl(color);
    vertices_.clear();
    // Takes the points three at a time and drops one or two left over: seven points make two
    // triangles.
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        for (std::size_t corner = i; corner < i + 3; ++corner)
            vertices_.push_back({transform_.apply(points[corner]), c, {0, 0}});
    if (vertices_.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void Canvas::fillRoundedRect(const Rect& rect, float radius, platform::Color color) {
    roundedOutline(rect, radius);
    flushFan(color);
}

void Canvas::fillCircle(float cx, float cy, float radius, platform::Color color) {
    outline_.clear();
    // The first point is not repeated at the end, because the fan closes the shape by itself.
    // Forty points give 38 triangles.
    for (int i = 0; i < kCircleSegments; ++i) {
        const double angle = 2 * std::numbers::pi * i / kCircleSegments;
        outline_.push_back(
            {cx + radius * static_cast<float>(std::cos(angle)), cy + radius * static_cast<float>(std::sin(angle))});
    }
    flushFan(color);
}

void Canvas::roundedOutline(const Rect& rect, float radius) {
    // At most half the shorter side, so a large radius gives a pill shape rather than corners that
    // cross.
    const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    // In the order the angle sweeps: with y running down, the first quarter turn from the right
    // belongs to the lower right corner.
    const std::array<SDL_FPoint, 4> centres = {
        SDL_FPoint{rect.x + rect.w - r, rect.y + rect.h - r}, SDL_FPoint{rect.x + r, rect.y + rect.h - r},
        SDL_FPoint{rect.x + r, rect.y + r}, SDL_FPoint{rect.x + rect.w - r, rect.y + r}};
    outline_.clear();
    for (std::size_t corner = 0; corner < centres.size(); ++corner) {
        // Includes both ends of the quarter, nine points a corner. The straight sides come from
        // joining one corner's last point to the next one's first.
        for (int i = 0; i <= kCornerSegments; ++i) {
            const double angle = std::numbers::pi / 2 * (static_cast<double>(corner) + double(i) / kCornerSegments);
            outline_.push_back({centres[corner].x + r * static_cast<float>(std::cos(angle)),
                                centres[corner].y + r * static_cast<float>(std::sin(angle))});
        }
    }
}

void Canvas::flushFan(platform::Color color) {
    if (outline_.size() < 3) return;
    const SDL_Color c = toSdl(color);
    vertices_.clear();
    // n points make n - 2 triangles, all sharing the first point.
    for (std::size_t i = 1; i + 1 < outline_.size(); ++i)
        for (const SDL_FPoint& point : {outline_[0], outline_[i], outline_[i + 1]})
            vertices_.push_back({transform_.apply(point), c, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void Canvas::panel(const Rect& rect, platform::Color color) {
    // The caps keep small panels in proportion: 80 × 40 gets a radius of 10 and a rim of 3.
    const float radius = std::min({18.0f, rect.w / 4, rect.h / 4});
    const float rim = std::min({3.0f, rect.w / 8, rect.h / 8});
    // Three layers, each over the last: the dark shape whose edge stays visible as the rim, the
    // fill, and the sheen across the top.
    fillRoundedRect(rect, radius, darker(color, 0.45f));
    const Rect inner{rect.x + rim, rect.y + rim, rect.w - 2 * rim, rect.h - 2 * rim};
    // Smaller by the rim, so that both curves share their centres and the rim keeps an even width
    // round the corners.
    fillRoundedRect(inner, radius - rim, color);
    // The sheen's alpha follows the panel's, so a translucent panel does not get too strong a
    // highlight.
    fillRoundedRect({inner.x, inner.y, inner.w, std::min(inner.h / 2, 2 * radius)}, radius - rim,
                    {1, 1, 1, kPanelSheen * color.a});
}

void Canvas::slider(const Rect& rect, float fraction, platform::Color color) {
    const SliderShape shape = sliderShape(rect);
    const float knob = shape.knobAt(fraction), half = shape.bar / 2;
    const platform::Color track = darker(color, 0.55f);
    // The track runs the knob's whole travel, its filled part from the start to the knob.
    if (shape.upright) {
        // Upright, the start is at the bottom and has the larger y, so lengths are start minus
        // end. The extra bar width adds half a bar beyond each end, where the rounded ends sit.
        fillRoundedRect({shape.across - half, shape.end - half, shape.bar, shape.start - shape.end + shape.bar}, half,
                        track);
        fillRoundedRect({shape.across - half, knob - half, shape.bar, shape.start - knob + shape.bar}, half, color);
        // A dark disc with a lighter one at 0.8 of its radius on top, which leaves a rim round the
        // knob.
        fillCircle(shape.across, knob, shape.knobRadius, darker(color, 0.5f));
        fillCircle(shape.across, knob, shape.knobRadius * 0.8f, lighter(color, 0.6f));
        return;
    }
    fillRoundedRect({shape.start - half, shape.across - half, shape.end - shape.start + shape.bar, shape.bar}, half,
                    track);
    fillRoundedRect({shape.start - half, shape.across - half, knob - shape.start + shape.bar, shape.bar}, half, color);
    fillCircle(knob, shape.across, shape.knobRadius, darker(color, 0.5f));
    fillCircle(knob, shape.across, shape.knobRadius * 0.8f, lighter(color, 0.6f));
}

}  // namespace frontend
