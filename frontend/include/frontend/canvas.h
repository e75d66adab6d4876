#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/drawing.h"
#include "frontend/scene_view.h"
#include "platform/color.h"

namespace frontend {

platform::Color lighter(platform::Color color, float amount);
platform::Color darker(platform::Color color, float amount);
// How a button shows the pointer: its fill a little lighter while hovered, darker
// while held; a shade that would leave the colour of its label's text (if it has
// one) below 4.5:1 turns the other way, so that the feedback never makes a label
// hard to read.
platform::Color pointerShade(platform::Color fill, std::optional<platform::Color> text, bool held);
SDL_Color toSdl(platform::Color color);

// What a drawing's "paint" and "trim" parts are filled with.
struct DrawingColors {
    platform::Color paint;
    platform::Color trim;
};

// Where a drawing's own coordinates land on the screen: a rotation and uniform
// scale, then a move. The identity leaves screen coordinates as they are.
struct Transform {
    float xx = 1, xy = 0, yx = 0, yy = 1;  // the linear part: screen x = xx * x + xy * y, ...
    float dx = 0, dy = 0;

    // `from` (a point of the drawing) lands on `to`, the drawing turned by `angle`
    // radians (counter-clockwise as the player sees it) and scaled by `scale`.
    static Transform placing(SDL_FPoint from, SDL_FPoint to, float angle, float scale);
    SDL_FPoint apply(SDL_FPoint point) const {
        return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
    }
    bool identity() const { return xx == 1 && xy == 0 && yx == 0 && yy == 1 && dx == 0 && dy == 0; }
    float scale() const { return std::hypot(xx, xy); }
};

// Filled shapes on an SDL renderer, in screen coordinates, alpha blended. The
// vertex buffer is kept between calls, so drawing a frame allocates nothing.
class Canvas {
public:
    explicit Canvas(SDL_Renderer& renderer) : renderer_(&renderer) {}

    // Every shape drawn until the next setTransform goes through `transform` (a
    // turned car); rects then become polygons.
    void setTransform(const Transform& transform) { transform_ = transform; }
    const Transform& transform() const { return transform_; }

    void fillRect(const Rect& rect, platform::Color color);
    void fillRoundedRect(const Rect& rect, float radius, platform::Color color);
    void fillCircle(float cx, float cy, float radius, platform::Color color);
    // Convex outlines only: the fill is a fan from the first point.
    void fillPolygon(std::span<const SDL_FPoint> points, platform::Color color);
    // Triangles, three points each, in one colour and one call to the renderer: a
    // ground of many segments costs the renderer one draw.
    void fillTriangles(std::span<const SDL_FPoint> points, platform::Color color);

    // A content drawing filling `box`: its parts, then its wheel at each of its places,
    // turned by `wheelTurn` turns (clockwise, as a wheel rolling right turns).
    void drawing(const Rect& box, const engine::Drawing& drawing, const DrawingColors& colors, float wheelTurn);
    // Its parts alone, and its wheel alone at `centre` with `radius`, turned by `angle`
    // radians clockwise: a race puts each wheel where the physics has it.
    void drawingBody(const Rect& box, const engine::Drawing& drawing, const DrawingColors& colors);
    void drawingWheel(const engine::Drawing& drawing, SDL_FPoint centre, float radius, float angle,
                      const DrawingColors& colors);
    // A rounded panel with a darker rim and a light top edge.
    void panel(const Rect& rect, platform::Color color);
    // A slider's track across the rect, filled up to `fraction`, with its knob.
    void slider(const Rect& rect, float fraction, platform::Color color);

private:
    void roundedOutline(const Rect& rect, float radius);
    void flushFan(platform::Color color);

    SDL_Renderer* renderer_;
    Transform transform_;
    std::vector<SDL_FPoint> shape_;  // a drawing's polygon, placed in the box
    std::vector<SDL_FPoint> outline_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace frontend
