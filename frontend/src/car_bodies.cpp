/*
 * Paints a car from the side by picking a Body from a table and mapping its parts onto the given
 * rect. Canvas::car works from back to front: shadow, dark outline, paint, marking, windows and
 * lamps, then the wheels through Canvas::wheel. That order is what hides the overlaps between
 * parts, so moving a step changes the picture. Sizes that must look alike in both directions, such
 * as radii and the outline, are taken from the rect's height.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "frontend/canvas.h"

// The car bodies. Each is drawn from parts laid out in parts of its rect (x across,
// y down, the ground at the bottom), so that one table serves every size.

namespace frontend {

namespace {

struct Point {
    float x, y;
};
struct Box {
    float x, y, w, h;
};
struct Lamp {
    Box box;
    bool front;
};

// The table fills these fields by position, so a field added in the middle shifts the values after
// it. The last two have defaults and may be left out, but an entry that sets top must spell out
// spareWheel first, as the van does.
struct Body {
    std::string_view name;
    std::vector<std::vector<Point>> shells;  // convex outlines in the paint
    std::vector<Box> rounded;                // rounded boxes in the paint
    std::vector<Point> cabin;                // in a darker paint, or the trim for a "roof" livery
    std::vector<std::vector<Point>> windows;
    std::vector<Box> dark;  // bumpers, sills, racks
    // y is the centre line of the marking, not its top edge; h stays 0 in the table and is not
    // read.
    Box band;               // where stripes and arrows run
    Point door;             // where a disc sits
    // The x of each wheel's centre; the count is free, and the truck has three.
    std::vector<float> wheels;
    float wheelRadius;  // in parts of the height
    std::vector<Lamp> lamps;
    bool spareWheel = false;
    // A width of 0 means there is no such panel, which car() tests before painting it.
    Box top{};  // a body without a cabin: what a "roof" livery paints
};

const platform::Color kGlass{0.72f, 0.86f, 0.96f, 1};
const platform::Color kOutline{0.06f, 0.06f, 0.08f, 1};
const platform::Color kTyre{0.11f, 0.11f, 0.13f, 1};
const platform::Color kRim{0.8f, 0.81f, 0.84f, 1};
const platform::Color kSpoke{0.3f, 0.3f, 0.34f, 1};
const platform::Color kChrome{0.2f, 0.2f, 0.23f, 1};
const platform::Color kHeadlight{1.0f, 0.92f, 0.55f, 1};
const platform::Color kTaillight{0.9f, 0.1f, 0.1f, 1};
constexpr int kSpokes = 5;

// A three-box car's lamps, at the ends of its lower body.
const std::vector<Lamp> kCarLamps = {{{0.93f, 0.47f, 0.065f, 0.09f}, true}, {{0.008f, 0.47f, 0.04f, 0.09f}, false}};

// The saloon must stay first, because bodyNamed falls back to entry 0. kCarLamps has to be defined
// above this table: objects in one source file are initialised in order, and the entries copy it.
const std::array<Body, 8> kBodies = {{
    {"saloon",
     {},
     {{0, 0.40f, 1, 0.40f}},
     {{0.22f, 0.44f}, {0.33f, 0.08f}, {0.64f, 0.08f}, {0.79f, 0.44f}},
     {{{0.27f, 0.41f}, {0.35f, 0.14f}, {0.48f, 0.14f}, {0.48f, 0.41f}},
      {{0.51f, 0.41f}, {0.51f, 0.14f}, {0.625f, 0.14f}, {0.735f, 0.41f}}},
     {{0.02f, 0.68f, 0.96f, 0.1f}},
     {0.03f, 0.56f, 0.94f, 0},
     {0.5f, 0.58f},
     {0.22f, 0.78f},
     0.2f,
     kCarLamps},
    {"hatchback",
     {},
     {{0, 0.40f, 1, 0.40f}},
     {{0.05f, 0.46f}, {0.15f, 0.07f}, {0.56f, 0.06f}, {0.80f, 0.44f}},
     {{{0.13f, 0.42f}, {0.2f, 0.14f}, {0.35f, 0.13f}, {0.35f, 0.42f}},
      {{0.38f, 0.42f}, {0.38f, 0.13f}, {0.54f, 0.12f}, {0.72f, 0.42f}}},
     {{0.02f, 0.68f, 0.96f, 0.1f}},
     {0.03f, 0.56f, 0.94f, 0},
     {0.44f, 0.58f},
     {0.2f, 0.8f},
     0.21f,
     kCarLamps},
    {"estate",
     {},
     {{0, 0.40f, 1, 0.40f}},
     {{0.03f, 0.44f}, {0.06f, 0.07f}, {0.62f, 0.07f}, {0.79f, 0.44f}},
     {{{0.08f, 0.41f}, {0.09f, 0.13f}, {0.3f, 0.13f}, {0.3f, 0.41f}},
      {{0.33f, 0.41f}, {0.33f, 0.13f}, {0.5f, 0.13f}, {0.5f, 0.41f}},
      {{0.53f, 0.41f}, {0.53f, 0.13f}, {0.605f, 0.13f}, {0.735f, 0.41f}}},
     {{0.02f, 0.68f, 0.96f, 0.1f}, {0.1f, 0.03f, 0.46f, 0.04f}},
     {0.03f, 0.56f, 0.94f, 0},
     {0.42f, 0.58f},
     {0.2f, 0.8f},
     0.2f,
     kCarLamps},
    {"pickup",
     {},
     {{0.36f, 0.40f, 0.64f, 0.40f}, {0, 0.36f, 0.4f, 0.44f}},
     {{0.40f, 0.44f}, {0.44f, 0.06f}, {0.66f, 0.06f}, {0.78f, 0.44f}},
     {{{0.47f, 0.41f}, {0.48f, 0.12f}, {0.645f, 0.12f}, {0.74f, 0.41f}}},
     {{0.01f, 0.36f, 0.38f, 0.05f}, {0.02f, 0.7f, 0.96f, 0.1f}},
     {0.02f, 0.56f, 0.95f, 0},
     {0.57f, 0.58f},
     {0.18f, 0.8f},
     0.21f,
     {{{0.93f, 0.47f, 0.065f, 0.09f}, true}, {{0.008f, 0.44f, 0.035f, 0.1f}, false}}},
    {"van",
     {{{0.01f, 0.06f}, {0.70f, 0.04f}, {0.80f, 0.08f}, {0.97f, 0.40f}, {0.99f, 0.80f}, {0.01f, 0.80f}}},
     {},
     {},
     {{{0.06f, 0.14f}, {0.30f, 0.14f}, {0.30f, 0.36f}, {0.06f, 0.36f}},
      {{0.34f, 0.14f}, {0.58f, 0.14f}, {0.58f, 0.36f}, {0.34f, 0.36f}},
      {{0.72f, 0.12f}, {0.79f, 0.12f}, {0.92f, 0.40f}, {0.72f, 0.40f}}},
     {{0.01f, 0.7f, 0.98f, 0.1f}},
     {0.03f, 0.52f, 0.94f, 0},
     {0.46f, 0.56f},
     {0.19f, 0.8f},
     0.17f,
     {{{0.94f, 0.46f, 0.05f, 0.08f}, true}, {{0.012f, 0.44f, 0.03f, 0.12f}, false}},
     false,
     {0.02f, 0.05f, 0.7f, 0.07f}},
    {"sports",
     {{{0.0f, 0.50f}, {0.08f, 0.40f}, {0.60f, 0.36f}, {1.0f, 0.56f}, {1.0f, 0.80f}, {0.0f, 0.80f}}},
     {},
     {{0.26f, 0.40f}, {0.38f, 0.12f}, {0.56f, 0.12f}, {0.74f, 0.40f}},
     {{{0.32f, 0.38f}, {0.40f, 0.17f}, {0.55f, 0.17f}, {0.68f, 0.38f}}},
     {{0.0f, 0.28f, 0.12f, 0.06f}, {0.03f, 0.33f, 0.03f, 0.09f}, {0.02f, 0.72f, 0.96f, 0.08f}},
     {0.03f, 0.62f, 0.94f, 0},
     {0.47f, 0.6f},
     {0.2f, 0.8f},
     0.24f,
     {{{0.94f, 0.57f, 0.055f, 0.07f}, true}, {{0.005f, 0.52f, 0.04f, 0.08f}, false}}},
    {"jeep",
     {},
     {{0.02f, 0.38f, 0.96f, 0.38f}},
     {{0.14f, 0.42f}, {0.16f, 0.05f}, {0.62f, 0.05f}, {0.70f, 0.42f}},
     {{{0.2f, 0.39f}, {0.21f, 0.11f}, {0.4f, 0.11f}, {0.4f, 0.39f}},
      {{0.43f, 0.39f}, {0.43f, 0.11f}, {0.6f, 0.11f}, {0.655f, 0.39f}}},
     {{0.18f, 0.0f, 0.42f, 0.05f}, {0.0f, 0.66f, 1.0f, 0.1f}},
     {0.05f, 0.52f, 0.9f, 0},
     {0.47f, 0.55f},
     {0.22f, 0.78f},
     0.25f,
     {{{0.93f, 0.44f, 0.05f, 0.09f}, true}, {{0.025f, 0.42f, 0.03f, 0.1f}, false}},
     true},
    {"truck",
     {{{0.70f, 0.16f}, {0.88f, 0.16f}, {0.99f, 0.46f}, {0.99f, 0.80f}, {0.70f, 0.80f}}},
     {{0.0f, 0.02f, 0.68f, 0.72f}},
     {},
     {{{0.74f, 0.22f}, {0.86f, 0.22f}, {0.94f, 0.44f}, {0.74f, 0.44f}}},
     {{0.0f, 0.72f, 0.99f, 0.08f}},
     {0.03f, 0.38f, 0.62f, 0},
     {0.34f, 0.38f},
     {0.15f, 0.48f, 0.85f},
     0.15f,
     {{{0.95f, 0.52f, 0.04f, 0.08f}, true}, {{0.0f, 0.6f, 0.03f, 0.1f}, false}},
     false,
     {0.0f, 0.02f, 0.68f, 0.14f}},
}};

// An unknown or empty name gives the saloon, so callers need no check. The reference points into
// kBodies and stays good for the life of the program.
const Body& bodyNamed(std::string_view name) {
    for (const Body& body : kBodies)
        if (body.name == name) return body;
    return kBodies[0];
}

// Maps a body's parts onto its rect, grown by `grow` pixels on every side.
struct Layout {
    Rect rect;
    float grow = 0;

    SDL_FPoint at(Point p) const {
        return {rect.x - grow + p.x * (rect.w + 2 * grow), rect.y - grow + p.y * (rect.h + 2 * grow)};
    }
    // The size scales with the grown rect just as the corner does, so a box with x = 0 and w = 1
    // spans the full grown width.
    Rect box(Box b) const {
        const SDL_FPoint corner = at({b.x, b.y});
        return {corner.x, corner.y, b.w * (rect.w + 2 * grow), b.h * (rect.h + 2 * grow)};
    }
};

}  // namespace

void Canvas::car(const Rect& r, const CarLook& look) {
    // "car" is accepted as another name for the saloon.
    const Body& body = bodyNamed(look.body == "car" ? "saloon" : look.body);
    // The paint's alpha fades the fixed colours too, through faded. look.trim is used as it comes,
    // with its own alpha.
    const float alpha = look.paint.a;
    const auto faded = [alpha](platform::Color c) { return platform::Color{c.r, c.g, c.b, c.a * alpha}; };
    const Layout plain{r};
    // Borrows the canvas's scratch vector to save an allocation per polygon. The polygon lambda
    // refills it each time, so its contents don't outlast one call.
    std::vector<SDL_FPoint>& points = shape_;
    const auto polygon = [&](const Layout& layout, std::span<const Point> outline, platform::Color color) {
        points.clear();
        for (const Point& p : outline) points.push_back(layout.at(p));
        fillPolygon(points, color);
    };
    // Run twice, once with the outline layout and once with the plain one, so both passes cover
    // the same parts.
    const auto shell = [&](const Layout& layout, platform::Color color) {
        for (const auto& outline : body.shells) polygon(layout, outline, color);
        for (const Box& b : body.rounded) fillRoundedRect(layout.box(b), 0.16f * r.h, color);
    };

    // The shadow lies between 0.88 and 0.98 of the height and goes down first, so that the body
    // and wheels cover it.
    fillRoundedRect(plain.box({0.04f, 0.88f, 0.92f, 0.1f}), 0.05f * r.h, {0, 0, 0, 0.28f * alpha});
    // The outline: the same parts a little larger, in near black, under the paint.
    const Layout outline{r, std::max(2.0f, 0.03f * r.h)};
    // The outline is 3% of the height but at least 2 pixels: 6 at a height of 200, 2 at a height
    // of 50. Both dark shapes go down before any paint; otherwise the shell's outline would draw a
    // line across the painted cabin.
    if (!body.cabin.empty()) polygon(outline, body.cabin, faded(kOutline));
    shell(outline, faded(kOutline));
    // Centred on the rect's left edge, so half of it sticks out behind the car. The shell painted
    // later covers most of the other half.
    if (body.spareWheel) {
        const SDL_FPoint spare = plain.at({0.0f, 0.5f});
        fillCircle(spare.x, spare.y, 0.2f * r.h, faded(kOutline));
        fillCircle(spare.x, spare.y, 0.17f * r.h, faded(kTyre));
        fillCircle(spare.x, spare.y, 0.08f * r.h, look.trim);
    }

    const bool roof = look.marking == "roof";
    // The cabin goes before the shell, which then hides its lower edge: the saloon's cabin reaches
    // down to 0.44 while its shell starts at 0.40.
    if (!body.cabin.empty()) polygon(plain, body.cabin, roof ? look.trim : darker(look.paint, 0.1f));
    shell(plain, look.paint);
    for (const Box& b : body.dark) fillRoundedRect(plain.box(b), 0.03f * r.h, darker(look.paint, 0.45f));
    // Bodies without a cabin show the "roof" marking here, over the shell, since there is no cabin
    // to take the trim.
    if (roof && body.top.w > 0) fillRect(plain.box(body.top), look.trim);

    const Box band = body.band;
    // A marking that matches none of these names leaves the car plain. For the saloon, with its
    // band at 0.56, the stripe runs from 0.51 to 0.61 of the height.
    if (look.marking == "stripe") {
        fillRect(plain.box({band.x, band.y - 0.05f, band.w, 0.1f}), look.trim);
    } else if (look.marking == "twin") {
        fillRect(plain.box({band.x, band.y - 0.08f, band.w, 0.045f}), look.trim);
        fillRect(plain.box({band.x, band.y + 0.02f, band.w, 0.045f}), look.trim);
    } else if (look.marking == "disc") {
        const SDL_FPoint centre = plain.at(body.door);
        fillCircle(centre.x, centre.y, 0.17f * r.h, look.trim);
        // A smaller circle of paint on top turns the disc into a ring.
        fillCircle(centre.x, centre.y, 0.09f * r.h, look.paint);
    } else if (look.marking == "arrows") {
        for (int i = 0; i < 3; ++i) {
            // Arrows start at 12%, 32% and 52% of the band's length. Each tip lies 0.1 of the
            // rect's width further right, towards the headlights.
            const float x = band.x + band.w * (0.12f + 0.2f * float(i));
            const std::array arrow = {Point{x, band.y - 0.1f}, Point{x + 0.1f, band.y}, Point{x, band.y + 0.1f}};
            polygon(plain, arrow, look.trim);
        }
    }

    // Glass and lamps follow the marking so that a stripe or arrow can't run over them.
    for (const auto& window : body.windows) polygon(plain, window, faded(kGlass));
    for (const Lamp& lamp : body.lamps)
        fillRoundedRect(plain.box(lamp.box), 0.03f * r.h, faded(lamp.front ? kHeadlight : kTaillight));

    // Wheels come last, so stopping here leaves a finished body without them.
    if (!look.wheels) return;
    const float radius = body.wheelRadius * r.h;
    // The centre height puts the bottom of the tyre at 0.96 whatever its size: the saloon's 0.2
    // gives a centre at 0.76. That keeps every body standing within its shadow.
    for (const float fx : body.wheels)
        wheel(plain.at({fx, 0.96f - body.wheelRadius}), radius, 2 * std::numbers::pi_v<float> * look.wheelTurn, alpha,
              outline.grow);
}

// turn is in radians here, unlike look.wheelTurn, which counts whole turns. An outline of 0 leaves
// out the dark ring.
void Canvas::wheel(SDL_FPoint c, float radius, float turn, float alpha, float outline) {
    const auto faded = [alpha](platform::Color color) {
        return platform::Color{color.r, color.g, color.b, color.a * alpha};
    };
    if (outline > 0) fillCircle(c.x, c.y, radius + outline, faded(kOutline));
    fillCircle(c.x, c.y, radius, faded(kTyre));
    fillCircle(c.x, c.y, 0.62f * radius, faded(kRim));
    for (int i = 0; i < kSpokes; ++i) {
        // Five spokes lie 72 degrees apart, and turn shifts them all together.
        const float angle = turn + 2 * std::numbers::pi_v<float> * float(i) / kSpokes;
        const float along = 0.58f * radius, across = 0.07f * radius;
        // (ux, uy) points along the spoke and (-uy, ux) across it. The four corners go round the
        // rectangle in order, from the wheel's centre out to 0.58 of the radius, just inside the
        // rim's 0.62.
        const float ux = std::cos(angle), uy = std::sin(angle);
        const std::array spoke = {SDL_FPoint{c.x - uy * across, c.y + ux * across},
                                  SDL_FPoint{c.x + ux * along - uy * across, c.y + uy * along + ux * across},
                                  SDL_FPoint{c.x + ux * along + uy * across, c.y + uy * along - ux * across},
                                  SDL_FPoint{c.x + uy * across, c.y - ux * across}};
        fillPolygon(spoke, faded(kSpoke));
    }
    // Painted after the spokes to cover the place where their inner ends meet.
    fillCircle(c.x, c.y, 0.18f * radius, faded(kChrome));
}

}  // namespace frontend
