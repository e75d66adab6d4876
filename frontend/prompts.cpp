/*
 * Draws the help panel, the quit question and the focus ring over whatever the canvas already
 * holds. Both overlays darken the full screen first and then lay a panel and its text on top, so
 * the order of the calls is the layering. The quit question is hit-tested with the same rectangles
 * it is drawn with, which keeps presses and picture in step.
 */
#include "frontend/prompts.h"

namespace frontend {

namespace {

const platform::Color kShade{0.02f, 0.02f, 0.05f, 0.78f};
const platform::Color kPanel{0.16f, 0.18f, 0.24f, 1};
const platform::Color kWhite{1, 1, 1, 1};
const platform::Color kSoft{0.85f, 0.87f, 0.92f, 1};
const platform::Color kRing{1.0f, 0.84f, 0.2f, 1};
const platform::Color kButton{0.3f, 0.33f, 0.42f, 1};

void shade(Canvas& canvas) {
    canvas.fillRect({0, 0, float(kScreenWidth), float(kScreenHeight)}, kShade);
}

void button(Canvas& canvas, TextCache& text, const Rect& area, std::string_view label, bool focused) {
    canvas.panel(area, kButton);
    if (focused) drawFocusRing(canvas, area);
    text.drawCentred(label, area.x + area.w / 2, area.y + area.h / 2, 28, kWhite);
}

}  // namespace

// The count must match the rows: with fewer, HelpPanel::draw would still step over the empty
// entries.
const std::array<Control, 11> kControls = {{
    {"Mouse, touch", "press a button, drag a slider"},
    {"Tab, Shift+Tab", "move the focus ring"},
    {"Arrow keys, D-pad", "move the focus ring to the nearest button that way"},
    {"Left, Right", "in the garage: step the focused row; on a slider: move it"},
    {"Enter, Space, A", "press the focused button"},
    {"1, 2, 3", "start level 1, 2 or 3"},
    {"Escape, B", "back: to the garage from a level; in the garage, quit"},
    {"F1", "show or hide these controls"},
    {"F11", "full screen on or off"},
    {"F12", "screenshot into your pictures folder"},
    {"Ctrl+C, close button", "quit"},
}};

void HelpPanel::draw(Canvas& canvas, TextCache& text) const {
    shade(canvas);
    const Rect area{190, 70, 900, 580};
    canvas.panel(area, kPanel);
    text.drawCentred("Controls", area.x + area.w / 2, area.y + 44, 40, kWhite);
    // Rows run from y = 166 in steps of 40, so the eleventh is at 566. One more would be at 606,
    // almost on the closing line at 614; adding a control means making room.
    float y = area.y + 96;
    for (const Control& control : kControls) {
        text.draw(control.keys, area.x + 40, y, 22, kWhite);
        text.draw(control.action, area.x + 330, y, 22, kSoft);
        y += 40;
    }
    text.drawCentred("F1 or Escape closes this", area.x + area.w / 2, area.y + area.h - 36, 20, kSoft);
}

// Looks only at the position, not at whether the question is open; that is left to the caller.
QuitQuestion::Answer QuitQuestion::at(float x, float y) const {
    if (kQuitButton.contains(x, y)) return Answer::Quit;
    if (kStayButton.contains(x, y)) return Answer::Stay;
    return Answer::None;
}

void QuitQuestion::draw(Canvas& canvas, TextCache& text) const {
    if (!open_) return;
    shade(canvas);
    const Rect area{340, 220, 600, 280};
    canvas.panel(area, kPanel);
    text.drawCentred("Quit the game?", area.x + area.w / 2, area.y + 70, 40, kWhite);
    // One flag drives both buttons, so exactly one of them has the ring.
    button(canvas, text, kQuitButton, "Quit", quitFocused_);
    button(canvas, text, kStayButton, "Stay", !quitFocused_);
}

// Four bars around the area, leaving a gap of 4. The side bars stop short of the top and bottom
// ones, so no corner is painted twice. An area at 100, 100 of 200 × 50 gets an outer frame at 92,
// 92 of 216 × 66.
void drawFocusRing(Canvas& canvas, const Rect& area) {
    constexpr float gap = 4, width = 4;
    const Rect outer{area.x - gap - width, area.y - gap - width, area.w + 2 * (gap + width),
                     area.h + 2 * (gap + width)};
    canvas.fillRect({outer.x, outer.y, outer.w, width}, kRing);
    canvas.fillRect({outer.x, outer.y + outer.h - width, outer.w, width}, kRing);
    canvas.fillRect({outer.x, outer.y + width, width, outer.h - 2 * width}, kRing);
    canvas.fillRect({outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width}, kRing);
}

}  // namespace frontend
