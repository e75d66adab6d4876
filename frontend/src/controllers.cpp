/*
 * Keeps connected game controllers open and numbers players by their place in open_. handle adds
 * and removes entries as SDL reports devices, and player looks up the instance id that other
 * controller events carry.
 */
#include "frontend/controllers.h"

#include <iostream>

namespace frontend {

Controllers::Controllers() {
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised_) std::cerr << "garage play: no game controllers: " << SDL_GetError() << '\n';
}

Controllers::~Controllers() {
    // Controllers are closed before their subsystem is shut down, while the handles are still
    // valid.
    for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Controllers::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here,
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
                open_.push_back(controller);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // and an instance id here.
            std::erase_if(open_, [&](SDL_GameController* controller) {
                const bool gone =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == event.cdevice.which;
                // The id must be read before this, as closing ends the handle's use.
                if (gone) SDL_GameControllerClose(controller);
                return gone;
            });
            return true;
        default: return false;
    }
}

// Gives -1 for a controller that isn't open. Places close up on removal: when player 0 leaves,
// player 1 becomes 0.
int Controllers::player(SDL_JoystickID which) const {
    for (std::size_t at = 0; at < open_.size(); ++at)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open_[at])) == which) return static_cast<int>(at);
    return -1;
}

}  // namespace frontend
