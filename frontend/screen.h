#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/ad_overlay.h"
#include "frontend/canvas.h"
#include "frontend/png_writer.h"
#include "frontend/pointer.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

struct ScreenOptions {
    std::string title = "garage";
    bool vsync = true;
};

// The game's window: each frame is drawn onto a 1280 × 720 texture, which is then
// scaled into the window, letterboxed; screenshots read that texture, so they have
// the content's size whatever the window's.
class Screen {
public:
    // None, with the reason in `problem`, when no window can be opened.
    static std::unique_ptr<Screen> open(const ScreenOptions& options, std::string& problem);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws the active scene's live objects in scene order, with feedback for the
    // pointer's buttons, and the interstitial on top while one covers the game.
    void draw(engine::Engine& engine, const Pointer& pointer);
    // Shows what draw() made in the window.
    void show();
    // What draw() made, at the screen's size; an empty image when it cannot be read.
    RgbaImage capture();

    // A window position in screen coordinates, the letterboxing undone.
    SDL_FPoint toScreen(int windowX, int windowY) const;

    AdOverlay& ad() { return ad_; }
    // The player's language: labels and the screen's own texts come from it.
    void useStrings(Strings strings) { strings_ = std::move(strings); }
    const Strings& strings() const { return strings_; }
    SDL_Window& window() { return *window_; }
    // Why text cannot be drawn, else "".
    std::string textProblem() const { return text_->problem(); }

private:
    Screen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* target);
    void drawVisual(const Visual& visual, const Pointer& pointer);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* target_;
    Canvas canvas_;
    std::unique_ptr<TextCache> text_;
    AdOverlay ad_;
    Strings strings_;
    std::vector<Visual> visuals_;
};

}  // namespace frontend
