#pragma once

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

// A card under a car standing outside a race (the garage's preview), centred on it:
// mass, torque, top speed and grip, each with its bar.
void drawHandlingCard(Canvas& canvas, TextCache& text, const Strings& strings, const Rect& car,
                      const engine::VehicleFigures& figures);

}  // namespace frontend
