#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

// Something the session draws over the game, on top of everything else.
class Overlay {
public:
    virtual void draw(Canvas& canvas, TextCache& text, const Strings& strings) const = 0;
    // Differs whenever what draw() shows differs.
    virtual std::uint64_t stateKey() const = 0;

protected:
    ~Overlay() = default;
};

// The game's controls, one line each, as keys of the strings table: "ui.help.NAME"
// says what it does, "ui.help.NAME.keys" which keys do it. The README lists the same.
extern const std::array<std::string_view, 13> kControls;

// F1's panel: every control of the game.
class HelpPanel final : public Overlay {
public:
    void draw(Canvas& canvas, TextCache& text, const Strings& strings) const override;
    std::uint64_t stateKey() const override { return 1; }
};

// The back button in the garage asks before the game ends, as a phone's would.
class QuitQuestion final : public Overlay {
public:
    enum class Answer { None, Quit, Stay };
    static constexpr Rect kQuitButton{420, 400, 200, 64};
    static constexpr Rect kStayButton{660, 400, 200, 64};

    void open() { open_ = true, quitFocused_ = false; }
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    // The focus between its two buttons; Stay first, so that a slip of Enter keeps the game.
    void toggleFocus() { quitFocused_ = !quitFocused_; }
    Answer focusedAnswer() const { return quitFocused_ ? Answer::Quit : Answer::Stay; }
    // A press in screen coordinates: a button's answer, else none.
    Answer at(float x, float y) const;

    void draw(Canvas& canvas, TextCache& text, const Strings& strings) const override;
    std::uint64_t stateKey() const override { return 2 + open_ * 2 + quitFocused_; }

private:
    bool open_ = false;
    bool quitFocused_ = false;
};

// Over the game while its window has lost the focus: the game waits (no frame runs,
// the sound pauses) and says so, and how to go on.
class PausedNotice final : public Overlay {
public:
    void draw(Canvas& canvas, TextCache& text, const Strings& strings) const override;
    std::uint64_t stateKey() const override { return 5; }
};

// A ring around the focused widget, thick enough to see from across a room.
void drawFocusRing(Canvas& canvas, const Rect& area);

}  // namespace frontend
