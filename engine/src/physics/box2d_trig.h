#pragma once

// Forced into every Box2D source (cmake/box2d.cmake) and included before Box2D by the
// engine's physics: its sinf, cosf and atan2f become functions of our own, the same
// on every target. The C libraries of x86-64, ARM and WebAssembly round their float
// functions differently, which would part a race by a bit within seconds; plain IEEE
// double arithmetic (built without contraction) rounds the same everywhere.

#include <cmath>
#include <cstdint>

namespace engine::trig {

// sin and cos of r, |r| <= pi/4, by their Taylor series to beyond double precision
// (the first term left out is below 5e-17 there).
inline double sinNear(double r) {
    const double r2 = r * r;
    return r * (1 + r2 * (-1.0 / 6 +
                          r2 * (1.0 / 120 +
                                r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 +
                                                                               r2 * (1.0 / 6227020800 +
                                                                                     r2 * (-1.0 / 1307674368000))))))));
}
inline double cosNear(double r) {
    const double r2 = r * r;
    return 1 +
           r2 * (-1.0 / 2 +
                 r2 * (1.0 / 24 +
                       r2 * (-1.0 / 720 +
                             r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                       r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200 +
                                                                                     r2 * (1.0 / 20922789888000))))))));
}

// x less the whole quarter turns in it, and their count modulo 4. Quarter turns as
// two parts, the first with its low bits clear, so that k times it is exact for the
// angles a race meets (a wheel turns some 2,000 radians in a minute).
inline double reduced(double x, int& quadrant) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kQuarterHigh = 1.57079632673412561417e+00;
    constexpr double kQuarterLow = 6.07710050650619224932e-11;
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return (x - k * kQuarterHigh) - k * kQuarterLow;
}

// Beyond this the reduction above loses its exactness; Box2D never sees such angles,
// and the double library functions still answer alike there.
inline constexpr double kReducible = 1e6;

inline float sin(float angle) {
    const double x = angle;
    if (!(std::abs(x) < kReducible)) return static_cast<float>(std::sin(x));
    int quadrant = 0;
    const double r = reduced(x, quadrant);
    switch (quadrant) {
        case 0: return static_cast<float>(sinNear(r));
        case 1: return static_cast<float>(cosNear(r));
        case 2: return static_cast<float>(-sinNear(r));
        default: return static_cast<float>(-cosNear(r));
    }
}

inline float cos(float angle) {
    const double x = angle;
    if (!(std::abs(x) < kReducible)) return static_cast<float>(std::cos(x));
    int quadrant = 0;
    const double r = reduced(x, quadrant);
    switch (quadrant) {
        case 0: return static_cast<float>(cosNear(r));
        case 1: return static_cast<float>(-sinNear(r));
        case 2: return static_cast<float>(-cosNear(r));
        default: return static_cast<float>(sinNear(r));
    }
}

// Rare in Box2D (an angle read back from a rotation): the double library function
// rounded to float, which agrees across targets.
inline float atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace engine::trig

// Only where Box2D is compiled: anywhere else the float names keep their meaning.
#ifdef GARAGE_BOX2D_TRIG
#define sinf(x) engine::trig::sin(x)
#define cosf(x) engine::trig::cos(x)
#define atan2f(y, x) engine::trig::atan2(y, x)
#endif
