#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/race.h"
#include "engine_fixture.h"

namespace {

constexpr float kStart = 5;

// A flat track with a Race, and three vehicles of row 1, 2 and 2, the last switched off.
class RaceDirector : public enginetest::EngineTest {
protected:
    void track(bool withRace = true, float finish = 150) {
        testsupport::SceneBuilder scene = maker("track");
        const int track = scene.object("Track");
        scene.with(track, "Ground", {{"points", std::string("0 0, 200 0")}});
        if (withRace) scene.with(track, "Race", {{"start", kStart}, {"finish", finish}, {"countdown", 1.0f}});
        for (const auto& [name, row, active] : {std::tuple{"Red", 1, true}, {"Blue", 2, true}, {"Spare", 2, false}})
            scene.with(scene.object(name, -1, active), "Vehicle", {{"row", std::int32_t{row}}});
        run({scene.def()});
    }

    const engine::RaceView& race() { return engine->race(); }
};

// One car put down on a flat track and held there by its brakes through a long
// countdown: how its chassis rides on its springs.
class CarOnItsSprings : public enginetest::EngineTest {
protected:
    // Its wheels' radius and drop below the chassis's centre, as a Vehicle has them
    // unless told: resting where they hang, they hold the centre this high.
    static constexpr float kWheelsHangAt = 0.4f + 0.5f;

    // The chassis's height in each frame of its first four seconds.
    std::vector<float> ride(float springHz, float damping, float mass = 1200) {
        testsupport::SceneBuilder scene = maker("track");
        const int track = scene.object("Track");
        scene.with(track, "Ground", {{"points", std::string("0 0, 200 0")}});
        scene.with(track, "Race", {{"start", kStart}, {"finish", 150.0f}, {"countdown", 10.0f}});
        scene.with(scene.object("Car"), "Vehicle",
                   {{"row", std::int32_t{1}}, {"springHz", springHz}, {"damping", damping}, {"mass", mass}});
        run({scene.def()});
        std::vector<float> heights;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            frames(1);
            heights.push_back(engine->race().cars[0].chassis.current.y);
        }
        return heights;
    }
};

TEST_F(CarOnItsSprings, ItComesToRestWithItsWheelsWhereTheyHangWhateverItsSpringsAndMass) {
    for (const auto& [springHz, mass] : {std::pair{1.5f, 1200.0f}, {3.0f, 1200.0f}, {2.0f, 600.0f}, {2.0f, 3000.0f}}) {
        SCOPED_TRACE(testing::Message() << springHz << " Hz, " << mass << " kg");
        const std::vector<float> heights = ride(springHz, 0.7f, mass);
        // Not sunk onto its stops (a quarter of a metre lower), and still.
        EXPECT_NEAR(heights.back(), kWheelsHangAt, 0.01);
        EXPECT_NEAR(heights[heights.size() - 30], heights.back(), 0.001);
    }
}

TEST_F(CarOnItsSprings, ItBouncesAtItsSpringsFrequencyAndTheirDampingStillsIt) {
    for (const float springHz : {1.5f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << springHz << " Hz");
        const std::vector<float> heights = ride(springHz, 0.1f);
        // The lows of its bounce after the first, each below where it comes to rest.
        std::vector<std::size_t> lows;
        for (std::size_t i = 1; i + 1 < heights.size(); ++i)
            if (heights[i] < heights[i - 1] && heights[i] <= heights[i + 1] && heights[i] < heights.back() - 0.001f)
                lows.push_back(i);
        ASSERT_GE(lows.size(), 4u);
        const double period = static_cast<double>(lows.back() - lows[1]) / static_cast<double>(lows.size() - 2) / 60;
        EXPECT_NEAR(1 / period, springHz, 0.1 * springHz);
    }
    // Dropped onto its springs, a car damped critically does not rise back past where
    // it comes to rest; one damped lightly does, some centimetres.
    const auto overshoot = [](const std::vector<float>& heights) {
        const auto lowest = std::min_element(heights.begin(), heights.end());
        return *std::max_element(lowest, heights.end()) - heights.back();
    };
    EXPECT_LT(overshoot(ride(2, 1)), 0.002f);
    EXPECT_GT(overshoot(ride(2, 0.2f)), 0.02f);
}

TEST_F(RaceDirector, OnlyLiveVehiclesHaveBodiesAndAVehicleSwitchedOnStartsAtTheLine) {
    track();
    ASSERT_EQ(race().cars.size(), 2u);
    EXPECT_EQ(race().cars[0].object, &object("Red"));
    EXPECT_EQ(race().cars[1].player, 1);

    object("Blue").setActive(false);
    frames(1);
    ASSERT_EQ(race().cars.size(), 1u);
    EXPECT_EQ(race().cars[0].object, &object("Red"));

    engine->queuePedal(0, engine::Pedal::Gas, true);
    frames(240);
    object("Spare").setActive(true);
    frames(1);
    ASSERT_EQ(race().cars.size(), 2u);
    EXPECT_GT(race().cars[0].chassis.current.x, kStart + 5);
    EXPECT_NEAR(race().cars[1].chassis.current.x, kStart, 0.01);
}

TEST_F(RaceDirector, StepsFollowGameTimeSoSlowMotionSlowsAndAPauseHolds) {
    track();
    platform::GameClock& clock = engine->services().clock();
    clock.setTimeScale(0.3f);
    frames(1);
    EXPECT_NEAR(race().alpha, 0.3, 1e-6);
    frames(3);  // 1.2 steps of time: one step, a fifth left over
    EXPECT_NEAR(race().alpha, 0.2, 1e-6);

    clock.setTimeScale(0);
    engine->queuePedal(0, engine::Pedal::Gas, true);
    const engine::Pose before = race().cars[0].chassis.current;
    frames(600);
    const engine::RaceCar& car = race().cars[0];
    EXPECT_EQ(car.chassis.current.x, before.x);
    EXPECT_EQ(car.chassis.current.y, before.y);
    EXPECT_EQ(race().phase, engine::RacePhase::Countdown);
}

TEST_F(RaceDirector, TheFirstAcrossWinsAndTheRaceEndsWhenAllAre) {
    track();
    engine->queuePedal(0, engine::Pedal::Gas, true);
    frames(60 * 30);
    const engine::RaceView& view = race();
    EXPECT_EQ(view.phase, engine::RacePhase::Over);
    EXPECT_EQ(view.winner, 0);
    ASSERT_TRUE(view.cars[0].finished && view.cars[1].finished);
    EXPECT_LT(view.cars[0].time, view.cars[1].time);
    EXPECT_FALSE(view.cars[0].computer);
    const auto finishes = traced(" finish ");
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(traced(" winner 1").size(), 1u);
}

TEST_F(RaceDirector, PlayerTwosFirstPedalTakesTheCarFromTheComputer) {
    track();
    frames(30);
    ASSERT_EQ(race().phase, engine::RacePhase::Countdown);
    EXPECT_TRUE(race().cars[1].computer) << "the computer is named row 2's driver as the countdown runs";
    EXPECT_FALSE(race().cars[0].computer);
    frames(60);
    EXPECT_TRUE(race().cars[1].computer);
    engine->queuePedal(1, engine::Pedal::Brake, true);
    frames(1);
    EXPECT_FALSE(race().cars[1].computer);
    EXPECT_EQ(traced(" driver 2 player").size(), 1u);
}

TEST_F(RaceDirector, ASceneWithoutARaceHasNoWorld) {
    track(false);
    frames(10);
    EXPECT_EQ(race().phase, engine::RacePhase::None);
    EXPECT_TRUE(race().cars.empty());
}

TEST_F(RaceDirector, AFinishBehindTheStartIsReported) {
    track(true, 2);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "the Race of scene track finishes at 2, not beyond its start at 5: no car can win it");
}

TEST(BodyPoses, AnAngleTakesTheShortWayAcrossAWholeTurn) {
    const engine::BodyPoses wheel{{0, 0, 6.2f}, {1, 2, 6.4f - 2 * 3.14159265f}};
    const engine::Pose half = wheel.interpolated(0.5f);
    EXPECT_FLOAT_EQ(half.x, 0.5f);
    EXPECT_FLOAT_EQ(half.y, 1);
    EXPECT_NEAR(half.angle, 6.3f, 1e-5);
}

}  // namespace
