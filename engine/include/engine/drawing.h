#pragma once

#include <string>
#include <vector>

#include "platform/class_builder.h"
#include "platform/color.h"

namespace engine {

// A picture made of filled shapes, as an art file describes it (docs/content-format.md,
// "Art file"), read and checked by the content loader and shared by every object that
// draws it. The front end draws it into a box; headless it is only data.
struct DrawingPart {
    enum class Shape { Polygon, Box, Circle };
    // Where its colour comes from: fixed (and faded with the paint), the paint, or the trim.
    enum class Fill { Fixed, Paint, Trim };

    Shape shape = Shape::Box;
    std::vector<float> points = {};    // a polygon's x y pairs, convex
    float x = 0, y = 0, w = 0, h = 0;  // a box; a circle's centre is x, y
    float radius = 0;                  // a circle's; a box's corners (its "round")
    float grow = 0;                    // drawn that much larger on every side
    Fill fill = Fill::Fixed;
    platform::Color color{1, 1, 1, 1};  // a fixed fill's
    float darken = 0;                   // a paint fill's, 0..1
};

// Where one wheel sits, in the drawing's box.
struct WheelPlace {
    float x = 0, y = 0, radius = 0;
};

struct Drawing {
    std::string name;  // the art file's path, as content names it
    // In fractions of the box (x across, y down); sizes in fractions of its height.
    std::vector<DrawingPart> parts;
    std::vector<WheelPlace> wheels;
    // One wheel, drawn at each place after the parts, in units of the wheel's radius
    // around its centre, turned with the wheel.
    std::vector<DrawingPart> wheel;
};

}  // namespace engine

namespace platform::detail {
template <>
struct FieldKindOf<const engine::Drawing*> {
    static constexpr FieldKind kind = FieldKind::Drawing;
};
}  // namespace platform::detail
