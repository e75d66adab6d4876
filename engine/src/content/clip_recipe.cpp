/*
 * Works out a clip's playing time from its beats and a note's pitch from its distance in semitones
 * to A4, 440 Hz.
 */
#include "engine/clip_recipe.h"

#include <cmath>

namespace engine {

double ClipRecipe::seconds() const {
    double beats = 0;
    for (const Note& note : notes) beats += note.beats;
    return beats * 60.0 / bpm;
}

double Note::frequency() const {
    // Twelve semitones double the pitch, so 12 gives 880 Hz; a note without a semitone gives 0.
    return semitonesFromA4 ? 440.0 * std::pow(2.0, *semitonesFromA4 / 12.0) : 0;
}

std::optional<int> semitonesFromA4(std::string_view name) {
    static constexpr int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = semitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    const std::string_view octaveText = name.substr(at);
    int octave = 0;
    if (octaveText == "-1")
        octave = -1;
    else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9')
        octave = octaveText[0] - '0';
    else
        return std::nullopt;
    // Octaves start at C but the result counts from A, hence the 9: C4 gives -9, and Bb3 gives -12
    // + 10 - 9 = -11.
    return (octave - 4) * 12 + semitone - 9;
}

}  // namespace engine
