#include "content/content_prefabs.h"

#include <algorithm>
#include <utility>

#include "engine/limits.h"

namespace engine {

namespace {

[[noreturn]] void tooDeep(const SourceFile& from, const Json& entryNode) {
    fail(from, entryNode,
         "prefabs are placed inside each other more than " + std::to_string(limits::kPrefabDepth) +
             " deep (the prefab depth limit)");
}

}  // namespace

const PrefabEntry& PrefabLibrary::place(const SourceFile& from, const Json& fileNode, const Json& entryNode,
                                        int depthAround) {
    PrefabFile& prefabs = file(load_.find(from, fileNode, "prefab file"));
    const std::string_view key = entryNode.text();
    const int found = prefabs.byKey.find(key);
    if (found < 0) fail(from, entryNode, prefabs.name + " has no prefab entry " + inQuotes(key));
    PrefabEntry& entry = prefabs.entries[static_cast<std::size_t>(found)];
    if (entry.reading)
        fail(from, entryNode, "the prefab entry " + inQuotes(key) + " of " + prefabs.name + " would contain itself");
    // Checked before the entry is read, so a long chain stops at the limit instead of
    // recursing to its end.
    if (depthAround + (entry.done ? entry.depth : 1) > limits::kPrefabDepth) tooDeep(from, entryNode);
    read(prefabs, entry, depthAround + 1);
    return entry;
}

void PrefabLibrary::readEveryEntry() {
    // Only now: read eagerly as the file is first met, an entry placing the one being
    // read would look like a loop.
    for (std::size_t i = 0; i < order_.size(); ++i)
        for (PrefabEntry& entry : order_[i]->entries) read(*order_[i], entry, 1);
}

void PrefabLibrary::keepSharedSettings(std::vector<std::vector<FieldSetting>>& kept) {
    // A vector moved keeps its block, where the scenes' components point.
    for (PrefabFile* prefabs : order_)
        for (PrefabEntry& entry : prefabs->entries)
            if (!entry.tree.settings.empty()) kept.push_back(std::move(entry.tree.settings));
}

PrefabLibrary::PrefabFile& PrefabLibrary::file(const ContentFile& found) {
    // Instances mostly come in runs placing from one file, found in the same place.
    if (&found == lastFound_) return *lastFile_;
    const std::string& location = found.location;
    if (const auto known = files_.find(location); known != files_.end()) return remember(found, *known->second);
    auto made = std::make_unique<PrefabFile>(PrefabFile{found.relative, load_.read(found), {}, {}, {}, 0});
    PrefabFile& prefabs = *files_.emplace(location, std::move(made)).first->second;
    const SourceFile& source = prefabs.source;
    expectObject(source, source.root(), "a prefab file");
    checkKeys(source, source.root(), "a prefab file", {"prefabs"});
    const Json& entries = required(source, source.root(), "prefabs", "a prefab file");
    expectObject(source, entries, "\"prefabs\"");
    prefabs.entries.reserve(entries.size());
    prefabs.byKey.reserve(entries.size());
    std::size_t keyBytes = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) keyBytes += it.key().size();
    prefabs.keys.reset(new char[keyBytes]);
    char* keyAt = prefabs.keys.get();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const std::string_view key(keyAt, it.key().size());
        keyAt = std::copy(it.key().begin(), it.key().end(), keyAt);
        prefabs.byKey.insert(key, static_cast<int>(prefabs.entries.size()));
        PrefabEntry& entry = prefabs.entries.emplace_back();
        entry.key = key;
        entry.node = &*it;
    }
    prefabs.unread = prefabs.entries.size();
    order_.push_back(&prefabs);
    return remember(found, prefabs);
}

PrefabLibrary::PrefabFile& PrefabLibrary::remember(const ContentFile& found, PrefabFile& prefabs) {
    lastFound_ = &found;
    lastFile_ = &prefabs;
    return prefabs;
}

void PrefabLibrary::read(PrefabFile& prefabs, PrefabEntry& entry, int depth) {
    if (entry.done) return;
    entry.reading = true;
    TreeReader reader(load_, prefabs.source, entry.key, depth);
    reader.reserveFor(*entry.node);
    reader.readObject(*entry.node, -1);
    entry.tree = reader.finish();
    shareWhatCopiesCan(entry.tree);
    entry.depth = 1 + reader.placedDepth();
    entry.settings = reader.settingsHeld();
    entry.textBytes = textBytesOf(entry.tree);
    entry.reading = false;
    entry.done = true;
    entry.node = nullptr;
    // An entry of this file still being read around this one is not done, so the
    // parse goes only once nothing reads it.
    if (--prefabs.unread == 0) prefabs.source = {};
}

}  // namespace engine
