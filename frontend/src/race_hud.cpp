/*
 * Draws what a race shows over the track: a tag above each car, the countdown or clock, and the
 * result panel at the end. drawRaceHud is the way in; it draws the tags in every phase but None,
 * then chooses the rest by phase. Tag boxes come from the cars' interpolated poses and the frame's
 * camera, and are moved apart before they are painted. raceTime and driverName word the times and
 * names alike in tags and results.
 */
#include "frontend/race_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace frontend {

namespace {

const platform::Color kWhite{1, 1, 1, 1};
const platform::Color kGold{1.0f, 0.84f, 0.2f, 1};
const platform::Color kPanel{0.1f, 0.11f, 0.15f, 0.92f};
// A driver's tag in the colour of that player's pedals; the computer's in grey.
const platform::Color kComputerTag{0.1f, 0.11f, 0.15f, 0.85f};
// Indexed by player number, so drawRaceHud checks the range before reading it.
const platform::Color kPlayerTags[engine::kPlayers] = {{0.16f, 0.34f, 0.66f, 1}, {0.66f, 0.2f, 0.2f, 1}};

constexpr float kCountdownSize = 150;
constexpr float kClockSize = 34;
// In the gap of the top row, between the music player's panel and the restart button.
constexpr SDL_FPoint kClockAt{835, 62};
constexpr float kTagSize = 22;
constexpr float kTagAbove = 2.4f;  // metres above the chassis centre
constexpr Rect kResultPanel{340, 170, 600, 300};

// Below the road, between the two players' pedals: over the cars it hid them and whose
// each is as the race starts.
void countdown(Canvas& canvas, TextCache& text, std::string_view shown) {
    constexpr float cx = kScreenWidth / 2.0f, cy = kClearBottom + 112;
    const TextCache::Text measured = text.get(shown, kCountdownSize, kGold);
    // The minimum width keeps the box steady while the digits change: text 100 wide would give 160
    // and gets 220, while text 300 wide gets 360.
    const float w = std::max(220.0f, float(measured.width) + 60), h = float(measured.height) + 20;
    canvas.fillRoundedRect({cx - w / 2, cy - h / 2, w, h}, h / 4, kPanel);
    text.drawCentred(shown, cx, cy, kCountdownSize, kGold);
}

constexpr float kTagGap = 4;

// Both the measuring in tagBox and the drawing use this text, so the box grows with the time once
// a car has finished.
std::string tagText(const engine::RaceCar& car, const Strings& strings) {
    const std::string_view name = driverName(car, strings);
    return car.finished ? std::string(name) + "  " + raceTime(car.time, strings) : std::string(name);
}

// The tag's box centred above the car, where it stands before it is kept clear of others.
Rect tagBox(TextCache& text, const Strings& strings, const engine::RaceView& race, const RaceCamera& camera,
            const engine::RaceCar& car) {
    const engine::Pose pose = car.chassis.interpolated(race.alpha);
    // The lane drop is taken off the height so that the tag follows the car where it is drawn, not
    // where the physics has it.
    const SDL_FPoint above = camera.toScreen(pose.x, pose.y - laneDrop(race.cars, car) + kTagAbove);
    const TextCache::Text measured = text.get(tagText(car, strings), kTagSize, kWhite);
    const float w = float(measured.width) + 16, h = float(measured.height) + 6;
    return {above.x - w / 2, above.y - h / 2, w, h};
}

void tag(Canvas& canvas, TextCache& text, std::string_view shown, const Rect& box, platform::Color backdrop) {
    canvas.fillRoundedRect(box, box.h / 3, backdrop);
    text.drawCentred(shown, box.x + box.w / 2, box.y + box.h / 2, kTagSize, kWhite);
}

void result(Canvas& canvas, TextCache& text, const Strings& strings, const engine::RaceView& race) {
    canvas.panel(kResultPanel, kPanel);
    const float cx = kResultPanel.x + kResultPanel.w / 2;
    // Stays null when no car carries the winner's number; the title then says only that the race
    // is over.
    const engine::RaceCar* winner = nullptr;
    for (const engine::RaceCar& car : race.cars)
        if (car.player == race.winner) winner = &car;
    const std::string title = winner == nullptr ? std::string(strings.text("ui.race.over"))
                                                : strings.filled("ui.race.wins", driverName(*winner, strings));
    text.drawCentred(title, cx, kResultPanel.y + 60, 44, kGold);
    float y = kResultPanel.y + 140;
    for (const engine::RaceCar& car : race.cars) {
        const std::string time = car.finished ? raceTime(car.time, strings) : std::string("-");
        text.draw(driverName(car, strings), kResultPanel.x + 70, y, 32, kWhite);
        const TextCache::Text measured = text.get(time, 32, kWhite);
        // The measured width is taken off so that the times line up on their right edge, at 340 +
        // 600 - 70 = 870.
        text.draw(time, kResultPanel.x + kResultPanel.w - 70 - float(measured.width), y, 32, kWhite);
        y += 56;
    }
}

}  // namespace

std::string raceTime(double seconds, const Strings& strings) {
    // Rounded to whole tenths once, before the split into minutes and seconds: 59.96 becomes 600
    // tenths and reads 1:00.0, where rounding later could show 0:60.0. Negative times count as
    // zero.
    const long tenths = std::lround(std::max(0.0, seconds) * 10);
    // A table without the mark shows the key itself: the point is the better guess.
    constexpr std::string_view kMarkKey = "ui.race.decimal";
    const std::string_view mark = strings.text(kMarkKey) == kMarkKey ? "." : strings.text(kMarkKey);
    char digits[32];
    // The mark is a view that need not end in a null character, so its length is passed along with
    // it.
    std::snprintf(digits, sizeof digits, "%ld:%02ld%.*s%ld", tenths / 600, tenths / 10 % 60, int(mark.size()),
                  mark.data(), tenths % 10);
    return digits;
}

// Moves a tag only when it overlaps the other and is the upper of the two. With a height of 28, a
// tag at 100 over another at 110 goes to 110 - 4 - 28 = 78. Boxes that merely touch do not count
// as overlapping.
Rect tagClearOf(const Rect& tag, const Rect& other, bool first) {
    const bool overlap =
        tag.x < other.x + other.w && other.x < tag.x + tag.w && tag.y < other.y + other.h && other.y < tag.y + tag.h;
    // At equal heights first breaks the tie; without it neither tag would give way.
    const bool upper = tag.y < other.y || (tag.y == other.y && first);
    if (!overlap || !upper) return tag;
    return {tag.x, other.y - kTagGap - tag.h, tag.w, tag.h};
}

std::string_view driverName(const engine::RaceCar& car, const Strings& strings) {
    if (car.computer) return strings.text("ui.race.computer");
    // Any number other than 0 reads as the second player.
    return strings.text(car.player == 0 ? "ui.race.player1" : "ui.race.player2");
}

void drawRaceHud(Canvas& canvas, TextCache& text, const Strings& strings, const engine::RaceView& race,
                 const RaceCamera& camera) {
    if (race.phase == engine::RacePhase::None) return;
    for (std::size_t i = 0; i < race.cars.size(); ++i) {
        const engine::RaceCar& car = race.cars[i];
        Rect box = tagBox(text, strings, race, camera, car);
        // The other box is taken where it stood before any move, so with two cars both sides agree
        // on which one gives way. Passing i < j makes first true for just one of them.
        for (std::size_t j = 0; j < race.cars.size(); ++j)
            if (j != i) box = tagClearOf(box, tagBox(text, strings, race, camera, race.cars[j]), i < j);
        const bool known = car.player >= 0 && car.player < engine::kPlayers;
        tag(canvas, text, tagText(car, strings), box, car.computer || !known ? kComputerTag : kPlayerTags[car.player]);
    }
    switch (race.phase) {
        case engine::RacePhase::Countdown: countdown(canvas, text, std::to_string(race.countdown)); break;
        case engine::RacePhase::Running:
            // The clock already runs while the start word shows, so both are drawn for that time.
            if (race.clock < kGoShown) countdown(canvas, text, strings.text("ui.race.go"));
            text.drawCentred(raceTime(race.clock, strings), kClockAt.x, kClockAt.y, kClockSize, kWhite);
            break;
        case engine::RacePhase::Over: result(canvas, text, strings, race); break;
        case engine::RacePhase::None: break;
    }
}

}  // namespace frontend
