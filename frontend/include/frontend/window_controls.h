#pragma once

#include <SDL.h>

namespace frontend {

// The arrow, and a hand over what can be clicked or dragged, as on a web page.
class Cursors {
public:
    Cursors();
    ~Cursors();
    Cursors(const Cursors&) = delete;
    Cursors& operator=(const Cursors&) = delete;

    // Sets the cursor only when it changes; a system without the hand keeps the arrow.
    void showHand(bool hand);
    bool handShown() const { return handShown_; }

private:
    SDL_Cursor* arrow_;
    SDL_Cursor* hand_;
    bool handShown_ = false;
};

// Full screen at the desktop's own resolution, or back to the window.
void toggleFullScreen(SDL_Window& window);

}  // namespace frontend
