#include "frontend/shortcuts.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

class Shortcuts : public testing::Test {
protected:
    Shortcuts() {
        auto& scene = game.scene("one");
        for (const char* name : {"Row1Down", "Row1Up", "Level2"}) scene.add(scene.object(name), "Button");
        scene.add(scene.object("menuBtn", -1, false), "Button");
        scene.add(scene.object("menuBtnAds"), "Button");
        scene.object("Level3");  // no button
        game.start();
        one = game.engine().activeScene();
    }

    engine::SceneObject& object(const char* name) { return *one->find(name); }

    testsupport::TestGame game;
    engine::Scene* one = nullptr;
};

TEST_F(Shortcuts, AKeyReachesTheLiveButtonItIsBoundTo) {
    EXPECT_EQ(frontend::shortcutButton(*one, "2"), &object("Level2"));
    EXPECT_EQ(frontend::shortcutButton(*one, "back"), &object("menuBtnAds")) << "the live variant";
    EXPECT_EQ(frontend::shortcutButton(*one, "3"), nullptr) << "an object without a button";
    EXPECT_EQ(frontend::shortcutButton(*one, "1"), nullptr) << "no such object";
    EXPECT_EQ(frontend::shortcutButton(*one, "9"), nullptr);
}

TEST_F(Shortcuts, SidewaysOnARowStepsIt) {
    using frontend::Direction;
    EXPECT_EQ(frontend::sidewaysButton(*one, object("Row1Down"), Direction::Right), &object("Row1Up"));
    EXPECT_EQ(frontend::sidewaysButton(*one, object("Row1Up"), Direction::Left), &object("Row1Down"));
    EXPECT_EQ(frontend::sidewaysButton(*one, object("Row1Up"), Direction::Down), nullptr);
    EXPECT_EQ(frontend::sidewaysButton(*one, object("Level2"), Direction::Left), nullptr);
}

}  // namespace
