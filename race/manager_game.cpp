/*
 * Leaves one vehicle active in each row that has a set flag when the component wakes. Two tables
 * of member pointers drive this: describe() walks them to register the scene fields, and awake()
 * hands each table to applyRow() with the flags of the same row. The index is the only link
 * between a flag, a field's scene name and the object it switches.
 */
#include "race/manager_game.h"

#include <cstddef>
#include <string>

#include "selection/game_stats.h"

// Index k stands for the scene name numbered k + 1: entry 0 is registered as "araba1" and answers
// to flag 0, entry 39 is "araba40" and answers to flag 39.
const ManagerGameSC::Vehicles ManagerGameSC::row1Vehicles{
    &ManagerGameSC::araba1,  &ManagerGameSC::araba2,  &ManagerGameSC::araba3,  &ManagerGameSC::araba4,
    &ManagerGameSC::araba5,  &ManagerGameSC::araba6,  &ManagerGameSC::araba7,  &ManagerGameSC::araba8,
    &ManagerGameSC::araba9,  &ManagerGameSC::araba10, &ManagerGameSC::araba11, &ManagerGameSC::araba12,
    &ManagerGameSC::araba13, &ManagerGameSC::araba14, &ManagerGameSC::araba15, &ManagerGameSC::araba16,
    &ManagerGameSC::araba17, &ManagerGameSC::araba18, &ManagerGameSC::araba19, &ManagerGameSC::araba20,
    &ManagerGameSC::araba21, &ManagerGameSC::araba22, &ManagerGameSC::araba23, &ManagerGameSC::araba24,
    &ManagerGameSC::araba25, &ManagerGameSC::araba26, &ManagerGameSC::araba27, &ManagerGameSC::araba28,
    &ManagerGameSC::araba29, &ManagerGameSC::araba30, &ManagerGameSC::araba31, &ManagerGameSC::araba32,
    &ManagerGameSC::araba33, &ManagerGameSC::araba34, &ManagerGameSC::araba35, &ManagerGameSC::araba36,
    &ManagerGameSC::araba37, &ManagerGameSC::araba38, &ManagerGameSC::araba39, &ManagerGameSC::araba40,
};
const ManagerGameSC::Vehicles ManagerGameSC::row2Vehicles{
    &ManagerGameSC::caraba1,  &ManagerGameSC::caraba2,  &ManagerGameSC::caraba3,  &ManagerGameSC::caraba4,
    &ManagerGameSC::caraba5,  &ManagerGameSC::caraba6,  &ManagerGameSC::caraba7,  &ManagerGameSC::caraba8,
    &ManagerGameSC::caraba9,  &ManagerGameSC::caraba10, &ManagerGameSC::caraba11, &ManagerGameSC::caraba12,
    &ManagerGameSC::caraba13, &ManagerGameSC::caraba14, &ManagerGameSC::caraba15, &ManagerGameSC::caraba16,
    &ManagerGameSC::caraba17, &ManagerGameSC::caraba18, &ManagerGameSC::caraba19, &ManagerGameSC::caraba20,
    &ManagerGameSC::caraba21, &ManagerGameSC::caraba22, &ManagerGameSC::caraba23, &ManagerGameSC::caraba24,
    &ManagerGameSC::caraba25, &ManagerGameSC::caraba26, &ManagerGameSC::caraba27, &ManagerGameSC::caraba28,
    &ManagerGameSC::caraba29, &ManagerGameSC::caraba30, &ManagerGameSC::caraba31, &ManagerGameSC::caraba32,
    &ManagerGameSC::caraba33, &ManagerGameSC::caraba34, &ManagerGameSC::caraba35, &ManagerGameSC::caraba36,
    &ManagerGameSC::caraba37, &ManagerGameSC::caraba38, &ManagerGameSC::caraba39, &ManagerGameSC::caraba40,
};

// Each heading is added before its fields because an inspector groups the fields under the heading
// that precedes them.
void ManagerGameSC::describe(platform::ClassBuilder<ManagerGameSC>& b) {
    b.heading("1. arabalar");
    for (std::size_t k = 0; k < row1Vehicles.size(); ++k) b.field("araba" + std::to_string(k + 1), row1Vehicles[k]);
    b.heading("2. arabalar");
    for (std::size_t k = 0; k < row2Vehicles.size(); ++k) b.field("caraba" + std::to_string(k + 1), row2Vehicles[k]);
}

void ManagerGameSC::awake() {
    applyRow(row1Flags, row1Vehicles);
    applyRow(row2Flags, row2Vehicles);
}

// Each set flag rewrites the whole row: with only flags[2] set, entry 2 becomes active and the
// others inactive. With flags 2 and 6 both set, the pass for 6 runs last and wins. With none set,
// no object is touched and the row keeps the states it had.
void ManagerGameSC::applyRow(const std::array<bool*, 40>& flags, const Vehicles& vehicles) {
    for (std::size_t chosen = 0; chosen < flags.size(); ++chosen) {
        // The flags are held by pointer, so this reads their values at the time of the call.
        if (!*flags[chosen]) continue;
        for (std::size_t k = 0; k < vehicles.size(); ++k) (this->*vehicles[k])->setActive(k == chosen);
    }
}
