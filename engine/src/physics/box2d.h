#pragma once

// Box2D as the engine's physics sources include it: with the same sin, cos and atan2
// as its own sources are built with (cmake/box2d.cmake), since its inline functions
// are compiled here too. The order matters, so the formatter leaves it alone.
// clang-format off
#define GARAGE_BOX2D_TRIG
#include "physics/box2d_trig.h"
#include <box2d/box2d.h>
// clang-format on
