#pragma once

#include <string>

#include <SDL.h>

#include "engine/keys.h"
#include "frontend/pointer.h"

namespace frontend {

// What a key or a controller button asks for, whichever one it was.
enum class Command {
    None,
    Left,
    Right,
    Up,
    Down,
    FocusNext,      // Tab
    FocusPrevious,  // Shift-Tab
    Press,          // the focused button, or an open question's focused answer
    Back,           // a step back, as a phone's back button
    Shortcut,       // a digit, which content may bind to a button
    Help,
    FullScreen,
    Screenshot,
};

// What happened to the window, as far as play cares.
enum class WindowChange { None, PointerLeft, Redraw, FocusLost, FocusGained, Minimised, Restored };

enum class PointerPhase { Move, Press, Release };

// One SDL event in the session's terms, SDL's own details left behind.
struct DecodedEvent {
    enum class Kind { Ignored, Quit, Pointer, Command, Window };
    Kind kind = Kind::Ignored;

    // Pointer: the mouse or a finger (by its own number while it touches), in window pixels.
    PointerId pointer;
    PointerPhase phase = PointerPhase::Move;
    float x = 0, y = 0;

    // Command: what it asks; `key` the digit a Shortcut comes from, `how` the key or
    // button itself ("key Escape", "controller B") for a recording.
    Command command = Command::None;
    engine::Key key = engine::Key::D0;
    std::string how;

    WindowChange window = WindowChange::None;
};

// `windowWidth` and `windowHeight` place a finger, which SDL reports in parts of the window.
DecodedEvent decodeEvent(const SDL_Event& event, int windowWidth, int windowHeight);

}  // namespace frontend
