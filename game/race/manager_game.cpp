/*
 * On awake, turns the stored choice of each row into one visible vehicle.
 */
#include "race/manager_game.h"

#include <cstddef>

#include "selection/game_stats.h"
#include "selection/vehicle_fields.h"

using Rows = VehicleFields<ManagerGameSC>;

void ManagerGameSC::describe(platform::ClassBuilder<ManagerGameSC>& b) {
    Rows::describe(b);
}

void ManagerGameSC::awake() {
    applyRow(row1Flags, Rows::row1);
    applyRow(row2Flags, Rows::row2);
}

// Each true flag rewrites the whole row, so the highest one wins: with flags 1 and 19 true,
// vehicle 19 stays visible. With no true flag the row keeps its state.
void ManagerGameSC::applyRow(const std::array<bool*, 40>& flags, const Vehicles& vehicles) {
    for (std::size_t chosen = 0; chosen < flags.size(); ++chosen) {
        if (!*flags[chosen]) continue;
        for (std::size_t k = 0; k < vehicles.size(); ++k) (this->*vehicles[k])->setActive(k == chosen);
    }
}
