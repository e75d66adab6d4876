#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "platform/audio.h"
#include "world/tracer.h"

namespace engine {

class AudioBackend;
class AudioMixer;

// The engine's audio player, class "AudioSource". The model keeps time itself (real
// time, handed in by the mixer) and knows where each clip ends; a backend, when one
// is set, turns its decisions into sound.
class AudioPlayer final : public platform::AudioSource {
public:
    static void describe(platform::ClassBuilder<AudioPlayer>& builder);

    // Assigning another clip stops the player and rewinds it; the same clip changes nothing.
    void setClip(platform::AudioClip clip) override;
    platform::AudioClip clip() const override { return clip_; }
    // Without a clip nothing plays, and the player reports not playing.
    void play() override;
    void pause() override;
    bool isPlaying() const override { return state_ == State::Playing; }
    void setVolume(float volume) override;
    float volume() const override { return volume_; }
    void setMute(bool mute) override;
    bool mute() const override { return mute_; }
    bool loop() const override { return loop_; }

    bool isPaused() const { return state_ == State::Paused; }
    bool playOnAwake() const { return playOnAwake_; }
    double position() const { return position_; }  // seconds into the clip
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    // Plays the clip if the scene asked for that on awake and it has not happened yet.
    // The engine calls it after the creation hooks of its scene for a live player; a
    // player hidden at that moment does it at its start hook.
    void playOnAwakeOnce();

private:
    friend class AudioMixer;
    enum class State { Stopped, Playing, Paused };

    void awake() override;
    void start() override { playOnAwakeOnce(); }
    void advance(double realSeconds);
    AudioBackend* backend() const;
    void trace(std::string_view what) const;

    platform::AudioClip clip_ = nullptr;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool awakePlayDone_ = false;
    State state_ = State::Stopped;
    double position_ = 0;
    AudioMixer* mixer_ = nullptr;  // null before the engine adopts it and after its scene ended
    std::uint32_t id_ = 0;         // the player's name towards the backend
};

// Every player of the running scene: advances them in real time and forwards what
// they do to the backend.
class AudioMixer {
public:
    explicit AudioMixer(const Tracer& tracer) : tracer_(tracer) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A backend set while players run takes over what they play, where they are.
    void setBackend(AudioBackend* backend);
    AudioBackend* backend() const { return backend_; }

    void adopt(AudioPlayer& player);
    // The scene ends: its players fall silent and are let go.
    void releaseAll();
    const std::vector<AudioPlayer*>& players() const { return players_; }

    // Does nothing while paused: players keep their place.
    void advance(double realSeconds);
    // While an ad covers the game the whole output pauses.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

private:
    friend class AudioPlayer;

    const Tracer& tracer_;
    AudioBackend* backend_ = nullptr;
    std::vector<AudioPlayer*> players_;
    std::uint32_t nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
