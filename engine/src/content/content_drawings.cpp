/*
 * Builds a Drawing from the JSON of an art file, checking each value on the way and failing at the
 * first wrong one. One DrawingReader serves one drawing: read() takes the body parts, then the
 * wheel places, then the parts of the wheel itself. Both part lists go through readParts and share
 * one running count, so the limit covers the whole drawing. Every geometric number passes through
 * coordinate(), which bounds it before it is narrowed to float.
 */
#include "content/content_drawings.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/limits.h"

namespace engine {

namespace {

// A drawing may reach a little past its box (an outline, a shadow), never far.
constexpr double kFarthest = 10;

// Keeps a reference to the source file, which must outlive the reader, and a part count that is
// not reset between calls.
class DrawingReader {
public:
    explicit DrawingReader(const SourceFile& art) : art_(art) {}

    Drawing read() {
        const Json& root = art_.root();
        expectObject(art_, root, "an art file");
        checkKeys(art_, root, "an art file", {"parts", "wheels", "wheel"});
        Drawing drawing;
        drawing.name = art_.name;
        drawing.parts = readParts(required(art_, root, "parts", "an art file"), "\"parts\"");
        // Places and looks are separate keys: "wheels" says where each wheel sits, "wheel" how
        // they all look. Places without a look are refused, while an empty list of places needs
        // none, and a look without places is accepted.
        if (const Json* wheels = member(root, "wheels")) {
            expectList(art_, *wheels, "\"wheels\"");
            for (const Json& wheel : *wheels) drawing.wheels.push_back(readWheelPlace(wheel));
            const Json* wheel = member(root, "wheel");
            if (wheel == nullptr && !drawing.wheels.empty())
                fail(art_, *wheels, "wheels are placed, but no \"wheel\" says how one looks");
        }
        if (const Json* wheel = member(root, "wheel")) {
            // readParts yields one part per list entry in the same order, so index i below finds
            // the JSON node of the offending box.
            drawing.wheel = readParts(*wheel, "\"wheel\"");
            // A wheel turns, and a box stays upright: only polygons and circles turn with it.
            for (std::size_t i = 0; i < drawing.wheel.size(); ++i)
                if (drawing.wheel[i].shape == DrawingPart::Shape::Box)
                    fail(art_, (*wheel)[i],
                         "a wheel is made of polygons and circles, which turn with it; a box does not");
        }
        return drawing;
    }

private:
    std::vector<DrawingPart> readParts(const Json& list, std::string_view what) {
        expectList(art_, list, what);
        // Added up before any part is read, so a list over the limit is refused before memory is
        // reserved for it. The count runs on from "parts" to "wheel": with a limit of 100, 60 and
        // 50 would fail at the second list. A wheel's parts count once, however many places it
        // has.
        parts_ += list.size();
        if (parts_ > limits::kDrawingParts)
            fail(art_, list,
                 "the drawing has more than " + std::to_string(limits::kDrawingParts) +
                     " parts (the limit on parts per drawing)");
        std::vector<DrawingPart> parts;
        parts.reserve(list.size());
        for (const Json& part : list) parts.push_back(readPart(part));
        return parts;
    }

    DrawingPart readPart(const Json& node) {
        expectObject(art_, node, "a part of a drawing");
        checkKeys(art_, node, "a part", {"polygon", "box", "circle", "radius", "round", "grow", "color", "darken"});
        const Json* polygon = member(node, "polygon");
        const Json* box = member(node, "box");
        const Json* circle = member(node, "circle");
        // Each comparison adds 0 or 1, so a part with no shape and a part with two are caught by
        // the same test.
        if ((polygon != nullptr) + (box != nullptr) + (circle != nullptr) != 1)
            fail(art_, node, "a part is exactly one of \"polygon\", \"box\" and \"circle\"");
        DrawingPart part;
        if (polygon != nullptr) {
            part.shape = DrawingPart::Shape::Polygon;
            expectList(art_, *polygon, "\"polygon\"");
            // The list is flat, so sizes here count numbers and not points: 6 numbers are a
            // triangle, 4 are too few, and 7 leave an x without its y.
            if (polygon->size() % 2 != 0 || polygon->size() < 6 || polygon->size() > 2 * limits::kPolygonPoints)
                fail(art_, *polygon,
                     "a polygon is 3 to " + std::to_string(limits::kPolygonPoints) + " points, as x y pairs; found " +
                         std::to_string(polygon->size()) + " numbers");
            part.points.reserve(polygon->size());
            for (const Json& value : *polygon) part.points.push_back(coordinate(value));
        } else if (box != nullptr) {
            part.shape = DrawingPart::Shape::Box;
            const std::array<float, 4> values = numbers<4>(*box, "a box is [x, y, w, h]");
            part.x = values[0], part.y = values[1], part.w = values[2], part.h = values[3];
            // numbers() lets negatives through, as x and y may be negative, so width and height
            // need their own test. Zero is allowed.
            if (part.w < 0 || part.h < 0) fail(art_, *box, "a box's width and height are not negative");
            // The corner radius of a box is kept in the same member as the radius of a circle; the
            // shape tells which one it is.
            if (const Json* round = member(node, "round")) part.radius = size(*round);
        } else {
            part.shape = DrawingPart::Shape::Circle;
            const std::array<float, 2> values = numbers<2>(*circle, "a circle is its centre, [x, y]");
            part.x = values[0], part.y = values[1];
            part.radius = size(required(art_, node, "radius", "a circle"));
        }
        // checkKeys accepts the keys of all shapes together, so a key that belongs to another
        // shape has to be refused here; otherwise a "round" on a circle would be ignored without a
        // word.
        if (const Json* round = member(node, "round"); round != nullptr && box == nullptr)
            fail(art_, *round, "only a box has rounded corners");
        if (const Json* radius = member(node, "radius"); radius != nullptr && circle == nullptr)
            fail(art_, *radius, "only a circle has a radius");
        if (const Json* grow = member(node, "grow")) part.grow = size(*grow);
        readFill(node, part);
        return part;
    }

    // Settles the fill first, because "darken" is accepted only when the fill is Paint. A string
    // other than "paint" and "trim" goes on to numbers(), which refuses it as not being a list and
    // names the allowed forms.
    void readFill(const Json& node, DrawingPart& part) {
        const Json& color = required(art_, node, "color", "a part");
        if (color.is_string() && color.text() == "paint") {
            part.fill = DrawingPart::Fill::Paint;
        } else if (color.is_string() && color.text() == "trim") {
            part.fill = DrawingPart::Fill::Trim;
        } else {
            const std::array<float, 4> channels =
                numbers<4>(color, "a part's color is \"paint\", \"trim\" or four numbers from 0 to 1 as [r, g, b, a]");
            // coordinate() has only bounded the channels to -10 to 10, so a channel of 1.5 gets
            // this far and is stopped here.
            for (std::size_t i = 0; i < 4; ++i)
                if (!(channels[i] >= 0 && channels[i] <= 1))
                    fail(art_, color[i], "a colour's numbers are from 0 to 1, found " + color[i].dump());
            part.color = {channels[0], channels[1], channels[2], channels[3]};
        }
        if (const Json* darken = member(node, "darken")) {
            if (part.fill != DrawingPart::Fill::Paint) fail(art_, *darken, "only the paint is darkened");
            if (!(darken->is_number() && darken->number() >= 0 && darken->number() <= 1))
                fail(art_, *darken, "darken is a number from 0 to 1");
            part.darken = static_cast<float>(darken->number());
        }
    }

    WheelPlace readWheelPlace(const Json& node) {
        expectObject(art_, node, "a wheel's place");
        checkKeys(art_, node, "a wheel's place", {"at", "radius"});
        const std::array<float, 2> at =
            numbers<2>(required(art_, node, "at", "a wheel's place"), "a wheel's place is its centre, [x, y]");
        return {at[0], at[1], size(required(art_, node, "radius", "a wheel's place"))};
    }

    // A drawing reads a few thousand of these: no allocation for any that is right.
    template <std::size_t count>
    std::array<float, count> numbers(const Json& list, std::string_view form) {
        // The length must match before the loop runs, since the loop writes to a fixed array
        // without checking its index.
        if (!list.is_array() || list.size() != count) fail(art_, list, std::string(form) + ", found " + found(list));
        std::array<float, count> values{};
        std::size_t i = 0;
        for (const Json& value : list) values[i++] = coordinate(value);
        return values;
    }

    // The bound is tested on the double, and the negated form refuses NaN as well. The message
    // spells out the range in words, so it has to change together with kFarthest.
    float coordinate(const Json& value) {
        if (!value.is_number() || !(std::abs(value.number()) <= kFarthest))
            fail(art_, value,
                 "a drawing's numbers lie from -10 to 10 (parts of its box), found " +
                     (value.is_number() ? value.dump() : found(value)));
        return static_cast<float>(value.number());
    }

    // For radii, corner rounding and grow: from 0 to 10, zero included.
    float size(const Json& value) {
        const float number = coordinate(value);
        if (number < 0) fail(art_, value, "a size is not negative, found " + value.dump());
        return number;
    }

    const SourceFile& art_;
    std::size_t parts_ = 0;
};

}  // namespace

// A new reader for each call starts the part count at 0, so one drawing never uses up the limit of
// another.
Drawing readDrawing(const SourceFile& art) {
    return DrawingReader(art).read();
}

}  // namespace engine
