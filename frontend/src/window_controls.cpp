/*
 * Switches the mouse cursor between arrow and hand, and a window between full screen and its
 * normal size.
 */
#include "frontend/window_controls.h"

namespace frontend {

Cursors::Cursors()
    : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)), hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

Cursors::~Cursors() {
    // SDL goes back to its default cursor first, so neither cursor is in use when freed.
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(hand_);
    SDL_FreeCursor(arrow_);
}

void Cursors::showHand(bool hand) {
    if (hand == handShown_) return;
    handShown_ = hand;
    if (SDL_Cursor* cursor = hand ? hand_ : arrow_) SDL_SetCursor(cursor);
}

void toggleFullScreen(SDL_Window& window) {
    const bool full = (SDL_GetWindowFlags(&window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(&window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace frontend
