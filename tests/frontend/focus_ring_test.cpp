/*
 * These tests check keyboard control of widgets: how far an arrow key moves a slider, and the
 * order in which Tab walks a scene's controls. The slider cases run on a small scene built in the
 * test, the Tab test on every scene in the shipped build list. For Tab, the scene's visuals are
 * collected once, and a fresh ring is stepped through that same list, being asked after each step
 * what it has focused.
 */
#include "frontend/focus_ring.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "support/test_game.h"

namespace {

// Left and right move a focused slider a tenth of its range, and never past its ends.
struct StepCase {
    // Direction is 1 for right and -1 for left. With ends -10 and 10 a step is 20 / 10 = 2, so 0
    // goes to 2; from 0.95 in 0..1 the step would reach 1.05 and stops at 1.
    const char* name;
    float min, max, value, direction, expected;
};

class SliderKeyStep : public testing::TestWithParam<StepCase> {};

TEST_P(SliderKeyStep, MovesATenthWithinTheRange) {
    const StepCase& c = GetParam();
    testsupport::TestGame game;
    auto& scene = game.scene("one");
    scene.add(scene.object("Volume"), "Slider").set("minValue", c.min).set("maxValue", c.max).set("value", c.value);
    game.start();
    // The scene hands out the platform's slider interface, while sliderStepped works on the
    // engine's widget, hence the cast down.
    const auto& slider = static_cast<const engine::SliderWidget&>(game.component<platform::Slider>("Volume"));
    EXPECT_NEAR(frontend::sliderStepped(slider, c.direction), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderKeyStep,
                         testing::Values(StepCase{"right", 0, 1, 0.5f, 1, 0.6f}, StepCase{"left", 0, 1, 0.5f, -1, 0.4f},
                                         StepCase{"wide_range", -10, 10, 0, 1, 2},
                                         StepCase{"stops_at_the_top", 0, 1, 0.95f, 1, 1},
                                         StepCase{"stops_at_the_bottom", 0, 1, 0.05f, -1, 0},
                                         StepCase{"swapped_ends_stay_at_the_minimum", 1, 0, 1, 1, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// Tab visits a shipped scene's controls as a player reads them: the rows from the
// top, each left to right, whatever order the scene file lists them in.
TEST(FocusRingTab, VisitsTheShippedScenesInReadingOrder) {
    const engine::ClassRegistry classes = app::allClasses();
    const std::unique_ptr<engine::Content> content = engine::Content::load(GARAGE_CONTENT, classes);
    for (const engine::BuildEntry& entry : content->buildList()) {
        engine::Engine engine(*content, classes, {});
        ASSERT_TRUE(engine.start(entry.name));
        std::vector<frontend::Visual> visuals;
        frontend::collectVisuals(*engine.activeScene(), visuals);
        const auto controls = std::count_if(visuals.begin(), visuals.end(),
                                            [](const frontend::Visual& visual) { return visual.takesPointer(); });
        frontend::FocusRing ring;
        std::vector<const frontend::Visual*> visited;
        // One step per control: if no name then comes up twice, the walk has reached them all
        // without wrapping round.
        for (auto i = 0; i < controls; ++i) {
            ring.step(visuals, true);
            visited.push_back(ring.focused(visuals));
        }
        std::vector<std::string> names;
        for (const frontend::Visual* visual : visited) names.push_back(visual->object->name());
        for (std::size_t i = 1; i < visited.size(); ++i) {
            const frontend::Rect before = visited[i - 1]->area(), after = visited[i]->area();
            const float afterMiddle = after.y + after.h / 2;
            // With y growing downwards, take a control at y 100, 40 high: the next is in a lower
            // row if its middle is at 140 or below, and in the same row from 100 to 140, where it
            // must also start further right. A middle above 100 means Tab went back up.
            const bool nextRow = afterMiddle >= before.y + before.h;
            const bool sameRowRightwards = afterMiddle >= before.y && after.x > before.x;
            EXPECT_TRUE(nextRow || sameRowRightwards)
                << entry.name << ": Tab goes from " << names[i - 1] << " to " << names[i];
        }
        // Sorted in a copy, because unique finds only neighbouring duplicates and names must keep
        // the visiting order for the check below.
        std::vector<std::string> distinct = names;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << entry.name << ": a control twice";
        // The geometric rule accepts more than one order, so this scene's is also pinned name by
        // name.
        if (entry.name == "m") {
            EXPECT_EQ(names, (std::vector<std::string>{"Row1Down", "Row1Up", "Row2Down", "Row2Up", "Level1", "Level2",
                                                       "Level3"}));
        }
    }
}

}  // namespace
