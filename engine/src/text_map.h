#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A hash for the short texts of content (names, keys, paths), a few instructions
// where the standard one calls out to a byte loop: eight bytes at a time, the tail
// read as two overlapping words. Content is the game's own, not an attacker's, so
// speed matters more than resistance to chosen collisions.
inline std::size_t textHash(std::string_view text) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    const char* at = text.data();
    std::size_t left = text.size();
    std::uint64_t hash = left * kMultiplier;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    };
    for (; left > 8; left -= 8, at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    if (left >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, at, 4);
        std::memcpy(&last, at + left - 4, 4);
        mix((static_cast<std::uint64_t>(first) << 32) | last);
    } else if (left > 0) {
        const auto byte = [at](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])); };
        mix((byte(0) << 16) | (byte(left / 2) << 8) | byte(left - 1));
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// Hashes any text alike, so that a map keyed by std::string is searched with a
// string_view without making a string for each search.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return textHash(text); }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// The same keyed by views into text that outlives the map.
template <class Value>
using TextViewMap = std::unordered_map<std::string_view, Value, TextHash>;

}  // namespace engine
