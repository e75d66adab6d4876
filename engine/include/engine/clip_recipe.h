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
    // As its name gives it; the frequency is worked out only where the clip is
    // synthesised, so that a start, which reads and checks every recipe, pages in no
    // power function's code and tables for it.
    std::optional<int> semitonesFromA4;  // none for a rest
    double beats = 1;

    double frequency() const;  // Hz; 0 for a rest
};

struct ClipRecipe {
    Wave wave = Wave::Square;
    double bpm = 120;
    float volume = 1;
    std::vector<Note> notes;

    // The sum of the beats × 60 / bpm.
    double seconds() const;
};

// "C4", "F#3", "Bb2" (octaves -1 to 9), for equal temperament with A4 at 440 Hz; none
// for anything else.
std::optional<int> semitonesFromA4(std::string_view name);

}  // namespace engine
