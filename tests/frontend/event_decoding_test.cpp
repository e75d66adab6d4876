/*
 * These tests build SDL events by hand and check what frontend::decodeEvent makes of them, with no
 * window or event queue involved. The window size passed with each event matters for fingers,
 * whose positions SDL gives as parts of the window. The result's kind says which other fields
 * count: a command with its key and description, a pointer with its phase and position, or a
 * window change. Events the game has no use for must come out as Ignored.
 */
#include "frontend/event_decoding.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using frontend::Command;
using frontend::DecodedEvent;
using frontend::PointerPhase;

// Starts from a zeroed event, so whatever the decoder reads beyond these fields is zero rather
// than leftover memory.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// One row of the key table: a key with its modifiers, and the command it must give. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    Command command;
    engine::Key digit;  // a Shortcut's
};

class DecodedKey : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodedKey, AsksForItsCommand) {
    const KeyCase& c = GetParam();
    const DecodedEvent decoded = frontend::decodeEvent(keyDown(c.sym, c.mod), 1280, 720);
    ASSERT_EQ(decoded.kind, DecodedEvent::Kind::Command);
    EXPECT_EQ(decoded.command, c.command);
    // Rows for other commands carry D0 only to fill the field, so the digit is compared for
    // shortcuts alone; keypad_zero is the row where D0 is really expected.
    if (c.command == Command::Shortcut) {
        EXPECT_EQ(decoded.key, c.digit);
    }
    EXPECT_EQ(decoded.how, std::string("key ") + SDL_GetKeyName(c.sym));
}

// Tab appears twice, because Shift alone decides whether the focus goes forward or back. The main
// and keypad versions of Enter and the digits have different key codes, so each needs its own row.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodedKey,
    testing::Values(KeyCase{"tab", SDLK_TAB, KMOD_NONE, Command::FocusNext, engine::Key::D0},
                    KeyCase{"shift_tab", SDLK_TAB, KMOD_LSHIFT, Command::FocusPrevious, engine::Key::D0},
                    KeyCase{"left", SDLK_LEFT, KMOD_NONE, Command::Left, engine::Key::D0},
                    KeyCase{"down", SDLK_DOWN, KMOD_NONE, Command::Down, engine::Key::D0},
                    KeyCase{"enter", SDLK_RETURN, KMOD_NONE, Command::Press, engine::Key::D0},
                    KeyCase{"keypad_enter", SDLK_KP_ENTER, KMOD_NONE, Command::Press, engine::Key::D0},
                    KeyCase{"space", SDLK_SPACE, KMOD_NONE, Command::Press, engine::Key::D0},
                    KeyCase{"escape", SDLK_ESCAPE, KMOD_NONE, Command::Back, engine::Key::D0},
                    KeyCase{"phone_back", SDLK_AC_BACK, KMOD_NONE, Command::Back, engine::Key::D0},
                    KeyCase{"digit", SDLK_2, KMOD_NONE, Command::Shortcut, engine::Key::D2},
                    KeyCase{"keypad_digit", SDLK_KP_3, KMOD_NONE, Command::Shortcut, engine::Key::D3},
                    KeyCase{"keypad_zero", SDLK_KP_0, KMOD_NONE, Command::Shortcut, engine::Key::D0},
                    KeyCase{"f1", SDLK_F1, KMOD_NONE, Command::Help, engine::Key::D0},
                    KeyCase{"f11", SDLK_F11, KMOD_NONE, Command::FullScreen, engine::Key::D0},
                    KeyCase{"f12", SDLK_F12, KMOD_NONE, Command::Screenshot, engine::Key::D0}),
    [](const auto& test) { return std::string(test.param.name); });

// The help panel says Ctrl+C quits: in the window too, either Ctrl key; a plain C does nothing.
TEST(DecodedKey, CtrlCQuits) {
    // KMOD_CTRL is the mask of both bits, so a decoder comparing the modifiers for equality with
    // it would miss either key pressed alone.
    for (Uint16 ctrl : {KMOD_LCTRL, KMOD_RCTRL})
        EXPECT_EQ(frontend::decodeEvent(keyDown(SDLK_c, ctrl), 1280, 720).kind, DecodedEvent::Kind::Quit) << ctrl;
    EXPECT_EQ(frontend::decodeEvent(keyDown(SDLK_c), 1280, 720).kind, DecodedEvent::Kind::Ignored);
}

// Holding a key makes SDL send further key-downs with repeat set. Moving on through the controls
// is wanted then, but a held Enter or Escape must act once, not again with each repeat.
TEST(DecodedKeyRepeat, OnlyMovingTheFocusRepeats) {
    EXPECT_EQ(frontend::decodeEvent(keyDown(SDLK_RIGHT, KMOD_NONE, 1), 1280, 720).command, Command::Right);
    EXPECT_EQ(frontend::decodeEvent(keyDown(SDLK_TAB, KMOD_NONE, 1), 1280, 720).command, Command::FocusNext);
    for (SDL_Keycode held : {SDLK_RETURN, SDLK_ESCAPE, SDLK_1, SDLK_F12})
        EXPECT_EQ(frontend::decodeEvent(keyDown(held, KMOD_NONE, 1), 1280, 720).kind, DecodedEvent::Kind::Ignored)
            << SDL_GetKeyName(held);
    // A first press, not a repeat: it is ignored because Q has no command.
    EXPECT_EQ(frontend::decodeEvent(keyDown(SDLK_q), 1280, 720).kind, DecodedEvent::Kind::Ignored);
}

TEST(DecodedController, ButtonsAskWhatTheirKeysAsk) {
    const std::pair<Uint8, Command> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Command::Up}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Command::Right},
        {SDL_CONTROLLER_BUTTON_A, Command::Press},    {SDL_CONTROLLER_BUTTON_B, Command::Back},
        {SDL_CONTROLLER_BUTTON_BACK, Command::Help},
    };
    for (const auto& [button, command] : cases) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = button;
        const DecodedEvent decoded = frontend::decodeEvent(event, 1280, 720);
        EXPECT_EQ(decoded.command, command) << int(button);
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix and leaves the button's name free.
        EXPECT_EQ(decoded.how.rfind("controller ", 0), 0u) << decoded.how;
    }
}

TEST(DecodedPointer, TheMouseInWindowPixelsAndAFingerInPartsOfTheWindow) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    // The mouse position is already in window pixels and must come through unscaled, whatever the
    // window size.
    DecodedEvent decoded = frontend::decodeEvent(down, 640, 360);
    ASSERT_EQ(decoded.kind, DecodedEvent::Kind::Pointer);
    EXPECT_EQ(decoded.phase, PointerPhase::Press);
    EXPECT_EQ(decoded.x, 30);
    EXPECT_EQ(decoded.y, 40);
    EXPECT_EQ(decoded.pointer, frontend::PointerId::mouse());

    SDL_Event finger{};
    finger.type = SDL_FINGERUP;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.fingerId = 7;
    // The finger's place is scaled by the window: 0.5 * 640 = 320 and 0.25 * 360 = 90. Its id goes
    // into the pointer, so that several fingers and the mouse can be told apart.
    decoded = frontend::decodeEvent(finger, 640, 360);
    EXPECT_EQ(decoded.pointer, frontend::PointerId::finger(7));
    EXPECT_EQ(decoded.phase, PointerPhase::Release);
    EXPECT_EQ(decoded.x, 320);
    EXPECT_EQ(decoded.y, 90);
}

// SDL can send a mouse event alongside each touch, marked with SDL_TOUCH_MOUSEID. Since the finger
// event is decoded itself, taking both would count one touch twice.
TEST(DecodedPointer, IgnoresTheMouseEventsSdlMakesOfAFingerAndOtherButtons) {
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(frontend::decodeEvent(touchMouse, 640, 360).kind, DecodedEvent::Kind::Ignored);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONUP;
    right.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(frontend::decodeEvent(right, 640, 360).kind, DecodedEvent::Kind::Ignored);
    // Motion keeps its mouse id in a different member of the event than buttons do, so it needs a
    // check of its own.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(frontend::decodeEvent(motion, 640, 360).kind, DecodedEvent::Kind::Ignored);
}

// Exposure and a size change both ask for a redraw, while the other listed events each have a
// change of their own.
TEST(DecodedWindow, TheChangesPlayCaresAbout) {
    const std::pair<Uint8, frontend::WindowChange> cases[] = {
        {SDL_WINDOWEVENT_LEAVE, frontend::WindowChange::PointerLeft},
        {SDL_WINDOWEVENT_EXPOSED, frontend::WindowChange::Redraw},
        {SDL_WINDOWEVENT_SIZE_CHANGED, frontend::WindowChange::Redraw},
        {SDL_WINDOWEVENT_FOCUS_LOST, frontend::WindowChange::FocusLost},
        {SDL_WINDOWEVENT_MINIMIZED, frontend::WindowChange::Minimised},
        {SDL_WINDOWEVENT_RESTORED, frontend::WindowChange::Restored},
    };
    for (const auto& [what, change] : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        const DecodedEvent decoded = frontend::decodeEvent(event, 640, 360);
        EXPECT_EQ(decoded.kind, DecodedEvent::Kind::Window);
        EXPECT_EQ(decoded.window, change) << int(what);
    }
    // A moved window alters neither its size nor its content, so it stands for the window events
    // that are dropped.
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_EQ(frontend::decodeEvent(moved, 640, 360).kind, DecodedEvent::Kind::Ignored);
    // Closing the application gives the same kind as Ctrl+C, so the caller has one way out to
    // handle.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(frontend::decodeEvent(quit, 640, 360).kind, DecodedEvent::Kind::Quit);
}

}  // namespace
