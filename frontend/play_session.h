#pragma once

#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/pointer.h"
#include "frontend/scene_view.h"
#include "frontend/screen.h"

namespace frontend {

// One player at the window: SDL's events become the engine's input (or the ad's,
// while one covers the game), and each step runs one engine frame and shows it.
class PlaySession {
public:
    PlaySession(engine::Engine& engine, Screen& screen);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Handles the events that arrived, then runs one frame of `realStep` seconds
    // (a longer one counts as kLongestStep, so that a stalled window does not make
    // the game leap) and shows it. False once the player has quit; then no frame runs.
    bool step(double realStep);

    static constexpr double kLongestStep = 0.1;

private:
    void handle(const SDL_Event& event);
    void mouseButton(const SDL_MouseButtonEvent& event);
    void key(SDL_Keycode key);
    void toggleFullscreen();
    void saveScreenshot();
    // A hand over what can be clicked or dragged, as on a web page.
    void showCursor();

    engine::Engine& engine_;
    Screen& screen_;
    Pointer pointer_;
    std::vector<Visual> visuals_;
    bool running_ = true;
    int screenshots_ = 0;
    SDL_Cursor* arrow_;
    SDL_Cursor* hand_;
    bool handShown_ = false;
};

}  // namespace frontend
