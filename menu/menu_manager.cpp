/*
 * Lets the player page through two rows of forty vehicles and publishes the choice in the
 * GameStatsSc flags. The button handlers only move a row's counter; the frame hook then derives
 * flags and previews from it, so a press shows at the next update. While a counter is in range its
 * row is rewritten every frame, which means that a flag or preview changed elsewhere is
 * overwritten by the next sync.
 */
#include "menu/menu_manager.h"

#include <cstddef>
#include <string>

#include "selection/game_stats.h"

namespace {

// Vehicle numbers begin at 1 and table entries at 0, hence the subtraction before each lookup.
constexpr std::int32_t firstVehicle = 1;
constexpr std::int32_t lastVehicle = 40;

// The wrap test is on the stepped value; comparing before the step gives the same
// result without overflowing at either end of the 32-bit range.
std::int32_t steppedUp(std::int32_t counter) {
    // 39 gives 40 and 40 gives 1. A counter above the range, such as 50, also returns to 1, while
    // -3 climbs to -2.
    return counter >= lastVehicle ? firstVehicle : counter + 1;
}
std::int32_t steppedDown(std::int32_t counter) {
    // 2 gives 1 and 1 gives 40. A counter of 0 or less also goes to 40, while 50 only drops to 49.
    return counter <= firstVehicle ? lastVehicle : counter - 1;
}

}  // namespace

// Must keep the vehicle order of row1Flags, because syncRow applies one index to both tables.
const MenuMAnager::Previews MenuMAnager::row1Previews{
    &MenuMAnager::araba1,  &MenuMAnager::araba2,  &MenuMAnager::araba3,  &MenuMAnager::araba4,  &MenuMAnager::araba5,
    &MenuMAnager::araba6,  &MenuMAnager::araba7,  &MenuMAnager::araba8,  &MenuMAnager::araba9,  &MenuMAnager::araba10,
    &MenuMAnager::araba11, &MenuMAnager::araba12, &MenuMAnager::araba13, &MenuMAnager::araba14, &MenuMAnager::araba15,
    &MenuMAnager::araba16, &MenuMAnager::araba17, &MenuMAnager::araba18, &MenuMAnager::araba19, &MenuMAnager::araba20,
    &MenuMAnager::araba21, &MenuMAnager::araba22, &MenuMAnager::araba23, &MenuMAnager::araba24, &MenuMAnager::araba25,
    &MenuMAnager::araba26, &MenuMAnager::araba27, &MenuMAnager::araba28, &MenuMAnager::araba29, &MenuMAnager::araba30,
    &MenuMAnager::araba31, &MenuMAnager::araba32, &MenuMAnager::araba33, &MenuMAnager::araba34, &MenuMAnager::araba35,
    &MenuMAnager::araba36, &MenuMAnager::araba37, &MenuMAnager::araba38, &MenuMAnager::araba39, &MenuMAnager::araba40,
};
const MenuMAnager::Previews MenuMAnager::row2Previews{
    &MenuMAnager::caraba1,  &MenuMAnager::caraba2,  &MenuMAnager::caraba3,  &MenuMAnager::caraba4,
    &MenuMAnager::caraba5,  &MenuMAnager::caraba6,  &MenuMAnager::caraba7,  &MenuMAnager::caraba8,
    &MenuMAnager::caraba9,  &MenuMAnager::caraba10, &MenuMAnager::caraba11, &MenuMAnager::caraba12,
    &MenuMAnager::caraba13, &MenuMAnager::caraba14, &MenuMAnager::caraba15, &MenuMAnager::caraba16,
    &MenuMAnager::caraba17, &MenuMAnager::caraba18, &MenuMAnager::caraba19, &MenuMAnager::caraba20,
    &MenuMAnager::caraba21, &MenuMAnager::caraba22, &MenuMAnager::caraba23, &MenuMAnager::caraba24,
    &MenuMAnager::caraba25, &MenuMAnager::caraba26, &MenuMAnager::caraba27, &MenuMAnager::caraba28,
    &MenuMAnager::caraba29, &MenuMAnager::caraba30, &MenuMAnager::caraba31, &MenuMAnager::caraba32,
    &MenuMAnager::caraba33, &MenuMAnager::caraba34, &MenuMAnager::caraba35, &MenuMAnager::caraba36,
    &MenuMAnager::caraba37, &MenuMAnager::caraba38, &MenuMAnager::caraba39, &MenuMAnager::caraba40,
};

void MenuMAnager::describe(platform::ClassBuilder<MenuMAnager>& b) {
    b.field("clickSounds", &MenuMAnager::clickSounds);
    b.heading("1. arabalar");
    for (std::size_t k = 0; k < row1Previews.size(); ++k) b.field("araba" + std::to_string(k + 1), row1Previews[k]);
    b.heading("2. arabalar");
    for (std::size_t k = 0; k < row2Previews.size(); ++k) b.field("caraba" + std::to_string(k + 1), row2Previews[k]);
    // The counters are scene-set fields, so they can start outside 1..40; syncRow checks the range
    // for that reason.
    b.field("arabaSayisi", &MenuMAnager::arabaSayisi).field("carabaSayisi", &MenuMAnager::carabaSayisi);
    b.handler("rakamArttir", &MenuMAnager::rakamArttir)
        .handler("RakamAzalt", &MenuMAnager::RakamAzalt)
        .handler("rakamArttir2", &MenuMAnager::rakamArttir2)
        .handler("RakamAzalt2", &MenuMAnager::RakamAzalt2);
}

void MenuMAnager::start() {
    // Only sets: flags left true from before stay true until the first frame hook.
    GameStatsSc::car1 = true;
    GameStatsSc::ccar1 = true;
    // Vehicle 1 is shown whatever the counters hold; the first update replaces it with the
    // counter's vehicle if that is in range.
    showOnly(row1Previews, firstVehicle);
    showOnly(row2Previews, firstVehicle);
}

void MenuMAnager::update() {
    syncRow(arabaSayisi, row1Flags, row1Previews);
    syncRow(carabaSayisi, row2Flags, row2Previews);
}

void MenuMAnager::rakamArttir() {
    step(arabaSayisi, steppedUp);
}
void MenuMAnager::RakamAzalt() {
    step(arabaSayisi, steppedDown);
}
void MenuMAnager::rakamArttir2() {
    step(carabaSayisi, steppedUp);
}
void MenuMAnager::RakamAzalt2() {
    step(carabaSayisi, steppedDown);
}

// The stepping function passed in decides the direction. At 40, rakamArttir plays the click and
// leaves 1 in the counter, without touching flags or previews.
void MenuMAnager::step(std::int32_t& counter, std::int32_t (*stepped)(std::int32_t)) {
    clickSounds->play();
    counter = stepped(counter);
}

// A counter out of range leaves the row's flags and previews as they were. The check also protects
// the subtraction: 0 - 1 converted to size_t would be a huge index that matches no entry, clearing
// every flag. With counter 3, chosen is 2, so only the third flag becomes true.
void MenuMAnager::syncRow(std::int32_t counter, const std::array<bool*, 40>& flags, const Previews& previews) {
    if (counter < firstVehicle || counter > lastVehicle) return;
    const auto chosen = static_cast<std::size_t>(counter - 1);
    for (std::size_t k = 0; k < flags.size(); ++k) *flags[k] = k == chosen;
    showOnly(previews, counter);
}

// Expects a vehicle in 1..40; a number outside it would match no entry and hide the whole row.
void MenuMAnager::showOnly(const Previews& previews, std::int32_t vehicle) {
    const auto chosen = static_cast<std::size_t>(vehicle - 1);
    for (std::size_t k = 0; k < previews.size(); ++k) (this->*previews[k])->setActive(k == chosen);
}
