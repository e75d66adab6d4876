#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// A clip as its recipe file describes it (docs/content-format.md, "Clip recipe").
enum class Wave { Square, Triangle, Sine, Noise };

struct Note {
    double frequency = 0;  // Hz; 0 is a rest
    double beats = 1;
};

struct ClipRecipe {
    Wave wave = Wave::Square;
    double bpm = 120;
    float volume = 1;
    std::vector<Note> notes;

    double seconds() const;
};

// Equal temperament with A4 at 440 Hz: "C4", "F#3", "Bb2"; none for anything else.
std::optional<double> noteFrequency(std::string_view name);

// The recipe in a clip file's text; none, with the reason in `problem`, when the
// text is not a recipe.
std::optional<ClipRecipe> parseRecipe(std::string_view json, std::string& problem);
std::optional<ClipRecipe> readRecipe(const std::filesystem::path& file, std::string& problem);

// Mono samples in -1..1, exactly round(seconds × rate) of them. Every note fades in
// and out over a few milliseconds, because a wave cut off mid-swing clicks.
std::vector<float> synthesise(const ClipRecipe& recipe, int sampleRate);

}  // namespace frontend
