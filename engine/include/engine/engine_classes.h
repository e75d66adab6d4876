#pragma once

#include "engine/class_registry.h"

namespace engine {

// The engine's own classes that scene files may name: AudioSource, Button, Slider,
// Image, Sprite, Label, Art, Timer, Scroller, Pedal.
void registerEngineClasses(engine::ClassRegistry& registry);

// False for the engine's own classes, whose frame hook does nothing (audio players
// are advanced by the engine itself), so that the frame loop skips them.
bool hasFrameHook(const engine::ClassInfo& cls);

}  // namespace engine
