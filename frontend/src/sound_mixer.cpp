/*
 * Mixes the clips being played into one block of samples. Each player number has a voice that
 * points at the samples held for its clip, so a clip has to be added before it is played. Calls
 * such as play, pause and release only set what a voice should do; mix then moves the gains by
 * small steps, which makes starts and pauses fade, and drops released voices once silent.
 */
#include "frontend/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// At 48000 samples a second a full fade takes 0.008 * 48000 = 384 samples, so each step is 1/384.
constexpr double kRampSeconds = 0.008;

// Stops exactly on the target instead of passing it, which the comparisons of a gain with 0 rely
// on.
float towards(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

SoundMixer::SoundMixer(int sampleRate)
    : sampleRate_(sampleRate), rampStep_(static_cast<float>(1.0 / (kRampSeconds * sampleRate))) {}

void SoundMixer::addClip(const platform::Clip& clip, std::vector<float> samples) {
    clips_[&clip] = std::move(samples);
}

std::size_t SoundMixer::samplesHeld() const {
    std::size_t held = 0;
    for (const auto& [clip, samples] : clips_) held += samples.size();
    return held;
}

void SoundMixer::play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) {
    Voice& voice = voices_[player];
    const auto found = clips_.find(&clip);
    voice.samples = found == clips_.end() ? nullptr : &found->second;
    const double from = std::isfinite(fromSeconds) ? std::max(0.0, fromSeconds) : 0.0;
    voice.position = static_cast<std::size_t>(std::llround(from * sampleRate_));
    // In a clip of 1000 samples, a start at 2500 becomes 500 when looping and 0 when not.
    if (voice.samples != nullptr && voice.position >= voice.samples->size())
        voice.position = loop && !voice.samples->empty() ? voice.position % voice.samples->size() : 0;
    voice.loop = loop;
    voice.running = voice.samples != nullptr && !voice.samples->empty();
    voice.gain = 0;
}

void SoundMixer::pause(std::uint32_t player) {
    if (const auto found = voices_.find(player); found != voices_.end()) found->second.running = false;
}

void SoundMixer::stop(std::uint32_t player) {
    pause(player);
}

void SoundMixer::release(std::uint32_t player) {
    const auto found = voices_.find(player);
    if (found == voices_.end()) return;
    Voice& voice = found->second;
    voice.running = false;
    voice.released = true;
    // A silent voice can go now; one still heard stays until mix has faded it out.
    if (voice.gain == 0) voices_.erase(found);
}

void SoundMixer::setVolume(std::uint32_t player, float volume) {
    // The voice is made here if needed, so a volume set before play is kept.
    voices_[player].volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void SoundMixer::pauseAll(bool paused) {
    paused_ = paused;
}

bool SoundMixer::sounding(std::uint32_t player) const {
    const auto found = voices_.find(player);
    // A paused voice still sounds until its fade has reached 0.
    return found != voices_.end() && (found->second.running || found->second.gain > 0);
}

void SoundMixer::mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // After the fade to silence the voices keep their positions, so sound resumes from where it
    // stopped.
    if (paused_ && masterGain_ == 0) return;
    for (auto& [player, voice] : voices_) mixVoice(voice, out);
    std::erase_if(voices_, [](const auto& entry) { return entry.second.released && entry.second.gain == 0; });
    for (float& sample : out) {
        masterGain_ = towards(masterGain_, paused_ ? 0.0f : 1.0f, rampStep_);
        sample = std::clamp(sample * masterGain_, -1.0f, 1.0f);
    }
}

void SoundMixer::mixVoice(Voice& voice, std::span<float> out) {
    if (voice.samples == nullptr || (!voice.running && voice.gain == 0)) return;
    const std::vector<float>& samples = *voice.samples;
    for (float& sample : out) {
        if (voice.position >= samples.size()) {
            if (!voice.loop || samples.empty()) {
                voice.running = false;
                voice.gain = 0;
                return;
            }
            voice.position = 0;
        }
        voice.gain = towards(voice.gain, voice.running ? voice.volume : 0.0f, rampStep_);
        if (!voice.running && voice.gain == 0) return;
        sample += samples[voice.position++] * voice.gain;
    }
}

}  // namespace frontend
