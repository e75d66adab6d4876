#pragma once

#include <string>
#include <vector>

#include "content/content_file.h"

namespace engine {

struct BuildListEntry {
    std::string name;
    const Json* file;  // the path as written, to be found in the content folder
};

// The scenes of build.json in build order, their names checked (present, not empty,
// each once); throws ContentError.
std::vector<BuildListEntry> readBuildList(const SourceFile& build);

}  // namespace engine
