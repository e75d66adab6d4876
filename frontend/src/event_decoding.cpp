/*
 * Translates SDL events into the game's own DecodedEvent, keeping no state between calls.
 * decodeEvent picks a helper by event type, and the helpers fill in only the fields that belong to
 * their kind. An event with no meaning here comes back as a default-made DecodedEvent, so callers
 * must look at kind before reading the rest.
 */
#include "frontend/event_decoding.h"

#include <optional>

namespace frontend {

namespace {

DecodedEvent command(Command what, std::string how) {
    DecodedEvent decoded;
    decoded.kind = DecodedEvent::Kind::Command;
    decoded.command = what;
    decoded.how = std::move(how);
    return decoded;
}

DecodedEvent pointer(PointerId id, PointerPhase phase, float x, float y) {
    DecodedEvent decoded;
    decoded.kind = DecodedEvent::Kind::Pointer;
    decoded.pointer = id;
    decoded.phase = phase;
    decoded.x = x;
    decoded.y = y;
    return decoded;
}

DecodedEvent quit() {
    DecodedEvent decoded;
    decoded.kind = DecodedEvent::Kind::Quit;
    return decoded;
}

// None leaves the event at its defaults, so window events that windowChangeOf doesn't know are
// dropped here.
DecodedEvent windowChange(WindowChange change) {
    DecodedEvent decoded;
    if (change == WindowChange::None) return decoded;
    decoded.kind = DecodedEvent::Kind::Window;
    decoded.window = change;
    return decoded;
}

// The digit a key types, on the main row or the keypad; none for any other key.
std::optional<engine::Key> digitOf(SDL_Keycode key) {
    // Counts on D0 to D9 being consecutive in engine::Key.
    const auto digit = [](int value) { return static_cast<engine::Key>(static_cast<int>(engine::Key::D0) + value); };
    if (key >= SDLK_0 && key <= SDLK_9) return digit(key - SDLK_0);
    // SDL orders the keypad from 1 to 9 with 0 after them, so 0 needs its own test. Keypad 7 gives
    // 1 + 6 = 7.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return digit(1 + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return engine::Key::D0;
    return std::nullopt;
}

DecodedEvent key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    // Held keys repeat where repeating makes sense: moving the focus and sliding.
    const bool repeatable =
        key == SDLK_TAB || key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
    // Filtering comes first, so a held Space or Escape acts once and a held Ctrl+C quits once.
    if (event.repeat != 0 && !repeatable) return {};
    // Ctrl+C quits in the window as it does in the terminal the game was started from.
    if (key == SDLK_c && (event.keysym.mod & KMOD_CTRL) != 0) return quit();
    // Built once for all the branches below; each moves it out and returns at once, so it is never
    // used after the move.
    std::string how = std::string("key ") + SDL_GetKeyName(key);
    // Every digit shares the Shortcut command, and decoded.key tells which one it was. Main row
    // and keypad give the same key but differ in how.
    if (const std::optional<engine::Key> digit = digitOf(key)) {
        DecodedEvent decoded = command(Command::Shortcut, std::move(how));
        decoded.key = *digit;
        return decoded;
    }
    switch (key) {
        case SDLK_F1: return command(Command::Help, std::move(how));
        case SDLK_F11: return command(Command::FullScreen, std::move(how));
        case SDLK_F12: return command(Command::Screenshot, std::move(how));
        case SDLK_TAB:
            return command((event.keysym.mod & KMOD_SHIFT) != 0 ? Command::FocusPrevious : Command::FocusNext,
                           std::move(how));
        case SDLK_LEFT: return command(Command::Left, std::move(how));
        case SDLK_RIGHT: return command(Command::Right, std::move(how));
        case SDLK_UP: return command(Command::Up, std::move(how));
        case SDLK_DOWN: return command(Command::Down, std::move(how));
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: return command(Command::Press, std::move(how));
        case SDLK_ESCAPE:
        // Android's back button arrives as this key, so it acts like Escape.
        case SDLK_AC_BACK: return command(Command::Back, std::move(how));
        default: return {};
    }
}

// Called for button presses only; releases fall to the default in decodeEvent.
DecodedEvent controllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return command(Command::Left, "controller left");
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return command(Command::Right, "controller right");
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return command(Command::Up, "controller up");
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return command(Command::Down, "controller down");
        case SDL_CONTROLLER_BUTTON_A: return command(Command::Press, "controller A");
        case SDL_CONTROLLER_BUTTON_B: return command(Command::Back, "controller B");
        case SDL_CONTROLLER_BUTTON_BACK: return command(Command::Help, "controller back");
        default: return {};
    }
}

// Exposed, resized and shown windows all need the same answer, so they share Redraw.
WindowChange windowChangeOf(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_LEAVE: return WindowChange::PointerLeft;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN: return WindowChange::Redraw;
        case SDL_WINDOWEVENT_FOCUS_LOST: return WindowChange::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowChange::FocusGained;
        case SDL_WINDOWEVENT_MINIMIZED: return WindowChange::Minimised;
        case SDL_WINDOWEVENT_RESTORED: return WindowChange::Restored;
        default: return WindowChange::None;
    }
}

}  // namespace

// The window size matters only for fingers, whose positions SDL gives as fractions of the window.
// It must be in the same units as mouse positions for both to land on the same spot.
DecodedEvent decodeEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
        case SDL_QUIT: return quit();
        case SDL_KEYDOWN: return key(event.key);
        case SDL_MOUSEMOTION:
            // A finger comes as its own events too; the mouse events SDL makes of it would count it twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
            return pointer(PointerId::mouse(), PointerPhase::Move, static_cast<float>(event.motion.x),
                           static_cast<float>(event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Buttons other than the left are ignored on press and release alike, so no release
            // arrives without its press having been passed on too.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return {};
            return pointer(PointerId::mouse(),
                           event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release,
                           static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // Each finger keeps its own id, so several can be followed at once. In a window 800
            // wide, x = 0.5 becomes 400.
            return pointer(PointerId::finger(event.tfinger.fingerId),
                           event.type == SDL_FINGERDOWN ? PointerPhase::Press
                           : event.type == SDL_FINGERUP ? PointerPhase::Release
                                                        : PointerPhase::Move,
                           event.tfinger.x * static_cast<float>(windowWidth),
                           event.tfinger.y * static_cast<float>(windowHeight));
        case SDL_CONTROLLERBUTTONDOWN: return controllerButton(event.cbutton.button);
        case SDL_WINDOWEVENT: return windowChange(windowChangeOf(event.window.event));
        default: return {};
    }
}

}  // namespace frontend
