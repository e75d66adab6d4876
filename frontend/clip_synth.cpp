/*
 * Turns a JSON clip recipe into mono float samples. A recipe is parsed and checked field by field,
 * with the first fault ending the parse and its reason left in `problem`, so that synthesis can
 * rely on a positive bpm and positive note lengths. Synthesis then lays the notes end to end in
 * one zeroed buffer, each rendered into its own slice with a short fade at both ends. One noise
 * generator is passed through all the notes of a clip and made afresh for the next, which keeps
 * the output repeatable.
 */
#include "frontend/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <span>
#include <sstream>

#include <nlohmann/json.hpp>

namespace frontend {

namespace {

std::optional<Wave> waveNamed(std::string_view name) {
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

// Headroom per wave, so that a square and a sine of the same volume sound about as
// loud and several players together rarely reach full scale.
float waveGain(Wave wave) {
    switch (wave) {
        case Wave::Square: return 0.3f;
        case Wave::Triangle: return 0.55f;
        case Wave::Sine: return 0.5f;
        case Wave::Noise: return 0.35f;
    }
    return 0.3f;
}

// The whole text must be consumed: "1.5" passes, while "2x" or "2 " stops before the end of the
// stream and gives none.
std::optional<double> positiveNumber(std::string_view text) {
    std::istringstream in{std::string(text)};
    double value = 0;
    in >> value;
    if (!in || !in.eof() || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

std::optional<Note> parseNote(std::string_view text, std::string& problem) {
    const std::size_t colon = text.find(':');
    // Without a colon `colon` is npos, so substr takes the whole text and the note keeps its
    // default of one beat.
    const std::string_view pitch = text.substr(0, colon);
    Note note;
    if (colon != std::string_view::npos) {
        const std::optional<double> beats = positiveNumber(text.substr(colon + 1));
        if (!beats) {
            problem = "the note \"" + std::string(text) + "\" has no positive number of beats after ':'";
            return std::nullopt;
        }
        note.beats = *beats;
    }
    // A rest keeps frequency 0 but may still have a length: "-:2" is two silent beats.
    if (pitch == "-") return note;
    const std::optional<double> frequency = noteFrequency(pitch);
    if (!frequency) {
        problem = "\"" + std::string(pitch) + "\" is not a note name such as C4, F#3 or Bb2, nor - for a rest";
        return std::nullopt;
    }
    note.frequency = *frequency;
    return note;
}

// A small deterministic generator: the same recipe always sounds the same.
class NoiseSource {
public:
    float next() {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state_ = state_ * 1664525U + 1013904223U;
        // The top 24 bits fit a float exactly; divided by 2^23 they span 0 to just under 2, so the
        // result lies in -1 up to but not including 1.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1U << 23) - 1.0f;
    }

private:
    std::uint32_t state_ = 22222U;
};

// Expects `phase` in 0..1, as a fraction of one period. The triangle starts at 1, falls to -1 at
// phase 0.5 and climbs back. Noise has no phase, so renderNote draws it from the NoiseSource
// instead.
float waveAt(Wave wave, double phase) {
    switch (wave) {
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

void renderNote(const ClipRecipe& recipe, const Note& note, int sampleRate, std::span<float> out, NoiseSource& noise) {
    const std::size_t count = out.size();
    // A rest leaves its slice at the zeros it was created with, and draws nothing from the noise
    // source.
    if (note.frequency <= 0 || count == 0) return;
    const double rate = static_cast<double>(sampleRate);
    // At 44100 Hz the fades are 220.5 and 882 samples. A note of 400 samples gets 100 for each, so
    // the two never overlap however short it is.
    const double attack = std::min(0.005 * rate, static_cast<double>(count) / 4);
    const double release = std::min(0.02 * rate, static_cast<double>(count) / 4);
    const float amplitude = recipe.volume * waveGain(recipe.wave);
    const double step = note.frequency / rate;
    // Noise is held for half a period of its pitch: higher notes hiss brighter.
    const auto holdSamples = static_cast<std::size_t>(std::max(1.0, rate / (2 * note.frequency)));
    double phase = 0;
    float held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        float value = 0;
        if (recipe.wave == Wave::Noise) {
            if (i % holdSamples == 0) held = noise.next();
            value = held;
        } else {
            value = waveAt(recipe.wave, phase);
            phase += step;
            // Keeps only the fraction, since waveAt understands a single period, even when a step
            // is longer than one.
            phase -= std::floor(phase);
        }
        const double position = static_cast<double>(i);
        // Counts down to 1 at the last sample, so the fade out ends just above zero, while the
        // first sample is exactly zero.
        const double remaining = static_cast<double>(count - i);
        double envelope = std::min({1.0, position / attack, remaining / release});
        envelope *= 1.0 - 0.25 * position / static_cast<double>(count);  // a gentle decay, like a plucked note
        out[i] = static_cast<float>(amplitude * value * envelope);
    }
}

}  // namespace

double ClipRecipe::seconds() const {
    double beats = 0;
    for (const Note& note : notes) beats += note.beats;
    // Four beats at 120 bpm last 2 seconds. The bpm must not be zero, which parseRecipe ensures
    // for recipes it returns.
    return beats * 60.0 / bpm;
}

std::optional<double> noteFrequency(std::string_view name) {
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
    std::string_view octaveText = name.substr(at);
    const bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    if (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (octaveText[0] - '0');
    if (octave < -1) return std::nullopt;
    // Semitones from A4, A being 9 above C. "Bb2" has semitone 10 and octave 2, so -24 + 10 - 9 =
    // -23, about 116.5 Hz. An accidental may cross the octave: "Cb4" gives -10, the same as "B3".
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::optional<ClipRecipe> parseRecipe(std::string_view json, std::string& problem) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problem = "a clip recipe is a JSON object";
        return std::nullopt;
    }
    ClipRecipe recipe;
    if (const auto wave = root.find("wave"); wave != root.end()) {
        const std::optional<Wave> known = wave->is_string() ? waveNamed(wave->get<std::string>()) : std::nullopt;
        if (!known) {
            problem = "wave is one of square, triangle, sine, noise";
            return std::nullopt;
        }
        recipe.wave = *known;
    }
    const auto bpm = root.find("bpm");
    // Unlike wave and volume, which fall back to their defaults, bpm must be present.
    if (bpm == root.end() || !bpm->is_number() || !(bpm->get<double>() > 0)) {
        problem = "bpm is a number above 0";
        return std::nullopt;
    }
    recipe.bpm = bpm->get<double>();
    if (const auto volume = root.find("volume"); volume != root.end()) {
        if (!volume->is_number() || volume->get<double>() < 0 || volume->get<double>() > 1) {
            problem = "volume is a number from 0 to 1";
            return std::nullopt;
        }
        recipe.volume = volume->get<float>();
    }
    const auto notes = root.find("notes");
    if (notes == root.end() || !notes->is_array()) {
        problem = "notes is a list of notes";
        return std::nullopt;
    }
    for (const nlohmann::json& entry : *notes) {
        if (!entry.is_string()) {
            problem = "each note is a text such as \"C4\" or \"E4:2\"";
            return std::nullopt;
        }
        const std::optional<Note> note = parseNote(entry.get<std::string>(), problem);
        if (!note) return std::nullopt;
        recipe.notes.push_back(*note);
    }
    return recipe;
}

std::optional<ClipRecipe> readRecipe(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<ClipRecipe> recipe = parseRecipe(text.str(), problem);
    // Puts the file's name before the parser's reason.
    if (!recipe) problem = file.string() + ": " + problem;
    return recipe;
}

std::vector<float> synthesise(const ClipRecipe& recipe, int sampleRate) {
    const double rate = static_cast<double>(sampleRate);
    std::vector<float> samples(static_cast<std::size_t>(std::llround(recipe.seconds() * rate)));
    NoiseSource noise;
    // Note boundaries come from the running sum of beats, so long clips do not drift.
    double beatsSoFar = 0;
    for (const Note& note : recipe.notes) {
        // At 130 bpm and 44100 Hz a beat is 20353.85 samples. Four beats end at 81415, where
        // adding up rounded lengths would reach 81416.
        const auto begin = static_cast<std::size_t>(std::llround(beatsSoFar * 60.0 / recipe.bpm * rate));
        beatsSoFar += note.beats;
        const auto end =
            std::min(samples.size(), static_cast<std::size_t>(std::llround(beatsSoFar * 60.0 / recipe.bpm * rate)));
        // A note too short to reach the next sample is skipped. Each slice starts where the one
        // before ended, so notes neither overlap nor leave gaps.
        if (begin < end) renderNote(recipe, note, sampleRate, std::span(samples).subspan(begin, end - begin), noise);
    }
    return samples;
}

}  // namespace frontend
