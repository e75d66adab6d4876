/*
 * Plays a menu whose buttons load levels and checks that a press reaches the right scene with the
 * chosen vehicles. A click runs LevelGit on the button's LevelManager, which asks for the scene
 * named in `gidilecekLevel`; the level's ManagerGameSC then applies the static flags. Those flags
 * outlive a scene and a game, so the test that depends on them sets them again before it builds
 * each menu.
 */
#include "navigation/level_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "selection/game_stats.h"
#include "selection_rows.h"
#include "support/test_game.h"

namespace {

using Numbers = std::vector<int>;

// A menu "m" with one button per level loader, each naming `targets[i]`, and the
// levels "level1" and "level2", each switching on the chosen vehicles.
struct Menu {
    explicit Menu(const std::vector<std::string>& targets) {
        auto& m = game.scene("m");
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const int button = m.object("Level" + std::to_string(i + 1));
            m.add(button, "LevelManager").set("gidilecekLevel", targets[i]);
            m.add(button, "Button").set("onClick", std::vector{testsupport::bind(button, "LevelManager", "LevelGit")});
        }
        for (const char* name : {"level1", "level2"}) {
            auto& level = game.scene(name);
            auto activation = level.add(level.object("Activation"), "ManagerGameSC");
            // The rows start switched off, so a vehicle found on was switched on by the activation
            // component.
            const auto hidden = [](int) { return false; };
            const int row1 = gametest::addVehicleRow(level, "V", hidden);
            const int row2 = gametest::addVehicleRow(level, "W", hidden);
            // A row's objects have consecutive numbers from the returned first one, so vehicle 5
            // of the first row is row1 + 4.
            for (int k = 1; k <= 40; ++k)
                activation.set("araba" + std::to_string(k), testsupport::ref(row1 + k - 1))
                    .set("caraba" + std::to_string(k), testsupport::ref(row2 + k - 1));
        }
        game.build(true);
        game.start();
        game.frames(1);
    }

    std::string sceneName() { return game.engine().activeScene()->name(); }

    testsupport::TestGame game;
};

TEST(LevelLoader, EachButtonLoadsItsOwnLevelAndTheChoiceComesAlong) {
    for (const char* button : {"Level1", "Level2"}) {
        SCOPED_TRACE(button);
        gametest::setTrueFlags(row1Flags, {5});
        gametest::setTrueFlags(row2Flags, {9});
        Menu menu({"level1", "level2"});

        menu.game.click(button);
        menu.game.frames(2);

        EXPECT_EQ(menu.sceneName(), std::string(button) == "Level1" ? "level1" : "level2");
        EXPECT_EQ(gametest::trueFlags(row1Flags), Numbers{5});
        EXPECT_EQ(gametest::trueFlags(row2Flags), Numbers{9});
        EXPECT_EQ(gametest::activeNumbers(menu.game, "V"), Numbers{5});
        EXPECT_EQ(gametest::activeNumbers(menu.game, "W"), Numbers{9});
        EXPECT_TRUE(menu.game.errors.lines.empty());
    }
}

TEST(LevelLoader, EveryPressAsksForItsOwnLoad) {
    Menu menu({"level2"});
    menu.game.click("Level1");
    menu.game.click("Level1");

    menu.game.frames(1);

    // Both presses are handled in the one frame just run, so its trace must hold two load entries;
    // merging equal requests would leave one.
    const std::vector<std::string> texts = menu.game.trace.texts(menu.game.engine().frame());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "load level2"), 2);
}

TEST(LevelLoader, NameOutsideTheBuildListIsRefusedByTheLoader) {
    // The last name shows that a scene is looked up by its exact name, with no suffix cut off.
    for (const std::string name : {"nowhere", "", "level1.scene"}) {
        SCOPED_TRACE(name);
        Menu menu({name});
        menu.game.click("Level1");

        menu.game.frames(2);

        EXPECT_EQ(menu.sceneName(), "m");
        EXPECT_EQ(menu.game.errors.lines,
                  std::vector<std::string>{"no scene named \"" + name + "\" in the build list"});
    }
}

}  // namespace
