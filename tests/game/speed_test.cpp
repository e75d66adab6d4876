/*
 * Checks the slow motion switch by the clock's time scale and by which of its two buttons is
 * shown. A scene builder sets up the switch, then method calls by name stand in for button
 * presses. The parameterized test covers press sequences within one scene, and the last test
 * follows the speed across scene loads.
 */
#include "race/speed.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

// Scenes with the switch: both objects shown as the scene has them, before the
// start hook decides.
void addSpeedScene(testsupport::TestGame& game, const std::string& name) {
    auto& scene = game.scene(name);
    const int holder = scene.object("Speed");
    const int slow = scene.object("SlowBtn");
    const int fast = scene.object("FastBtn");
    scene.add(holder, "SpeedSc").set("slowBtn", testsupport::ref(slow)).set("fastBtn", testsupport::ref(fast));
}

struct SpeedCase {
    const char* name;
    // Method names called on SpeedSc in order; an empty list leaves just the start hook's effect.
    std::vector<std::string> presses;
    float speed;
    bool slowMotion;
};

class SlowMotion : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SlowMotion, SetsAbsoluteSpeedAndShowsTheWayBack) {
    testsupport::TestGame game;
    addSpeedScene(game, "level1");
    game.start();
    // 0.5 is neither of the switch's speeds, so the case without presses passes only if the start
    // hook in the next frame writes 1.0.
    game.engine().services().clock().setTimeScale(0.5f);  // left by an earlier scene
    game.frames(1);

    for (const std::string& press : GetParam().presses) game.call("Speed", "SpeedSc", press);

    EXPECT_EQ(game.engine().services().clock().timeScale(), GetParam().speed);
    EXPECT_EQ(game.object("FastBtn").activeSelf(), GetParam().slowMotion);
    EXPECT_EQ(game.object("SlowBtn").activeSelf(), !GetParam().slowMotion);
}

// Pressing down twice tells setting from scaling: multiplying by 0.3 each time would end at 0.09,
// not 0.3.
INSTANTIATE_TEST_SUITE_P(Speed, SlowMotion,
                         ::testing::Values(SpeedCase{"startHookGivesNormal", {}, 1.0f, false},
                                           SpeedCase{
                                               "downTwiceStaysAtPointThree", {"SpeedDown", "SpeedDown"}, 0.3f, true},
                                           SpeedCase{"upAtNormalChangesNothing", {"SpeedUP"}, 1.0f, false},
                                           SpeedCase{"downThenUp", {"SpeedDown", "SpeedUP"}, 1.0f, false},
                                           SpeedCase{"upThenDown", {"SpeedUP", "SpeedDown"}, 0.3f, true}),
                         testsupport::caseName<SpeedCase>);

TEST(SlowMotionAcrossScenes, SpeedHoldsUntilASceneWithTheSwitchStarts) {
    testsupport::TestGame game;
    addSpeedScene(game, "level1");
    game.scene("plain").object("Nothing");
    addSpeedScene(game, "level2");
    game.start();
    game.frames(1);
    game.call("Speed", "SpeedSc", "SpeedDown");

    // The plain scene has no SpeedSc, so no start hook resets the clock and 0.3 carries over.
    game.engine().services().scenes().loadScene("plain");
    game.frames(2);
    EXPECT_EQ(game.engine().services().clock().timeScale(), 0.3f);

    game.engine().services().scenes().loadScene("level2");
    // One frame must both make level2 active and run its start hook.
    game.frames(1);
    EXPECT_EQ(game.engine().activeScene()->name(), "level2");
    EXPECT_EQ(game.engine().services().clock().timeScale(), 1.0f);
    EXPECT_TRUE(game.object("SlowBtn").activeSelf());
    EXPECT_FALSE(game.object("FastBtn").activeSelf());
}

}  // namespace
