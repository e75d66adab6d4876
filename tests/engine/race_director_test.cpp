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
    frames(180);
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
