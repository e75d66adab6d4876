#pragma once

#include <cstdint>

#include "platform/audio_clip.h"

namespace engine {

// Where the audio model's decisions become sound. Headless runs use none: the
// model alone keeps time. A front end implements this with real output; each
// player is named by a number that stays the same for the player's life.
class AudioBackend {
public:
    virtual void play(std::uint32_t player, const platform::Clip& clip, double fromSeconds, bool loop) = 0;
    virtual void pause(std::uint32_t player) = 0;
    virtual void stop(std::uint32_t player) = 0;
    // The player is gone with its scene: its voice falls silent and is forgotten,
    // so that scene after scene does not pile up voices.
    virtual void release(std::uint32_t player) = 0;
    // Effective volume: 0 while muted.
    virtual void setVolume(std::uint32_t player, float volume) = 0;
    // The whole output pauses while an ad covers the game.
    virtual void pauseAll(bool paused) = 0;

protected:
    ~AudioBackend() = default;
};

}  // namespace engine
