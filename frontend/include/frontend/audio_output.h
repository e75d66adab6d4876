#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/content.h"
#include "frontend/sound_mixer.h"

namespace frontend {

// The engine's audio backend on an SDL audio device: a clip is synthesised from its
// recipe when it is first played, so that the output holds the samples of the clips
// played so far, at most what the limit on the content's sound allows (600 s of 4-byte
// samples at 44.1 kHz, some 106 MB), and the device's callback mixes the players' voices. A game at the window is heard
// at once, on the device's clock; a scripted run can have its sound follow the game's clock instead.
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
    // Takes the recipes of content read again while the game runs, to synthesise when
    // first played; the clips' old versions play on for the scene that has them.
    void addClips(const engine::Content& content, std::vector<std::string>& warnings);
    // The samples synthesised so far, of every clip played.
    std::size_t samplesHeld() const;

    // From here on every call takes effect at the sample of the game time it was made
    // at, and the device waits for the game rather than running ahead of it, so that
    // what it plays is the same on a loaded machine as on an idle one. Call it before start().
    void followGameClock();
    // The game's real time since start(): the device may play up to here.
    void advanceClock(double seconds);
    // Returns once the device has played up to the clock, so that a run's last sounds
    // are heard; or, should the device stop taking samples, after a second of waiting.
    void drain();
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
    void mix(std::span<float> out);
    // Applies the change now, or queues it for its sample when following the game's clock.
    void change(std::function<void(SoundMixer&)> apply);
    // On the game's thread, outside the lock: the callback must not wait for a synthesis.
    void synthesiseOnFirstPlay(const platform::Clip& clip);

    struct Scheduled {
        std::uint64_t sample;
        std::function<void(SoundMixer&)> apply;
    };

    std::uint32_t device_ = 0;
    int sampleRate_;
    // The recipes of clips not played yet; only the game's thread uses them.
    std::unordered_map<const platform::Clip*, engine::ClipRecipe> recipes_;
    // The callback runs on SDL's audio thread; every use of what follows holds this
    // lock, or the two threads would race on the voices. Not SDL's device lock: the
    // callback waits for the game's clock, and the game must be able to advance it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    SoundMixer mixer_;
    bool following_ = false;
    bool closing_ = false;
    bool draining_ = false;     // drain() waits: the last buffer may pass the clock
    std::uint64_t clock_ = 0;   // the game's clock, in samples
    std::uint64_t played_ = 0;  // samples handed to the device
    std::deque<Scheduled> scheduled_;
};

}  // namespace frontend
