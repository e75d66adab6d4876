#pragma once

#include <string>
#include <vector>

#include "content/content_file.h"
#include "engine/strings_table.h"

namespace engine {

// The paths of the strings tables, "strings/LANG.json", that the folder `strings`
// of the content holds, in name order; none when there is no such folder.
std::vector<std::string> stringsTablePaths(const std::filesystem::path& contentRoot);

// The table in `file` (found at stringsTablePaths()); throws ContentError at the
// offending value.
StringsTable readStringsTable(const SourceFile& file);

}  // namespace engine
