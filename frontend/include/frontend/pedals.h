#pragma once

#include <array>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/engine.h"
#include "frontend/pointer.h"
#include "frontend/scene_view.h"

namespace frontend {

class SessionRecorder;

// The race pedals of both players, whatever works them: a finger (or the mouse) on
// a pedal's area, the key its content names, or the player's controller (the first
// plugged in for row 1, the second for row 2: right trigger or A is the gas, left
// trigger or B the brake). Each pedal is down while anything holds it; the engine
// hears each press and each release once, as the frame's input.
class Pedals {
public:
    // Keys and controller buttons work pedals only while a race counts down or runs;
    // otherwise they keep their usual meaning, and a pedal's key held from then on
    // holds its pedal once the race counts down. A release is taken whenever its press
    // was, so that a pedal never stays down. `controllerPlayer` is the player whose
    // controller an event came from, -1 for none. True if the event worked a pedal.
    bool handle(const SDL_Event& event, std::span<const Visual> visuals, bool racing, int controllerPlayer);
    // Everything but the pointers lets go: the window lost the keyboard.
    void releaseHeld();

    // Tells the engine of every pedal that went down or up since the last call; a
    // pedal a pointer holds is down, and one whose key is down while `racing`. With a
    // recorder, each change is written down.
    void update(engine::Engine& engine, const Pointers& pointers, std::span<const Visual> visuals, bool racing,
                SessionRecorder* recorder = nullptr);

    // As the engine last heard it: for drawing a pedal pressed.
    bool down(int player, engine::Pedal pedal) const { return sent_[slot(player, pedal)]; }

    static constexpr Sint16 kTriggerDown = 8000;  // of 32767: a trigger pulled this far holds its pedal

private:
    static constexpr int kSlots = engine::kPlayers * 2;
    static std::size_t slot(int player, engine::Pedal pedal) {
        return static_cast<std::size_t>(player * 2 + (pedal == engine::Pedal::Brake ? 1 : 0));
    }
    bool key(const SDL_KeyboardEvent& event, std::span<const Visual> visuals, bool racing);
    bool controllerButton(const SDL_ControllerButtonEvent& event, bool racing, int player);
    bool trigger(const SDL_ControllerAxisEvent& event, int player);

    std::vector<SDL_Keycode> keysDown_;       // every key down, in the order pressed
    std::array<SDL_Keycode, kSlots> keys_{};  // the key that holds each pedal, SDLK_UNKNOWN for none
    std::array<bool, kSlots> buttons_{};
    std::array<bool, kSlots> triggers_{};
    std::array<bool, kSlots> sent_{};
};

}  // namespace frontend
