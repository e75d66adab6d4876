#pragma once

#include "platform/class_info.h"

namespace engine {

// The engine's own classes that scene files may name: AudioSource, Button, Slider,
// Image, Sprite, Label, Livery, Timer, Scroller.
void registerEngineClasses(platform::ClassRegistry& registry);

// False for the engine's own classes, whose frame hook does nothing (audio players
// are advanced by the engine itself), so that the frame loop skips them.
bool hasFrameHook(const platform::ClassInfo& cls);

}  // namespace engine
