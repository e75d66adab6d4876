// The lower bound for the window's CPU: an SDL2 window that does nothing but clear
// and present, on the renderer the game asks for and at the game's pace (the
// display's frame time, the rest of a short frame waited out). bench/window_cpu.sh
// runs it beside `garage play`. It lives in frontend/, the one folder that may use SDL.
#include <cstdlib>
#include <iostream>

#include <SDL.h>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;  // 0: until closed
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "bare_sdl_loop: " << SDL_GetError() << '\n';
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window == nullptr
            ? nullptr
            : SDL_CreateRenderer(window, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::cerr << "bare_sdl_loop: " << SDL_GetError() << '\n';
        return 2;
    }
    SDL_DisplayMode mode{};
    const int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double frameSeconds = 1.0 / rate;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    for (bool running = true; running;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (seconds > 0 && static_cast<double>(now - start) / ticks >= seconds) break;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            if (event.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 18, 20, 28, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (spent < frameSeconds - 0.001) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
