#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/class_builder.h"

namespace engine {

// The keys content may bind to a button, named as the front end reads them: the
// digits (the keyboard's top row and its keypad), the back button (Escape, a
// phone's back button, a controller's B) and the four directions (the arrow keys,
// a controller's pad).
enum class Key : std::uint8_t { D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, Back, Left, Right, Up, Down };
inline constexpr int kKeyCount = static_cast<int>(Key::Down) + 1;

// "0".."9", "back", "left", "right", "up", "down"; none for any other name.
std::optional<Key> keyNamed(std::string_view name);
std::string_view keyName(Key key);
// Every name, for a message: "0" to "9", "back", "left", "right", "up" and "down".
std::string keyNames();

// A few keys, as a button's field holds them: a plain value, copied without a call.
class KeySet {
public:
    bool has(Key key) const { return (bits_ & bit(key)) != 0; }
    void add(Key key) { bits_ |= bit(key); }
    bool empty() const { return bits_ == 0; }
    bool operator==(const KeySet&) const = default;

private:
    static std::uint32_t bit(Key key) { return std::uint32_t{1} << static_cast<unsigned>(key); }
    std::uint32_t bits_ = 0;
};

// The names of the keys in the set, in the order of Key: "[1, back]", "[]" when empty.
std::string keySetText(KeySet keys);

}  // namespace engine

namespace platform::detail {
template <>
struct FieldKindOf<engine::KeySet> {
    static constexpr FieldKind kind = FieldKind::Keys;
};
}  // namespace platform::detail
