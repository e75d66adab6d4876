/*
 * Checks that a note's name turns into the right pitch, or is refused when it is malformed.
 */
#include "engine/clip_recipe.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// An empty `hertz` means the name has to be refused.
struct PitchCase {
    std::string name;
    std::string note;
    std::optional<double> hertz;
};

class NotePitch : public testing::TestWithParam<PitchCase> {};

TEST_P(NotePitch, IsEqualTemperamentFromA440OrRefused) {
    const std::optional<int> semitones = engine::semitonesFromA4(GetParam().note);
    // Stops here on a mismatch, so the expected pitch is not read when there is none.
    ASSERT_EQ(semitones.has_value(), GetParam().hertz.has_value());
    if (semitones) {
        EXPECT_NEAR(engine::Note{semitones}.frequency(), *GetParam().hertz, 0.01);
    }
}

// C4 lies 9 semitones below A4: 440 × 2^(-9/12) = 261.626. B#4 counts from the B of octave 4, so
// it sounds as C5.
INSTANTIATE_TEST_SUITE_P(
    Names, NotePitch,
    testing::Values(PitchCase{"A4", "A4", 440.0}, PitchCase{"MiddleC", "C4", 261.626},
                    PitchCase{"Sharp", "F#3", 184.997}, PitchCase{"Flat", "Bb2", 116.541},
                    PitchCase{"SharpAcrossOctave", "B#4", 523.251}, PitchCase{"LowestOctave", "C-1", 8.176},
                    PitchCase{"UnknownLetter", "H4", std::nullopt}, PitchCase{"NoOctave", "C", std::nullopt},
                    PitchCase{"TwoDigitOctave", "C10", std::nullopt}, PitchCase{"LowerCase", "c4", std::nullopt},
                    PitchCase{"BadAccidental", "Cx4", std::nullopt}, PitchCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<PitchCase>& tested) { return tested.param.name; });

}  // namespace
