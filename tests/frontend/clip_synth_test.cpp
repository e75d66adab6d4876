#include "frontend/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

constexpr int kRate = 8000;

struct PitchCase {
    std::string name;
    std::string note;
    std::optional<double> hertz;
};

class NotePitch : public testing::TestWithParam<PitchCase> {};

TEST_P(NotePitch, IsEqualTemperamentFromA440OrRefused) {
    const std::optional<double> hertz = frontend::noteFrequency(GetParam().note);
    ASSERT_EQ(hertz.has_value(), GetParam().hertz.has_value());
    if (hertz) {
        EXPECT_NEAR(*hertz, *GetParam().hertz, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, NotePitch,
    testing::Values(PitchCase{"A4", "A4", 440.0}, PitchCase{"MiddleC", "C4", 261.626},
                    PitchCase{"Sharp", "F#3", 184.997}, PitchCase{"Flat", "Bb2", 116.541},
                    PitchCase{"SharpAcrossOctave", "B#4", 523.251}, PitchCase{"LowestOctave", "C-1", 8.176},
                    PitchCase{"UnknownLetter", "H4", std::nullopt}, PitchCase{"NoOctave", "C", std::nullopt},
                    PitchCase{"TwoDigitOctave", "C10", std::nullopt}, PitchCase{"LowerCase", "c4", std::nullopt},
                    PitchCase{"BadAccidental", "Cx4", std::nullopt}, PitchCase{"Empty", "", std::nullopt}),
    caseName<PitchCase>);

TEST(ClipRecipe, ReadsEveryPart) {
    std::string problem;
    const auto recipe = frontend::parseRecipe(
        R"({ "wave": "triangle", "bpm": 120, "volume": 0.5, "notes": ["A4", "-:2", "C4:0.5"] })", problem);
    ASSERT_TRUE(recipe) << problem;
    EXPECT_EQ(recipe->wave, frontend::Wave::Triangle);
    EXPECT_FLOAT_EQ(recipe->volume, 0.5f);
    ASSERT_EQ(recipe->notes.size(), 3u);
    EXPECT_NEAR(recipe->notes[0].frequency, 440, 1e-9);
    EXPECT_EQ(recipe->notes[1].frequency, 0);
    EXPECT_EQ(recipe->notes[1].beats, 2);
    EXPECT_EQ(recipe->notes[2].beats, 0.5);
    EXPECT_DOUBLE_EQ(recipe->seconds(), 3.5 * 60 / 120);

    const auto plain = frontend::parseRecipe(R"({ "bpm": 60, "notes": [] })", problem);
    ASSERT_TRUE(plain) << problem;
    EXPECT_EQ(plain->wave, frontend::Wave::Square);
    EXPECT_EQ(plain->volume, 1.0f);
}

struct BadRecipe {
    std::string name;
    std::string json;
    std::string says;
};

class BadRecipes : public testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, AreRefusedWithTheReason) {
    std::string problem;
    EXPECT_FALSE(frontend::parseRecipe(GetParam().json, problem));
    EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipes,
    testing::Values(BadRecipe{"NotJson", "{ wave", "JSON object"},
                    BadRecipe{"UnknownWave", R"({ "wave": "saw", "bpm": 1, "notes": [] })", "wave"},
                    BadRecipe{"ZeroBpm", R"({ "bpm": 0, "notes": [] })", "bpm"},
                    BadRecipe{"NoNotes", R"({ "bpm": 90 })", "notes"},
                    BadRecipe{"LoudVolume", R"({ "bpm": 90, "volume": 2, "notes": [] })", "volume"},
                    BadRecipe{"BadPitch", R"({ "bpm": 90, "notes": ["Q4"] })", "\"Q4\""},
                    BadRecipe{"ZeroBeats", R"({ "bpm": 90, "notes": ["C4:0"] })", "beats"},
                    BadRecipe{"WordForBeats", R"({ "bpm": 90, "notes": ["C4:two"] })", "beats"},
                    BadRecipe{"NumberForNote", R"({ "bpm": 90, "notes": [60] })", "each note"}),
    caseName<BadRecipe>);

frontend::ClipRecipe recipe(frontend::Wave wave, std::vector<frontend::Note> notes, double bpm = 60) {
    frontend::ClipRecipe made;
    made.wave = wave;
    made.bpm = bpm;
    made.volume = 0.8f;
    made.notes = std::move(notes);
    return made;
}

int signChanges(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    int changes = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    return changes;
}

TEST(Synthesis, LastsTheRecipesLengthWithRestsSilent) {
    // 0.5 s of 200 Hz, 0.25 s of rest, 0.5 s of 400 Hz at 120 beats a minute.
    const auto clip = frontend::synthesise(recipe(frontend::Wave::Square, {{200, 1}, {0, 0.5}, {400, 1}}, 120), kRate);
    ASSERT_EQ(clip.size(), std::size_t(1.25 * kRate));
    const std::size_t restBegin = kRate / 2, restEnd = kRate * 3 / 4;
    EXPECT_TRUE(std::all_of(clip.begin() + restBegin, clip.begin() + restEnd, [](float s) { return s == 0; }));
    // A square wave of f Hz changes sign 2f times a second.
    EXPECT_NEAR(signChanges(clip, 0, restBegin), 200, 2);
    EXPECT_NEAR(signChanges(clip, restEnd, clip.size()), 400, 2);
}

class EveryWave : public testing::TestWithParam<frontend::Wave> {};

TEST_P(EveryWave, SoundsWithinItsVolumeAndFadesAtEachNotesEdges) {
    const auto clip = frontend::synthesise(recipe(GetParam(), {{330, 1}, {330, 1}}), kRate);
    ASSERT_EQ(clip.size(), std::size_t(2 * kRate));
    const float peak = std::abs(
        *std::max_element(clip.begin(), clip.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.8f);
    // Where notes begin and end the wave is near zero, so that joins do not click.
    for (const std::size_t edge : {std::size_t{0}, std::size_t(kRate - 1), std::size_t(kRate), clip.size() - 1})
        EXPECT_LT(std::abs(clip[edge]), 0.02f) << "sample " << edge;
    EXPECT_EQ(frontend::synthesise(recipe(GetParam(), {{330, 1}, {330, 1}}), kRate), clip) << "not repeatable";
}

INSTANTIATE_TEST_SUITE_P(Waves, EveryWave,
                         testing::Values(frontend::Wave::Square, frontend::Wave::Triangle, frontend::Wave::Sine,
                                         frontend::Wave::Noise));

// The clips that ship are the ones the game plays: each must read and last a while.
TEST(ShippedClips, AllReadAsRecipes) {
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GARAGE_CONTENT) / "clips")) {
        std::string problem;
        const auto recipe = frontend::readRecipe(entry.path(), problem);
        ASSERT_TRUE(recipe) << problem;
        EXPECT_GT(recipe->seconds(), 0) << entry.path();
        ++read;
    }
    EXPECT_GT(read, 0);
}

}  // namespace
