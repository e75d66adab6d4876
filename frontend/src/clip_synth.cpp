#include "frontend/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "engine/limits.h"

namespace frontend {

namespace {

using engine::ClipRecipe;
using engine::Note;
using engine::Wave;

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

// A small deterministic generator: the same recipe always sounds the same.
class NoiseSource {
public:
    float next() {
        state_ = state_ * 1664525U + 1013904223U;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1U << 23) - 1.0f;
    }

private:
    std::uint32_t state_ = 22222U;
};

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
    const double frequency = note.frequency();
    if (frequency <= 0 || count == 0) return;
    const double rate = static_cast<double>(sampleRate);
    const double attack = std::min(0.005 * rate, static_cast<double>(count) / 4);
    const double release = std::min(0.02 * rate, static_cast<double>(count) / 4);
    const float amplitude = recipe.volume * waveGain(recipe.wave);
    const double step = frequency / rate;
    // Noise is held for half a period of its pitch: higher notes hiss brighter.
    const auto holdSamples = static_cast<std::size_t>(std::max(1.0, rate / (2 * frequency)));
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
            phase -= std::floor(phase);
        }
        const double position = static_cast<double>(i);
        const double remaining = static_cast<double>(count - i);
        double envelope = std::min({1.0, position / attack, remaining / release});
        envelope *= 1.0 - 0.25 * position / static_cast<double>(count);  // a gentle decay, like a plucked note
        out[i] = static_cast<float>(amplitude * value * envelope);
    }
}

}  // namespace

std::vector<float> synthesise(const ClipRecipe& recipe, int sampleRate) {
    const double rate = static_cast<double>(sampleRate);
    if (!(recipe.seconds() <= engine::limits::kClipSeconds)) return {};  // the loader refuses such a recipe
    std::vector<float> samples(static_cast<std::size_t>(std::llround(recipe.seconds() * rate)));
    NoiseSource noise;
    // Note boundaries come from the running sum of beats, so long clips do not drift.
    double beatsSoFar = 0;
    for (const Note& note : recipe.notes) {
        const auto begin = static_cast<std::size_t>(std::llround(beatsSoFar * 60.0 / recipe.bpm * rate));
        beatsSoFar += note.beats;
        const auto end =
            std::min(samples.size(), static_cast<std::size_t>(std::llround(beatsSoFar * 60.0 / recipe.bpm * rate)));
        if (begin < end) renderNote(recipe, note, sampleRate, std::span(samples).subspan(begin, end - begin), noise);
    }
    return samples;
}

}  // namespace frontend
