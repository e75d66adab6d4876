#pragma once

#include <memory>
#include <vector>

#include "platform/routine.h"
#include "platform/services.h"
#include "world/clock.h"
#include "world/hook_errors.h"

namespace engine {

// Runs components' routines across frames on game time. A routine's first step
// runs as it is handed over; each later step runs once the game time since the
// previous step has reached the wait that step handed out.
class RoutineScheduler final : public platform::RoutineRunner {
public:
    RoutineScheduler(const Clock& clock, ErrorReporter& errors) : clock_(clock), errors_(errors) {}

    // A routine of a component whose scene has ended is dropped unrun.
    void start(platform::Component& owner, std::unique_ptr<platform::Routine> routine) override;
    // Advances every routine whose wait is over; one that answers false, or fails, is dropped.
    void resumeDue();
    // The scene ends, and every routine with its owner.
    void dropAll() { routines_.clear(); }
    std::size_t size() const { return routines_.size(); }

private:
    struct Running {
        std::unique_ptr<platform::Routine> routine;  // null once finished
        platform::Component* owner = nullptr;
        double since = 0;  // game time of the step that handed out the wait
        double wait = 0;
    };

    // One step inside the owner's error boundary; false when the routine is done.
    bool step(platform::Routine& routine, platform::Component& owner);

    const Clock& clock_;
    ErrorReporter& errors_;
    std::vector<Running> routines_;
};

}  // namespace engine
