/*
 * Turns keys, controller buttons, triggers and pointers into gas and brake for each player. handle
 * only records what is down; update combines the sources per slot and queues a pedal with the
 * engine when its state differs from sent_. A pedal is held while at least one source holds it, so
 * letting go of a key under a pulled trigger changes nothing. The recorder, when given, gets the
 * same changes as the engine, in the same order.
 */
#include "frontend/pedals.h"

#include <algorithm>
#include <string>

#include "frontend/session_recorder.h"

namespace frontend {

namespace {

// A pedal of a player the engine knows; `check` refuses content with any other.
bool knownPedal(const Visual& visual) {
    return visual.pedal != nullptr && visual.pedal->player() >= 0 && visual.pedal->player() < engine::kPlayers;
}

SDL_Keycode keyOf(const Visual& visual) {
    return SDL_GetKeyFromName(visual.pedal->key().c_str());
}

}  // namespace

bool Pedals::handle(const SDL_Event& event, std::span<const Visual> visuals, bool racing, int controllerPlayer) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return key(event.key, visuals, racing);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: return controllerButton(event.cbutton, racing, controllerPlayer);
        case SDL_CONTROLLERAXISMOTION: return trigger(event.caxis, controllerPlayer);
        default: return false;
    }
}

bool Pedals::key(const SDL_KeyboardEvent& event, std::span<const Visual> visuals, bool racing) {
    const SDL_Keycode key = event.keysym.sym;
    if (event.type == SDL_KEYUP) {
        std::erase(keysDown_, key);
        // By the key held, not by the pedals shown: the scene may have changed meanwhile.
        bool held = false;
        for (SDL_Keycode& holding : keys_)
            if (holding == key) holding = SDLK_UNKNOWN, held = true;
        return held;
    }
    // Kept whatever the phase: a key already down as the countdown begins holds its pedal then.
    if (std::find(keysDown_.begin(), keysDown_.end(), key) == keysDown_.end()) keysDown_.push_back(key);
    // The key is already in keysDown_ by now; the answer only tells whether it works a shown
    // pedal, and update does the pressing.
    if (!racing) return false;
    for (const Visual& visual : visuals)
        if (knownPedal(visual) && keyOf(visual) == key) return true;
    return false;
}

bool Pedals::controllerButton(const SDL_ControllerButtonEvent& event, bool racing, int player) {
    const bool gas = event.button == SDL_CONTROLLER_BUTTON_A;
    if (player < 0 || player >= engine::kPlayers || (!gas && event.button != SDL_CONTROLLER_BUTTON_B)) return false;
    const std::size_t at = slot(player, gas ? engine::Pedal::Gas : engine::Pedal::Brake);
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (down && !racing) return false;
    // A release counts even after the race has ended, provided its press was taken, so that the
    // button does not stay held.
    if (!down && !buttons_[at]) return false;
    buttons_[at] = down;
    return true;
}

bool Pedals::trigger(const SDL_ControllerAxisEvent& event, int player) {
    const bool gas = event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (player < 0 || player >= engine::kPlayers || (!gas && event.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT))
        return false;
    // A trigger means nothing outside a race, so it may hold its pedal whenever it is pulled.
    triggers_[slot(player, gas ? engine::Pedal::Gas : engine::Pedal::Brake)] = event.value >= kTriggerDown;
    return true;
}

// sent_ keeps its state, so the next update sees the difference and sends the releases to the
// engine. Pointers are not touched here.
void Pedals::releaseHeld() {
    keysDown_.clear();
    keys_ = {};
    buttons_ = {};
    triggers_ = {};
}

void Pedals::update(engine::Engine& engine, const Pointers& pointers, std::span<const Visual> visuals, bool racing,
                    SessionRecorder* recorder) {
    // The key itself is stored, not just a flag: its release can then clear the slot without
    // looking at the visuals.
    if (racing && !keysDown_.empty())
        for (const Visual& visual : visuals)
            if (knownPedal(visual) && std::find(keysDown_.begin(), keysDown_.end(), keyOf(visual)) != keysDown_.end())
                keys_[slot(visual.pedal->player(), visual.pedal->pedal())] = keyOf(visual);
    // Built afresh each time from the recorded sources and then the pointers, which count whether
    // or not a race is on.
    std::array<bool, kSlots> held{};
    for (std::size_t at = 0; at < held.size(); ++at)
        held[at] = keys_[at] != SDLK_UNKNOWN || buttons_[at] || triggers_[at];
    for (const Visual& visual : visuals)
        if (knownPedal(visual) && pointers.holding(*visual.object))
            held[slot(visual.pedal->player(), visual.pedal->pedal())] = true;
    for (int player = 0; player < engine::kPlayers; ++player)
        for (const engine::Pedal pedal : {engine::Pedal::Gas, engine::Pedal::Brake}) {
            const std::size_t at = slot(player, pedal);
            // A gas key held over three updates is queued once, on the first, and its release once
            // more.
            if (held[at] == sent_[at]) continue;
            sent_[at] = held[at];
            if (recorder != nullptr) recorder->pedal(player, pedal, held[at]);
            engine.queuePedal(player, pedal, held[at]);
        }
}

}  // namespace frontend
