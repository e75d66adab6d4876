#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content.h"

namespace engine {

// The inside of Content, shared by the code that builds it (the scene-file reader)
// and the code that serves it.
struct Content::Data {
    std::filesystem::path folder;
    std::vector<BuildEntry> buildList;
    std::vector<SceneDef> scenes;  // index = build index
    std::vector<std::unique_ptr<platform::Clip>> clips;
    std::vector<std::string> clipFiles;  // beside clips: each clip's file, relative to the folder
};

}  // namespace engine
