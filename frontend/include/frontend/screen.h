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
#include "frontend/pedal_hints.h"
#include "frontend/pedals.h"
#include "frontend/png_writer.h"
#include "frontend/pointer.h"
#include "frontend/prompts.h"
#include "frontend/race_view.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

// What a player's session adds to the game's own picture.
struct Decorations {
    const engine::SceneObject* focused = nullptr;  // ringed, unless an ad covers it
    const Overlay* overlay = nullptr;              // help or a question
    const Pedals* pedals = nullptr;                // a pedal held by a key or a controller shows pressed
    PedalHints hints;                              // what works each pedal, for a player not at the touch screen
};

struct ScreenOptions {
    std::string title;
    bool vsync = true;
    // The window's class, which docks match to the desktop entry's StartupWMClass.
    std::string windowClass = "garage";
};

// The smallest window in which the 1280 × 720 screen can still be read and hit.
constexpr int kMinimumWindowWidth = 640;
constexpr int kMinimumWindowHeight = 360;

// The game's window: each frame is drawn on a 1280 × 720 screen that the renderer
// scales into the window, letterboxed; screenshots draw the frame again into a
// texture of the screen's size, so they have the content's size whatever the window's.
class Screen {
public:
    // None, with the reason in `problem`, when no window can be opened.
    static std::unique_ptr<Screen> open(const ScreenOptions& options, std::string& problem);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws the active scene's live objects in scene order, with feedback for the
    // pointer's buttons, the focus ring, the interstitial on top while one covers the
    // game, and the session's overlay over everything.
    void draw(engine::Engine& engine, const Pointers& pointers, const Decorations& decorations = {});
    // Shows what draw() made in the window; a frame that draw() found unchanged is
    // not shown again.
    void show();
    // The window lost what it showed (it was covered, resized or restored): the next
    // frame is drawn and shown whatever it holds.
    void invalidate() { stale_ = unshown_ = true; }
    // A line across the top of every frame until it is set to "" (a content file
    // edited into one the game refuses).
    void setProblem(std::string problem) { problem_ = std::move(problem); }
    const std::string& problem() const { return problem_; }
    // Whether the last draw() drew, rather than finding the frame unchanged.
    bool drewLastFrame() const { return changed_; }
    // The last frame draw() drew, at the screen's size; an empty image when nothing
    // was drawn or it cannot be read. The engine, pointers and overlay given to that
    // draw() must still be as they were.
    RgbaImage capture();

    // A window position in screen coordinates, the letterboxing undone.
    SDL_FPoint toScreen(int windowX, int windowY) const;

    AdOverlay& ad() { return ad_; }
    // The player's language: labels and the screen's own texts come from it.
    // The player's language, for every text the screen draws and the window's title.
    void useStrings(Strings strings);
    const Strings& strings() const { return strings_; }
    SDL_Window& window() { return *window_; }
    // Why text cannot be drawn, else "".
    std::string textProblem() const { return text_->problem(); }

private:
    Screen(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* target);
    // Draws the frame into the renderer's target as it stands.
    void render(const engine::Engine& engine, const Pointers& pointers, const Decorations& decorations);
    void drawRacing(const engine::RaceView& race, const Pointers& pointers, const Decorations& decorations);
    void drawVisual(const Visual& visual, const Pointers& pointers, const Decorations& decorations);
    void drawCar(const engine::RaceView& race, const engine::RaceCar& car, const RaceCamera& camera,
                 const Visual& visual);
    void drawArt(const engine::Art& art, const Rect& area, platform::Color paint, float wheelTurn);
    std::uint64_t fingerprint(const engine::RaceView& race, const Pointers& pointers,
                              const Decorations& decorations) const;

    // What the last drawn frame was drawn from, so that capture() can draw it again.
    struct DrawnFrom {
        const engine::Engine* engine = nullptr;
        const Pointers* pointers = nullptr;
        Decorations decorations;
    };

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* target_;  // the screen's size: screenshots are drawn into it
    Canvas canvas_;
    RaceDrawing raceDrawing_;
    DrawnFrom drawn_;
    std::unique_ptr<TextCache> text_;
    AdOverlay ad_;
    Strings strings_;
    std::vector<Visual> visuals_;
    std::string problem_;
    std::uint64_t lastFingerprint_ = 0;
    bool stale_ = true;     // the window does not hold the last fingerprint's frame
    bool unshown_ = true;   // the window does not show the frame drawn last
    bool changed_ = false;  // the last draw() drew
};

}  // namespace frontend
