/*
 * Registers the engine's own component classes under the names they are looked up by, and tells
 * which classes have a frame hook.
 */
#include "engine/engine_classes.h"

#include "audio/audio_player.h"
#include "engine/pedal_control.h"
#include "engine/scroller.h"
#include "engine/visuals.h"
#include "engine/widgets.h"
#include "physics/physics_classes.h"
#include "world/timer.h"

namespace engine {

void registerEngineClasses(engine::ClassRegistry& registry) {
    registry.add(engine::describeClass<AudioPlayer>("AudioSource"));
    registry.add(engine::describeClass<ButtonWidget>("Button"));
    registry.add(engine::describeClass<SliderWidget>("Slider"));
    registry.add(engine::describeClass<ImageWidget>("Image"));
    registry.add(engine::describeClass<Sprite>("Sprite"));
    registry.add(engine::describeClass<Label>("Label"));
    registry.add(engine::describeClass<Art>("Art"));
    registry.add(engine::describeClass<Timer>("Timer"));
    registry.add(engine::describeClass<Scroller>("Scroller"));
    registry.add(PedalControl::classInfo());
    registerPhysicsClasses(registry);
}

// Works by exclusion: a class not listed here, such as Scroller or one registered elsewhere,
// answers true. An engine class added above without a frame hook therefore has to be listed here
// too. Types are compared, not names, so the registered name "AudioSource" plays no part in
// matching AudioPlayer.
bool hasFrameHook(const engine::ClassInfo& cls) {
    return cls.type != typeid(AudioPlayer) && cls.type != typeid(ButtonWidget) && cls.type != typeid(SliderWidget) &&
           cls.type != typeid(ImageWidget) && cls.type != typeid(Sprite) && cls.type != typeid(Label) &&
           cls.type != typeid(Art) && cls.type != typeid(Timer) && cls.type != typeid(PedalControl) &&
           !isPhysicsClass(cls);
}

}  // namespace engine
