/*
 * Checks in which frame a waiting routine is resumed while the game speed changes or the scene is
 * replaced. The fixture builds a scene with one probe whose start hook hands over the routine, so
 * nothing steps until a test runs its first frame, and a speed set before that frame counts for
 * the whole wait. The numbers rest on 60 frames a second with frame 1 at time 0: a wait of s game
 * seconds at speed v ends 60 * s / v frames after the step before it.
 */
#include "world/routine_scheduler.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// A probe on "Waiter" hands a routine to the runner in its start hook (frame 1,
// game time 0); each step records the frame and the real time it ran at.
class RoutineTest : public EngineTest {
protected:
    // The hook fires in a later frames() call, after this method has returned, so waits is
    // captured by value. Clearing the events last removes what making the scene recorded and
    // leaves only what the frames bring.
    void runWithRoutine(std::vector<float> waits) {
        testsupport::SceneBuilder m = maker("m");
        m.with(m.object("Waiter"), "Probe", {{"label", std::string("w")}});
        run({m.def(), maker("other").def()});
        Probe::action = [this, waits](Probe& probe, std::string_view hook) {
            if (hook != "start") return;
            Probe::events.push_back("start begins");
            probe.startRoutine(std::make_unique<StepRoutine>(waits, [this](std::size_t step) {
                Probe::events.push_back("step " + std::to_string(step));
                steps.push_back({engine->frame(), engine->realTime()});
            }));
            Probe::events.push_back("start ends");
        };
        Probe::events.clear();
    }

    struct Step {
        std::uint64_t frame;
        double realTime;
    };
    std::vector<Step> steps;
};

TEST_F(RoutineTest, FirstStepRunsAsTheRunnerTakesTheRoutine) {
    runWithRoutine({6});
    frames(1);
    EXPECT_THAT(Probe::events, ElementsAre("w:start", "start begins", "step 0", "start ends", "w:update"));
}

// For a 6 s wait, speed 0.3 gives 6 / 0.3 = 20 real seconds, or 1200 frames after frame 1, hence
// frame 1201.
struct SpeedCase {
    std::string name;
    float speed;
    std::uint64_t resumeFrame;
    double realSeconds;
};

class RoutineSpeedTest : public RoutineTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RoutineSpeedTest, WaitCountsGameTime) {
    const SpeedCase& c = GetParam();
    runWithRoutine({6});
    engine->services().clock().setTimeScale(c.speed);
    frames(static_cast<int>(c.resumeFrame) - 1);
    ASSERT_EQ(steps.size(), 1u) << "resumed too early";
    frames(1);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].frame, c.resumeFrame);
    EXPECT_NEAR(steps[1].realTime, c.realSeconds, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RoutineSpeedTest,
                         ::testing::Values(SpeedCase{"Normal", 1.0f, 361, 6.0},
                                           SpeedCase{"SlowMotion", 0.3f, 1201, 20.0},
                                           SpeedCase{"Double", 2.0f, 181, 3.0}),
                         [](const ::testing::TestParamInfo<SpeedCase>& param) { return param.param.name; });

TEST_F(RoutineTest, WaitPartlyInSlowMotionEndsBetweenTheTwoLengths) {
    runWithRoutine({6});
    frames(180);  // 3 s of the wait at normal speed
    engine->services().clock().setTimeScale(0.5f);
    // These 360 frames at half speed add 3 s of game time to the 3 s before, so the wait is over
    // only in the next frame, 180 + 360 + 1.
    frames(360);
    EXPECT_EQ(steps.size(), 1u);
    frames(1);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].frame, 541u);  // the other 3 s of game time took 6 s
    EXPECT_NEAR(steps[1].realTime, 9.0, 1e-9);
}

TEST_F(RoutineTest, RoutineThatAnswersFalseIsDroppedAndEachWaitIsCountedFromTheLastStep) {
    runWithRoutine({1, 2});
    // Steps are due at frames 1, 61 and 61 + 120 = 181; the remaining 600 frames would show a
    // fourth step if the routine were still held.
    frames(1 + 60 + 120 + 600);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].frame, 61u);
    EXPECT_EQ(steps[2].frame, 181u);
}

TEST_F(RoutineTest, RoutineEndsWithItsOwnerWhenTheSceneIsReplaced) {
    runWithRoutine({6});
    frames(60);
    engine->services().scenes().loadScene("other");
    // The wait would have ended at frame 361, well within these frames.
    frames(600);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(RoutineTest, ZeroGameSpeedHoldsEveryWait) {
    runWithRoutine({0.5f});
    engine->services().clock().setTimeScale(0);
    frames(600);
    EXPECT_EQ(steps.size(), 1u);
    engine->services().clock().setTimeScale(1);
    // The 600 halted frames count for nothing: the half second still needs its full 30 frame
    // lengths, and the 31st frame sees them elapsed.
    frames(31);
    EXPECT_EQ(steps.size(), 2u);
}

}  // namespace
}  // namespace enginetest
