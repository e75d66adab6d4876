#include <SDL.h>
#include <emscripten.h>

#include "frontend/frame_loop.h"

namespace frontend {

namespace {

// Waits for the browser's next drawing of the page, giving it the time to handle
// input and show the frame; while the page is hidden it does not draw, and so the
// game waits. The call's stack stays as it is meanwhile (the build links with
// Asyncify), so everything the session refers to stays alive.
EM_ASYNC_JS(void, waitForTheNextDrawing, (), { await new Promise(function(drawn) { requestAnimationFrame(drawn); }); });

}  // namespace

// The page's history steps back (Android's back button): the game takes it as its
// own back button, at the next frame, as if the key had been pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void garageBack() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}

// The page learns of the first frame (it hides its loading text) and of the end.
// Out of sight the session still handles events at each drawing, to notice the
// player's return, and runs no frame.
void playFrames(PlaySession& session, SDL_Window&, const std::function<void()>& beforeFrame) {
    // SDL would also hand the browser a turn inside each present: the wait below is
    // the frame's one turn.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (bool shown = false;; shown = true) {
        beforeFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        if (!session.step(measured)) {
            emscripten_run_script("if (Module.onQuit) Module.onQuit()");
            return;
        }
        if (!shown) emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame()");
        waitForTheNextDrawing();
    }
}

}  // namespace frontend
