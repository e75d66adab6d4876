#pragma once

#include "platform/class_info.h"

namespace engine {

// The engine's own classes that scene files may name: AudioSource, Button, Slider,
// Image, Sprite, Label.
void registerEngineClasses(platform::ClassRegistry& registry);

}  // namespace engine
