#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/content.h"
#include "frontend/sound_mixer.h"

namespace frontend {

// The engine's audio backend on an SDL audio device: every clip of the content is
// synthesised from its recipe once, when the output opens, and the device's
// callback mixes the players' voices.
class AudioOutput final : public engine::AudioBackend {
public:
    // None, with the reason in `problem`, when no audio device can be opened; the
    // game then runs silent. A clip whose recipe cannot be read plays as silence
    // and is named in `warnings`.
    static std::unique_ptr<AudioOutput> open(const engine::Content& content, std::string& problem,
                                             std::vector<std::string>& warnings);
    ~AudioOutput();
    // The device stays silent until this, so that the sound starts with the game's
    // first frame rather than with the window's setting up.
    void start();
    // Synthesises the clips of content read again while the game runs; their old
    // versions play on for the scene that has them.
    void addClips(const engine::Content& content, std::vector<std::string>& warnings);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) override;
    void pause(std::uint32_t player) override;
    void stop(std::uint32_t player) override;
    void release(std::uint32_t player) override;
    void setVolume(std::uint32_t player, float volume) override;
    void pauseAll(bool paused) override;

    bool sounding(std::uint32_t player) const;
    std::size_t voiceCount() const;

private:
    explicit AudioOutput(int sampleRate);
    static void fill(void* self, std::uint8_t* stream, int bytes);

    // The callback runs on SDL's audio thread; every use of the mixer from the
    // main thread holds the device lock, or the two would race on the voices.
    class Locked;

    std::uint32_t device_ = 0;
    SoundMixer mixer_;
};

}  // namespace frontend
