/*
 * Runs the shipped levels without a visible window and compares the drawn picture with the race's
 * own state. The fixture starts a level and runs it past its countdown; a test then works pedals
 * or buttons, runs more frames and, where it needs pixels, draws and captures the screen. Expected
 * places come from the same camera and lane functions of the frontend, computed from the race as
 * it stands after the last frame, so no frame may run between a draw and the checks on it.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frontend/pointer.h"
#include "frontend/race_view.h"
#include "frontend/scene_view.h"
#include "frontend/screen.h"

// The shipped levels as the window draws their races: each car where the physics
// has it, in its paint; the ground under its line in the level's land; the world
// passing as a car drives, and slower in slow motion.

namespace {

// Three seconds at 60 frames a second and 5 frames to spare, 185 in all, after which the race must
// be running.
constexpr int kCountdownFrames = 3 * 60 + 5;
// Two colours count as different only when some channel differs by more than this.
constexpr int kSeenApart = 40;  // in the largest channel, 0..255

struct Pixel {
    int r, g, b;
};

// Brings a colour of 0..1 floats to the 0..255 scale of captured pixels; alpha is dropped.
Pixel channels(platform::Color c) {
    return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
}

// Compares the largest channel difference, not the sum: (100, 100, 100) is near (140, 60, 100),
// but not (141, 100, 100).
bool near(Pixel a, Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= kSeenApart;
}

class DrawnRace : public testing::Test {
protected:
    // The video driver has to be chosen before the screen opens. The last argument 0 keeps a
    // driver already set in the environment. A failed open leaves the screen null, which is why
    // the tests check it first.
    DrawnRace() : classes(app::allClasses()), content(engine::Content::load(GARAGE_CONTENT, classes)) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::string problem;
        screen = frontend::Screen::open({"race test", false}, problem);
        EXPECT_NE(screen, nullptr) << problem;
    }

    // Replaces the engine, so a level begins afresh even when one test goes through several.
    void start(const char* level) {
        engine = std::make_unique<engine::Engine>(*content, classes, engine::EngineOptions{});
        ASSERT_TRUE(engine->start(level));
        frames(kCountdownFrames);
        ASSERT_EQ(engine->race().phase, engine::RacePhase::Running);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine->runFrame();
    }
    void draw() {
        screen->draw(*engine, pointers);
        image = screen->capture();
        // Camera coordinates are used directly as pixel positions, which holds only while the
        // picture is as wide as the screen's own units.
        ASSERT_EQ(image.width, frontend::kScreenWidth);
    }
    Pixel at(int x, int y) const {
        // Pixels lie row by row, four bytes each, with alpha last and left out. Nothing checks the
        // range here, so callers must stay inside the picture.
        const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
    }
    // The share of the box's pixels near the colour.
    double share(int cx, int cy, int half, Pixel colour) const {
        // The box is cut at the picture's edges; one wholly outside has no pixels and gives 0
        // instead of a division by zero. A half of 6 well inside covers 12 × 12 = 144 pixels.
        int hits = 0, all = 0;
        for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x, ++all)
                hits += near(at(x, y), colour);
        return all == 0 ? 0 : double(hits) / all;
    }
    platform::Color spriteColour(const engine::SceneObject* object) {
        // The race hands out const objects while visualOf takes a mutable one; only the colour is
        // read here.
        return frontend::visualOf(*const_cast<engine::SceneObject*>(object)).spriteColor();
    }

    // The order matters: content is loaded with the classes, so they must be built first, and the
    // engine, made from both, is destroyed before them.
    engine::ClassRegistry classes;
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<engine::Engine> engine;
    frontend::Pointers pointers;
    frontend::RgbaImage image;
};

TEST_F(DrawnRace, EachCarIsDrawnWhereTheRaceHasItInItsPaint) {
    ASSERT_NE(screen, nullptr);
    for (const char* level : {"level1", "level2", "level3"}) {
        start(level);
        // Row 1 drives off; row 2's player stands on the brake: the cars come apart.
        engine->queuePedal(0, engine::Pedal::Gas, true);
        engine->queuePedal(1, engine::Pedal::Brake, true);
        // Two and a half seconds, enough for the gas and the brake to separate the rows.
        frames(150);
        draw();
        const engine::RaceView& race = engine->race();
        ASSERT_EQ(race.cars.size(), 2u) << level;
        const frontend::RaceCamera camera = frontend::followingCamera(race);
        for (const engine::RaceCar& car : race.cars) {
            const engine::Pose pose = car.chassis.interpolated(race.alpha);
            // The pose is interpolated between physics steps by the race's alpha, then shifted by
            // the drop of the car's lane, to land where the picture has the car.
            const SDL_FPoint centre = camera.toScreen(pose.x, pose.y - frontend::laneDrop(race.cars, car));
            // Around the chassis centre: the body, in its paint (or its livery's trim).
            const double paint = share(int(centre.x), int(centre.y), 6, channels(spriteColour(car.object)));
            // A fifth of the 144 pixels, so at least 29, leaves room for trim and other details
            // over the paint.
            EXPECT_GT(paint, 0.2) << level << ": " << car.object->path() << " at " << centre.x << "," << centre.y;
        }
    }
}

TEST_F(DrawnRace, TheGroundLiesUnderItsLineInTheLevelsOwnLand) {
    ASSERT_NE(screen, nullptr);
    std::set<std::tuple<int, int, int>> lands;
    for (const char* level : {"level1", "level2", "level3"}) {
        start(level);
        draw();
        const engine::RaceView& race = engine->race();
        ASSERT_NE(race.groundObject, nullptr) << level;
        const Pixel land = channels(spriteColour(race.groundObject));
        lands.insert({land.r, land.g, land.b});
        const frontend::RaceCamera camera = frontend::followingCamera(race);
        // Between the pedals and the cars standing at the start, clear of the texts at the foot.
        for (const float x : {400.0f, 880.0f}) {
            // From a screen column to the world, to the ground's height there, and back to a
            // screen row: the expected line follows slopes instead of assuming flat ground.
            const float worldX = camera.worldX(x);
            const float line = camera.toScreen(worldX, frontend::groundHeight(race.ground, worldX)).y;
            // The scale is pixels per world unit, so the samples sit 0.8 units under the line and
            // 1.5 over it at whatever zoom the camera has.
            const int below = int(line + 0.8f * camera.scale), above = int(line - 1.5f * camera.scale);
            ASSERT_LT(below, 600) << level;
            EXPECT_TRUE(near(at(int(x), below), land)) << level << ": under the line at " << x;
            EXPECT_FALSE(near(at(int(x), above), land)) << level << ": over the line at " << x;
        }
    }
    // The set holds exact colours, so two levels sharing one would leave fewer than three entries.
    EXPECT_EQ(lands.size(), 3u) << "every level has a land of its own";
}

TEST_F(DrawnRace, TheWorldPassesAsACarDrivesAndSlowerInSlowMotion) {
    ASSERT_NE(screen, nullptr);
    start("level1");
    engine->queuePedal(0, engine::Pedal::Gas, true);
    engine->queuePedal(1, engine::Pedal::Gas, true);
    frames(60);
    // Where the start line, a fixed place in the world, is drawn.
    const auto startLine = [this] {
        const frontend::RaceCamera camera = frontend::followingCamera(engine->race());
        return camera.toScreen(engine->race().startX, 0).x;
    };
    // The camera follows the cars, so the fixed start line slides left and its x falls; before
    // minus after is positive when the world passes.
    const float before = startLine();
    frames(30);
    const float normal = before - startLine();
    engine->queueClick(*engine->activeScene()->find("slowBtn"));
    // The click is only queued; this frame lets it take effect before the slow stretch is
    // measured.
    frames(1);
    const float slowBefore = startLine();
    frames(30);
    const float slow = slowBefore - startLine();
    EXPECT_GT(normal, 20) << "half a second of driving moves the world left";
    EXPECT_GT(slow, 0) << "slow motion slows the race, it does not stop it";
    // Both stretches last 30 frames, so the distances compare directly: after 100 pixels at normal
    // speed, slow motion must cover fewer than 60.
    EXPECT_LT(slow, normal * 0.6f);
    // And the picture shows it: two frames of a running race differ.
    draw();
    // A copy, because the next draw replaces the image.
    const std::vector<std::uint8_t> first = image.pixels;
    frames(10);
    draw();
    EXPECT_NE(first, image.pixels);
}

// Each of the 8 bodies (row 1's first 8 cars), settled at the start line: where the
// race draws its art, the art's wheels are the car's wheels, in place and in size.
TEST_F(DrawnRace, EveryBodysArtWheelsSitOnItsWheels) {
    ASSERT_NE(screen, nullptr);
    for (int number = 1; number <= 8; ++number) {
        // Does not use start(), because the car has to be chosen before the countdown runs.
        engine = std::make_unique<engine::Engine>(*content, classes, engine::EngineOptions{});
        ASSERT_TRUE(engine->start("level1"));
        frames(1);
        const std::string chosen = "Vehicles/araba" + std::to_string(number);
        // Leaves exactly one of the 40 cars active, so the race takes the body under test for this
        // row.
        for (int other = 1; other <= 40; ++other)
            engine->activeScene()->find("Vehicles/araba" + std::to_string(other))->setActive(other == number);
        frames(kCountdownFrames);
        const engine::RaceView& race = engine->race();
        const engine::RaceCar* car = nullptr;
        for (const engine::RaceCar& each : race.cars)
            if (each.object->path() == chosen) car = &each;
        ASSERT_NE(car, nullptr) << chosen;
        const frontend::Visual visual = frontend::visualOf(*const_cast<engine::SceneObject*>(car->object));
        ASSERT_TRUE(visual.art != nullptr && visual.art->drawing() != nullptr) << chosen;
        const engine::Drawing& drawing = *visual.art->drawing();
        ASSERT_GE(drawing.wheels.size(), 2u) << chosen;
        // The art's box sits at the origin in the sprite's size, because the placement maps from
        // those local units to the screen.
        const frontend::Rect art{0, 0, visual.sprite->w(), visual.sprite->h()};
        const frontend::RaceCamera camera = frontend::followingCamera(race);
        const frontend::Transform placed = frontend::carArtPlacement(race, *car, camera, drawing, art);
        const float radius = car->wheelRadius * camera.scale;
        const std::string what = chosen + " (" + drawing.name + ")";
        // The drawing's first wheel is the rear one and its last the front one, matching the car's
        // wheels 0 and 1.
        const engine::WheelPlace* places[2] = {&drawing.wheels.front(), &drawing.wheels.back()};
        for (int i = 0; i < 2; ++i) {
            const engine::Pose wheel = car->wheels[i].interpolated(race.alpha);
            const SDL_FPoint body = camera.toScreen(wheel.x, wheel.y - frontend::laneDrop(race.cars, *car));
            // Wheel places are fractions of the art: x 0.25 in art 200 wide is 50 before
            // placement.
            const SDL_FPoint drawn = placed.apply({places[i]->x * art.w, places[i]->y * art.h});
            // Four hundredths of the wheel's radius: a wheel of 50 pixels may be off by less than
            // 2.
            EXPECT_LT(std::hypot(drawn.x - body.x, drawn.y - body.y), 0.04f * radius)
                << what << ": the art's " << (i == 0 ? "rear" : "front") << " wheel is drawn at " << drawn.x << ","
                << drawn.y << ", the wheel is at " << body.x << "," << body.y;
            // The art's radius is a fraction of its height, not its width, and grows with the
            // placement's scale.
            EXPECT_NEAR(places[i]->radius * art.h * placed.scale(), radius, 0.04f * radius)
                << what << ": the art's wheel and the car's differ in size";
        }
    }
}

}  // namespace
