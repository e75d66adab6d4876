#pragma once

// The two vehicle rows as tests read and set them: flags and objects by vehicle number.

#include <array>
#include <string>
#include <vector>

#include "selection/game_stats.h"
#include "support/test_game.h"

namespace gametest {

using FlagRow = std::array<bool*, 40>;

// The vehicle numbers whose flags are true, ascending.
inline std::vector<int> trueFlags(const FlagRow& row) {
    std::vector<int> numbers;
    for (int k = 1; k <= 40; ++k)
        if (*row[static_cast<std::size_t>(k - 1)]) numbers.push_back(k);
    return numbers;
}

inline void setTrueFlags(const FlagRow& row, const std::vector<int>& numbers) {
    for (bool* flag : row) *flag = false;
    for (int k : numbers) *row[static_cast<std::size_t>(k - 1)] = true;
}

// The values a new process starts with: vehicles 1 and 19 of each row.
inline void resetSelectionFlags() {
    setTrueFlags(row1Flags, {1, 19});
    setTrueFlags(row2Flags, {1, 19});
}

// Adds objects PREFIX1..PREFIX40 and returns the index of the first; vehicle k is
// at first + k - 1. `active(k)` gives each object's scene state.
template <class ActiveFor>
int addVehicleRow(testsupport::SceneBuilder& scene, const std::string& prefix, ActiveFor active) {
    const int first = scene.objectCount();
    for (int k = 1; k <= 40; ++k) scene.object(prefix + std::to_string(k), -1, active(k));
    return first;
}

// The vehicle numbers of the objects PREFIX1..PREFIX40 whose own active flag is set.
inline std::vector<int> activeNumbers(testsupport::TestGame& game, const std::string& prefix) {
    std::vector<int> numbers;
    for (int k = 1; k <= 40; ++k)
        if (game.object(prefix + std::to_string(k)).activeSelf()) numbers.push_back(k);
    return numbers;
}

}  // namespace gametest
