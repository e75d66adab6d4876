/*
 * Runs the game one step at a time: handles the waiting SDL events, advances the engine, draws the
 * result and shows it. Mouse positions are first mapped from the window to the screen's
 * coordinates, then go to the ad while it covers the game, else to the pointer together with the
 * visuals gathered at the start of the step. A quit event or Escape clears the running flag, which
 * ends both the event loop and the session.
 */
#include "frontend/play_session.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/ad_network.h"
#include "frontend/png_writer.h"

namespace frontend {

PlaySession::PlaySession(engine::Engine& engine, Screen& screen)
    : engine_(engine),
      screen_(screen),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

PlaySession::~PlaySession() {
    // Puts SDL's default cursor back first, so that neither cursor is in use when it is freed.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(hand_);
    SDL_FreeCursor(arrow_);
}

bool PlaySession::step(double realStep) {
    // The objects under the pointer as they are now: no frame runs while events are handled.
    if (const engine::Scene* scene = engine_.activeScene()) collectVisuals(*scene, visuals_);
    SDL_Event event;
    while (running_ && SDL_PollEvent(&event) != 0) handle(event);
    // Quitting leaves any later events in the queue and runs no frame.
    if (!running_) return false;
    showCursor();

    // After a stall of 0.5 seconds the engine advances by 0.1.
    engine_.runFrame(std::min(realStep, kLongestStep));
    // Read after the engine's frame and before draw(), so the comparison below catches an ad that
    // starts covering during draw().
    const bool wasCovered = screen_.ad().covering();
    screen_.draw(engine_, pointer_);
    // A button held as the ad appeared must not click once the ad has gone.
    if (screen_.ad().covering() && !wasCovered) pointer_.cancel();
    screen_.show();
    return true;
}

void PlaySession::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_KEYDOWN: key(event.key.keysym.sym); break;
        case SDL_MOUSEMOTION: {
            const SDL_FPoint at = screen_.toScreen(event.motion.x, event.motion.y);
            if (screen_.ad().covering())
                screen_.ad().hover(at.x, at.y);
            else
                pointer_.move(at.x, at.y, visuals_, engine_);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(event.button); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.leave();
            break;
        default: break;
    }
}

void PlaySession::mouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return;
    const SDL_FPoint at = screen_.toScreen(event.x, event.y);
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (screen_.ad().covering()) {
        // The ad acts on the press; the release is swallowed so that it does not reach the game
        // underneath.
        if (down) screen_.ad().press(at.x, at.y, engine_.adNetwork());
        return;
    }
    if (down)
        pointer_.press(at.x, at.y, visuals_, engine_);
    else
        pointer_.release(at.x, at.y, visuals_, engine_);
}

void PlaySession::key(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) running_ = false;
    if (key == SDLK_F11) toggleFullscreen();
    if (key == SDLK_F12) saveScreenshot();
}

void PlaySession::toggleFullscreen() {
    SDL_Window& window = screen_.window();
    // SDL's desktop full-screen flag includes the plain full-screen bit, so a non-zero result
    // means either kind.
    const bool full = (SDL_GetWindowFlags(&window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(&window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PlaySession::showCursor() {
    const bool hand = pointer_.overWidget() && !screen_.ad().covering();
    if (hand == handShown_) return;
    handShown_ = hand;
    // A cursor the system could not create is null; the one already set then stays.
    if (SDL_Cursor* cursor = hand ? hand_ : arrow_) SDL_SetCursor(cursor);
}

void PlaySession::saveScreenshot() {
    // The first file is garage-1.png; a failed capture still uses up its number.
    const std::string file = "garage-" + std::to_string(++screenshots_) + ".png";
    const RgbaImage image = screen_.capture();
    const std::string problem = image.pixels.empty() ? "cannot read the window's pixels" : writePng(file, image);
    if (problem.empty())
        std::cerr << "garage play: saved " << file << '\n';
    else
        std::cerr << "garage play: " << problem << '\n';
}

}  // namespace frontend
