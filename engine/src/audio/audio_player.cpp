/*
 * Models audio playback in real time and mirrors it to a backend when one is set. A player's state
 * and position are decided here, so clips end and loop the same way with no sound output at all.
 * The mixer adopts players, gives them the ids the backend knows them by, and moves them forward;
 * a player reaches the backend and the tracer through its mixer, and without one it changes just
 * its own state. Playing or Paused implies a clip, which the code that reads `clip_` relies on.
 */
#include "audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio_backend.h"
#include "engine/field_text.h"
#include "engine/scene_object.h"
#include "world/clock.h"

namespace engine {

namespace {

// NaN lands on 0: a volume is never left undefined.
float clampedVolume(float volume) {
    // The argument order is what catches NaN: min(NaN, 1) gives back its first argument, NaN, and
    // max(0, NaN) its first, 0. With min(1, NaN) the result would be full volume.
    return std::max(0.0f, std::min(volume, 1.0f));
}

}  // namespace

void AudioPlayer::describe(platform::ClassBuilder<AudioPlayer>& builder) {
    builder.field("clip", &AudioPlayer::clip_)
        .field("volume", &AudioPlayer::volume_)
        .field("mute", &AudioPlayer::mute_)
        .field("loop", &AudioPlayer::loop_)
        .field("playOnAwake", &AudioPlayer::playOnAwake_)
        .foundAs<platform::AudioSource>();
}

// Null is accepted and leaves the player stopped, which keeps a playing player from being without
// a clip.
void AudioPlayer::setClip(platform::AudioClip clip) {
    if (clip == clip_) return;
    clip_ = clip;
    position_ = 0;
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    if (AudioBackend* out = backend()) out->stop(id_);
}

void AudioPlayer::play() {
    if (clip_ == nullptr) return;
    // Resumes after a pause; a player that is already playing starts over.
    if (state_ != State::Paused) position_ = 0;
    state_ = State::Playing;
    if (AudioBackend* out = backend()) {
        // Volume goes first, so the sound does not begin at an outdated level.
        out->setVolume(id_, effectiveVolume());
        out->play(id_, *clip_, position_, loop_);
    }
    trace("play " + clip_->name);
}

void AudioPlayer::pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
        if (AudioBackend* out = backend()) out->pause(id_);
    }
    trace("pause");
}

void AudioPlayer::setVolume(float volume) {
    volume_ = clampedVolume(volume);
    // While muted the backend gets 0, and the new volume is kept for when the mute ends.
    if (AudioBackend* out = backend()) out->setVolume(id_, effectiveVolume());
    trace("volume " + floatText(volume_));
}

void AudioPlayer::setMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* out = backend()) out->setVolume(id_, effectiveVolume());
    trace(mute ? "mute true" : "mute false");
}

void AudioPlayer::playOnAwakeOnce() {
    if (!playOnAwake_ || awakePlayDone_) return;
    // Spent even if there is no clip, so one assigned later does not start by itself.
    awakePlayDone_ = true;
    play();
}

void AudioPlayer::awake() {
    // Scene values are written straight to the field, past setVolume(), so the range is enforced
    // here.
    volume_ = clampedVolume(volume_);
}

void AudioPlayer::advance(double realSeconds) {
    if (state_ != State::Playing) return;
    position_ += realSeconds;
    const double length = clip_->lengthSeconds;
    if (position_ + Clock::kEpsilon < length) return;
    // Takes off whole rounds: at 4.5 s in a 2 s clip, floor(2.25) is 2 and 0.5 s remains. A
    // position just short of 2 counts as a full round and would come out slightly negative, hence
    // the max with 0.
    if (loop_) {
        // A clip without length loops in place rather than dividing by zero.
        if (length > 0)
            position_ = std::max(0.0, position_ - length * std::floor((position_ + Clock::kEpsilon) / length));
        return;
    }
    state_ = State::Stopped;
    position_ = 0;
    if (AudioBackend* out = backend()) out->stop(id_);
}

AudioBackend* AudioPlayer::backend() const {
    return mixer_ != nullptr ? mixer_->backend_ : nullptr;
}

void AudioPlayer::trace(std::string_view what) const {
    if (mixer_ == nullptr || !mixer_->tracer_.on()) return;
    mixer_->tracer_.event("audio " + asSceneObject(gameObject()).path() + ' ' + std::string(what));
}

void AudioMixer::setBackend(AudioBackend* backend) {
    if (backend_ != nullptr)
        for (AudioPlayer* player : players_) backend_->release(player->id_);
    backend_ = backend;
    if (backend_ == nullptr) return;
    backend_->pauseAll(paused_);
    for (AudioPlayer* player : players_) {
        backend_->setVolume(player->id_, player->effectiveVolume());
        if (player->state_ == AudioPlayer::State::Stopped) continue;
        backend_->play(player->id_, *player->clip_, player->position_, player->loop_);
        // A paused player is played first, so that the new backend has its clip and position to
        // resume from.
        if (player->state_ == AudioPlayer::State::Paused) backend_->pause(player->id_);
    }
}

void AudioMixer::adopt(AudioPlayer& player) {
    player.mixer_ = this;
    // Ids go on counting across scenes, so a new player does not take over the id of a released
    // one.
    player.id_ = nextId_++;
    players_.push_back(&player);
}

// The mixer holds plain pointers, so this has to run while the players still exist.
void AudioMixer::releaseAll() {
    for (AudioPlayer* player : players_) {
        if (backend_ != nullptr) backend_->release(player->id_);
        player->mixer_ = nullptr;
    }
    players_.clear();
}

void AudioMixer::advance(double realSeconds) {
    if (paused_) return;
    for (AudioPlayer* player : players_) player->advance(realSeconds);
}

void AudioMixer::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (backend_ != nullptr) backend_->pauseAll(paused);
}

}  // namespace engine
