#pragma once

// Forced into every Box2D source (cmake/box2d.cmake): its sinf, cosf and atan2f
// become the double functions rounded to float. The float ones differ between the C
// libraries of the targets we build for, while the double ones round to the same
// float everywhere, which keeps a race bit-identical on every processor.

#include <cmath>

#define sinf(x) static_cast<float>(std::sin(static_cast<double>(x)))
#define cosf(x) static_cast<float>(std::cos(static_cast<double>(x)))
#define atan2f(y, x) static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)))
