#include "music/soundtrack_manager.h"

#include <cstddef>

void SoundtrackManager::describe(platform::ClassBuilder<SoundtrackManager>& b) {
    b.field("audioClips", &SoundtrackManager::audioClips)
        .runtime("audioSource", &SoundtrackManager::audioSource)
        .runtime("currentClipIndex", &SoundtrackManager::currentClipIndex)
        .field("volumeSlider", &SoundtrackManager::volumeSlider)
        .field("muteButton", &SoundtrackManager::muteButton)
        .field("nextButton", &SoundtrackManager::nextButton)
        .field("previousButton", &SoundtrackManager::previousButton)
        .runtime("isMuted", &SoundtrackManager::isMuted)
        .runtime("mutedColor", &SoundtrackManager::mutedColor)
        .runtime("unmutedColor", &SoundtrackManager::unmutedColor);
}

// A listener lives in the widget's event and may outlast this component; it reaches
// the component through its handle, so that it then calls nothing.
template <class Operation>
auto SoundtrackManager::callOnSelf(Operation operation) {
    return [own = self<SoundtrackManager>(), operation](auto... args) {
        if (SoundtrackManager* manager = own.tryGet()) (manager->*operation)(args...);
    };
}

void SoundtrackManager::start() {
    audioSource = getComponent<platform::AudioSource>();
    if (audioSource.missing()) audioSource = addComponent<platform::AudioSource>();

    // The notification this setValue may raise reaches SetVolume while still muted,
    // so it changes nothing; the player's volume is set right after in any case.
    if (volumeSlider) {
        volumeSlider->onValueChanged().addListener(callOnSelf(&SoundtrackManager::SetVolume));
        volumeSlider->setValue(0.5f);
    }
    audioSource->setVolume(0.5f);

    if (muteButton) muteButton->onClick().addListener(callOnSelf(&SoundtrackManager::ToggleMute));
    if (nextButton) nextButton->onClick().addListener(callOnSelf(&SoundtrackManager::PlayNextClip));
    if (previousButton) previousButton->onClick().addListener(callOnSelf(&SoundtrackManager::PlayPreviousClip));

    UpdateButtonColor();
    UpdateUIVisibility();
}

// The playing query comes first, every frame, muted or not.
void SoundtrackManager::update() {
    if (!audioSource->isPlaying() && !isMuted) PlayNextClip();
}

// The index moves before a clip is chosen, so the first clip after the start hook
// is entry 1. Both operands of % stay non-negative, keeping the index in 0..n-1.
void SoundtrackManager::PlayNextClip() {
    const auto count = static_cast<std::int32_t>(audioClips.size());
    if (count == 0) return;
    playEntry((currentClipIndex + 1) % count);
}

void SoundtrackManager::PlayPreviousClip() {
    const auto count = static_cast<std::int32_t>(audioClips.size());
    if (count == 0) return;
    playEntry((currentClipIndex + count - 1) % count);
}

void SoundtrackManager::playEntry(std::int32_t index) {
    currentClipIndex = index;
    audioSource->setClip(audioClips[static_cast<std::size_t>(index)]);
    audioSource->play();
}

// A value that arrives while muted is dropped, not kept for later.
void SoundtrackManager::SetVolume(float volume) {
    if (isMuted) return;
    audioSource->setVolume(volume);
}

// A clip paused by muting is not resumed: the paused player reports not playing,
// so unmuting moves on to the next entry.
void SoundtrackManager::ToggleMute() {
    isMuted = !isMuted;
    audioSource->setMute(isMuted);
    if (!isMuted) {
        if (!audioSource->isPlaying()) PlayNextClip();
    } else if (audioSource->isPlaying()) {
        audioSource->pause();
    }
    UpdateButtonColor();
    UpdateUIVisibility();
}

void SoundtrackManager::UpdateButtonColor() {
    muteButton->gameObject().getComponent<platform::Image>()->setColor(isMuted ? mutedColor : unmutedColor);
}

// The mute button itself is never hidden: it is the only way back.
void SoundtrackManager::UpdateUIVisibility() {
    if (volumeSlider) volumeSlider->gameObject().setActive(!isMuted);
    if (nextButton) nextButton->gameObject().setActive(!isMuted);
    if (previousButton) previousButton->gameObject().setActive(!isMuted);
}
