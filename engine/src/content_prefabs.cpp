/*
 * Finds prefab entries by file and key and reads each into an object tree once, on first use. The
 * entry's reading and done flags carry the state: reading exposes an entry that contains itself,
 * done lets later placements reuse the tree. Files are cached by resolved location and remembered
 * in order_, which readEveryEntry walks to read the entries nothing has placed yet.
 */
#include "engine/src/content_prefabs.h"

#include <utility>

#include "engine/limits.h"
#include "engine/src/content_loader.h"

namespace engine {

namespace {

[[noreturn]] void tooDeep(const SourceFile& from, const Json& entryNode) {
    fail(from, entryNode,
         "prefabs are placed inside each other more than " + std::to_string(limits::kPrefabDepth) +
             " deep (the prefab depth limit)");
}

}  // namespace

// depthAround counts the prefabs already open around this placement. A finished entry adds its
// whole known depth, an unread one just 1: if the limit were 4, placing a finished entry of depth
// 3 at depthAround 2 makes 5 and is refused.
const PrefabEntry& PrefabLibrary::place(const SourceFile& from, const Json& fileNode, const Json& entryNode,
                                        int depthAround) {
    PrefabFile& prefabs = file(loader_.find(from, fileNode, "prefab file"));
    const std::string_view key = entryNode.text();
    const auto found = prefabs.entries.find(key);
    if (found == prefabs.entries.end())
        fail(from, entryNode, prefabs.source.name + " has no prefab entry " + inQuotes(key));
    PrefabEntry& entry = found->second;
    if (entry.reading)
        fail(from, entryNode,
             "the prefab entry " + inQuotes(key) + " of " + prefabs.source.name + " would contain itself");
    // Checked before the entry is read, so a long chain stops at the limit instead of
    // recursing to its end.
    if (depthAround + (entry.done ? entry.depth : 1) > limits::kPrefabDepth) tooDeep(from, entryNode);
    read(prefabs, key, entry, depthAround + 1);
    return entry;
}

void PrefabLibrary::readEveryEntry() {
    // Only now: read eagerly as the file is first met, an entry placing the one being
    // read would look like a loop.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Reading an entry can meet a new file and append to order_, so the walk goes by index,
        // and files added on the way get their turn too.
        PrefabFile& prefabs = *order_[i];
        const Json& entries = *member(prefabs.source.root(), "prefabs");
        for (auto it = entries.begin(); it != entries.end(); ++it)
            read(prefabs, it.key(), prefabs.entries.find(it.key())->second, 1);
    }
}

PrefabLibrary::PrefabFile& PrefabLibrary::file(const ContentFile& found) {
    const std::string& location = found.location.native();
    if (const auto known = files_.find(location); known != files_.end()) return *known->second;
    // Held by pointer, so the addresses in order_ and the references returned stay valid as files_
    // grows.
    auto made = std::make_unique<PrefabFile>(PrefabFile{loader_.read(found), {}});
    PrefabFile& prefabs = *files_.emplace(location, std::move(made)).first->second;
    const SourceFile& source = prefabs.source;
    expectObject(source, source.root(), "a prefab file");
    checkKeys(source, source.root(), "a prefab file", {"prefabs"});
    const Json& entries = required(source, source.root(), "prefabs", "a prefab file");
    expectObject(source, entries, "\"prefabs\"");
    prefabs.entries.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) prefabs.entries[it.key()].node = &*it;
    order_.push_back(&prefabs);
    return prefabs;
}

void PrefabLibrary::read(PrefabFile& prefabs, std::string_view key, PrefabEntry& entry, int depth) {
    if (entry.done) return;
    entry.reading = true;
    TreeReader reader(loader_, prefabs.source, key, depth);
    reader.readObject(*entry.node, -1);
    entry.tree = reader.finish();
    // An entry with no prefab inside has depth 1.
    entry.depth = 1 + reader.placedDepth();
    entry.reading = false;
    entry.done = true;
}

}  // namespace engine
