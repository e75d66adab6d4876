// The lower bound for the window's CPU: an SDL2 window that does nothing but draw and
// present, on the renderer the game asks for and at the game's pace (the display's
// frame time, the rest of a short frame waited out). bench/window_cpu.sh runs it
// beside `garage play`. It lives in frontend/, the one folder that may use SDL.
//
//   bare_sdl_loop [SECONDS] [--race] [--texture]
//
// Alone it clears and presents. With --race it draws what a frame of level 1's race
// draws, counted from the game's own frame: one rect over the whole screen (the sky),
// 136 filled shapes of 10,888 vertices in all covering 2.3 million pixels (the
// land in one call, the rest as fans the size of the game's panels, cars and
// wheels), and 24 copies of a text-sized texture (12 labels and their shadows). With
// --texture it draws all that into a 1280 x 720 texture first and then scales that
// into the window, as the game once did.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include <SDL.h>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFans = 135;         // besides the land's one call
constexpr int kFanTriangles = 26;  // 78 vertices each: 10,530 with the land's 384
constexpr float kFanRadius = 67;   // 14,000 pixels each: 1.9 million with the land's 0.4
constexpr int kLandQuads = 64;     // the ground's segments across the screen
constexpr float kLandTop = 390;    // 330 pixels of land under the line
constexpr int kTexts = 24;
constexpr int kTextWidth = 100, kTextHeight = 50;

struct Shapes {
    std::vector<SDL_Vertex> land;
    std::vector<SDL_Vertex> fan;
};

SDL_Vertex vertex(float x, float y, SDL_Color colour) {
    return {{x, y}, colour, {0, 0}};
}

Shapes raceShapes() {
    Shapes shapes;
    const SDL_Color land{82, 150, 70, 255};
    const float step = float(kWidth) / kLandQuads;
    for (int i = 0; i < kLandQuads; ++i) {
        const float x0 = step * float(i), x1 = x0 + step;
        const float y0 = kLandTop + 8 * std::sin(float(i) / 5), y1 = kLandTop + 8 * std::sin(float(i + 1) / 5);
        const float foot = kHeight;
        for (const SDL_FPoint& p : {SDL_FPoint{x0, y0}, SDL_FPoint{x1, y1}, SDL_FPoint{x1, foot}, SDL_FPoint{x0, y0},
                                    SDL_FPoint{x1, foot}, SDL_FPoint{x0, foot}})
            shapes.land.push_back(vertex(p.x, p.y, land));
    }
    const SDL_Color paint{200, 60, 60, 230};
    for (int i = 0; i < kFanTriangles; ++i) {
        const double a = 2 * M_PI * i / kFanTriangles, b = 2 * M_PI * (i + 1) / kFanTriangles;
        shapes.fan.push_back(vertex(0, 0, paint));
        shapes.fan.push_back(vertex(kFanRadius * float(std::cos(a)), kFanRadius * float(std::sin(a)), paint));
        shapes.fan.push_back(vertex(kFanRadius * float(std::cos(b)), kFanRadius * float(std::sin(b)), paint));
    }
    return shapes;
}

SDL_Texture* textTexture(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kTextWidth, kTextHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    // Glyph-like: opaque strokes on a clear ground.
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < kTextHeight; ++y)
        for (int x = 0; x < kTextWidth; ++x) pixels[y * surface->pitch / 4 + x] = (x / 6 + y / 8) % 2 ? 0xFFFFFFFF : 0;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void drawRace(SDL_Renderer* renderer, const Shapes& shapes, SDL_Texture* text, std::vector<SDL_Vertex>& moved,
              Uint64 frame) {
    SDL_SetRenderDrawColor(renderer, 140, 200, 245, 255);
    const SDL_FRect sky{0, 0, kWidth, kHeight};
    SDL_RenderFillRectF(renderer, &sky);
    SDL_RenderGeometry(renderer, nullptr, shapes.land.data(), int(shapes.land.size()), nullptr, 0);
    for (int i = 0; i < kFans; ++i) {
        // Spread over the screen, moving a little each frame as a race does.
        const float cx = float((i * 97 + frame * 3) % kWidth), cy = float(80 + (i * 53) % (kHeight - 160));
        moved = shapes.fan;
        for (SDL_Vertex& v : moved) v.position.x += cx, v.position.y += cy;
        SDL_RenderGeometry(renderer, nullptr, moved.data(), int(moved.size()), nullptr, 0);
    }
    for (int i = 0; i < kTexts; ++i) {
        const SDL_FRect at{float(40 + (i % 6) * 200), float(30 + (i / 6) * 170), kTextWidth, kTextHeight};
        SDL_RenderCopyF(renderer, text, nullptr, &at);
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;  // 0: until closed
    bool race = false, viaTexture = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--race") == 0)
            race = true;
        else if (std::strcmp(argv[i], "--texture") == 0)
            viaTexture = true;
        else
            seconds = std::atof(argv[i]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "bare_sdl_loop: " << SDL_GetError() << '\n';
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Window* window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window == nullptr
            ? nullptr
            : SDL_CreateRenderer(window, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* target =
        renderer == nullptr || !viaTexture
            ? nullptr
            : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_Texture* text = renderer == nullptr || !race ? nullptr : textTexture(renderer);
    if (renderer == nullptr || (viaTexture && target == nullptr) || (race && text == nullptr)) {
        std::cerr << "bare_sdl_loop: " << SDL_GetError() << '\n';
        return 2;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const Shapes shapes = raceShapes();
    std::vector<SDL_Vertex> moved;
    SDL_DisplayMode mode{};
    const int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double frameSeconds = 1.0 / rate;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    for (Uint64 frame = 0;; ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (seconds > 0 && static_cast<double>(now - start) / ticks >= seconds) break;
        bool running = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            if (event.type == SDL_QUIT) running = false;
        if (!running) break;
        if (target != nullptr) SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 18, 20, 28, 255);
        SDL_RenderClear(renderer);
        if (race) drawRace(renderer, shapes, text, moved, frame);
        if (target != nullptr) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, target, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
        if (spent < frameSeconds - 0.001) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000));
    }
    if (text != nullptr) SDL_DestroyTexture(text);
    if (target != nullptr) SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
