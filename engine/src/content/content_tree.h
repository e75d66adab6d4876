#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_fields.h"
#include "content/content_file.h"
#include "content/content_load_context.h"
#include "content/content_members.h"
#include "engine/scene_def.h"

namespace engine {

// A tree of objects as one file describes it: a scene, or one prefab entry whose
// root is the first object (its name and file left empty). Object indices count
// within the tree.
using Tree = SceneDef;

// Marks the components of a prefab entry's finished tree whose settings every copy
// of it shares instead of copying: those whose settings name no object, since an
// object is named by its index in the tree, which differs wherever it is placed.
void shareWhatCopiesCan(Tree& entry);

// Finds an object of a tree by its parent and name: a small tree by looking through
// it, a larger one in a table of indices that compares against the tree itself, so
// that no key is made per object.
class SiblingIndex {
public:
    // The object of `tree` under `parent` named `name`, or -1.
    int find(const Tree& tree, int parent, std::string_view name) const;
    // Adds tree's object `index`, the one after those added so far; false when a
    // sibling has its name.
    bool add(const Tree& tree, int index);
    // Room for about `count` objects, so that the table is not made again as it fills.
    void reserve(std::size_t count);

private:
    static constexpr int kScanned = 8;  // trees of up to this many objects need no table

    static std::size_t hash(int parent, std::string_view name);
    std::size_t slotOf(const Tree& tree, int parent, std::string_view name) const;
    // Makes the table larger and puts tree's first `count` objects in it.
    void rebuild(const Tree& tree, int count);

    std::vector<int> slots_;  // object indices, -1 for free; a power of two long, never more than half full
};

// How many objects of a tree have each name, and the first of them, in a table that
// compares against the tree itself.
class NameIndex {
public:
    struct Named {
        int first = -1;  // -1 for none
        int count = 0;
    };

    // Every object of `tree`, which no longer changes.
    explicit NameIndex(const Tree& tree);
    Named find(std::string_view name) const;

private:
    std::size_t slotOf(std::string_view name) const;

    const Tree& tree_;
    std::vector<Named> slots_;  // a power of two long, at most half full
};

// Reads the objects of one file into a tree, a prefab instance as a copy of its
// entry's tree. References are resolved when the whole tree is known, since they
// may point to objects further down the file.
class TreeReader final : public FieldContext {
public:
    // How many of each a tree holds, or has taken in.
    struct TreeSize {
        std::size_t objects = 0, components = 0, settings = 0, instances = 0;
    };

    // A scene's tree, or with `prefabEntry` that prefab entry's, whose paths start
    // below its root object. `depth` counts the prefabs open around the tree.
    TreeReader(LoadContext& load, const SourceFile& file, std::optional<std::string_view> prefabEntry, int depth);

    // Makes room for what `objects`, one object or a list of them, holds itself (not
    // counting the prefabs it places), so that the tree's arrays are made once.
    void reserveFor(const Json& objects);
    void readObject(const Json& node, int parent);
    Tree finish();
    // How deep prefabs are placed inside each other in this tree: 0 for none.
    int placedDepth() const { return placedDepth_; }
    // Every setting of the tree's components, the shared ones too.
    std::size_t settingsHeld() const { return tree_.settings.size() + sharedSettings_; }

    const engine::ClassRegistry& classes() const override;
    const engine::ClassInfo* classNamed(std::string_view name) override;
    bool isScene(std::string_view name) const override;
    std::string sceneNames() const override;
    platform::AudioClip clip(const SourceFile& from, const Json& path) override;
    const Drawing* drawing(const SourceFile& from, const Json& path) override;
    void refer(const Json& where, std::optional<std::size_t> binding) override;

private:
    struct PendingReference {
        const Json* where;                   // the reference's text in the file
        std::size_t component, setting;      // in the tree's arrays
        std::optional<std::size_t> binding;  // in a list of bindings; none for a field
    };

    // The keys of a scene object and of a prefab instance, looked up together.
    enum ObjectKey : std::size_t { kName, kActive, kComponents, kChildren, kPrefab, kEntry, kObjectKeys };
    static constexpr std::array<std::string_view, kObjectKeys> kObjectKeyNames = {"name",     "active", "components",
                                                                                  "children", "prefab", "entry"};
    using ObjectMembers = Members<kObjectKeys>;

    void readInstance(const Json& node, const ObjectMembers& members, int parent);
    // A component of the object added last.
    void readComponent(const Json& node);
    std::string objectName(const Json& value);
    // The index of the object just added to the tree, refused at `where` when a
    // sibling has its name.
    int checkAdded(const Json& where);
    void makeRoom(std::size_t count, const Json& where);
    // Every limit on what a copy of `entry` adds, checked before it is made.
    void makeRoomForCopy(const PlacedEntry& entry, const Json& where);
    // Room for a copy of `placed`, which adds `copiedSettings` settings of its own.
    void reserveCopies(const Tree& placed, std::size_t copiedSettings);

    void resolve(const PendingReference& pending);
    int find(std::string_view reference, const Json& where);
    int findByName(std::string_view name, const Json& where);
    std::string pathOf(int index) const;
    // "the scene" or "the prefab "NAME"", for messages.
    std::string scope() const;

    LoadContext& load_;
    const SourceFile& file_;
    std::optional<std::string_view> prefabEntry_;
    int pathBase_;
    int depth_;
    int placedDepth_ = 0;
    TreeSize counted_;  // by reserveFor: what the file itself holds
    TreeSize copied_;   // from the prefab entries placed so far
    std::size_t textBytesCopied_ = 0;
    std::size_t sharedSettings_ = 0;  // held by components that share an entry's
    Tree tree_;
    SiblingIndex siblings_;            // names differ among siblings
    std::optional<NameIndex> byName_;  // made on the first lookup by name, once the tree is whole
    std::vector<PendingReference> pending_;
};

}  // namespace engine
