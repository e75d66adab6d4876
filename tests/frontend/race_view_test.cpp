/*
 * Checks the sums behind the race picture without opening a window: where the camera stands, how
 * high the ground is, how a drawing is placed, how a time reads, and how driver tags and lanes
 * keep two cars apart. The tests hand plain values to frontend functions and compare the results,
 * mostly from tables of cases. World heights grow upwards while screen y grows downwards, so a
 * point higher in the world has a smaller y on the screen.
 */
#include "frontend/race_view.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/strings_table.h"
#include "frontend/race_hud.h"
#include "frontend/strings.h"

namespace {

// Both steps of the chassis hold the same pose, so the car stands still and race.alpha makes no
// difference to where it is. The size is fixed here because the clear view test works out the
// car's corners from it.
engine::RaceCar carAt(int player, float x, float y) {
    engine::RaceCar car;
    car.player = player;
    car.chassis = {{x, y, 0}, {x, y, 0}};
    car.chassisWidth = 4;
    car.chassisHeight = 1;
    car.wheelRadius = 0.4f;
    return car;
}

// On the screen, and in the band that the top row of buttons and the pedals leave clear.
bool inClearView(SDL_FPoint point) {
    return point.x >= 0 && point.x <= frontend::kScreenWidth && point.y >= frontend::kClearTop &&
           point.y <= frontend::kClearBottom;
}

TEST(RaceCamera, KeepsBothCarsInTheClearViewWhileTheGapAllows) {
    struct Case {
        const char* name;
        std::array<float, 4> cars;  // x and y of each
    };
    for (const Case& c : {Case{"side by side", {10, 0, 10, 0}}, Case{"a length apart", {10, 0, 15, 0}},
                          Case{"far apart", {10, 0, 150, 0}}, Case{"one up a dune", {40, 0, 70, 12}},
                          Case{"the second behind", {200, 3, 120, -2}}}) {
        const std::vector<engine::RaceCar> cars = {carAt(0, c.cars[0], c.cars[1]), carAt(1, c.cars[2], c.cars[3])};
        engine::RaceView race;
        race.cars = cars;
        const frontend::RaceCamera camera = frontend::followingCamera(race);
        for (const engine::RaceCar& car : cars) {
            const float x = car.chassis.current.x, y = car.chassis.current.y;
            // Two opposite corners stand for the car: at (10, 0) they are (8, -0.4) and (12, 1).
            EXPECT_TRUE(inClearView(camera.toScreen(x - car.chassisWidth / 2, y - car.wheelRadius)))
                << c.name << ": the car's back and wheels";
            EXPECT_TRUE(inClearView(camera.toScreen(x + car.chassisWidth / 2, y + car.chassisHeight)))
                << c.name << ": the car's front and roof";
        }
        // The cars may not be fitted in by leaving the zoom range: with 140 m between them the
        // scale still has to lie within both limits.
        EXPECT_GE(camera.scale, frontend::kFarthest) << c.name;
        EXPECT_LE(camera.scale, frontend::kNearest) << c.name;
    }
}

TEST(RaceCamera, ComesCloserAsTheCarsComeTogetherAndFollowsThemAlong) {
    engine::RaceView race;
    std::vector<engine::RaceCar> cars = {carAt(0, 10, 0), carAt(1, 90, 0)};
    race.cars = cars;
    const frontend::RaceCamera apart = frontend::followingCamera(race);
    // race.cars is not assigned again, so the greater scale expected below depends on it reading
    // the vector in place. The gap drops from 80 to 10.
    cars[1] = carAt(1, 20, 0);
    const frontend::RaceCamera together = frontend::followingCamera(race);
    EXPECT_GT(together.scale, apart.scale);
    // Both cars move on by 100 and keep their gap of 10, so the centre may change but not the
    // scale.
    cars = {carAt(0, 110, 0), carAt(1, 120, 0)};
    race.cars = cars;
    const frontend::RaceCamera later = frontend::followingCamera(race);
    EXPECT_FLOAT_EQ(later.centreX - together.centreX, 100) << "the same gap 100 m on is the same picture, moved";
    EXPECT_FLOAT_EQ(later.scale, together.scale);
}

TEST(RaceCamera, DrawsTheCarsBetweenTheirLastTwoStepsByTheFramesShare) {
    engine::RaceView race;
    engine::RaceCar car = carAt(0, 0, 0);
    // The earlier step is at x 10 and the current one at 12, so a quarter of the way is 10 + 0.25
    // * 2 = 10.5.
    car.chassis = {{10, 0, 0}, {12, 0, 0}};
    const std::vector<engine::RaceCar> cars = {car};
    race.cars = cars;
    race.alpha = 0.25f;
    EXPECT_FLOAT_EQ(frontend::followingCamera(race).centreX, 10.5f);
}

TEST(GroundHeight, FollowsTheLineAndStaysLevelBeyondItsEnds) {
    const std::vector<engine::WorldPoint> ground = {{0, 1}, {10, 3}, {20, -1}};
    struct Case {
        float x, height;
    };
    // Between two points the height is interpolated: x 5 is halfway from 1 to 3 and gives 2, x 15
    // is halfway from 3 to -1 and gives 1. Outside the line the nearest end's height holds.
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{5, 2}, Case{10, 3}, Case{15, 1}, Case{20, -1}, Case{99, -1}})
        EXPECT_FLOAT_EQ(frontend::groundHeight(ground, c.x), c.height) << "at x " << c.x;
    EXPECT_FLOAT_EQ(frontend::groundHeight({}, 4), 0) << "no ground";
}

TEST(Transform, TurnsAboutThePlacedPointAsThePlayerSeesIt) {
    // A drawing's point (10, 0) right of its anchor (0, 0), placed at (100, 100) turned
    // a quarter counter-clockwise at twice the size: it lands 20 px above the anchor.
    const frontend::Transform t = frontend::Transform::placing({0, 0}, {100, 100}, std::acos(0.0f), 2);
    const SDL_FPoint anchor = t.apply({0, 0});
    const SDL_FPoint ahead = t.apply({10, 0});
    // The angle is a rounded quarter turn whose cosine is not quite zero, hence the tolerance.
    EXPECT_NEAR(anchor.x, 100, 1e-4);
    EXPECT_NEAR(anchor.y, 100, 1e-4);
    EXPECT_NEAR(ahead.x, 100, 1e-4);
    EXPECT_NEAR(ahead.y, 80, 1e-4);
    EXPECT_TRUE(frontend::Transform{}.identity());
    EXPECT_FALSE(t.identity());
}

TEST(RaceTime, ReadsInMinutesSecondsAndTenthsWithTheLanguagesDecimalMark) {
    const std::vector<engine::StringsTable> tables = {{"en", "English", {{"ui.race.decimal", "."}}},
                                                      {"tr", "Türkçe", {{"ui.race.decimal", ","}}}};
    const frontend::Strings english = frontend::Strings::from(tables, "en");
    const frontend::Strings turkish = frontend::Strings::from(tables, "tr");
    struct Case {
        double seconds;
        const char* english;
        const char* turkish;
    };
    // 9.96 rounds to 10.0 and must carry into the seconds, while 65.34 rounds down. Seconds keep
    // two digits, minutes are not padded, and a time below zero reads as zero.
    for (const Case& c : {Case{0, "0:00.0", "0:00,0"}, Case{9.96, "0:10.0", "0:10,0"}, Case{65.34, "1:05.3", "1:05,3"},
                          Case{600, "10:00.0", "10:00,0"}, Case{-1, "0:00.0", "0:00,0"}}) {
        EXPECT_EQ(frontend::raceTime(c.seconds, english), c.english) << c.seconds;
        EXPECT_EQ(frontend::raceTime(c.seconds, turkish), c.turkish) << c.seconds;
    }
}

TEST(DriverTags, TwoThatWouldOverlapStandOneAboveTheOther) {
    using frontend::Rect;
    struct Case {
        const char* name;
        Rect tag, other;
        bool first;
        float y;  // where the tag's top ends up
    };
    for (const Case& c :
         {Case{
              "side by side, the far lane's tag higher", {600, 240, 100, 30}, {590, 254, 110, 30}, false, 254 - 4 - 30},
          Case{"side by side, the near lane's tag stays", {590, 254, 110, 30}, {600, 240, 100, 30}, true, 254},
          Case{"level, the first goes up", {600, 240, 100, 30}, {600, 240, 100, 30}, true, 240 - 34},
          Case{"level, the second stays", {600, 240, 100, 30}, {600, 240, 100, 30}, false, 240},
          Case{"a car's length apart", {400, 240, 100, 30}, {520, 254, 100, 30}, true, 240},
          Case{"one above the other already", {600, 200, 100, 30}, {600, 240, 100, 30}, true, 200}}) {
        // Of two overlapping tags the higher one moves, to 4 px above the other: 254 - 4 - 30 =
        // 220. The flag decides when both tops are level, so placing each tag against the other
        // moves just one of them. Tags already 20 px apart sideways or 10 px apart in height stay
        // put.
        const Rect placed = frontend::tagClearOf(c.tag, c.other, c.first);
        EXPECT_FLOAT_EQ(placed.y, c.y) << c.name;
        EXPECT_FLOAT_EQ(placed.x, c.tag.x) << c.name;
    }
}

TEST(Lanes, TheLowerCarDrivesNearSoTheTallerOnesTopShowsAboveIt) {
    struct Case {
        const char* name;
        float heights[2];  // row 1's car, row 2's
        float drops[2];
    };
    for (const Case& c : {Case{"row 2's van beside row 1's saloon", {1.03f, 1.4f}, {frontend::kNearLane, 0}},
                          Case{"row 1's truck beside row 2's sports car", {1.5f, 0.9f}, {0, frontend::kNearLane}},
                          Case{"as tall", {1.0f, 1.0f}, {0, frontend::kNearLane}}}) {
        std::vector<engine::RaceCar> cars = {carAt(0, 10, 0), carAt(1, 10, 0)};
        // With equal heights the second car takes the near lane, so two equal cars still get
        // different drops.
        for (int i = 0; i < 2; ++i) cars[i].chassisHeight = c.heights[i];
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(frontend::laneDrop(cars, cars[i]), c.drops[i]) << c.name << ", car " << i;
    }
    const std::vector<engine::RaceCar> alone = {carAt(0, 10, 0)};
    EXPECT_FLOAT_EQ(frontend::laneDrop(alone, alone[0]), 0) << "a car alone drives the far lane";
}

}  // namespace
