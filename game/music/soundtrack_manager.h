#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_clip.h"
#include "platform/class_builder.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/widgets.h"

// Plays a playlist in a loop on its own object's audio player, driven by a volume
// slider, a mute button whose image shows the state, and next and previous
// buttons. Every scene begins muted: nothing of the playlist sounds before the
// first press of the mute button. The start hook wires the widgets itself.
class SoundtrackManager : public platform::Component {
public:
    static void describe(platform::ClassBuilder<SoundtrackManager>& b);

private:
    void start() override;
    void update() override;

    void PlayNextClip();
    void PlayPreviousClip();
    void SetVolume(float volume);
    void ToggleMute();
    void UpdateButtonColor();
    void UpdateUIVisibility();

    void playEntry(std::int32_t index);
    template <class Operation>
    auto callOnSelf(Operation operation);

    std::vector<platform::AudioClip> audioClips;
    platform::Ref<platform::AudioSource> audioSource;
    std::int32_t currentClipIndex = 0;
    platform::Ref<platform::Slider> volumeSlider;
    platform::Ref<platform::Button> muteButton;
    platform::Ref<platform::Button> nextButton;
    platform::Ref<platform::Button> previousButton;
    bool isMuted = true;
    platform::Color mutedColor{1, 0, 0, 1};
    platform::Color unmutedColor{0, 1, 0, 1};
};
