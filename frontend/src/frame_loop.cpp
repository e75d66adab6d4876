#include "frontend/frame_loop.h"

namespace frontend {

namespace {

constexpr int kDefaultRefreshRate = 60;

double displayFrameSeconds(SDL_Window& window) {
    SDL_DisplayMode mode{};
    const bool known = SDL_GetWindowDisplayMode(&window, &mode) == 0 && mode.refresh_rate > 0;
    return 1.0 / (known ? mode.refresh_rate : kDefaultRefreshRate);
}

}  // namespace

// Vsync alone is not trusted with the pace: a virtual display may not wait at all,
// and then the loop would spin a whole core, so a frame that ends early waits out
// the rest of the display's frame time. Out of sight the loop sleeps in SDL until
// an event comes, and the time away counts for nothing.
int playFrames(std::unique_ptr<RunningGame> game) {
    PlaySession& session = game->session();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frameSeconds = displayFrameSeconds(game->window());
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        if (session.outOfSight()) {
            if (!session.wait()) break;
            last = SDL_GetPerformanceCounter();
            continue;
        }
        game->beforeFrame();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        if (!session.step(measured)) break;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        // A millisecond of slack, so that a frame which vsync already held is not held twice.
        if (spent < frameSeconds - 0.001) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
    }
    return game->end();
}

}  // namespace frontend
