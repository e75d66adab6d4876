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

constexpr float kCardWidth = 500, kRowHeight = 44;
constexpr float kBelowCar = 60;  // under the car and its number
constexpr float kTextSize = 17;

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
    const auto share = [](float value, float scale) { return std::clamp(value / scale, 0.0f, 1.0f); };
    return {share(figures.mass, kMassScale), share(figures.torque, kTorqueScale), share(figures.topSpeed, kSpeedScale),
            share(figures.grip, kGripScale)};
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
    const float left = car.x + car.w / 2 - kCardWidth / 2, top = car.y + car.h + kBelowCar;
    const float column = kCardWidth / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float x = left + column * float(i % 2) + 10, y = top + kRowHeight * float(i / 2);
        const float width = column - 20;
        text.draw(strings.text(shown[i].name), x, y, kTextSize, kLabel);
        const TextCache::Text value = text.get(shown[i].value, kTextSize, kValue);
        text.draw(shown[i].value, x + width - float(value.width), y, kTextSize, kValue);
        canvas.fillRoundedRect({x, y + 24, width, 8}, 4, kTrack);
        canvas.fillRoundedRect({x, y + 24, std::max(8.0f, width * shown[i].bar), 8}, 4, kBar);
    }
}

}  // namespace frontend
