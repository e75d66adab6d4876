/*
 * Steps routines against the game clock. A routine that is not done after its first step is kept
 * with its owner, the time of that step and the wait it handed out, and resumeDue steps it again
 * once the wait is over. A step that throws is reported and then counts as the routine's last.
 * Owners are held by plain pointer, so they must outlive their entries.
 */
#include "world/routine_scheduler.h"

#include "engine/scene_object.h"

namespace engine {

namespace {

// No wait counts as 0, which makes the routine due at the next resumeDue.
double waitOf(const platform::Routine& routine) {
    const std::optional<platform::WaitForSeconds> wait = routine.current();
    return wait ? static_cast<double>(wait->seconds) : 0.0;
}

}  // namespace

void RoutineScheduler::start(platform::Component& owner, std::unique_ptr<platform::Routine> routine) {
    if (routine == nullptr || owner.handle().missing()) return;
    if (!step(*routine, owner)) return;
    const double wait = waitOf(*routine);
    routines_.push_back({std::move(routine), &owner, clock_.gameTime(), wait});
}

void RoutineScheduler::resumeDue() {
    const double now = clock_.gameTime();
    // A step may start further routines: they join the end and wait for the next
    // frame, and the vector may move, so entries are reached by index every time.
    const std::size_t count = routines_.size();
    bool finished = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (now - routines_[i].since + Clock::kEpsilon < routines_[i].wait) continue;
        // The routine itself lives on the heap, so it stays put even if this step starts others
        // and the vector moves.
        if (step(*routines_[i].routine, *routines_[i].owner)) {
            routines_[i].since = now;
            routines_[i].wait = waitOf(*routines_[i].routine);
        } else {
            // Only marked here: erasing inside the loop would shift the entries still to be
            // visited.
            routines_[i].routine.reset();
            finished = true;
        }
    }
    if (finished) std::erase_if(routines_, [](const Running& running) { return running.routine == nullptr; });
}

bool RoutineScheduler::step(platform::Routine& routine, platform::Component& owner) {
    try {
        return routine.advance();
    } catch (...) {
        const SceneObject& object = asSceneObject(owner.gameObject());
        const engine::ClassInfo* cls = nullptr;
        for (const ComponentRecord& record : object.components())
            if (record.component.get() == &owner) cls = record.cls;
        errors_.hookFailed({cls, &owner, &object, "routine"}, std::current_exception());
        return false;
    }
}

}  // namespace engine
