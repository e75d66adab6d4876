#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/equal_strings.h"

namespace engine {

// The key of stringHash, drawn once per process: content comes from outside the
// program, and names made to collide in an unkeyed hash would turn every lookup of a
// table into a scan of it, a second of loading into minutes.
struct StringHashKey {
    std::uint64_t first, second;
};
StringHashKey drawStringHashKey();
inline const StringHashKey kStringHashKey = drawStringHashKey();

// The high and low words of a 128-bit product folded together: each bit of the
// result depends on every bit of both factors.
inline std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;  // a GCC and Clang extension, where the target has it
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh, high = aHigh * bHigh;
    const std::uint64_t carry = ((low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu)) >> 32;
    const std::uint64_t productLow = low + (middle1 << 32) + (middle2 << 32);
    const std::uint64_t productHigh = high + (middle1 >> 32) + (middle2 >> 32) + carry;
    return productLow ^ productHigh;
#endif
}

// A keyed hash for the short strings of content (names, keys, paths): eight bytes at a
// time, the tail read as two overlapping words, each word multiplied with the state
// under the process's key, so that which strings collide cannot be known from outside.
inline std::size_t stringHash(std::string_view text, const StringHashKey& key = kStringHashKey) {
    const char* at = text.data();
    std::size_t left = text.size();
    // The length goes into the first product, so that a short string takes one.
    std::uint64_t hash = left ^ key.second;
    const auto mix = [&hash, &key](std::uint64_t word) { hash = foldedProduct(word ^ key.first, hash); };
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
    return static_cast<std::size_t>(hash);
}

// Hashes any string type alike, so that a map keyed by std::string is searched with a
// string_view without making a string for each search.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return stringHash(text); }
};

template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

// A hash table from strings that outlive it to numbers, open-addressed by stringHash:
// one block of memory instead of a node per string, searched without a division.
class StringIndex {
public:
    // Room for `count` strings without the table being made again.
    void reserve(std::size_t count) {
        if (2 * count > slots_.size()) rehash(2 * count);
    }
    // The number of `text`, or none: -1.
    int find(std::string_view text) const {
        if (slots_.empty()) return -1;
        return slots_[slotOf(text)].value;
    }
    // Gives `text` the number `value` (0 or more) unless it has one; either way, the
    // number it has.
    int insert(std::string_view text, int value) {
        if (2 * (used_ + 1) > slots_.size()) rehash(2 * (used_ + 1));
        Slot& slot = slots_[slotOf(text)];
        if (slot.value >= 0) return slot.value;
        slot = {text, value};
        ++used_;
        return value;
    }
    bool empty() const { return used_ == 0; }

private:
    struct Slot {
        std::string_view text;
        int value = -1;  // -1 for a free slot
    };

    // The slot that holds `text`, or the free one where it would go.
    std::size_t slotOf(std::string_view text) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = stringHash(text) & mask;; slot = (slot + 1) & mask)
            if (slots_[slot].value < 0 || equalStrings(slots_[slot].text, text)) return slot;
    }
    void rehash(std::size_t atLeast) {
        std::size_t size = 16;
        while (size < atLeast) size *= 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        for (const Slot& slot : old)
            if (slot.value >= 0) slots_[slotOf(slot.text)] = slot;
    }

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t used_ = 0;
};

}  // namespace engine
