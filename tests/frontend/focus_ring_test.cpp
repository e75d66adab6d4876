#include "frontend/focus_ring.h"

#include <string>

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace {

// Left and right move a focused slider a tenth of its range, and never past its ends.
struct StepCase {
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

}  // namespace
