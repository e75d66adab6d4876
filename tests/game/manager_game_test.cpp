/*
 * Checks that ManagerGameSC turns the static selection flags into visible vehicles when its level
 * starts. For each true flag, the hook walks the row of 40 in ascending order and switches on only
 * the vehicle with that number, so later flags override earlier ones; row 1 is done before row 2.
 * The trace gives the sequence of switches, and the active objects give the end state. The flags
 * have to be set before a Level is built, because its constructor starts the game.
 */
#include "race/manager_game.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "selection/game_stats.h"
#include "selection_rows.h"
#include "support/test_game.h"

namespace {

using gametest::activeNumbers;
using Numbers = std::vector<int>;

// The level's own state for its vehicles: the odd ones on, so that a row left
// untouched is told apart from any pass.
bool sceneState(int k) {
    return k % 2 == 1;
}

// Has to match `sceneState`, with the numbers in ascending order, as the rows are compared element
// by element.
Numbers sceneStateNumbers() {
    Numbers odd;
    for (int k = 1; k <= 40; k += 2) odd.push_back(k);
    return odd;
}

// A level whose activation component references V1..V40 (row 1) and W1..W40
// (row 2), but for the field `unsetField`. Its hook runs as the engine starts.
struct Level {
    explicit Level(const std::string& unsetField = {}) {
        auto& level = game.scene("level1");
        const int holder = level.object("Activation");
        auto activation = level.add(holder, "ManagerGameSC");
        const int row1 = gametest::addVehicleRow(level, "V", sceneState);
        const int row2 = gametest::addVehicleRow(level, "W", sceneState);
        for (int k = 1; k <= 40; ++k) {
            // Row 1's fields start with araba and row 2's with caraba. With araba10 as
            // `unsetField`, V10 exists in the scene but the component has no reference to it.
            for (const auto& [field, first] : {std::pair{"araba", row1}, std::pair{"caraba", row2}}) {
                const std::string name = field + std::to_string(k);
                if (name != unsetField) activation.set(name, testsupport::ref(first + k - 1));
            }
        }
        game.build(true);
        game.start();
    }

    testsupport::TestGame game;
};

// The settings the hook makes for a row: one full ascending pass for each true flag.
std::vector<std::string> passes(const std::string& prefix, const Numbers& trueFlags) {
    // For V with flags 1 and 19 this gives 80 lines: V1 true and the other 39 false, then the row
    // again with only V19 true. The passes follow the order of the given flags.
    std::vector<std::string> out;
    for (int chosen : trueFlags)
        for (int k = 1; k <= 40; ++k)
            out.push_back("active " + prefix + std::to_string(k) + (k == chosen ? " true" : " false"));
    return out;
}

TEST(ActivationClass, SceneSetsBothRowsUnderTheirHeadings) {
    const engine::ClassRegistry classes = app::allClasses();
    const engine::ClassInfo* activation = classes.find("ManagerGameSC");
    ASSERT_NE(activation, nullptr);
    std::vector<std::string> expected;
    for (const char* row : {"araba", "caraba"})
        for (int k = 1; k <= 40; ++k) expected.push_back(row + std::to_string(k));
    std::vector<std::string> names;
    for (const engine::FieldInfo& f : activation->fields) {
        names.push_back(f.name);
        EXPECT_EQ(f.kind, platform::FieldKind::Object) << f.name;
        // The heading sits on the first field of each row; the other fields have an empty one.
        EXPECT_EQ(f.heading, f.name == "araba1" ? "1. arabalar" : f.name == "caraba1" ? "2. arabalar" : "") << f.name;
    }
    EXPECT_EQ(names, expected);
}

// The numbers have to be ascending, because the test expects the passes in this order and takes
// the last number as the winner.
struct FlagsCase {
    const char* name;
    Numbers row1;
    Numbers row2;
};

class Activation : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(Activation, EveryTrueFlagRunsAFullPassAndTheHighestWins) {
    const FlagsCase& c = GetParam();
    gametest::setTrueFlags(row1Flags, c.row1);
    gametest::setTrueFlags(row2Flags, c.row2);
    Level level;

    std::vector<std::string> expected = passes("V", c.row1);
    const std::vector<std::string> row2 = passes("W", c.row2);
    expected.insert(expected.end(), row2.begin(), row2.end());
    std::vector<std::string> made;
    for (const std::string& text : level.game.trace.texts(0))
        if (text.starts_with("active ")) made.push_back(text);
    EXPECT_EQ(made, expected);

    // With no true flag no pass runs, and the scene's odd vehicles stay on. With 1 and 19 the
    // second pass switches vehicle 1 off again and leaves 19.
    const auto finalRow = [](const Numbers& flags) {
        return flags.empty() ? sceneStateNumbers() : Numbers{flags.back()};
    };
    EXPECT_EQ(activeNumbers(level.game, "V"), finalRow(c.row1));
    EXPECT_EQ(activeNumbers(level.game, "W"), finalRow(c.row2));
    EXPECT_EQ(gametest::trueFlags(row1Flags), c.row1) << "the hook writes no flag";
    EXPECT_EQ(gametest::trueFlags(row2Flags), c.row2);
    EXPECT_TRUE(level.game.errors.lines.empty());

    // A reload applies the same flags again, to the same end.
    level.game.engine().services().scenes().loadScene(0);
    level.game.frames(1);
    EXPECT_EQ(activeNumbers(level.game, "V"), finalRow(c.row1));
    EXPECT_EQ(activeNumbers(level.game, "W"), finalRow(c.row2));
}

Numbers allVehicles() {
    Numbers all;
    for (int k = 1; k <= 40; ++k) all.push_back(k);
    return all;
}

// In allTrue, row 1 makes 40 passes of 40 switches, 1600 in all, and ends with vehicle 40 on.
INSTANTIATE_TEST_SUITE_P(Level, Activation,
                         ::testing::Values(FlagsCase{"oneEach", {5}, {12}},
                                           FlagsCase{"initialFlagsVehicle19Wins", {1, 19}, {1, 19}},
                                           FlagsCase{"noneTrue", {}, {}}, FlagsCase{"rowOneOnly", {40}, {}},
                                           FlagsCase{"rowTwoOnly", {}, {1}},
                                           FlagsCase{"allTrue", allVehicles(), {2, 3}}),
                         testsupport::caseName<FlagsCase>);

TEST(ActivationFailure, MissingReferenceEndsTheHookWhereItStands) {
    gametest::setTrueFlags(row1Flags, {3, 19});
    gametest::setTrueFlags(row2Flags, {2});
    Level level("araba10");

    EXPECT_EQ(
        level.game.errors.lines,
        std::vector<std::string>{"missing reference: ManagerGameSC.araba10 on object Activation in scene level1"});
    // The pass for vehicle 3 switched V1..V9; nothing after it ran, row 2 included.
    Numbers row1{3};
    // V10 was not switched either, but its scene state is off, so the untouched vehicles that are
    // on start at 11.
    for (int k = 11; k <= 40; k += 2) row1.push_back(k);
    EXPECT_EQ(activeNumbers(level.game, "V"), row1);
    EXPECT_EQ(activeNumbers(level.game, "W"), sceneStateNumbers());
}

// A row's references are read only during a pass, and row 2 has no pass without a true flag, so
// the gap at caraba1 raises no error.
TEST(ActivationFailure, MissingReferenceInARowWithoutTrueFlagIsNeverRead) {
    gametest::setTrueFlags(row1Flags, {7});
    gametest::setTrueFlags(row2Flags, {});
    Level level("caraba1");

    EXPECT_TRUE(level.game.errors.lines.empty());
    EXPECT_EQ(activeNumbers(level.game, "V"), Numbers{7});
}

}  // namespace
