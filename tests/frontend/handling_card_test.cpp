/*
 * Checks the texts and bars that describe how a vehicle handles. The texts come from raw figures
 * and a language's strings, with top speed turned into kilometres an hour. The bars put the same
 * figures on a scale from 0 to 1 that two cars can share.
 */
#include "frontend/handling_card.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/strings_table.h"

namespace {

const std::vector<engine::StringsTable> kTables = {
    {"en",
     "English",
     {{"ui.race.decimal", "."},
      {"ui.handling.mass.unit", "{} kg"},
      {"ui.handling.torque.unit", "{} N m"},
      {"ui.handling.speed.unit", "{} km/h"}}},
    {"tr", "Türkçe", {{"ui.race.decimal", ","}, {"ui.handling.speed.unit", "{} km/sa"}}}};

TEST(HandlingCard, ReadsInTheLanguagesUnitsWithTopSpeedInKilometresAnHour) {
    // The third figure is metres a second: 27 × 3.6 = 97.2, shown as 97. Grip keeps two decimals,
    // so 0.9 reads 0.90.
    const engine::VehicleFigures van{2000, 1250, 27, 0.9f};
    const frontend::HandlingTexts english = frontend::handlingTexts(van, frontend::Strings::from(kTables, "en"));
    EXPECT_EQ(english.mass, "2000 kg");
    EXPECT_EQ(english.torque, "1250 N m");
    EXPECT_EQ(english.topSpeed, "97 km/h");
    EXPECT_EQ(english.grip, "0.90");
    const frontend::HandlingTexts turkish = frontend::handlingTexts(van, frontend::Strings::from(kTables, "tr"));
    EXPECT_EQ(turkish.topSpeed, "97 km/sa");
    EXPECT_EQ(turkish.grip, "0,90");
    EXPECT_EQ(turkish.mass, "2000 kg") << "English where the table has no unit of its own";
}

TEST(HandlingCard, BarsCompareCarsOnOneScaleAndStayWithinTheirTrack) {
    const frontend::HandlingBars light = frontend::handlingBars({950, 760, 31, 1.15f});
    const frontend::HandlingBars heavy = frontend::handlingBars({3200, 2600, 24, 1.1f});
    EXPECT_LT(light.mass, heavy.mass);
    EXPECT_LT(light.torque, heavy.torque);
    EXPECT_GT(light.topSpeed, heavy.topSpeed);
    EXPECT_GT(light.grip, heavy.grip);
    // Figures far past either end of the scale, one of them negative, must be clamped.
    const frontend::HandlingBars beyond = frontend::handlingBars({1e6f, -5, 1e3f, 9});
    for (const float bar : {beyond.mass, beyond.torque, beyond.topSpeed, beyond.grip}) {
        EXPECT_GE(bar, 0);
        EXPECT_LE(bar, 1);
    }
}

}  // namespace
