#pragma once

// Box2D as the engine's physics sources include it: the same sin, cos and atan2 as its
// own sources are built with (cmake/box2d.cmake), since its inline functions are
// compiled here too.
#include <box2d/box2d.h>

#include "physics/box2d_trig.h"
