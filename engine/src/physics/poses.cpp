#include "engine/race.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

float lerp(float from, float to, float alpha) {
    return from + (to - from) * alpha;
}

}  // namespace

Pose BodyPoses::interpolated(float alpha) const {
    // A wheel's angle grows without bound as it turns; between two steps it moves less
    // than half a turn, so the short way is the way it went.
    float turn = current.angle - previous.angle;
    while (turn > kPi) turn -= 2 * kPi;
    while (turn < -kPi) turn += 2 * kPi;
    return {lerp(previous.x, current.x, alpha), lerp(previous.y, current.y, alpha), previous.angle + turn * alpha};
}

}  // namespace engine
