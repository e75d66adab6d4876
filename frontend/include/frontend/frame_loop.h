#pragma once

#include <functional>

#include <SDL.h>

#include "frontend/play_session.h"

namespace frontend {

// Runs the session's frames at the display's pace until the player quits, with
// `beforeFrame` called before each. In a web page that is one frame each time the
// browser draws the page, which it does not while the page is hidden.
void playFrames(PlaySession& session, SDL_Window& window, const std::function<void()>& beforeFrame);

}  // namespace frontend
