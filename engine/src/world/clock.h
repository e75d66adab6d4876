#pragma once

#include "platform/services.h"
#include "world/hook_errors.h"
#include "world/tracer.h"

namespace engine {

// Real time and game time. Time is an input: the frame hands in its real step,
// and the game speed is applied here and nowhere else.
class Clock final : public platform::GameClock {
public:
    // Waits compare with this much slack, so that a sum of 1/60 s steps completes a
    // whole-second wait on the frame that reaches it rather than one frame late.
    static constexpr double kEpsilon = 1e-9;

    Clock(const Tracer& tracer, ErrorReporter& errors) : tracer_(tracer), errors_(errors) {}

    float timeScale() const override { return timeScale_; }
    // A negative, infinite or NaN speed is refused with an error and the speed stays.
    void setTimeScale(float scale) override;

    // The current frame's step; game time moves by it, at the speed, at advance().
    void beginFrame(double realStep) { frameStep_ = realStep; }
    double deltaTime() const override { return frameStep_ * static_cast<double>(timeScale_); }

    double realTime() const { return realTime_; }
    double gameTime() const { return gameTime_; }
    // Real time always passes; game time only while the game runs, at its speed.
    // Answers the game time that passed.
    double advance(double realStep, bool gameRuns);

private:
    const Tracer& tracer_;
    ErrorReporter& errors_;
    float timeScale_ = 1;
    double frameStep_ = 0;
    double realTime_ = 0;
    double gameTime_ = 0;
};

}  // namespace engine
