#pragma once

#include "frontend/event_decoding.h"
#include "frontend/prompts.h"

namespace frontend {

// The help panel and the quit question, which sit over the game and the ad and take
// what reaches them first. The question is above the panel.
class ModalOverlays {
public:
    // What became of an input offered to the overlays.
    enum class Outcome {
        Passed,  // nothing open took it: it goes on to the ad or the game
        Taken,
        Quit,  // the player answered Quit
    };

    Outcome command(Command command);
    // A press, a release or a move in screen coordinates.
    Outcome pointer(PointerPhase phase, float x, float y);

    void toggleHelp() { helpShown_ = !helpShown_; }
    // The back button with nothing left to step back from.
    void askToQuit() { quitQuestion_.open(); }

    // What to draw over everything, else null.
    const Overlay* shown() const;

private:
    HelpPanel help_;
    QuitQuestion quitQuestion_;
    bool helpShown_ = false;
};

}  // namespace frontend
