/*
 * Plays the scene's music after a delay, using a two-step routine. The start hook hands it to the
 * runner; its first advance stores the wait, its second plays the source and ends the routine.
 */
#include "music/start_ses.h"

void StartSesSc::describe(platform::ClassBuilder<StartSesSc>& b) {
    b.field("muzik", &StartSesSc::muzik);
}

void StartSesSc::start() {
    startRoutine(Muzikbasla());
}

std::unique_ptr<platform::Routine> StartSesSc::Muzikbasla() {
    return std::make_unique<MuzikbaslaRoutine>(*this);
}

bool MuzikbaslaRoutine::advance() {
    switch (step_) {
        case Step::NotStarted:
            wait_ = platform::WaitForSeconds{delaySeconds};
            step_ = Step::Waiting;
            return true;
        case Step::Waiting:
            // Finished first: should a missing player throw here, the music is still
            // asked for only once.
            step_ = Step::Finished;
            owner_->muzik->play();
            return false;
        // An advance after the end lands here and plays nothing.
        case Step::Finished: return false;
    }
    return false;
}

void MuzikbaslaRoutine::rewind() {
    throw platform::NotSupportedError("the music start cannot be rewound");
}
