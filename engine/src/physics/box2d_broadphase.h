#pragma once

// Forced into Box2D's dynamic tree alone (cmake/box2d.cmake), after its settings: the
// margin by which a body's box in the broadphase is larger than the body. Box2D's
// 0.1 m is a tenth of a metre for bodies in metres, while a racing car moves a third
// of a metre a step, so half of the cars' six bodies left their boxes and were put
// back into the tree every step, each with a search for new neighbours. At half a
// metre it is one in seven, and a step takes a seventh less; a contact still acts only
// where two shapes touch, so only which pairs are looked at changes, and when.

#include "box2d/b2_common.h"

#undef b2_aabbExtension
#define b2_aabbExtension (0.5f * b2_lengthUnitsPerMeter)
