#include "menu/menu_manager.h"

#include <cstddef>

#include "selection/game_stats.h"
#include "selection/vehicle_fields.h"

namespace {

constexpr std::int32_t firstVehicle = 1;
constexpr std::int32_t lastVehicle = 40;

// The wrap test is on the stepped value; comparing before the step gives the same
// result without overflowing at either end of the 32-bit range.
std::int32_t steppedUp(std::int32_t counter) {
    return counter >= lastVehicle ? firstVehicle : counter + 1;
}
std::int32_t steppedDown(std::int32_t counter) {
    return counter <= firstVehicle ? lastVehicle : counter - 1;
}

}  // namespace

using Rows = VehicleFields<MenuMAnager>;

void MenuMAnager::describe(platform::ClassBuilder<MenuMAnager>& b) {
    b.field("clickSounds", &MenuMAnager::clickSounds);
    Rows::describe(b);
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
    showOnly<Rows::row1>(firstVehicle);
    showOnly<Rows::row2>(firstVehicle);
}

void MenuMAnager::update() {
    syncRow<row1Flags, Rows::row1>(arabaSayisi);
    syncRow<row2Flags, Rows::row2>(carabaSayisi);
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

void MenuMAnager::step(std::int32_t& counter, std::int32_t (*stepped)(std::int32_t)) {
    clickSounds->play();
    counter = stepped(counter);
}

// The loops are unrolled over the row's fixed tables, so that every flag is a store
// to a fixed address and every preview a handle at a fixed offset: the garage runs
// them every frame.
template <const std::array<bool*, 40>& flags, const MenuMAnager::Previews& previews>
void MenuMAnager::syncRow(std::int32_t counter) {
    if (counter < firstVehicle || counter > lastVehicle) return;
    const auto chosen = static_cast<std::size_t>(counter - 1);
#pragma GCC unroll 40
    for (std::size_t k = 0; k < flags.size(); ++k) *flags[k] = k == chosen;
    showOnly<previews>(counter);
}

template <const MenuMAnager::Previews& previews>
void MenuMAnager::showOnly(std::int32_t vehicle) {
    const auto chosen = static_cast<std::size_t>(vehicle - 1);
#pragma GCC unroll 40
    for (std::size_t k = 0; k < previews.size(); ++k) (this->*previews[k])->setActive(k == chosen);
}
