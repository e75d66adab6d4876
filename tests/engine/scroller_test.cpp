/*
 * Checks how far a Scroller has moved after a number of frames, and where something drawn at a
 * given place then appears. The offset is speed times game time, wrapped into the period, so the
 * tests set both in a scene, run frames and compare. 60 frames make one second of real time.
 */
#include "engine/scroller.h"

#include <string>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using enginetest::EngineTest;

struct MotionCase {
    std::string name;
    float speed;
    float period;
    float gameSpeed;
    int frames;
    float offset;
};

class ScrollerMotion : public EngineTest, public testing::WithParamInterface<MotionCase> {};

TEST_P(ScrollerMotion, MovesBySpeedTimesGameTimeWithinItsPeriod) {
    const MotionCase& c = GetParam();
    auto scene = maker("road");
    scene.with(scene.object("Road"), "Scroller", {{"speed", c.speed}, {"period", c.period}});
    run({scene.def()});
    // Set before the first frame, so the whole run counts at this speed.
    engine->services().clock().setTimeScale(c.gameSpeed);
    frames(c.frames);
    EXPECT_FLOAT_EQ(component<engine::Scroller>("Road").offset(), c.offset);
}

// Worked cases: 600 a second for 2 s is 1200, which a period of 1000 wraps to 200. Backwards, -300
// wraps to 700, so the offset stays at or above 0. A period of 0 or less keeps the offset at 0.
INSTANTIATE_TEST_SUITE_P(Scroller, ScrollerMotion,
                         testing::Values(MotionCase{"OneSecond", 480, 1440, 1, 60, 480},
                                         MotionCase{"PastThePeriodStartsAgain", 600, 1000, 1, 120, 200},
                                         MotionCase{"SlowMotionSlowsIt", 600, 10000, 0.25f, 60, 150},
                                         MotionCase{"AStoppedGameStandsStill", 600, 1000, 0, 60, 0},
                                         MotionCase{"BackwardsWrapsFromTheFarEnd", -300, 1000, 1, 60, 700},
                                         MotionCase{"NoPeriodStandsStill", 600, 0, 1, 60, 0},
                                         MotionCase{"ANegativePeriodStandsStill", 600, -5, 1, 60, 0}),
                         [](const testing::TestParamInfo<MotionCase>& tested) { return tested.param.name; });

// A long session stays exact: the offset is speed × game time, not a float's sum.
TEST_F(EngineTest, AScrollerAfterAnHourIsWhereSpeedAndGameTimePutIt) {
    auto scene = maker("road");
    scene.with(scene.object("Road"), "Scroller", {{"speed", 480.0f}, {"period", 1440.0f}});
    run({scene.def()});
    // 3600.5 s at 480 a second is 1728240, which is 1200 whole periods of 1440 and 240 left over.
    frames(60 * 3600 + 30);
    EXPECT_NEAR(component<engine::Scroller>("Road").offset(), 240.0f, 0.01f);
}

TEST_F(EngineTest, AHiddenScrollerWaits) {
    auto scene = maker("road");
    // Only the parent is inactive; Road's own flag is on. Had it moved, these 30 frames would have
    // brought it to 240.
    const int hidden = scene.object("Hidden", -1, false);
    scene.with(scene.object("Road", hidden), "Scroller", {{"speed", 480.0f}, {"period", 1440.0f}});
    run({scene.def()});
    frames(30);
    EXPECT_EQ(component<engine::Scroller>("Road").offset(), 0);
}

// Where the front end draws what scrolls: left by the offset, and once it has left
// the screen on the left, a period further right, where it comes in again.
TEST_F(EngineTest, AScrolledSpriteComesInOnTheRightOnceItLeavesOnTheLeft) {
    auto scene = maker("road");
    scene.with(scene.object("Road"), "Scroller", {{"speed", 600.0f}, {"period", 1000.0f}});
    run({scene.def()});
    frames(20);  // 200 pixels
    const auto& road = component<engine::Scroller>("Road");
    EXPECT_FLOAT_EQ(road.shifted(300, 50), 100);
    EXPECT_FLOAT_EQ(road.shifted(180, 50), -20) << "still partly on screen";
    // 150 - 200 = -50, and with a width of 50 the right edge is at 0, so one period is added: 950.
    // At 180 the right edge is still at 30, and the sprite stays at -20.
    EXPECT_FLOAT_EQ(road.shifted(150, 50), 950) << "its right edge reached the left edge";
    // The offset as a share of the period: 200 / 1000.
    EXPECT_FLOAT_EQ(road.turn(), 0.2f);
}

}  // namespace
