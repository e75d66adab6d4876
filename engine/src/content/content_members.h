#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "content/content_file.h"
#include "content/string_map.h"

namespace engine {

// The members of an object that a list of keys names, found in one pass over the
// object instead of one search per key; the parser refuses a key given twice, so
// each is found at most once.
template <std::size_t N>
struct Members {
    std::array<const Json*, N> found{};  // in the order of the keys; null for a key not given
    bool unknown = false;                // the object has a key that is not in the list

    const Json* operator[](std::size_t key) const { return found[key]; }
};

template <std::size_t N>
Members<N> membersOf(const Json& object, const std::array<std::string_view, N>& keys) {
    Members<N> members;
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::size_t key = 0;
        while (key < N && !equalStrings(it.key(), keys[key])) ++key;
        if (key < N)
            members.found[key] = &*it;
        else
            members.unknown = true;
    }
    return members;
}

}  // namespace engine
