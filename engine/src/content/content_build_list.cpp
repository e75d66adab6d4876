/*
 * Checks the build list's JSON and turns it into entries in the order written, stopping at the
 * first problem through fail(), which throws. Names are copied, but each entry's file points into
 * the document held by the given SourceFile, which must therefore outlive the entries.
 */
#include "content/content_build_list.h"

#include <string_view>

#include "content/string_map.h"

namespace engine {

std::vector<BuildListEntry> readBuildList(const SourceFile& build) {
    expectObject(build, build.root(), "the build list");
    checkKeys(build, build.root(), "the build list", {"scenes"});
    const Json& list = required(build, build.root(), "scenes", "the build list");
    expectList(build, list, "\"scenes\"");
    if (list.empty()) fail(build, list, "the build list names no scene; the scene at index 0 is the one that starts");
    std::vector<BuildListEntry> entries;
    entries.reserve(list.size());
    StringIndex indexOf;  // keyed: the names are outside input
    indexOf.reserve(list.size());
    for (const Json& entry : list) {
        expectObject(build, entry, "an entry of the build list");
        checkKeys(build, entry, "an entry of the build list", {"name", "file"});
        const Json& nameNode = required(build, entry, "name", "an entry of the build list");
        const std::string_view name = textOf(build, nameNode, "name");
        if (name.empty()) fail(build, nameNode, "a scene name cannot be empty");
        // insert() gives back the index first stored for the name, which equals the current size
        // only when the name is new. For "a", "b", "a" the third call offers 2 and gets 0.
        if (const int first = indexOf.insert(name, static_cast<int>(entries.size()));
            first != static_cast<int>(entries.size()))
            fail(build, nameNode,
                 "the scene name " + inQuotes(name) + " appears twice in the build list (first at index " +
                     std::to_string(first) + ")");
        const Json& fileNode = required(build, entry, "file", "an entry of the build list");
        // Called only for its check that the path is text; the node itself is kept for the later
        // lookup.
        textOf(build, fileNode, "file");
        entries.push_back({std::string(name), &fileNode});
    }
    return entries;
}

}  // namespace engine
