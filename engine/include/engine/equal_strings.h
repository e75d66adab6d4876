#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

// String equality for the short strings of names and content keys: words compared
// in a few loads, where comparing through the library calls out for each pair.
inline bool equalStrings(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, 8);
        return value;
    };
    const auto half = [](const char* at) {
        std::uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    };
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            if (word(x + i) != word(y + i)) return false;
        return word(x + size - 8) == word(y + size - 8);
    }
    if (size >= 4) return half(x) == half(y) && half(x + size - 4) == half(y + size - 4);
    // Up to three bytes: the first, middle and last are all of them.
    return size == 0 || (x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1]);
}

}  // namespace engine
