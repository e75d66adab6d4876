#include "frontend/pedal_hints.h"

#include <algorithm>

namespace frontend {

namespace {

const platform::Color kCap{0.94f, 0.95f, 0.97f, 0.95f};
const platform::Color kCapText{0.1f, 0.11f, 0.15f, 1};
constexpr float kCapHeight = 44;
constexpr float kCapGap = 10;
constexpr float kCapTextSize = 24;
constexpr float kCapsAt = 0.79f;  // the caps' middle, down the pedal's height

// The arrow keys' SDL names; their caps show an arrow, which every font has.
enum class Arrow { None, Up, Down, Left, Right };

Arrow arrowOf(std::string_view name) {
    if (name == "Up") return Arrow::Up;
    if (name == "Down") return Arrow::Down;
    if (name == "Left") return Arrow::Left;
    if (name == "Right") return Arrow::Right;
    return Arrow::None;
}

// A head and a stem pointing the arrow's way, about the cap's centre.
void drawArrow(Canvas& canvas, SDL_FPoint centre, Arrow arrow) {
    constexpr float head = 11, stem = 4, length = 13;
    // Drawn pointing up, then turned: (x, y) with y up the arrow.
    const auto at = [&](float x, float y) -> SDL_FPoint {
        switch (arrow) {
            case Arrow::Down: return {centre.x - x, centre.y + y};
            case Arrow::Left: return {centre.x - y, centre.y - x};
            case Arrow::Right: return {centre.x + y, centre.y + x};
            default: return {centre.x + x, centre.y - y};
        }
    };
    const SDL_FPoint tip[] = {at(0, length), at(head, 0), at(-head, 0)};
    const SDL_FPoint shaft[] = {at(-stem, 0.5f), at(stem, 0.5f), at(stem, -length), at(-stem, -length)};
    canvas.fillPolygon(tip, kCapText);
    canvas.fillPolygon(shaft, kCapText);
}

}  // namespace

std::optional<bool> fingerPress(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN: return true;
        case SDL_MOUSEBUTTONDOWN: return event.button.which == SDL_TOUCH_MOUSEID;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERDEVICEADDED: return false;
        default: return std::nullopt;
    }
}

std::array<std::string_view, 2> pedalCaps(const engine::PedalControl& pedal, const PedalHints& hints) {
    // As Pedals takes a controller: the right trigger or A is the gas, the left trigger or B the brake.
    if (pedal.player() >= 0 && pedal.player() < hints.controllers)
        return pedal.pedal() == engine::Pedal::Gas ? std::array<std::string_view, 2>{"RT", "A"}
                                                   : std::array<std::string_view, 2>{"LT", "B"};
    return {pedal.key(), ""};
}

void drawPedalCaps(Canvas& canvas, TextCache& text, const Rect& pedal, std::array<std::string_view, 2> caps) {
    float widths[2] = {0, 0};
    float total = 0;
    for (std::size_t i = 0; i < caps.size(); ++i) {
        if (caps[i].empty()) continue;
        const float printed =
            arrowOf(caps[i]) == Arrow::None ? float(text.get(caps[i], kCapTextSize, kCapText).width) : 0;
        widths[i] = std::max(kCapHeight, printed + 20);
        total += widths[i] + (total > 0 ? kCapGap : 0);
    }
    const float cy = pedal.y + pedal.h * kCapsAt;
    float x = pedal.x + (pedal.w - total) / 2;
    for (std::size_t i = 0; i < caps.size(); ++i) {
        if (caps[i].empty()) continue;
        canvas.fillRoundedRect({x, cy - kCapHeight / 2, widths[i], kCapHeight}, 8, kCap);
        const SDL_FPoint centre{x + widths[i] / 2, cy};
        if (const Arrow arrow = arrowOf(caps[i]); arrow != Arrow::None)
            drawArrow(canvas, centre, arrow);
        else
            text.drawCentred(caps[i], centre.x, centre.y, kCapTextSize, kCapText);
        x += widths[i] + kCapGap;
    }
}

}  // namespace frontend
