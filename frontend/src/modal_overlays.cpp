/*
 * Decides which of two overlays, the quit question and the help panel, gets input before whatever
 * lies beneath. command and pointer return Taken when the input stops here, Passed when it may go
 * on, and Quit when the player confirmed leaving. The question is tested first everywhere, so it
 * covers an open help panel, which shows again once the question closes.
 */
#include "frontend/modal_overlays.h"

namespace frontend {

ModalOverlays::Outcome ModalOverlays::command(Command command) {
    if (quitQuestion_.isOpen()) {
        switch (command) {
            case Command::Left:
            case Command::Right:
            case Command::FocusNext:
            case Command::FocusPrevious: quitQuestion_.toggleFocus(); break;
            case Command::Press:
                if (quitQuestion_.focusedAnswer() == QuitQuestion::Answer::Quit) return Outcome::Quit;
                quitQuestion_.close();
                break;
            case Command::Back: quitQuestion_.close(); break;
            default: break;
        }
        // Commands the question has no use for are taken too, so that nothing beneath it reacts.
        return Outcome::Taken;
    }
    // The panel closes on a press or a step back; the focus keeps moving under it.
    if (helpShown_) {
        switch (command) {
            case Command::Press:
            case Command::Back: helpShown_ = false; return Outcome::Taken;
            case Command::Shortcut: return Outcome::Taken;
            default: return Outcome::Passed;
        }
    }
    return Outcome::Passed;
}

ModalOverlays::Outcome ModalOverlays::pointer(PointerPhase phase, float x, float y) {
    const bool press = phase == PointerPhase::Press;
    if (quitQuestion_.isOpen()) {
        if (!press) return Outcome::Taken;
        const QuitQuestion::Answer answer = quitQuestion_.at(x, y);
        if (answer == QuitQuestion::Answer::Quit) return Outcome::Quit;
        // A press on neither answer leaves the question open.
        if (answer == QuitQuestion::Answer::Stay) quitQuestion_.close();
        return Outcome::Taken;
    }
    if (helpShown_) {
        if (press) helpShown_ = false;
        return Outcome::Taken;
    }
    return Outcome::Passed;
}

const Overlay* ModalOverlays::shown() const {
    if (quitQuestion_.isOpen()) return &quitQuestion_;
    if (helpShown_) return &help_;
    return nullptr;
}

}  // namespace frontend
