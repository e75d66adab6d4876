#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_file.h"
#include "content/content_load_context.h"
#include "content/content_tree.h"
#include "content/string_map.h"

namespace engine {

struct PrefabEntry {
    std::string_view key;        // in its file's copy of its entries' keys, which outlives the parse
    const Json* node = nullptr;  // in the file's parse, until the entry is read
    Tree tree;                   // its objects, nested instances copied in
    int depth = 0;               // 1, plus the depth of the deepest prefab it places
    std::size_t settings = 0;    // every setting of its components, shared ones too
    std::size_t textBytes = 0;   // textBytesOf(tree)
    bool reading = false;
    bool done = false;
};

// The prefab files that scenes use. Each entry is read once, when first placed,
// and then copied wherever it is placed, its objects and components copied and
// what settings it can share shared; its size and depth are known before a copy is
// made, so the limits hold before the work they bound. A file's parse is let go
// once every entry of it is read: the copies and the shared settings are all that
// is placed.
class PrefabLibrary {
public:
    explicit PrefabLibrary(LoadContext& load) : load_(load) {}

    // The entry an instance in `from` places; `depthAround` counts the prefabs open
    // around the instance (0 in a scene).
    const PrefabEntry& place(const SourceFile& from, const Json& fileNode, const Json& entryNode, int depthAround);
    // Every entry of every file used, also those that nothing places yet.
    void readEveryEntry();
    // Hands the entries' settings to what keeps the scenes that share them.
    void keepSharedSettings(std::vector<std::vector<FieldSetting>>& kept);

private:
    struct PrefabFile {
        std::string name;  // as messages show it
        SourceFile source;
        std::unique_ptr<char[]> keys;      // the entries' keys, side by side
        std::vector<PrefabEntry> entries;  // in the file's order
        StringIndex byKey;                 // to indices in entries
        std::size_t unread = 0;
    };

    // `found` is the load's, which keeps it where it is for the whole load.
    PrefabFile& file(const ContentFile& found);
    PrefabFile& remember(const ContentFile& found, PrefabFile& prefabs);
    void read(PrefabFile& file, PrefabEntry& entry, int depth);

    LoadContext& load_;
    StringMap<std::unique_ptr<PrefabFile>> files_;  // by location
    std::vector<PrefabFile*> order_;                // as first used
    const ContentFile* lastFound_ = nullptr;        // the file last asked for, and its prefabs
    PrefabFile* lastFile_ = nullptr;
};

}  // namespace engine
