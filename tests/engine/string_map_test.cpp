#include "content/string_map.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kSlots = 1024;  // the low bits a table of this size looks at

std::string eightBytes(std::size_t i) {
    std::string text = "k0000000";
    for (std::size_t at = 7; i > 0; --at, i /= 36) text[at] = "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
    return text;
}

// Texts that all fall into one slot under `key`, found by trying: what a file made to
// collide would hold, had its author known the key.
std::vector<std::string> collidingUnder(const engine::StringHashKey& key, std::size_t count) {
    std::vector<std::string> found;
    const std::size_t slot = engine::stringHash(eightBytes(0), key) % kSlots;
    for (std::size_t i = 0; found.size() < count; ++i)
        if (engine::stringHash(eightBytes(i), key) % kSlots == slot) found.push_back(eightBytes(i));
    return found;
}

// Which texts collide depends on the key, which each process draws anew: texts made to
// share a slot under one key spread over the table under another.
TEST(StringHash, TextsMadeToCollideUnderOneKeySpreadUnderAnother) {
    const engine::StringHashKey made{0x0123456789abcdefu, 0xfedcba9876543210u};
    const std::vector<std::string> texts = collidingUnder(made, 200);
    for (const engine::StringHashKey& other :
         {engine::kStringHashKey, engine::StringHashKey{0x9e3779b97f4a7c15u, 0xbf58476d1ce4e5b9u}}) {
        std::set<std::size_t> slots;
        for (const std::string& text : texts) slots.insert(engine::stringHash(text, other) % kSlots);
        EXPECT_GT(slots.size(), 150u);
    }
}

TEST(StringHash, EveryByteOfAShortTextCounts) {
    std::set<std::size_t> hashes;
    for (const char* text :
         {"", "a", "b", "ab", "ba", "abc", "abd", "abcd", "abce", "abcdefgh", "abcdefgi", "abcdefghi"})
        hashes.insert(engine::stringHash(text));
    EXPECT_EQ(hashes.size(), 12u);
}

}  // namespace
