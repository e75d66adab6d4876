#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/clip_recipe.h"
#include "engine/drawing.h"
#include "engine/scene_def.h"
#include "engine/strings_table.h"
#include "platform/audio_clip.h"

namespace engine {

// What Content holds: filled by the content loader, or by Content::fromScenes.
struct ContentData {
    std::filesystem::path folder;
    std::vector<BuildEntry> buildList;
    std::vector<SceneDef> scenes;  // index = build index
    // The prefab entries' settings, which the scenes' copies of them share.
    std::vector<std::vector<FieldSetting>> sharedSettings;
    std::vector<std::unique_ptr<platform::Clip>> clips;
    std::vector<ClipRecipe> clipRecipes;  // beside clips; empty for content made in code
    std::vector<std::unique_ptr<Drawing>> drawings;
    std::vector<StringsTable> stringsTables;  // in language code order
};

}  // namespace engine
