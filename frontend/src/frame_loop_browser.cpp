#include <SDL.h>
#include <emscripten.h>

#include "frontend/frame_loop.h"

namespace frontend {

namespace {

// The game between the browser's drawings of the page, and the clock its frames
// are measured by.
struct PageFrames {
    std::unique_ptr<RunningGame> game;
    Uint64 last = SDL_GetPerformanceCounter();
    bool shown = false;
};

// One frame, each time the browser draws the page; the browser gets its turn (input,
// showing the frame) in between. The page learns of the first frame (it hides its
// loading bar) and of the end. Out of sight the page is not drawn, so the game waits.
void pageFrame(void* frames) {
    auto& page = *static_cast<PageFrames*>(frames);
    page.game->beforeFrame();
    const Uint64 now = SDL_GetPerformanceCounter();
    const double measured = static_cast<double>(now - page.last) / static_cast<double>(SDL_GetPerformanceFrequency());
    page.last = now;
    if (!page.game->session().step(measured)) {
        emscripten_cancel_main_loop();
        page.game->end();
        delete &page;
        emscripten_run_script("if (Module.onQuit) Module.onQuit()");
        return;
    }
    if (!page.shown) {
        page.shown = true;
        emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame()");
    }
}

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

int playFrames(std::unique_ptr<RunningGame> game) {
    // SDL would also hand the browser a turn inside each present: the page's own
    // drawing is the frame's one turn.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    auto* frames = new PageFrames{std::move(game)};  // the page's for as long as the game runs
    // 0 frames a second: at each of the browser's drawings. The first frame at once.
    emscripten_set_main_loop_arg(&pageFrame, frames, 0, false);
    pageFrame(frames);
    return 0;
}

}  // namespace frontend
