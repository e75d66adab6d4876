/*
 * Keeps real and game time, moving both in advance().
 */
#include "world/clock.h"

#include <cmath>
#include <string>

#include "engine/field_text.h"

namespace engine {

void Clock::setTimeScale(float scale) {
    if (!(std::isfinite(scale) && scale >= 0)) {
        errors_.report("game speed " + floatText(scale) + " refused: it must be a finite number of 0 or more");
        return;
    }
    timeScale_ = scale;
    if (tracer_.on()) tracer_.event("speed " + floatText(scale));
}

double Clock::advance(double realStep, bool gameRuns) {
    realTime_ += realStep;
    // At speed 0.5 a real step of 0.02 s adds 0.01 s of game time; at speed 0 it adds none.
    const double gameStep = gameRuns ? realStep * static_cast<double>(timeScale_) : 0;
    gameTime_ += gameStep;
    return gameStep;
}

}  // namespace engine
