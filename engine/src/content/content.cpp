/*
 * Builds and answers questions about a game's loaded content, held in one ContentData. It is
 * filled either by ContentLoader from a folder or directly from scenes already made, and the
 * accessors then read from it. A scene's position in the build list is also its position among the
 * scenes, so an index from buildIndexOf() can be given to scene().
 */
#include "engine/content.h"

#include <algorithm>
#include <utility>

#include "content/content_data.h"
#include "content/content_loader.h"

namespace engine {

std::string sceneNamesText(const std::vector<BuildEntry>& buildList) {
    const std::size_t shown = std::min(buildList.size(), limits::kNamesShown);
    std::string names;
    for (std::size_t i = 0; i < shown; ++i) {
        // The last name gets " and " only when the whole list is shown; a shortened list keeps it
        // for the count, as in "a, b and 4 more".
        if (i > 0) names += i + 1 == buildList.size() ? " and " : ", ";
        names += buildList[i].name;
    }
    if (shown < buildList.size()) names += " and " + std::to_string(buildList.size() - shown) + " more";
    return names;
}

Content::Content() : data_(std::make_unique<ContentData>()) {}
Content::~Content() = default;

std::unique_ptr<Content> Content::load(const std::filesystem::path& folder, const ClassRegistry& classes,
                                       const limits::ContentLimits& limits) {
    std::unique_ptr<Content> content(new Content());
    ContentLoader(folder, classes, limits, *content->data_).load();
    return content;
}

std::unique_ptr<Content> Content::fromScenes(std::filesystem::path folder, std::vector<SceneDef> scenes,
                                             std::vector<std::unique_ptr<platform::Clip>> clips) {
    std::unique_ptr<Content> content(new Content());
    content->data_->folder = std::move(folder);
    for (SceneDef& scene : scenes) {
        // Name and file are copied before the scene is moved from on the next line.
        content->data_->buildList.push_back({scene.name, scene.file});
        content->data_->scenes.push_back(std::move(scene));
    }
    content->data_->clips = std::move(clips);
    return content;
}

const std::filesystem::path& Content::folder() const {
    return data_->folder;
}
const std::vector<BuildEntry>& Content::buildList() const {
    return data_->buildList;
}

int Content::buildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < data_->buildList.size(); ++i)
        if (data_->buildList[i].name == sceneName) return static_cast<int>(i);
    return -1;
}

const SceneDef& Content::scene(int buildIndex) const {
    // A -1 from buildIndexOf() becomes a huge unsigned index here, so at() throws
    // std::out_of_range.
    return data_->scenes.at(static_cast<std::size_t>(buildIndex));
}

const std::vector<std::unique_ptr<platform::Clip>>& Content::clips() const {
    return data_->clips;
}

const std::vector<StringsTable>& Content::stringsTables() const {
    return data_->stringsTables;
}

const ClipRecipe* Content::clipRecipe(const platform::Clip& clip) const {
    // Clips are matched by address, not by name. Content from fromScenes() has clips but no
    // recipes, so both lengths bound the search and such a clip gives null.
    for (std::size_t i = 0; i < data_->clips.size() && i < data_->clipRecipes.size(); ++i)
        if (data_->clips[i].get() == &clip) return &data_->clipRecipes[i];
    return nullptr;
}

}  // namespace engine
