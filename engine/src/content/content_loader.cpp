/*
 * Turns a content folder into the scenes, clips, drawings, shared settings and strings tables of
 * one ContentData, and stops with a throw at the first problem. load() drives it all; the readers
 * of single files call back into the same object for classes, paths, clips, drawings and prefabs,
 * so these methods run nested inside the reading of a scene. The look-up maps and the running
 * totals span the whole load: a file named many times is read once, and the content limits count
 * over all files together. Scene names are indexed first, scenes follow, and leftover prefab
 * entries, shared settings and strings tables come last.
 */
#include "content/content_loader.h"

#include <memory>
#include <optional>
#include <utility>

#include "content/content_build_list.h"
#include "content/content_clips.h"
#include "content/content_drawings.h"
#include "content/content_strings.h"
#include "content/content_tree.h"
#include "engine/content_error.h"
#include "engine/field_text.h"
#include "engine/limits.h"

namespace engine {

// `classes` and `data` are kept by reference and must outlive the loader, while the limits are
// copied. Results go straight into `data`, so after a throw it holds whatever was read up to then.
ContentLoader::ContentLoader(const std::filesystem::path& folder, const engine::ClassRegistry& classes,
                             const limits::ContentLimits& limits, ContentData& data)
    : folder_(folder), classes_(classes), limits_(limits), data_(data) {
    data_.folder = folder;
}

// The order matters throughout: names before scenes, scenes before the leftover prefab entries,
// and those before their settings are handed over.
void ContentLoader::load() {
    std::string problem;
    const std::optional<ContentFile> buildFile = folder_.find("build.json", "build list", problem);
    if (!buildFile) throw ContentError("build.json: " + problem);
    const SourceFile build = read(*buildFile);
    const std::vector<BuildListEntry> entries = readBuildList(build);
    // Every name is known before any scene is read: scene-name fields are checked against them.
    data_.buildList.reserve(entries.size());
    // sceneIndex_ keeps views of these names, so the list is filled completely before the first
    // name is indexed, and it must not grow afterwards.
    for (const BuildListEntry& entry : entries) data_.buildList.push_back({entry.name, {}});
    for (std::size_t i = 0; i < data_.buildList.size(); ++i)
        sceneIndex_.insert(data_.buildList[i].name, static_cast<int>(i));
    data_.scenes.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A wrong path is reported at its place in the build list, so `build` has to live until
        // the loop ends.
        const ContentFile& file = find(build, *entries[i].file, "scene file");
        data_.buildList[i].file = file.relative;
        // The parsed scene is a temporary that lives until readScene returns, which is long enough
        // for the references it resolves at its end.
        data_.scenes.push_back(readScene(read(file), data_.buildList[i].name));
    }
    // Entries that no scene placed are read and checked here too. Handing over the settings moves
    // them out of the library, so nothing may be placed after the next line.
    prefabs_.readEveryEntry();
    prefabs_.keepSharedSettings(data_.sharedSettings);
    readStringsTables();
}

void ContentLoader::readStringsTables() {
    for (const std::string& path : stringsTablePaths(folder_.root())) {
        std::string problem;
        const std::optional<ContentFile> file = folder_.find(path, "strings table", problem);
        if (!file) throw ContentError(path + ": " + problem);
        data_.stringsTables.push_back(readStringsTable(read(*file)));
    }
}

SourceFile ContentLoader::read(const ContentFile& file) {
    return reader_.parse(file.relative, readContentText(file));
}

// The reader gets no prefab entry and depth 0, and top-level objects get parent -1.
SceneDef ContentLoader::readScene(const SourceFile& source, const std::string& name) {
    expectObject(source, source.root(), "a scene file");
    checkKeys(source, source.root(), "a scene file", {"objects"});
    TreeReader reader(*this, source, std::nullopt, 0);
    if (const Json* objects = member(source.root(), "objects")) {
        expectList(source, *objects, "\"objects\"");
        reader.reserveFor(*objects);
        for (const Json& object : *objects) reader.readObject(object, -1);
    }
    // References are resolved here, so every object has to be read by now.
    SceneDef scene = reader.finish();
    // Components copied in from prefabs are in the scene's list as well, so their bodies count for
    // each copy.
    std::size_t bodies = 0;
    for (const ComponentDef& component : scene.components) bodies += component.cls->bodies;
    if (bodies > limits::kBodiesPerScene)
        fail(source, source.root(),
             "the scene would put " + std::to_string(bodies) + " bodies into its physics world, more than " +
                 std::to_string(limits::kBodiesPerScene) + " (the limit on bodies per scene)");
    scene.name = name;
    scene.file = source.name;
    return scene;
}

// The first of a name wins, as in the registry's and the class's own lookups.
const engine::ClassInfo* ContentLoader::classNamed(std::string_view name) {
    const auto& all = classes_.all();
    // Built at the first question and kept as positions in the registry's list, so the registry
    // must not change during the load.
    if (classesByName_.empty()) {
        classesByName_.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) classesByName_.insert(all[i]->name, static_cast<int>(i));
    }
    const int known = classesByName_.find(name);
    return known >= 0 ? all[static_cast<std::size_t>(known)].get() : nullptr;
}

bool ContentLoader::isScene(std::string_view name) const {
    return sceneIndex_.find(name) >= 0;
}

std::string ContentLoader::sceneNames() const {
    return "it holds " + sceneNamesText(data_.buildList);
}

// The written path alone is the key; `what` matters only at the first look-up. PrefabLibrary
// compares the addresses returned here to recognise a file, so an entry must stay where it is.
const ContentFile& ContentLoader::find(const SourceFile& from, const Json& fileNode, std::string_view what) {
    // Many instances name the same prefab file; each resolution asks the file system.
    const std::string_view written = fileNode.text();
    if (const auto known = found_.find(written); known != found_.end()) return known->second;
    std::string problem;
    std::optional<ContentFile> file = folder_.find(written, what, problem);
    if (!file) fail(from, fileNode, problem);
    return found_.emplace(written, std::move(*file)).first->second;
}

// Clips are keyed by location, so two spellings of a path that lead to one file share a clip, and
// its seconds count once. With a limit of 60 s, a second file of 40 s brings the total to 80 and
// is refused.
platform::AudioClip ContentLoader::clip(const SourceFile& from, const Json& fileNode) {
    const ContentFile& file = find(from, fileNode, "clip");
    const std::string& location = file.location;
    if (const auto known = clipIndex_.find(location); known != clipIndex_.end())
        return data_.clips[known->second].get();
    ClipRecipe recipe = readClipRecipe(read(file));
    soundSeconds_ += recipe.seconds();
    if (soundSeconds_ > limits_.soundSecondsInContent)
        fail(from, fileNode,
             "the content's clips would last " + doubleText(soundSeconds_) + " s together, more than the limit of " +
                 doubleText(limits_.soundSecondsInContent) + " s of sound in content");
    // Clips and recipes are pushed in pairs, so one index fits both lists. The clip sits behind a
    // unique_ptr because callers keep its address while the list grows.
    data_.clips.push_back(std::make_unique<platform::Clip>(platform::Clip{clipName(file.relative), recipe.seconds()}));
    data_.clipRecipes.push_back(std::move(recipe));
    clipIndex_.emplace(location, data_.clips.size() - 1);
    return data_.clips.back().get();
}

const Drawing* ContentLoader::drawing(const SourceFile& from, const Json& fileNode) {
    const ContentFile& file = find(from, fileNode, "art file");
    // The list's size before the push is the index the new drawing will get.
    const auto [known, added] = drawingIndex_.try_emplace(file.location, data_.drawings.size());
    if (!added) return data_.drawings[known->second].get();
    data_.drawings.push_back(std::make_unique<Drawing>(readDrawing(read(file))));
    data_.drawings.back()->name = file.relative;
    return data_.drawings.back().get();
}

PlacedEntry ContentLoader::placePrefab(const SourceFile& from, const Json& fileNode, const Json& entryNode,
                                       int depthAround) {
    const PrefabEntry& entry = prefabs_.place(from, fileNode, entryNode, depthAround);
    // The tree is passed on by reference; the caller makes the copy after checking the limits.
    return {entry.tree, entry.depth, entry.settings, entry.textBytes};
}

// An entry's objects count when it is read and again for each copy. Reaching the limit exactly is
// allowed: with a limit of 10, 6 + 4 passes and 6 + 5 fails.
void ContentLoader::countObjects(std::size_t count, const SourceFile& from, const Json& where) {
    objectsMade_ += count;
    if (objectsMade_ > limits_.objectsInContent)
        fail(from, where,
             "the content would hold more than " + std::to_string(limits_.objectsInContent) +
                 " objects in its scenes and prefab entries together (the limit on objects in content)");
}

// Objects are missing here because makeRoom() has already passed them to countObjects(). Settings
// include the shared ones, though a copy does not duplicate them.
void ContentLoader::countCopy(const PlacedEntry& placed, const SourceFile& from, const Json& where) {
    const auto add = [&](std::size_t& total, std::size_t more, std::size_t limit, std::string_view what) {
        total += more;
        if (total > limit)
            fail(from, where,
                 "the content would hold more than " + std::to_string(limit) + " " + std::string(what) +
                     " in its scenes and prefab entries together (the limit on " + std::string(what) + " in content)");
    };
    add(componentsCopied_, placed.tree.components.size(), limits_.componentsInContent, "components");
    add(settingsCopied_, placed.settings, limits_.settingsInContent, "field settings");
    add(textBytesCopied_, placed.textBytes, limits_.textBytesInContent, "bytes of text");
}

}  // namespace engine
