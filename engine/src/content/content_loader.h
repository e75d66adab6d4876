#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/content_data.h"
#include "content/content_file.h"
#include "content/content_folder.h"
#include "content/content_load_context.h"
#include "content/content_prefabs.h"
#include "content/string_map.h"
#include "engine/class_registry.h"
#include "engine/limits.h"

namespace engine {

// Reads a whole content folder into `data`: the build list, every scene it names,
// the prefabs and clips they use, all checked against the class registry
// (docs/content-format.md is the contract). Throws ContentError for the first problem.
class ContentLoader final : public LoadContext {
public:
    ContentLoader(const std::filesystem::path& folder, const engine::ClassRegistry& classes,
                  const limits::ContentLimits& limits, ContentData& data);

    void load();

    const engine::ClassRegistry& classes() const override { return classes_; }
    const limits::ContentLimits& limits() const override { return limits_; }
    const engine::ClassInfo* classNamed(std::string_view name) override;
    bool isScene(std::string_view name) const override;
    std::string sceneNames() const override;
    const ContentFile& find(const SourceFile& from, const Json& fileNode, std::string_view what) override;
    SourceFile read(const ContentFile& file) override;
    platform::AudioClip clip(const SourceFile& from, const Json& fileNode) override;
    const Drawing* drawing(const SourceFile& from, const Json& fileNode) override;
    PlacedEntry placePrefab(const SourceFile& from, const Json& fileNode, const Json& entryNode,
                            int depthAround) override;
    void countObjects(std::size_t count, const SourceFile& from, const Json& where) override;
    void countCopy(const PlacedEntry& placed, const SourceFile& from, const Json& where) override;

private:
    SceneDef readScene(const SourceFile& source, const std::string& name);
    void readStringsTables();

    ContentFolder folder_;
    SourceReader reader_;
    const engine::ClassRegistry& classes_;
    limits::ContentLimits limits_;
    ContentData& data_;
    PrefabLibrary prefabs_{*this};
    std::size_t objectsMade_ = 0;
    std::size_t componentsCopied_ = 0, settingsCopied_ = 0, textBytesCopied_ = 0;
    double soundSeconds_ = 0;              // every clip read so far
    StringMap<ContentFile> found_;         // by the path as written
    StringMap<std::size_t> clipIndex_;     // by location: one clip per file
    StringMap<std::size_t> drawingIndex_;  // by location: one drawing per file
    StringIndex sceneIndex_;               // views into data_.buildList
    // Hashed once per load: the registry searches by name one by one, and a scene
    // names the same classes again and again.
    StringIndex classesByName_;  // to indices in the registry's list
};

}  // namespace engine
