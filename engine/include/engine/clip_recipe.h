#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// A clip as its recipe file describes it (docs/content-format.md, "Clip recipe"),
// read and checked by the content loader, so that whoever synthesises its samples
// gets only a recipe within the clip length limit.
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

    // The sum of the beats × 60 / bpm.
    double seconds() const;
};

// Equal temperament with A4 at 440 Hz: "C4", "F#3", "Bb2" (octaves -1 to 9); none
// for anything else.
std::optional<double> noteFrequency(std::string_view name);

}  // namespace engine
