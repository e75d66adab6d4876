#pragma once

#include <string_view>

namespace engine {

// Whether two texts are equal, their first and last bytes tested before the rest:
// names of fields and keys of content are short and often of one length, and those
// bytes tell most of them apart without a call to compare the whole.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return a.front() == b.front() && a.back() == b.back() && a == b;
}

}  // namespace engine
