#pragma once

#include <vector>

#include "engine/clip_recipe.h"

namespace frontend {

// Mono samples in -1..1, exactly round(seconds × rate) of them, for a recipe that the
// content loader checked (so within the clip length limit). Every note fades in and
// out over a few milliseconds, because a wave cut off mid-swing clicks.
std::vector<float> synthesise(const engine::ClipRecipe& recipe, int sampleRate);

}  // namespace frontend
