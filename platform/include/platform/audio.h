#pragma once

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace platform {

// An audio player on a scene object. Audio time is real time: slow motion does not
// stretch a clip.
class AudioSource : public Component {
public:
    virtual void setClip(AudioClip clip) = 0;
    virtual AudioClip clip() const = 0;
    // Plays the clip from its start, or resumes it where a pause left it.
    virtual void play() = 0;
    virtual void pause() = 0;
    // False while paused, after the clip ended and before anything played.
    virtual bool isPlaying() const = 0;
    virtual void setVolume(float volume) = 0;  // kept within 0..1
    virtual float volume() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool mute() const = 0;
    virtual bool loop() const = 0;
};

}  // namespace platform
