/*
 * Paints a content drawing by walking its parts in list order, so later parts cover earlier ones.
 * The body goes down first, then the wheel's parts are painted once for each entry in
 * drawing.wheels, all turned by the same angle. Both passes take their colours from fillOf and
 * gather polygon corners in the shared scratch vector shape_, which is cleared before each use.
 */
#include <cmath>
#include <numbers>

#include "frontend/canvas.h"

// A content drawing's parts, laid out in parts of its box (x across, y down), so that
// one drawing serves every size.

namespace frontend {

namespace {

// Maps a drawing's parts onto its box, grown by `grow` pixels on every side.
struct Layout {
    Rect box;
    float grow = 0;

    // In a box 100 wide with grow 3, x = 0 lands 3 pixels left of the box and x = 1 lands 3 pixels
    // right of it, while x = 0.5 stays in the middle.
    SDL_FPoint at(float x, float y) const {
        return {box.x - grow + x * (box.w + 2 * grow), box.y - grow + y * (box.h + 2 * grow)};
    }
};

// Only Paint parts heed darken; Trim and Fixed ignore it.
platform::Color fillOf(const engine::DrawingPart& part, const DrawingColors& colors) {
    switch (part.fill) {
        case engine::DrawingPart::Fill::Paint:
            return part.darken > 0 ? darker(colors.paint, part.darken) : colors.paint;
        case engine::DrawingPart::Fill::Trim: return colors.trim;
        case engine::DrawingPart::Fill::Fixed: break;
    }
    // A fixed colour fades with the paint, so that a faded drawing fades as a whole.
    return {part.color.r, part.color.g, part.color.b, part.color.a * colors.paint.a};
}

}  // namespace

// wheelTurn counts whole turns, so 0.25 becomes a quarter circle. A wheel's radius is a share of
// the box height alone, which keeps it round whatever the box's proportions.
void Canvas::drawing(const Rect& box, const engine::Drawing& drawing, const DrawingColors& colors, float wheelTurn) {
    drawingBody(box, drawing, colors);
    const Layout plain{box};
    for (const engine::WheelPlace& place : drawing.wheels)
        drawingWheel(drawing, plain.at(place.x, place.y), place.radius * box.h,
                     2 * std::numbers::pi_v<float> * wheelTurn, colors);
}

void Canvas::drawingBody(const Rect& box, const engine::Drawing& drawing, const DrawingColors& colors) {
    using Shape = engine::DrawingPart::Shape;
    for (const engine::DrawingPart& part : drawing.parts) {
        // grow is given as a share of the height: 0.03 in a box 100 high adds 3 pixels on all four
        // sides.
        const Layout layout{box, part.grow * box.h};
        const platform::Color color = fillOf(part, colors);
        switch (part.shape) {
            case Shape::Polygon:
                shape_.clear();
                // points is a flat list of x, y pairs. Testing i + 1 drops an odd last number and
                // copes with an empty list, where size() - 1 would wrap round.
                for (std::size_t i = 0; i + 1 < part.points.size(); i += 2)
                    shape_.push_back(layout.at(part.points[i], part.points[i + 1]));
                fillPolygon(shape_, color);
                break;
            case Shape::Box: {
                const SDL_FPoint corner = layout.at(part.x, part.y);
                const Rect area{corner.x, corner.y, part.w * (box.w + 2 * layout.grow),
                                part.h * (box.h + 2 * layout.grow)};
                if (part.radius > 0)
                    fillRoundedRect(area, part.radius * box.h, color);
                else
                    fillRect(area, color);
                break;
            }
            case Shape::Circle: {
                const SDL_FPoint centre = layout.at(part.x, part.y);
                // The radius gets grow added in full, since the layout moves only the centre.
                fillCircle(centre.x, centre.y, part.radius * box.h + layout.grow, color);
                break;
            }
        }
    }
}

// The wheel's parts in units of its radius, turned about its centre.
void Canvas::drawingWheel(const engine::Drawing& drawing, SDL_FPoint centre, float radius, float angle,
                          const DrawingColors& colors) {
    const float cosine = std::cos(angle), sine = std::sin(angle);
    // Turns the point first, then scales and shifts it. With y running down, a positive angle
    // turns clockwise on screen: (1, 0) after a quarter turn lies straight below the centre.
    const auto placed = [&](float x, float y) {
        return SDL_FPoint{centre.x + radius * (x * cosine - y * sine), centre.y + radius * (x * sine + y * cosine)};
    };
    for (const engine::DrawingPart& part : drawing.wheel) {
        const platform::Color color = fillOf(part, colors);
        if (part.shape == engine::DrawingPart::Shape::Polygon) {
            shape_.clear();
            for (std::size_t i = 0; i + 1 < part.points.size(); i += 2)
                shape_.push_back(placed(part.points[i], part.points[i + 1]));
            fillPolygon(shape_, color);
        } else if (part.shape == engine::DrawingPart::Shape::Circle) {
            const SDL_FPoint at = placed(part.x, part.y);
            fillCircle(at.x, at.y, part.radius * radius, color);
        }
    }
}

}  // namespace frontend
