#pragma once

#include <cstddef>
#include <vector>

#include <SDL.h>

namespace frontend {

// The game controllers plugged in, opened as they arrive and closed as they go, so
// that their buttons come as events. Without SDL's controller support the game
// plays on with the rest.
class Controllers {
public:
    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // Takes a controller's arrival or departure; false for every other event.
    bool handle(const SDL_Event& event);
    std::size_t count() const { return open_.size(); }
    // Whose the controller with this instance id is: 0 for the first plugged in of
    // those still here, 1 for the second, and so on; -1 for one not open.
    int player(SDL_JoystickID which) const;

private:
    std::vector<SDL_GameController*> open_;
    bool initialised_ = false;
};

}  // namespace frontend
