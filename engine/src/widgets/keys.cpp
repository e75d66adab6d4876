/*
 * Translates keys to the names content uses and back, through one table indexed by the key's
 * number.
 */
#include "engine/keys.h"

#include <array>

namespace engine {

namespace {

// The order must follow the values of Key, which are cast to indices. keyNames() spells the same
// names out by hand, so a change here needs one there.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {"0", "1", "2",    "3",    "4",     "5",  "6",   "7",
                                                               "8", "9", "back", "left", "right", "up", "down"};

}  // namespace

std::optional<Key> keyNamed(std::string_view name) {
    for (int key = 0; key < kKeyCount; ++key)
        if (kKeyNames[static_cast<std::size_t>(key)] == name) return static_cast<Key>(key);
    return std::nullopt;
}

std::string_view keyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

std::string keyNames() {
    return "\"0\" to \"9\", \"back\", \"left\", \"right\", \"up\" and \"down\"";
}

std::string keySetText(KeySet keys) {
    std::string text = "[";
    for (int key = 0; key < kKeyCount; ++key) {
        if (!keys.has(static_cast<Key>(key))) continue;
        // Longer than "[" means a key is already written: "[0, left]", or "[]" for none.
        if (text.size() > 1) text += ", ";
        text += keyName(static_cast<Key>(key));
    }
    return text + ']';
}

}  // namespace engine
