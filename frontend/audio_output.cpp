/*
 * Feeds SDL a mono float stream mixed from clips that are synthesised once, while the output is
 * opened. The device stays paused until start(); from then on SDL's callback pulls samples from
 * mixer_ while the game's calls change it. Those calls therefore hold the device lock for as long
 * as they touch the mixer.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include "frontend/clip_synth.h"

namespace frontend {

namespace {
constexpr int kSampleRate = 44100;
}

// Holds the device lock for one scope. SDL holds the same lock around the callback, so mixing and
// a change to the mixer cannot overlap.
class AudioOutput::Locked {
public:
    explicit Locked(std::uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    std::uint32_t device_;
};

std::unique_ptr<AudioOutput> AudioOutput::open(const engine::Content& content, std::string& problem,
                                               std::vector<std::string>& warnings) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, so the mixer's rate holds.
    std::unique_ptr<AudioOutput> output(new AudioOutput(kSampleRate));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // Counted in sample frames: 1024 at 44100 Hz is about 23 ms of sound per callback.
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = output.get();
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // Zero means the open failed. Returning destroys the output, whose destructor then skips the
    // close but still balances SDL_InitSubSystem.
    if (output->device_ == 0) {
        problem = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    output->addClips(content, warnings);
    return output;
}

AudioOutput::AudioOutput(int sampleRate) : mixer_(sampleRate) {}

void AudioOutput::addClips(const engine::Content& content, std::vector<std::string>& warnings) {
    for (const std::unique_ptr<platform::Clip>& clip : content.clips()) {
        const engine::ClipRecipe* recipe = content.clipRecipe(*clip);
        if (recipe == nullptr) {
            warnings.push_back("clip " + clip->name + " plays silent: it has no recipe");
            continue;
        }
        // Made outside the lock: the callback must not wait for a synthesis.
        std::vector<float> samples = synthesise(*recipe, kSampleRate);
        Locked lock(device_);
        mixer_.addClip(*clip, std::move(samples));
    }
}

void AudioOutput::start() {
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closing ends the callbacks before mixer_ is destroyed, which happens after this body.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    // SDL gives the length in bytes: 4096 bytes make a span of 1024 mono samples. No Locked here,
    // as SDL already holds the lock.
    output->mixer_.mix(std::span(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

void AudioOutput::play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) {
    Locked lock(device_);
    mixer_.play(player, clip, fromSeconds, loop);
}

void AudioOutput::pause(std::uint32_t player) {
    Locked lock(device_);
    mixer_.pause(player);
}

void AudioOutput::stop(std::uint32_t player) {
    Locked lock(device_);
    mixer_.stop(player);
}

void AudioOutput::release(std::uint32_t player) {
    Locked lock(device_);
    mixer_.release(player);
}

void AudioOutput::setVolume(std::uint32_t player, float volume) {
    Locked lock(device_);
    mixer_.setVolume(player, volume);
}

void AudioOutput::pauseAll(bool paused) {
    Locked lock(device_);
    mixer_.pauseAll(paused);
}

std::size_t AudioOutput::voiceCount() const {
    Locked lock(device_);
    // The result is computed before the lock is released.
    return mixer_.voiceCount();
}

bool AudioOutput::sounding(std::uint32_t player) const {
    Locked lock(device_);
    return mixer_.sounding(player);
}

}  // namespace frontend
