#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "content/content_file.h"
#include "engine/class_registry.h"
#include "engine/drawing.h"
#include "engine/limits.h"
#include "engine/scene_def.h"
#include "platform/audio_clip.h"

namespace engine {

// A prefab entry where an instance places it: its objects, and how deep prefabs
// are placed inside it (1 for none).
struct PlacedEntry {
    const SceneDef& tree;
    int depth;
    std::size_t settings;   // every setting of its components, shared ones too
    std::size_t textBytes;  // textBytesOf(tree)
};

// The bytes of text and lists that a tree's objects, components and settings hold
// beyond their own size: names, texts, clip lists and bindings, what a copy copies.
std::size_t textBytesOf(const SceneDef& tree);

// What the readers of one scene or prefab file ask of the whole load: the classes,
// the limits, and the other files. The loader implements it, so that the readers
// never include the loader.
class LoadContext {
public:
    virtual const engine::ClassRegistry& classes() const = 0;
    virtual const limits::ContentLimits& limits() const = 0;
    virtual const engine::ClassInfo* classNamed(std::string_view name) = 0;
    virtual bool isScene(std::string_view name) const = 0;
    virtual std::string sceneNames() const = 0;
    // The file that `fileNode`, a path written in `from`, names; refused at that path.
    virtual const ContentFile& find(const SourceFile& from, const Json& fileNode, std::string_view what) = 0;
    virtual SourceFile read(const ContentFile& file) = 0;
    virtual platform::AudioClip clip(const SourceFile& from, const Json& fileNode) = 0;
    // The drawing of the art file `fileNode` names, read once per file.
    virtual const Drawing* drawing(const SourceFile& from, const Json& fileNode) = 0;
    // The prefab entry an instance in `from` places; `depthAround` counts the prefabs
    // open around the instance (0 in a scene).
    virtual PlacedEntry placePrefab(const SourceFile& from, const Json& fileNode, const Json& entryNode,
                                    int depthAround) = 0;
    // Every object made while reading counts against one limit for the whole folder,
    // so that many prefab entries each near the scene limit cannot add up unbounded.
    virtual void countObjects(std::size_t count, const SourceFile& from, const Json& where) = 0;
    // What a copy of a prefab entry adds, counted likewise before it is made.
    virtual void countCopy(const PlacedEntry& placed, const SourceFile& from, const Json& where) = 0;

protected:
    ~LoadContext() = default;
};

}  // namespace engine
