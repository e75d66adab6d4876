/*
 * Drives frontend::Pointers against a running engine scene and checks which widget each pointer
 * holds, hovers or clicks. The fixture's helpers pass every press, move and release on with the
 * visuals of the active scene and an input for the same engine, while the pointers object carries
 * the state from one call to the next. Clicks come back through listeners on the buttons, so the
 * tests run a frame before they read them.
 */
#include "frontend/pointer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "support/test_game.h"

namespace {

using frontend::PointerId;

// Two buttons side by side and a slider under them, pressed by the mouse and by
// several fingers at once, as two thumbs on a phone press them.
class PointersTest : public testing::Test {
protected:
    PointersTest() {
        auto& scene = game.scene("one");
        button(scene, "Left", 0, 0);
        button(scene, "Right", 300, 0);
        const int volume = scene.object("Volume");
        // The buttons cover x 0 to 200 and 300 to 500 at y 0 to 100, so x 50 and 350 fall well
        // inside one each; y 320 is the slider's middle.
        scene.add(volume, "Sprite").set("x", 0.0f).set("y", 300.0f).set("w", 400.0f).set("h", 40.0f);
        scene.add(volume, "Slider").set("value", 0.5f);
        game.start();
        for (const char* name : {"Left", "Right"})
            game.component<platform::Button>(name).onClick().addListener([this, name] { clicks.push_back(name); });
    }

    static void button(testsupport::SceneBuilder& scene, const char* name, float x, float y) {
        const int object = scene.object(name);
        scene.add(object, "Sprite").set("x", x).set("y", y).set("w", 200.0f).set("h", 100.0f);
        scene.add(object, "Button");
    }

    // Collected anew for each event, so a press is judged against the scene as it stands then.
    std::vector<frontend::Visual> visuals() {
        std::vector<frontend::Visual> out;
        frontend::collectVisuals(*game.engine().activeScene(), out);
        return out;
    }
    void press(PointerId id, float x, float y) {
        frontend::EngineInput input(game.engine());
        pointers.press(id, x, y, visuals(), input);
    }
    void move(PointerId id, float x, float y) {
        frontend::EngineInput input(game.engine());
        pointers.move(id, x, y, visuals(), input);
    }
    void release(PointerId id, float x, float y) {
        frontend::EngineInput input(game.engine());
        pointers.release(id, x, y, visuals(), input);
    }
    // A pointer that holds nothing gives null, which must not be asked for its name.
    std::string pressedName(PointerId id) const {
        const engine::SceneObject* object = pointers.pressed(id);
        return object != nullptr ? object->name() : "";
    }
    float volume() { return game.component<platform::Slider>("Volume").value(); }

    testsupport::TestGame game;
    frontend::Pointers pointers;
    std::vector<std::string> clicks;
};

const PointerId kThumbA = PointerId::finger(0);
const PointerId kThumbB = PointerId::finger(1);

TEST_F(PointersTest, TwoFingersHoldTwoButtonsAndEachReleaseClicksItsOwn) {
    struct Case {
        const char* name;
        bool firstDownLiftsFirst;
    };
    for (const Case& c : {Case{"lifted in the order they touched", true}, Case{"lifted the other way", false}}) {
        // Both rounds share one fixture, so clicks of the first must not count in the second.
        clicks.clear();
        press(kThumbA, 50, 50);
        press(kThumbB, 350, 50);
        EXPECT_EQ(pressedName(kThumbA), "Left") << c.name;
        EXPECT_EQ(pressedName(kThumbB), "Right") << c.name;
        EXPECT_TRUE(pointers.holding(game.object("Left")));
        EXPECT_TRUE(pointers.holding(game.object("Right")));
        if (c.firstDownLiftsFirst) {
            release(kThumbA, 50, 50);
            EXPECT_EQ(pressedName(kThumbA), "") << c.name;
            EXPECT_EQ(pressedName(kThumbB), "Right") << c.name << ": the other thumb still holds its button";
            release(kThumbB, 350, 50);
        } else {
            release(kThumbB, 350, 50);
            release(kThumbA, 50, 50);
        }
        game.frames(1);
        EXPECT_EQ(clicks.size(), 2u) << c.name;
        EXPECT_FALSE(pointers.holding(game.object("Left")));
        EXPECT_FALSE(pointers.holding(game.object("Right")));
    }
}

TEST_F(PointersTest, AFingerSlidesWhileAnotherPressesAndTheMouseHovers) {
    // The mouse hovers without a press, which a finger cannot do.
    move(PointerId::mouse(), 350, 50);
    press(kThumbA, 109, 320);  // a quarter along the knob's travel, 18 to 382
    press(kThumbB, 50, 50);
    // (291 - 18) / (382 - 18) = 0.75, the value expected below. Thumb B is down at this moment, so
    // the slider has to follow thumb A by its id.
    move(kThumbA, 291, 320);
    release(kThumbB, 50, 50);
    game.frames(1);
    EXPECT_FLOAT_EQ(volume(), 0.75f);
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
    EXPECT_TRUE(pointers.hovering(game.object("Right"))) << "the mouse stays where it was";
    EXPECT_TRUE(pointers.mouseOverWidget());
    EXPECT_FALSE(pointers.hovering(game.object("Left"))) << "a lifted finger is gone, and hovers nothing";
}

TEST_F(PointersTest, AFingerCountsOnlyFromItsOwnPressAndNotOverAnotherButton) {
    move(kThumbA, 50, 50);  // its press went elsewhere: not followed
    release(kThumbA, 50, 50);
    EXPECT_FALSE(pointers.hovering(game.object("Left")));
    press(kThumbA, 50, 50);
    // Pressed on one button and lifted over another, thumb A clicks neither.
    release(kThumbA, 350, 50);  // slid over to the other button
    press(kThumbB, 50, 50);
    // This point lies on the button thumb B holds, so a release matched by place instead of by id
    // would click it.
    release(kThumbA, 50, 50);  // the wrong finger lifts: thumb A is no longer down
    game.frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(pressedName(kThumbB), "Left");
}

TEST_F(PointersTest, CancellingLetsEveryPointerGoWithoutAClick) {
    press(kThumbA, 50, 50);
    press(PointerId::mouse(), 350, 50);
    pointers.cancel();
    // These lifts repeat the points of the presses, where they would have clicked without the
    // cancel.
    release(kThumbA, 50, 50);
    release(PointerId::mouse(), 350, 50);
    // A click still queued would arrive in this frame and fail the check.
    game.frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(pointers.holding(game.object("Left")));
}

}  // namespace
