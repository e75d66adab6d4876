#pragma once

#include "engine/class_registry.h"

namespace app {

// Every class that scene files may name: the engine's own and the game's.
engine::ClassRegistry allClasses();

}  // namespace app
