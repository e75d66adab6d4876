#include "frontend/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "engine/content.h"

namespace {

constexpr int kClipRate = 8000;

// Each note is a frequency in Hz, 0 for a rest, and a length in beats; at the default 60 beats a
// minute one beat lasts one second.
engine::ClipRecipe recipe(engine::Wave wave, std::vector<engine::Note> notes, double bpm = 60) {
    engine::ClipRecipe made;
    made.wave = wave;
    made.bpm = bpm;
    made.volume = 0.8f;
    made.notes = std::move(notes);
    return made;
}

// One beat, or `beats`, of a pitch such as "A4", or of a rest for "-".
engine::Note note(const char* pitch, double beats = 1) {
    return {std::string_view(pitch) == "-" ? std::nullopt : engine::semitonesFromA4(pitch), beats};
}

// Compares neighbours inside [begin, end) only, so a change at the range's border is not counted;
// zero counts as positive.
int signChanges(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    int changes = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
    return changes;
}

TEST(Synthesis, LastsTheRecipesLengthWithRestsSilent) {
    // 0.5 s of 220 Hz, 0.25 s of rest, 0.5 s of 440 Hz at 120 beats a minute.
    const auto clip =
        frontend::synthesise(recipe(engine::Wave::Square, {note("A3"), note("-", 0.5), note("A4")}, 120), kClipRate);
    ASSERT_EQ(clip.size(), std::size_t(1.25 * kClipRate));
    const std::size_t restBegin = kClipRate / 2, restEnd = kClipRate * 3 / 4;
    EXPECT_TRUE(std::all_of(clip.begin() + restBegin, clip.begin() + restEnd, [](float s) { return s == 0; }));
    // A square wave of f Hz changes sign 2f times a second.
    EXPECT_NEAR(signChanges(clip, 0, restBegin), 220, 2);
    EXPECT_NEAR(signChanges(clip, restEnd, clip.size()), 440, 2);
}

class EveryWave : public testing::TestWithParam<engine::Wave> {};

TEST_P(EveryWave, SoundsWithinItsVolumeAndFadesAtEachNotesEdges) {
    const auto clip = frontend::synthesise(recipe(GetParam(), {note("E4"), note("E4")}), kClipRate);
    ASSERT_EQ(clip.size(), std::size_t(2 * kClipRate));
    const float peak = std::abs(
        *std::max_element(clip.begin(), clip.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.8f);
    // Where notes begin and end the wave is near zero, so that joins do not click.
    for (const std::size_t edge : {std::size_t{0}, std::size_t(kClipRate - 1), std::size_t(kClipRate), clip.size() - 1})
        EXPECT_LT(std::abs(clip[edge]), 0.02f) << "sample " << edge;
    EXPECT_EQ(frontend::synthesise(recipe(GetParam(), {note("E4"), note("E4")}), kClipRate), clip) << "not repeatable";
}

INSTANTIATE_TEST_SUITE_P(Waves, EveryWave,
                         testing::Values(engine::Wave::Square, engine::Wave::Triangle, engine::Wave::Sine,
                                         engine::Wave::Noise));

// The clips that ship are the ones the game plays: each must sound for its length.
TEST(ShippedClips, AllSynthesiseForTheirLength) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    ASSERT_FALSE(content->clips().empty());
    for (const auto& clip : content->clips()) {
        const engine::ClipRecipe* recipe = content->clipRecipe(*clip);
        ASSERT_NE(recipe, nullptr) << clip->name;
        const auto samples = frontend::synthesise(*recipe, kClipRate);
        // Rounded, not truncated, because the product may fall just below a whole number.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::llround(clip->lengthSeconds * kClipRate)))
            << clip->name;
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](float s) { return s != 0; })) << clip->name;
    }
}

// The music that ships plays at one loudness: a level's delayed tune and every
// tune of its playlist come out of one player at one volume, so a tune that is
// quieter or louder than the others is heard as a fault. The loudness is the RMS of
// the whole clip, in dB; the click is no music and may stand apart.
TEST(ShippedClips, TheMusicIsAllOneLoudnessWithinADecibel) {
    const engine::ClassRegistry classes = app::allClasses();
    const auto content = engine::Content::load(GARAGE_CONTENT, classes);
    double quietest = 0, loudest = -1000;
    std::string quietName, loudName;
    for (const auto& clip : content->clips()) {
        if (clip->name.find("click") != std::string::npos) continue;
        const auto samples = frontend::synthesise(*content->clipRecipe(*clip), kClipRate);
        double energy = 0;
        for (const float sample : samples) energy += double(sample) * double(sample);
        const double decibels = 10 * std::log10(energy / double(samples.size()));
        std::cout << clip->name << ": " << decibels << " dB\n";
        if (decibels > loudest) loudest = decibels, loudName = clip->name;
        if (decibels < quietest || quietName.empty()) quietest = decibels, quietName = clip->name;
    }
    EXPECT_LE(loudest - quietest, 1.0) << loudName << " is " << loudest - quietest << " dB louder than " << quietName;
}

}  // namespace
