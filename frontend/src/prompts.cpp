/*
 * Draws the panels that lie over the game (the list of controls, the question before quitting and
 * the paused notice) and the focus ring. Each panel's draw first darkens the whole screen, then
 * paints its box and then the texts, because later drawing covers earlier. Wording comes from the
 * Strings table by key, while the layout is fixed in screen units.
 */
#include "frontend/prompts.h"

#include <string>

namespace frontend {

namespace {

// Partly transparent, so the game stays faintly visible behind a panel.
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

// Each name builds two keys: "tab" reads ui.help.tab.keys for the left column and ui.help.tab for
// the right. The order here is the order on the panel, and a new name needs both texts.
const std::array<std::string_view, 13> kControls = {"pointer",    "tab",        "arrows", "sideways", "press",
                                                    "pedals1",    "pedals2",    "levels", "back",     "help",
                                                    "fullscreen", "screenshot", "quit"};

void HelpPanel::draw(Canvas& canvas, TextCache& text, const Strings& strings) const {
    shade(canvas);
    // Wide enough for the longest line of either language at this size.
    const Rect area{50, 24, 1180, 672};
    canvas.panel(area, kPanel);
    text.drawCentred(strings.text("ui.help.title"), area.x + area.w / 2, area.y + 44, 40, kWhite);
    // Rows start at 24 + 96 = 120 and step by 38, so the thirteenth is at 576. The closing line is
    // centred at 660, which leaves little room for more rows.
    float y = area.y + 96;
    for (std::string_view control : kControls) {
        const std::string key = "ui.help." + std::string(control);
        text.draw(strings.text(key + ".keys"), area.x + 40, y, 20, kWhite);
        text.draw(strings.text(key), area.x + 400, y, 20, kSoft);
        y += 38;
    }
    text.drawCentred(strings.text("ui.help.close"), area.x + area.w / 2, area.y + area.h - 36, 20, kSoft);
}

// Judges by position alone and does not look at open_. It uses the rectangles that draw paints, so
// what is seen and what is hit agree.
QuitQuestion::Answer QuitQuestion::at(float x, float y) const {
    if (kQuitButton.contains(x, y)) return Answer::Quit;
    if (kStayButton.contains(x, y)) return Answer::Stay;
    return Answer::None;
}

void QuitQuestion::draw(Canvas& canvas, TextCache& text, const Strings& strings) const {
    if (!open_) return;
    shade(canvas);
    const Rect area{340, 220, 600, 280};
    canvas.panel(area, kPanel);
    text.drawCentred(strings.text("ui.quit.question"), area.x + area.w / 2, area.y + 70, 40, kWhite);
    // One flag drives both rings, so exactly one button shows the focus.
    button(canvas, text, kQuitButton, strings.text("ui.quit.quit"), quitFocused_);
    button(canvas, text, kStayButton, strings.text("ui.quit.stay"), !quitFocused_);
}

void PausedNotice::draw(Canvas& canvas, TextCache& text, const Strings& strings) const {
    shade(canvas);
    const Rect area{340, 250, 600, 220};
    canvas.panel(area, kPanel);
    text.drawCentred(strings.text("ui.paused"), area.x + area.w / 2, area.y + 50, 48, kWhite);
    text.drawCentred(strings.text("ui.paused.how"), area.x + area.w / 2, area.y + 140, 24, kWhite);
}

void drawFocusRing(Canvas& canvas, const Rect& area) {
    constexpr float gap = 4, width = 4;
    // The ring lies wholly outside the area: one of 200 by 50 at (100, 100) gets an outer edge of
    // 216 by 66 at (92, 92), with 4 units left clear around it.
    const Rect outer{area.x - gap - width, area.y - gap - width, area.w + 2 * (gap + width),
                     area.h + 2 * (gap + width)};
    canvas.fillRect({outer.x, outer.y, outer.w, width}, kRing);
    canvas.fillRect({outer.x, outer.y + outer.h - width, outer.w, width}, kRing);
    // The sides are shortened by the top and bottom bars, so no corner is painted twice.
    canvas.fillRect({outer.x, outer.y + width, width, outer.h - 2 * width}, kRing);
    canvas.fillRect({outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width}, kRing);
}

}  // namespace frontend
