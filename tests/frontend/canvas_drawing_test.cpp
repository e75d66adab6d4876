/*
 * These tests render small drawings through frontend::Canvas into an off-screen SDL surface and
 * check single pixels of the result. The fixture owns the surface, the software renderer on it and
 * the canvas on that; each test first asserts that the canvas exists, since a failed SDL step
 * leaves it null. A test fills an engine::Drawing with parts or wheels, passes it to draw(), which
 * clears to black and draws, then reads colours with at(). A second draw() starts from black
 * again, so nothing carries over between the two.
 */
#include <cstdint>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/drawing.h"
#include "frontend/canvas.h"

// A content drawing as the canvas lays it out in its box, read back from the
// software renderer.

namespace {

using Part = engine::DrawingPart;

class DrawingOnCanvas : public testing::Test {
protected:
    DrawingOnCanvas() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer != nullptr) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            canvas = std::make_unique<frontend::Canvas>(*renderer);
        }
    }
    // Teardown runs opposite to construction: the canvas was built on the renderer, and the
    // renderer draws into the surface, so each goes before what it stands on.
    ~DrawingOnCanvas() override {
        canvas.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }

    // Draws into the box 0, 0, 200 × 100 on black.
    void draw(const engine::Drawing& drawing, frontend::DrawingColors colors, float turn = 0) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        canvas->drawing({0, 0, 200, 100}, drawing, colors, turn);
        // Presenting flushes SDL's batched draw commands; before that the surface's pixels may not
        // hold the drawing yet.
        SDL_RenderPresent(renderer);
    }
    // RGBA32 lays the bytes out as R, G, B, A on any byte order, so indices 0 to 2 of the result
    // are red, green and blue. Rows are pitch bytes apart, which may exceed 200 * 4.
    const std::uint8_t* at(int x, int y) const {
        return static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<frontend::Canvas> canvas;
};

TEST_F(DrawingOnCanvas, PartsTakeThePaintTheTrimOrTheirOwnColourFadedWithThePaint) {
    ASSERT_NE(canvas, nullptr) << SDL_GetError();
    engine::Drawing drawing;
    // Part coordinates are shares of the box: a width of 0.25 covers 50 of its 200 px, so the four
    // strips have their middles at x = 25, 75, 125 and 175.
    drawing.parts.push_back({.shape = Part::Shape::Box, .x = 0, .y = 0, .w = 0.25f, .h = 1, .fill = Part::Fill::Paint});
    drawing.parts.push_back(
        {.shape = Part::Shape::Box, .x = 0.25f, .y = 0, .w = 0.25f, .h = 1, .fill = Part::Fill::Paint, .darken = 0.5f});
    drawing.parts.push_back(
        {.shape = Part::Shape::Box, .x = 0.5f, .y = 0, .w = 0.25f, .h = 1, .fill = Part::Fill::Trim});
    drawing.parts.push_back(
        {.shape = Part::Shape::Polygon, .points = {0.75f, 0, 1, 0, 1, 1, 0.75f, 1}, .color = {0, 0, 1, 1}});
    draw(drawing, {{1, 0, 0, 1}, {0, 1, 0, 1}});
    EXPECT_EQ(at(25, 50)[0], 255) << "paint";
    EXPECT_NEAR(at(75, 50)[0], 128, 2) << "paint darkened by half";
    EXPECT_EQ(at(125, 50)[1], 255) << "trim";
    EXPECT_EQ(at(175, 50)[2], 255) << "its own";
    // Only the paint's alpha is halved: blue at half alpha over black gives about 128, while the
    // opaque trim stays at 255.
    draw(drawing, {{1, 0, 0, 0.5f}, {0, 1, 0, 1}});
    EXPECT_NEAR(at(175, 50)[2], 128, 2) << "its own colour fades with the paint";
    EXPECT_EQ(at(125, 50)[1], 255) << "the trim does not";
}

TEST_F(DrawingOnCanvas, AGrownPartReachesPastItsBoxByItsShareOfTheHeight) {
    ASSERT_NE(canvas, nullptr) << SDL_GetError();
    engine::Drawing drawing;
    drawing.parts.push_back(
        {.shape = Part::Shape::Box, .x = 0.25f, .y = 0.25f, .w = 0.5f, .h = 0.5f, .grow = 0.1f, .color = {1, 1, 1, 1}});
    draw(drawing, {{1, 1, 1, 1}, {1, 1, 1, 1}});
    // The box 50..150 × 25..75 of a box grown by 10 px each side: 45..155 × 20..80.
    EXPECT_EQ(at(47, 50)[0], 255);
    // Each probe lies a few pixels from an edge: 47 and 22 are outside the ungrown box but inside
    // the grown one, 42 and 17 just outside both.
    EXPECT_EQ(at(100, 22)[0], 255);
    EXPECT_EQ(at(42, 50)[0], 0);
    EXPECT_EQ(at(100, 17)[0], 0);
}

// One spoke from the hub to the right: a quarter turn points it down, as a wheel
// rolling right turns.
TEST_F(DrawingOnCanvas, WheelsTurnClockwiseAboutTheirPlaces) {
    ASSERT_NE(canvas, nullptr) << SDL_GetError();
    engine::Drawing drawing;
    drawing.wheels.push_back({0.5f, 0.5f, 0.4f});  // centre 100, 50; radius 40 px
    // Wheel points are in radii from the hub: the spoke covers x 100..140 and y 46..54, so it
    // holds (130, 50) but not (100, 80).
    drawing.wheel.push_back(
        {.shape = Part::Shape::Polygon, .points = {0, -0.1f, 1, -0.1f, 1, 0.1f, 0, 0.1f}, .color = {1, 1, 1, 1}});
    draw(drawing, {{1, 1, 1, 1}, {1, 1, 1, 1}});
    EXPECT_EQ(at(130, 50)[0], 255);
    EXPECT_EQ(at(100, 80)[0], 0);
    // The turn counts whole revolutions, so 0.25 swings the spoke to x 96..104, y 50..90.
    draw(drawing, {{1, 1, 1, 1}, {1, 1, 1, 1}}, 0.25f);
    EXPECT_EQ(at(130, 50)[0], 0);
    EXPECT_EQ(at(100, 80)[0], 255);
}

}  // namespace
