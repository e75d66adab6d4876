/*
 * Delays one activation with a two-step routine: starting the component hands the routine to the
 * runner, its first advance sets the wait, and the next shows the object and ends it.
 */
#include "world/timer.h"

#include <memory>
#include <optional>

#include "platform/game_object.h"
#include "platform/routine.h"

namespace engine {

class Timer::Wait final : public platform::Routine {
public:
    // The runner drops a routine with its owner, so the owner outlives it.
    explicit Wait(Timer& owner) : owner_(owner) {}

    bool advance() override {
        // An empty wait_ marks the first advance. The delay is read from seconds_ at that moment,
        // so a later change to the field does not alter it.
        if (!wait_) {
            wait_ = platform::WaitForSeconds{owner_.seconds_};
            return true;
        }
        if (!owner_.done_) {
            owner_.done_ = true;
            owner_.show_->setActive(true);
        }
        return false;
    }
    std::optional<platform::WaitForSeconds> current() const override { return wait_; }
    void rewind() override { throw platform::NotSupportedError("a timer's wait cannot be rewound"); }

private:
    Timer& owner_;
    std::optional<platform::WaitForSeconds> wait_;
};

void Timer::describe(platform::ClassBuilder<Timer>& builder) {
    builder.heading("Wait").field("seconds", &Timer::seconds_);
    builder.heading("Then").field("show", &Timer::show_);
    builder.runtime("done", &Timer::done_);
}

void Timer::start() {
    startRoutine(std::make_unique<Wait>(*this));
}

}  // namespace engine
