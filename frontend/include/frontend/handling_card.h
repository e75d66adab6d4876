#pragma once

#include <array>
#include <string>

#include "engine/race.h"
#include "frontend/canvas.h"
#include "frontend/scene_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

// The handling figures as the player reads them: "1,450 kg"-style whole numbers with
// the unit the strings give ("ui.handling.mass.unit"), top speed in km/h, grip with
// two decimals and the language's decimal mark.
struct HandlingTexts {
    std::string mass, torque, topSpeed, grip;
};
HandlingTexts handlingTexts(const engine::VehicleFigures& figures, const Strings& strings);

// How full each figure's bar is, 0..1, on scales wide enough for every car there
// is, so that two cars compare at a glance.
struct HandlingBars {
    float mass, torque, topSpeed, grip;
};
HandlingBars handlingBars(const engine::VehicleFigures& figures);

// Where the card under a car puts its four figures, in the game's frame: each
// figure's name and value on one line of `textSize` (name at its left, value at its
// right end), its bar under them. Sized to be read on a phone held sideways.
struct HandlingCardLayout {
    struct Row {
        Rect line;  // the text's line: its top left, and the width name and value share
        Rect bar;   // the bar's track
    };
    float textSize = 0;
    Rect card;                // all four rows
    std::array<Row, 4> rows;  // mass, torque, top speed, grip: two rows of two
};
HandlingCardLayout handlingCardLayout(const Rect& car);

// A card under a car standing outside a race (the garage's preview), centred on it:
// mass, torque, top speed and grip, each with its bar.
void drawHandlingCard(Canvas& canvas, TextCache& text, const Strings& strings, const Rect& car,
                      const engine::VehicleFigures& figures);

}  // namespace frontend
