#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_registry.h"
#include "engine/clip_recipe.h"
#include "engine/content_error.h"
#include "engine/limits.h"
#include "engine/scene_def.h"
#include "engine/strings_table.h"

namespace engine {

struct ContentData;  // the engine's own

// Everything under a content folder: the build list, every scene it names (parsed
// and checked up front, so a bad file stops the program before anything runs),
// the prefabs those scenes instantiate and the clips they use. Scene names are
// looked up in the build list and never become paths; an asset path that leads
// out of the content folder is refused.
class Content {
public:
    // Reads and checks every file, every time; throws ContentError for the first
    // problem found, within `limits`.
    static std::unique_ptr<Content> load(const std::filesystem::path& folder, const engine::ClassRegistry& classes,
                                         const limits::ContentLimits& limits = {});
    // Content made in code (tests, benchmarks): scene i of `scenes` is build index i.
    // The clips are those that the scenes' settings point to.
    static std::unique_ptr<Content> fromScenes(std::filesystem::path folder, std::vector<SceneDef> scenes,
                                               std::vector<std::unique_ptr<platform::Clip>> clips = {});

    const std::filesystem::path& folder() const;
    const std::vector<BuildEntry>& buildList() const;
    int buildIndexOf(std::string_view sceneName) const;  // -1 when not in the build list
    const SceneDef& scene(int buildIndex) const;
    // Every clip the scenes use, in the order first met.
    const std::vector<std::unique_ptr<platform::Clip>>& clips() const;
    // The checked recipe of a clip, for a front end that synthesises its samples;
    // none for a clip of content made in code.
    const ClipRecipe* clipRecipe(const platform::Clip& clip) const;
    // The strings tables (strings/LANG.json), checked, in language code order; content
    // made in code has none unless given them.
    const std::vector<StringsTable>& stringsTables() const;

    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

private:
    Content();
    std::unique_ptr<ContentData> data_;
};

}  // namespace engine
