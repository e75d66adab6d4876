#include "frontend/race_view.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frontend {

namespace {

// Room around the cars that the camera keeps in view: ahead, behind and above them.
constexpr float kRoomAcross = 7;
constexpr float kRoomUp = 3;
// How far a car's drawing reaches below its chassis centre: the near lane's drop and the wheels.
constexpr float kBelowChassis = 1.2f;
// The share of the screen's width that the cars and their room may fill.
constexpr float kShareAcross = 0.9f;

constexpr float kEdgeBand = 0.45f;     // metres of lighter land along the ground's top: the road
constexpr float kPostEvery = 25;       // metres between distance posts
constexpr float kPostHeight = 1.2f;    // metres
constexpr float kPostWidth = 0.15f;    // metres
constexpr float kFinishHeight = 3.6f;  // metres of chequered banner above the ground
constexpr int kFinishRows = 9;
constexpr int kFinishColumns = 2;
constexpr float kStartWidth = 0.3f;  // metres

const platform::Color kPostColour{0.95f, 0.95f, 0.92f, 1};
const platform::Color kFinishLight{0.97f, 0.97f, 0.97f, 1};
const platform::Color kFinishDark{0.04f, 0.04f, 0.05f, 1};

void quad(std::vector<SDL_FPoint>& into, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d) {
    for (const SDL_FPoint& point : {a, b, c, a, c, d}) into.push_back(point);
}

// An upright box in the world, from (x, y) up: its four corners on the screen.
void worldBox(std::vector<SDL_FPoint>& into, const RaceCamera& camera, float x, float y, float w, float h) {
    quad(into, camera.toScreen(x, y), camera.toScreen(x + w, y), camera.toScreen(x + w, y + h),
         camera.toScreen(x, y + h));
}

}  // namespace

RaceCamera followingCamera(const engine::RaceView& race) {
    RaceCamera camera{.scale = kNearest};
    if (race.cars.empty()) {
        camera.centreX = race.startX;
        camera.centreY = groundHeight(race.ground, race.startX);
        return camera;
    }
    float left = INFINITY, right = -INFINITY, low = INFINITY, high = -INFINITY;
    for (const engine::RaceCar& car : race.cars) {
        const engine::Pose pose = car.chassis.interpolated(race.alpha);
        left = std::min(left, pose.x);
        right = std::max(right, pose.x);
        low = std::min(low, pose.y);
        high = std::max(high, pose.y);
    }
    camera.centreX = (left + right) / 2;
    camera.centreY = (low + high) / 2;
    const float across = kShareAcross * kScreenWidth / (right - left + 2 * kRoomAcross);
    const float up = (kClearBottom - kClearTop) / (high - low + 2 * kRoomUp);
    camera.scale = std::clamp(std::min(across, up), kFarthest, kNearest);
    const float lowerCarBottom = (high - low) / 2 * camera.scale + kBelowChassis * camera.scale;
    camera.focusY = std::min(RaceCamera::kRestingFocusY, kClearBottom - lowerCarBottom);
    return camera;
}

float laneDrop(std::span<const engine::RaceCar> cars, const engine::RaceCar& car) {
    for (const engine::RaceCar& other : cars)
        if (other.chassisHeight > car.chassisHeight ||
            (other.chassisHeight == car.chassisHeight && other.player < car.player))
            return kNearLane;
    return 0;
}

float groundHeight(std::span<const engine::WorldPoint> ground, float x) {
    if (ground.empty()) return 0;
    if (x <= ground.front().x) return ground.front().y;
    if (x >= ground.back().x) return ground.back().y;
    const auto after = std::upper_bound(ground.begin(), ground.end(), x,
                                        [](float at, const engine::WorldPoint& point) { return at < point.x; });
    const engine::WorldPoint& b = *after;
    const engine::WorldPoint& a = *(after - 1);
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

void RaceDrawing::world(Canvas& canvas, const engine::RaceView& race, const RaceCamera& camera, platform::Color land) {
    const std::span<const engine::WorldPoint> ground = race.ground;
    land_.clear();
    edge_.clear();
    if (ground.size() >= 2) {
        const float from = camera.worldX(0), to = camera.worldX(kScreenWidth);
        const float band = kEdgeBand * camera.scale;
        // Below the lowest line on the screen, so that the land reaches the screen's foot.
        const float foot = kScreenHeight + 1;
        // Level beyond the line's ends, as the physics has it, so that the land reaches the screen's edges.
        const auto segment = [&](engine::WorldPoint a, engine::WorldPoint b) {
            if (b.x < from || a.x > to) return;
            const SDL_FPoint left = camera.toScreen(a.x, a.y), right = camera.toScreen(b.x, b.y);
            quad(land_, left, right, {right.x, std::max(foot, right.y)}, {left.x, std::max(foot, left.y)});
            quad(edge_, left, right, {right.x, right.y + band}, {left.x, left.y + band});
        };
        segment({std::min(from, ground.front().x), ground.front().y}, ground.front());
        for (std::size_t i = 0; i + 1 < ground.size(); ++i) segment(ground[i], ground[i + 1]);
        segment(ground.back(), {std::max(to, ground.back().x), ground.back().y});
    }
    canvas.fillTriangles(land_, land);
    canvas.fillTriangles(edge_, lighter(land, 0.25f));

    // Posts along the way, so that motion shows on level ground too, and the start line.
    light_.clear();
    const float first = std::ceil(camera.worldX(0) / kPostEvery) * kPostEvery;
    for (float x = first; x <= camera.worldX(kScreenWidth); x += kPostEvery)
        if (x > race.startX && x < race.finishX)
            worldBox(light_, camera, x - kPostWidth / 2, groundHeight(ground, x), kPostWidth, kPostHeight);
    worldBox(light_, camera, race.startX - kStartWidth / 2, groundHeight(ground, race.startX) - kEdgeBand, kStartWidth,
             kEdgeBand);
    canvas.fillTriangles(light_, kPostColour);
    finishLine(canvas, ground, camera, race.finishX);
}

void RaceDrawing::finishLine(Canvas& canvas, std::span<const engine::WorldPoint> ground, const RaceCamera& camera,
                             float x) {
    const float check = kFinishHeight / kFinishRows;
    const float base = groundHeight(ground, x) - kEdgeBand;
    const float left = x - check * kFinishColumns / 2;
    light_.clear();
    dark_.clear();
    for (int row = 0; row < kFinishRows; ++row)
        for (int column = 0; column < kFinishColumns; ++column)
            worldBox((row + column) % 2 == 0 ? light_ : dark_, camera, left + check * float(column),
                     base + check * float(row), check, check);
    canvas.fillTriangles(light_, kFinishLight);
    canvas.fillTriangles(dark_, kFinishDark);
}

Transform carArtPlacement(const engine::RaceView& race, const engine::RaceCar& car, const RaceCamera& camera,
                          const engine::Drawing& drawing, const Rect& art) {
    const float alpha = race.alpha;
    const engine::Pose chassis = car.chassis.interpolated(alpha);
    const float drop = laneDrop(race.cars, car);
    const float scale = camera.scale * car.chassisWidth / art.w;
    if (drawing.wheels.size() < 2)
        return Transform::placing({art.w / 2, art.h / 2}, camera.toScreen(chassis.x, chassis.y - drop), chassis.angle,
                                  scale);
    // The art's wheels on the car's: the middle of its first and last wheel lands
    // between the wheels as the suspension holds them, the body turned with the chassis.
    const engine::WheelPlace& first = drawing.wheels.front();
    const engine::WheelPlace& last = drawing.wheels.back();
    const engine::Pose rear = car.wheels[0].interpolated(alpha), front = car.wheels[1].interpolated(alpha);
    return Transform::placing({art.w * (first.x + last.x) / 2, art.h * (first.y + last.y) / 2},
                              camera.toScreen((rear.x + front.x) / 2, (rear.y + front.y) / 2 - drop), chassis.angle,
                              scale);
}

void RaceDrawing::car(Canvas& canvas, const engine::RaceView& race, const engine::RaceCar& car,
                      const RaceCamera& camera, const engine::Drawing& drawing, const DrawingColors& colors,
                      const Rect& art) {
    const float alpha = race.alpha;
    const float drop = laneDrop(race.cars, car);
    const engine::Pose rear = car.wheels[0].interpolated(alpha);
    if (art.w > 0 && art.h > 0) {
        const Transform placed = carArtPlacement(race, car, camera, drawing, art);
        canvas.setTransform(placed);
        canvas.drawingBody({0, 0, art.w, art.h}, drawing, colors);
        canvas.setTransform({});
        // A wheel of the art between its first and last has no body: it stays in its
        // place on the body and turns as the rear wheel does.
        const float scale = camera.scale * car.chassisWidth / art.w;
        for (std::size_t i = 1; i + 1 < drawing.wheels.size(); ++i) {
            const engine::WheelPlace& place = drawing.wheels[i];
            canvas.drawingWheel(drawing, placed.apply({place.x * art.w, place.y * art.h}), place.radius * art.h * scale,
                                -rear.angle, colors);
        }
    }
    const float radius = car.wheelRadius * camera.scale;
    for (const engine::BodyPoses& wheel : car.wheels) {
        const engine::Pose pose = wheel.interpolated(alpha);
        // A wheel rolling forward turns clockwise as the player sees it: its angle falls.
        canvas.drawingWheel(drawing, camera.toScreen(pose.x, pose.y - drop), radius, -pose.angle, colors);
    }
}

}  // namespace frontend
