#pragma once

#include <string>

#include "engine/race.h"
#include "frontend/canvas.h"
#include "frontend/race_view.h"
#include "frontend/strings.h"
#include "frontend/text_cache.h"

namespace frontend {

// A race time as the player reads it: "1:05.3" in tenths, with the language's
// decimal mark (the strings' "ui.race.decimal").
std::string raceTime(double seconds, const Strings& strings);

// Who a result names: "Player 1", "Player 2", or "Computer" for the computer's car.
std::string_view driverName(const engine::RaceCar& car, const Strings& strings);

// The race's texts over the game: the countdown and "Go!", the clock while the
// race runs, each car's driver above it (and its time once it is across), and the
// result panel with the winner and both times once every car is across.
void drawRaceHud(Canvas& canvas, TextCache& text, const Strings& strings, const engine::RaceView& race,
                 const RaceCamera& camera);

// A driver's tag kept clear of another car's: where the two overlap (cars side by
// side), the one higher on the screen (`tag` if they are level and `first`) goes
// just above the other; otherwise it stays where it is.
Rect tagClearOf(const Rect& tag, const Rect& other, bool first);

// How long "Go!" stays on the screen after the countdown, in seconds of race time.
inline constexpr double kGoShown = 0.8;

}  // namespace frontend
