#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene_def.h"
#include "engine/src/content_fields.h"
#include "engine/src/content_file.h"

namespace engine {

class ContentLoader;

// A tree of objects as one file describes it: a scene, or one prefab entry whose
// root is the first object. Object indices count within the tree.
using Tree = std::vector<ObjectDef>;

// Reads the objects of one file into a tree, a prefab instance as a copy of its
// entry's tree. References are resolved when the whole tree is known, since they
// may point to objects further down the file.
class TreeReader final : public FieldContext {
public:
    // `scope` names the tree in messages ("the scene"); in a prefab (`rooted`) paths
    // start below the root object. `depth` counts the prefabs open around the tree.
    TreeReader(ContentLoader& loader, const SourceFile& file, std::string scope, bool rooted, int depth);

    void readObject(const Json& node, int parent);
    Tree finish();
    // How deep prefabs are placed inside each other in this tree: 0 for none.
    int placedDepth() const { return placedDepth_; }

    const engine::ClassRegistry& classes() const override;
    const engine::ClassInfo* classNamed(std::string_view name) override;
    bool isScene(std::string_view name) const override;
    std::string sceneNames() const override;
    platform::AudioClip clip(const SourceFile& from, const Json& path) override;
    void refer(const Json& where, std::optional<std::size_t> binding) override;

private:
    struct PendingReference {
        const Json* where;  // the reference's text in the file
        std::size_t object, component, setting;
        std::optional<std::size_t> binding;  // in a list of bindings; none for a field
    };

    void readInstance(const Json& node, int parent);
    void readComponent(const Json& node, int object);
    std::string objectName(const Json& value);
    int add(ObjectDef object, const Json& where);
    void makeRoom(std::size_t count, const Json& where);

    void resolve(const PendingReference& pending);
    int find(std::string_view reference, const Json& where);
    int findByName(std::string_view name, const Json& where);
    std::string pathOf(int index) const;

    ContentLoader& loader_;
    const SourceFile& file_;
    std::string scope_;
    int pathBase_;
    int depth_;
    int placedDepth_ = 0;
    Tree objects_;
    static std::string siblingKey(int parent, std::string_view name) {
        return std::to_string(parent) + '/' + std::string(name);
    }
    std::unordered_map<std::string, int> siblings_;  // "PARENT/NAME" → index: names differ among siblings
    std::unordered_map<std::string_view, std::vector<int>> byName_;  // filled on the first lookup by name
    std::vector<PendingReference> pending_;
    PendingReference* site_ = nullptr;  // the setting being read, for refer()
};

}  // namespace engine
