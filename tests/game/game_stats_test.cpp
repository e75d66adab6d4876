#include "selection/game_stats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "selection_rows.h"

namespace {

using Numbers = std::vector<int>;

// Taken while the test program starts, before any test can write a flag: what a new
// process begins with, whatever ran in an earlier one.
const Numbers row1AtStart = gametest::trueFlags(row1Flags);
const Numbers row2AtStart = gametest::trueFlags(row2Flags);

TEST(SelectionFlags, NewProcessStartsWithVehiclesOneAndNineteenInEachRow) {
    EXPECT_EQ(row1AtStart, (Numbers{1, 19}));
    EXPECT_EQ(row2AtStart, (Numbers{1, 19}));
}

TEST(SelectionFlags, ToolsSeeTheEightyNamedFlagsInDeclaredOrder) {
    const engine::ClassRegistry classes = app::allClasses();
    const engine::ClassInfo* stats = classes.find("GameStatsSc");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->fields.empty());
    EXPECT_TRUE(stats->handlers.empty());

    std::vector<std::string> expected;
    for (const char* row : {"car", "ccar"})
        for (int k = 1; k <= 40; ++k) expected.push_back(row + std::to_string(k));
    std::vector<std::string> names;
    for (const engine::GlobalInfo& global : stats->globals) {
        names.push_back(global.name);
        EXPECT_EQ(global.kind, platform::FieldKind::Bool) << global.name;
    }
    EXPECT_EQ(names, expected);

    // The rows reach the flags of the same name and number.
    EXPECT_EQ(stats->global("car1")->address, &GameStatsSc::car1);
    EXPECT_EQ(stats->global("car19")->address, &GameStatsSc::car19);
    EXPECT_EQ(stats->global("car40")->address, &GameStatsSc::car40);
    EXPECT_EQ(stats->global("ccar1")->address, &GameStatsSc::ccar1);
    EXPECT_EQ(stats->global("ccar19")->address, &GameStatsSc::ccar19);
    EXPECT_EQ(stats->global("ccar40")->address, &GameStatsSc::ccar40);
}

}  // namespace
