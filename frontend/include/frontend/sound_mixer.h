#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio_clip.h"

namespace frontend {

// What the speakers play: each engine player's voice, mixed to mono. It follows
// the engine's backend calls and keeps no time of its own beyond the samples it
// has played. Not locked: the audio device's owner calls it under its lock.
class SoundMixer {
public:
    explicit SoundMixer(int sampleRate);

    // A clip's samples, made once; a clip without samples plays as silence.
    void addClip(const platform::Clip& clip, std::vector<float> samples);

    void play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop);
    void pause(std::uint32_t player);
    void stop(std::uint32_t player);
    // Fades the voice out, then forgets it.
    void release(std::uint32_t player);
    void setVolume(std::uint32_t player, float volume);
    void pauseAll(bool paused);

    // Fills `out` with the next samples of every voice; the sum is kept within -1..1.
    void mix(std::span<float> out);

    // Whether the player's voice is sounding (or fading out).
    bool sounding(std::uint32_t player) const;
    std::size_t voiceCount() const { return voices_.size(); }
    std::size_t samplesHeld() const;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t position = 0;
        bool loop = false;
        bool running = false;   // false: fading out, then silent
        bool released = false;  // forgotten once silent
        float volume = 1;
        float gain = 0;  // follows running ? volume : 0 in short ramps, because jumps click
    };

    void mixVoice(Voice& voice, std::span<float> out);

    int sampleRate_;
    float rampStep_;
    std::unordered_map<const platform::Clip*, std::vector<float>> clips_;
    std::unordered_map<std::uint32_t, Voice> voices_;
    bool paused_ = false;
    float masterGain_ = 1;
};

}  // namespace frontend
