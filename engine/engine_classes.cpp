/*
 * Puts the engine's built-in component classes into a registry under fixed names, and tells from a
 * class's C++ type whether it counts as having a frame hook.
 */
#include "engine/engine_classes.h"

#include "engine/audio_player.h"
#include "engine/scroller.h"
#include "engine/timer.h"
#include "engine/visuals.h"
#include "engine/widgets.h"

namespace engine {

void registerEngineClasses(platform::ClassRegistry& registry) {
    // The string, not the C++ type name, is the key for find(), so AudioPlayer is found as
    // "AudioSource".
    registry.add(platform::describeClass<AudioPlayer>("AudioSource"));
    registry.add(platform::describeClass<ButtonWidget>("Button"));
    registry.add(platform::describeClass<SliderWidget>("Slider"));
    registry.add(platform::describeClass<ImageWidget>("Image"));
    registry.add(platform::describeClass<Sprite>("Sprite"));
    registry.add(platform::describeClass<Label>("Label"));
    registry.add(platform::describeClass<Livery>("Livery"));
    registry.add(platform::describeClass<Timer>("Timer"));
    registry.add(platform::describeClass<Scroller>("Scroller"));
}

bool hasFrameHook(const platform::ClassInfo& cls) {
    // Works by exclusion: a type not listed here, such as Scroller or a class registered
    // elsewhere, yields true, so a new class without a hook must be added.
    return cls.type != typeid(AudioPlayer) && cls.type != typeid(ButtonWidget) && cls.type != typeid(SliderWidget) &&
           cls.type != typeid(ImageWidget) && cls.type != typeid(Sprite) && cls.type != typeid(Label) &&
           cls.type != typeid(Livery) &&
           cls.type != typeid(Timer);
}

}  // namespace engine
