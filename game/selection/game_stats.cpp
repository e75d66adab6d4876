/*
 * Registers both rows of flags as globals, with entry k named by vehicle number k + 1.
 */
#include "selection/game_stats.h"

#include <cstddef>
#include <string>

void GameStatsSc::describe(platform::ClassBuilder<GameStatsSc>& b) {
    for (std::size_t k = 0; k < row1Flags.size(); ++k) b.global("car" + std::to_string(k + 1), row1Flags[k]);
    for (std::size_t k = 0; k < row2Flags.size(); ++k) b.global("ccar" + std::to_string(k + 1), row2Flags[k]);
}
