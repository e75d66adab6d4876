#pragma once

#include <memory>

#include <SDL.h>

#include "frontend/play_session.h"

namespace frontend {

// A session in a window with everything it needs kept alive: the frame loop owns it
// until the player quits.
class RunningGame {
public:
    virtual ~RunningGame() = default;
    virtual PlaySession& session() = 0;
    virtual SDL_Window& window() = 0;
    // Before each frame.
    virtual void beforeFrame() = 0;
    // Once the player has quit: what is left to do, and the exit status.
    virtual int end() = 0;
};

// Runs the game's frames at the display's pace until the player quits, then ends it
// and returns its exit status. In a web page the browser calls each frame as it
// draws the page (not while the page is hidden): this returns at once, with 0, once
// the first frame is shown, and the game lives on, and ends, with the page.
int playFrames(std::unique_ptr<RunningGame> game);

}  // namespace frontend
