#pragma once

#include <span>
#include <vector>

#include <SDL.h>

#include "engine/race.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "platform/color.h"

namespace frontend {

// The band of the screen that a level's controls leave clear for the race: below the top
// row of buttons, above the pedals under the thumbs. The camera keeps the cars in it.
inline constexpr float kClearTop = kScreenHeight * 0.16f;
inline constexpr float kClearBottom = kScreenHeight * 0.56f;

// Where the race's world (metres, y up) lands on the 1280 × 720 screen (pixels, y down).
struct RaceCamera {
    float centreX = 0, centreY = 0;  // the world point drawn at kFocusX, focusY
    float scale = 1;                 // pixels per metre

    static constexpr float kFocusX = kScreenWidth / 2.0f;
    // Low in the clear band while the cars are level, so that the level's scenery shows
    // above the road; the camera raises it when one car climbs far above the other.
    static constexpr float kRestingFocusY = kScreenHeight * 0.47f;
    float focusY = kRestingFocusY;

    SDL_FPoint toScreen(float x, float y) const {
        return {kFocusX + (x - centreX) * scale, focusY - (y - centreY) * scale};
    }
    float worldX(float screenX) const { return centreX + (screenX - kFocusX) / scale; }
};

// The camera that keeps every car of the race in view: centred between them, as
// close as the gap allows (no closer than kNearest, no farther than kFarthest
// pixels per metre). A pure function of the cars' drawn poses, so that the same
// frame of a race always shows the same picture.
RaceCamera followingCamera(const engine::RaceView& race);
inline constexpr float kNearest = 40;
inline constexpr float kFarthest = 4;

// How far below its pose a car of the race is drawn, in metres: the lower of two
// cars drives in the near lane and the taller in the far one, whose top then shows
// above the other as they go side by side (as tall: row 2's car is the near one).
// The physics knows one lane; this is the picture's depth only.
float laneDrop(std::span<const engine::RaceCar> cars, const engine::RaceCar& car);
inline constexpr float kNearLane = 0.35f;  // metres lower than the far lane on the screen

// The ground's height under x: the polyline between its points, level beyond its ends.
float groundHeight(std::span<const engine::WorldPoint> ground, float x);

// Where a car's art lands on the screen: from its box (`art`, the vehicle's sprite
// size, y down) to the screen. The art's wheels sit on the car's: the middle of its
// first and last wheel places (rear and front) lands between the car's two wheels,
// the body turned with the chassis and scaled to the chassis's width, so that the
// body rides on its wheels as the suspension holds them. An art without two wheels
// is centred on the chassis.
Transform carArtPlacement(const engine::RaceView& race, const engine::RaceCar& car, const RaceCamera& camera,
                          const engine::Drawing& drawing, const Rect& art);

// Draws a race: the ground with its start and finish lines, and each car at its
// poses of this frame (between the last two physics steps). The vertex lists are
// kept between frames, so drawing a race allocates nothing once it runs.
class RaceDrawing {
public:
    // The land under the polyline in `land` (its top edge a lighter band), distance
    // posts, the start line and the chequered finish.
    void world(Canvas& canvas, const engine::RaceView& race, const RaceCamera& camera, platform::Color land);
    // The body of the car's drawing (as the garage draws it in `art`, a box of the
    // vehicle's sprite size) where carArtPlacement puts it, and the drawing's wheel at
    // each wheel, where it is and turned as it turns; a middle wheel of the art, which
    // the car has no body for, in its place on the body.
    void car(Canvas& canvas, const engine::RaceView& race, const engine::RaceCar& car, const RaceCamera& camera,
             const engine::Drawing& drawing, const DrawingColors& colors, const Rect& art);

private:
    void finishLine(Canvas& canvas, std::span<const engine::WorldPoint> ground, const RaceCamera& camera, float x);

    // Triangles, one list a colour.
    std::vector<SDL_FPoint> land_;
    std::vector<SDL_FPoint> edge_;
    std::vector<SDL_FPoint> light_;
    std::vector<SDL_FPoint> dark_;
};

}  // namespace frontend
