// Box2D's profiling timers, compiled out (cmake/box2d.cmake builds this into Box2D in
// place of its b2_timer.cpp): every step read the clock a dozen times for figures nothing
// reads, an eighth of the step's time.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0;
}
