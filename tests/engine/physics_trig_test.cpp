#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "physics/box2d_trig.h"

namespace {

// How many floats lie between a and b.
std::int64_t ulpsApart(float a, float b) {
    std::int32_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if (ia < 0) ia = std::numeric_limits<std::int32_t>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<std::int32_t>::min() - ib;
    return std::abs(static_cast<std::int64_t>(ia) - ib);
}

// The physics' own sin and cos: as exact as the library's rounded to float, over the
// angles a race meets (a wheel's grows past 2,000 radians), and exact at the points
// that a rotation's axes depend on.
TEST(PhysicsTrig, AgreesWithTheDoubleLibraryWithinAFloatStep) {
    std::int64_t worst = 0;
    for (int i = -400000; i <= 400000; ++i) {
        const float angle = static_cast<float>(i) * 0.005f;
        worst = std::max(worst, ulpsApart(engine::trig::sin(angle), static_cast<float>(std::sin(double{angle}))));
        worst = std::max(worst, ulpsApart(engine::trig::cos(angle), static_cast<float>(std::cos(double{angle}))));
    }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(engine::trig::sin(0.0f), 0.0f);
    EXPECT_EQ(engine::trig::cos(0.0f), 1.0f);
    EXPECT_EQ(engine::trig::sin(-0.0f), 0.0f);
}

TEST(PhysicsTrig, AnglesBeyondTheReductionTakeTheLibrary) {
    for (const float angle : {2e6f, -3e7f, 1e30f})
        EXPECT_EQ(engine::trig::sin(angle), static_cast<float>(std::sin(double{angle}))) << angle;
    EXPECT_TRUE(std::isnan(engine::trig::cos(std::nanf(""))));
}

}  // namespace
