#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A strings table of the content folder, `strings/LANG.json`, read and checked with
// the rest of the content: the texts a player reads, in one language.
struct StringsTable {
    std::string language;                                    // its code, from the file's name: "en", "tr"
    std::string name;                                        // the language's own name: "Türkçe"
    std::vector<std::pair<std::string, std::string>> texts;  // key and text, as the file lists them
};

}  // namespace engine
