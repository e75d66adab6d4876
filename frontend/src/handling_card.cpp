/*
 * Draws a card of four figures under a car: mass, torque, top speed and grip, each with a name, a
 * value and a bar. drawHandlingCard joins three independent results: handlingTexts words the
 * values, handlingBars scales them to 0 to 1, and handlingCardLayout places the rows from the
 * car's rectangle. Row order ties them together: shown[i] is drawn into layout.rows[i], so even
 * rows land on the left and odd ones on the right.
 */
#include "frontend/handling_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace frontend {

namespace {

// The bars' full scales: above the heaviest, strongest, fastest and grippiest car.
constexpr float kMassScale = 3500;    // kg
constexpr float kTorqueScale = 3000;  // N m
constexpr float kSpeedScale = 50;     // m/s
constexpr float kGripScale = 1.5f;
constexpr float kKilometresPerHourPerMetrePerSecond = 3.6f;

// 23 points is 12.5 CSS px in the frame a phone held sideways shows (844 x 390).
constexpr float kTextSize = 23;
constexpr float kCardWidth = 560, kRowHeight = 50;
// Mass and top speed, on the left, read longer than torque and grip.
constexpr float kLeftColumn = 300;
constexpr float kBelowCar = 60;  // under the car and its number
constexpr float kColumnPadding = 10;
constexpr float kBarBelowText = 30, kBarHeight = 8;

const platform::Color kLabel{0.8f, 0.83f, 0.9f, 1};
const platform::Color kValue{1, 1, 1, 1};
const platform::Color kTrack{0.18f, 0.2f, 0.26f, 1};
const platform::Color kBar{0.98f, 0.7f, 0.2f, 1};

std::string filledNumber(std::string_view unitKey, const Strings& strings, long value) {
    return strings.filled(unitKey, std::to_string(value));
}

}  // namespace

HandlingTexts handlingTexts(const engine::VehicleFigures& figures, const Strings& strings) {
    // A table without the mark shows the key itself: the point is the better guess.
    constexpr std::string_view kMarkKey = "ui.race.decimal";
    const std::string_view mark = strings.text(kMarkKey) == kMarkKey ? "." : strings.text(kMarkKey);
    // Rounded once to whole hundredths and then split, so that a carry reaches the whole part:
    // 0.999 becomes 100 and prints as 1.00. A negative grip counts as 0.
    const long hundredths = std::lround(std::max(0.0f, figures.grip) * 100);
    char grip[32];
    std::snprintf(grip, sizeof grip, "%ld%.*s%02ld", hundredths / 100, int(mark.size()), mark.data(), hundredths % 100);
    return {filledNumber("ui.handling.mass.unit", strings, std::lround(figures.mass)),
            filledNumber("ui.handling.torque.unit", strings, std::lround(figures.torque)),
            filledNumber("ui.handling.speed.unit", strings,
                         std::lround(figures.topSpeed * kKilometresPerHourPerMetrePerSecond)),
            grip};
}

HandlingBars handlingBars(const engine::VehicleFigures& figures) {
    // A mass of 1750 gives 0.5; anything past its full scale stays at 1.
    const auto share = [](float value, float scale) { return std::clamp(value / scale, 0.0f, 1.0f); };
    return {share(figures.mass, kMassScale), share(figures.torque, kTorqueScale), share(figures.topSpeed, kSpeedScale),
            share(figures.grip, kGripScale)};
}

HandlingCardLayout handlingCardLayout(const Rect& car) {
    HandlingCardLayout layout;
    layout.textSize = kTextSize;
    // Centred on the car whatever its width: a car at x 100 and 400 wide puts the card's left edge
    // at 300 - 280 = 20.
    const float left = car.x + car.w / 2 - kCardWidth / 2, top = car.y + car.h + kBelowCar;
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        const bool onTheLeft = i % 2 == 0;
        const float column = onTheLeft ? kLeftColumn : kCardWidth - kLeftColumn;
        // i / 2 is whole-number division: rows 0 and 1 share the first line, 2 and 3 the second.
        // With the padding taken off both sides, a row is 280 wide on the left and 240 on the
        // right.
        const float x = left + (onTheLeft ? 0 : kLeftColumn) + kColumnPadding, y = top + kRowHeight * float(i / 2);
        const float width = column - 2 * kColumnPadding;
        layout.rows[i] = {{x, y, width, kTextSize}, {x, y + kBarBelowText, width, kBarHeight}};
    }
    const Rect& last = layout.rows.back().bar;
    // The height runs to the bottom of the last bar: with four rows, 50 + 30 + 8 = 88.
    layout.card = {left, top, kCardWidth, last.y + last.h - top};
    return layout;
}

void drawHandlingCard(Canvas& canvas, TextCache& text, const Strings& strings, const Rect& car,
                      const engine::VehicleFigures& figures) {
    const HandlingTexts texts = handlingTexts(figures, strings);
    const HandlingBars bars = handlingBars(figures);
    struct Figure {
        std::string_view name;
        const std::string& value;
        float bar;
    };
    const std::array<Figure, 4> shown = {
        Figure{"ui.handling.mass", texts.mass, bars.mass}, Figure{"ui.handling.torque", texts.torque, bars.torque},
        Figure{"ui.handling.speed", texts.topSpeed, bars.topSpeed}, Figure{"ui.handling.grip", texts.grip, bars.grip}};
    const HandlingCardLayout layout = handlingCardLayout(car);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rect& line = layout.rows[i].line;
        const Rect& bar = layout.rows[i].bar;
        text.draw(strings.text(shown[i].name), line.x, line.y, layout.textSize, kLabel);
        // Fetched first for its width, so that the value can end at the row's right edge.
        const TextCache::Text value = text.get(shown[i].value, layout.textSize, kValue);
        text.draw(shown[i].value, line.x + line.w - float(value.width), line.y, layout.textSize, kValue);
        canvas.fillRoundedRect(bar, bar.h / 2, kTrack);
        // Never narrower than it is high, so that the rounded ends keep their shape: a share of
        // 0.01 of 280 is 2.8, drawn as 8.
        canvas.fillRoundedRect({bar.x, bar.y, std::max(bar.h, bar.w * shown[i].bar), bar.h}, bar.h / 2, kBar);
    }
}

}  // namespace frontend
