/*
 * Plays the game's sounds through an SDL device whose callback pulls samples from a mixer on
 * another thread. Changes normally reach the mixer at once; after followGameClock() they are
 * queued with the clock's sample number, and the callback waits until the clock covers its buffer.
 * One mutex guards the mixer, the queue, the clock and the flags, and one condition variable wakes
 * whichever side is waiting. The recipes are used without that mutex, so play() belongs on a
 * single thread.
 */
#include "frontend/audio_output.h"

#include <algorithm>
#include <chrono>

#include <SDL.h>

#include "frontend/clip_synth.h"

namespace frontend {

namespace {
constexpr int kSampleRate = 44100;
// A device that has taken no samples for this long is taken to have stopped.
constexpr std::chrono::seconds kStalled{1};
}  // namespace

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
    // About 23 ms a buffer at 44100 samples a second.
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::fill;
    // The callback keeps this raw pointer, so the object must stay at its address until the device
    // is closed.
    wanted.userdata = output.get();
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    // Returning destroys output; its destructor sees a device of 0, skips the closing and still
    // gives back the audio subsystem.
    if (output->device_ == 0) {
        problem = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // SDL opens a device paused, so the callback does not run until start().
    output->addClips(content, warnings);
    return output;
}

AudioOutput::AudioOutput(int sampleRate) : sampleRate_(sampleRate), mixer_(sampleRate) {}

void AudioOutput::addClips(const engine::Content& content, std::vector<std::string>& warnings) {
    for (const std::unique_ptr<platform::Clip>& clip : content.clips()) {
        const engine::ClipRecipe* recipe = content.clipRecipe(*clip);
        if (recipe == nullptr) {
            warnings.push_back("clip " + clip->name + " plays silent: it has no recipe");
            continue;
        }
        // Only the recipe is stored here; samples are made when a clip is first played. The clip's
        // address is the key, so the clips must stay where they are.
        recipes_.insert_or_assign(clip.get(), *recipe);
    }
}

void AudioOutput::synthesiseOnFirstPlay(const platform::Clip& clip) {
    const auto recipe = recipes_.find(&clip);
    if (recipe == recipes_.end()) return;  // played before, or without a recipe
    // Done before taking the lock, so that a long synthesis does not hold up the audio callback.
    // Erasing the recipe marks the clip as made.
    std::vector<float> samples = synthesise(recipe->second, sampleRate_);
    recipes_.erase(recipe);
    const std::lock_guard lock(mutex_);
    mixer_.addClip(clip, std::move(samples));
}

std::size_t AudioOutput::samplesHeld() const {
    const std::lock_guard lock(mutex_);
    return mixer_.samplesHeld();
}

void AudioOutput::followGameClock() {
    const std::lock_guard lock(mutex_);
    following_ = true;
}

void AudioOutput::advanceClock(double seconds) {
    {
        const std::lock_guard lock(mutex_);
        const double samples = seconds * sampleRate_;
        // The clock only moves forward; an earlier time is ignored. Half a second sets it to
        // 22050.
        if (samples > static_cast<double>(clock_)) clock_ = static_cast<std::uint64_t>(samples);
    }
    changed_.notify_all();
}

void AudioOutput::drain() {
    std::unique_lock lock(mutex_);
    // The clock rarely ends on a buffer's edge: let the device take the last part-filled
    // buffer too, or the run's last sounds would wait for a clock that no longer moves.
    draining_ = true;
    changed_.notify_all();
    while (played_ < clock_) {
        // The time limit applies to each step of progress, not to the whole drain, so a long
        // backlog may finish while a stopped device ends the wait.
        const std::uint64_t seen = played_;
        if (!changed_.wait_for(lock, kStalled, [&] { return played_ != seen; })) break;
    }
    draining_ = false;
}

void AudioOutput::start() {
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    {
        // The callback may be waiting for the clock, and closing the device waits for the callback.
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    // Called without the lock, since the callback needs the mutex to finish and SDL waits for it
    // here.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioOutput*>(self)->mix(
        std::span(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

void AudioOutput::mix(std::span<float> out) {
    std::unique_lock lock(mutex_);
    // Normally the clock must cover the whole buffer. With the clock at 1500 and 1024 samples
    // played, the next buffer would wait for 2048; draining lets it go ahead.
    if (following_)
        changed_.wait(lock,
                      [&] { return closing_ || clock_ >= played_ + out.size() || (draining_ && clock_ > played_); });
    while (!out.empty()) {
        // Applies changes on their exact sample by mixing in pieces. With 1000 played and a change
        // at 1300, a buffer of 1024 is mixed as 300 samples, the change, then 724. The front of
        // the queue is the earliest, because the clock never goes back.
        while (!scheduled_.empty() && scheduled_.front().sample <= played_) {
            scheduled_.front().apply(mixer_);
            scheduled_.pop_front();
        }
        std::size_t count = out.size();
        // The loop above removed what was due, so the difference is at least 1 and each pass moves
        // on.
        if (!scheduled_.empty())
            count = static_cast<std::size_t>(std::min<std::uint64_t>(count, scheduled_.front().sample - played_));
        mixer_.mix(out.first(count));
        out = out.subspan(count);
        played_ += count;
    }
    // Released first, so that a thread woken in drain() can take the mutex at once.
    lock.unlock();
    changed_.notify_all();
}

void AudioOutput::change(std::function<void(SoundMixer&)> apply) {
    const std::lock_guard lock(mutex_);
    if (following_)
        scheduled_.push_back({clock_, std::move(apply)});
    else
        apply(mixer_);
}

void AudioOutput::play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) {
    // Has to come before the change, so that the mixer holds the samples when it is told to play,
    // and outside it, because both take the mutex. The queued change refers to the clip, which
    // must still exist when it is applied.
    synthesiseOnFirstPlay(clip);
    change([player, &clip, fromSeconds, loop](SoundMixer& mixer) { mixer.play(player, clip, fromSeconds, loop); });
}

void AudioOutput::pause(std::uint32_t player) {
    change([player](SoundMixer& mixer) { mixer.pause(player); });
}

void AudioOutput::stop(std::uint32_t player) {
    change([player](SoundMixer& mixer) { mixer.stop(player); });
}

void AudioOutput::release(std::uint32_t player) {
    change([player](SoundMixer& mixer) { mixer.release(player); });
}

void AudioOutput::setVolume(std::uint32_t player, float volume) {
    change([player, volume](SoundMixer& mixer) { mixer.setVolume(player, volume); });
}

void AudioOutput::pauseAll(bool paused) {
    change([paused](SoundMixer& mixer) { mixer.pauseAll(paused); });
}

// Reports the mixer as it stands; while following the clock, changes still in the queue do not
// count yet.
std::size_t AudioOutput::voiceCount() const {
    const std::lock_guard lock(mutex_);
    return mixer_.voiceCount();
}

bool AudioOutput::sounding(std::uint32_t player) const {
    const std::lock_guard lock(mutex_);
    return mixer_.sounding(player);
}

}  // namespace frontend
