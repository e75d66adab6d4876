#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <SDL.h>

#include "engine/pedal_control.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "frontend/text_cache.h"

namespace frontend {

// How the race pedals say what works them. A player at the touch screen presses the
// pedals themselves; one at a keyboard or a controller sees on each pedal the key
// its content names or the controller's buttons (Pedals, pedals.h, takes those).
struct PedalHints {
    bool shown = false;   // the player's last press was not a finger's
    int controllers = 0;  // plugged in: the first is row 1's, the second row 2's
};

// Whether a press was a finger's (true) or a key's, a mouse button's or a
// controller's (false); none for an event that says nothing of it. A mouse press
// that SDL makes from a finger is the finger's.
std::optional<bool> fingerPress(const SDL_Event& event);

// The caps a pedal shows, its key's name ("W", "Up") or, with its player's
// controller plugged in, that controller's trigger and button; "" for no second cap.
std::array<std::string_view, 2> pedalCaps(const engine::PedalControl& pedal, const PedalHints& hints);

// The caps on the lower part of the pedal's area, below its name: the arrow keys
// drawn as arrows, other names printed.
void drawPedalCaps(Canvas& canvas, TextCache& text, const Rect& pedal, std::array<std::string_view, 2> caps);

}  // namespace frontend
