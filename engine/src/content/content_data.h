#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip_recipe.h"
#include "engine/content.h"

namespace engine {

// The inside of Content, shared by the code that builds it (the content loader)
// and the code that serves it.
struct Content::Data {
    std::filesystem::path folder;
    std::vector<BuildEntry> buildList;
    std::vector<SceneDef> scenes;  // index = build index
    std::vector<std::unique_ptr<platform::Clip>> clips;
    std::vector<ClipRecipe> clipRecipes;  // beside clips; empty for content made in code
};

}  // namespace engine
