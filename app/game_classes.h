#pragma once

#include "platform/class_info.h"

namespace app {

// Every class that scene files may name: the engine's own and the game's.
platform::ClassRegistry allClasses();

}  // namespace app
