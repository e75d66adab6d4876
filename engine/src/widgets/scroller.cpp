#include "engine/scroller.h"

#include <cmath>

#include "platform/services.h"

namespace engine {

void Scroller::describe(platform::ClassBuilder<Scroller>& builder) {
    builder.heading("Motion").field("speed", &Scroller::speed_).field("period", &Scroller::period_);
    builder.runtime("offset", &Scroller::offset_);
}

bool Scroller::moves() const {
    return std::isfinite(period_) && period_ > 0 && std::isfinite(speed_);
}

void Scroller::update() {
    if (!moves()) return;
    const double period = period_;
    travelled_ = std::fmod(travelled_ + speed_ * services().clock().deltaTime(), period);
    // Backwards motion wraps from the other end, so the offset stays within the period.
    if (travelled_ < 0) travelled_ += period;
    offset_ = static_cast<float>(travelled_);
    // A float can round a value just under the period up to it.
    if (offset_ >= period_) offset_ = 0;
}

float Scroller::shifted(float x, float w) const {
    const float drawn = x - offset_;
    return drawn + w <= 0 && moves() ? drawn + period_ : drawn;
}

float Scroller::turn() const {
    return moves() ? offset_ / period_ : 0;
}

}  // namespace engine
