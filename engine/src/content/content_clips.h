#pragma once

#include <string>

#include "content/content_file.h"
#include "engine/clip_recipe.h"

namespace engine {

// The recipe in a clip file; throws ContentError at the offending value, also for a
// clip longer than the clip length limit.
ClipRecipe readClipRecipe(const SourceFile& recipe);

// "clips/theme1.json" is the clip "theme1".
std::string clipName(const std::string& relative);

}  // namespace engine
