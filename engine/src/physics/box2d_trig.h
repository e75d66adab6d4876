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
// (the first term left out is below 5e-17 there). Summed in pairs (Estrin's scheme)
// rather than term by term: the same terms, but some six dependent steps instead of
// sixteen, and a physics step waits on some sixty of these.
inline double sinNear(double r) {
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double low = (1 + z * (-1.0 / 6)) + z2 * (1.0 / 120 + z * (-1.0 / 5040));
    const double high = (1.0 / 362880 + z * (-1.0 / 39916800)) + z2 * (1.0 / 6227020800 + z * (-1.0 / 1307674368000));
    return r * (low + z4 * high);
}
inline double cosNear(double r) {
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double low = (1 + z * (-1.0 / 2)) + z2 * (1.0 / 24 + z * (-1.0 / 720));
    const double high = (1.0 / 40320 + z * (-1.0 / 3628800)) + z2 * (1.0 / 479001600 + z * (-1.0 / 87178291200));
    return low + z4 * (high + (z4 * (1.0 / 20922789888000)));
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

// sin (part 0) or cos (part 1) of x. The quarter turns pick which near function
// answers and its sign, by index rather than by branch: a spinning wheel's angle
// crosses a quarter turn every other step, too often for a guess to be right.
inline float sinOrCos(float angle, int part) {
    const double x = angle;
    if (!(std::abs(x) < kReducible)) return static_cast<float>(part == 0 ? std::sin(x) : std::cos(x));
    int quadrant = 0;
    const double r = reduced(x, quadrant);
    const double near[2] = {sinNear(r), cosNear(r)};
    constexpr double kSign[4] = {1, 1, -1, -1};
    // cos(x) = sin(x + a quarter turn).
    const int turn = (quadrant + part) & 3;
    return static_cast<float>(kSign[turn] * near[turn & 1]);
}

inline float sin(float angle) {
    return sinOrCos(angle, 0);
}

inline float cos(float angle) {
    return sinOrCos(angle, 1);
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
