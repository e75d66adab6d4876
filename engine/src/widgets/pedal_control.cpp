/*
 * Describes a pedal's player, pedal and key fields and attaches a check to each. A check receives
 * the field's address untyped and returns an empty string for a good value, or a text saying what
 * was expected and found.
 */
#include "engine/pedal_control.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

std::string playerRule(const void* value) {
    // The cast must match the member's type, which the compiler cannot check through the void
    // pointer.
    const std::int32_t player = *static_cast<const std::int32_t*>(value);
    return player == 1 || player == 2 ? std::string()
                                      : "should be 1 or 2 (row 1's car or row 2's), found " + std::to_string(player);
}

std::string pedalRule(const void* value) {
    const std::string& pedal = *static_cast<const std::string*>(value);
    return pedal == "gas" || pedal == "brake" ? std::string()
                                              : "should be \"gas\" or \"brake\", found \"" + pedal + "\"";
}

// A key's name as keyboards print it: letters, digits and spaces, at most a few words.
constexpr std::size_t kLongestKeyName = 24;

std::string keyRule(const void* value) {
    const std::string& key = *static_cast<const std::string*>(value);
    const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
    });
    // Emptiness needs its own test, since all_of is true for an empty string. "Up" passes; "W+"
    // fails on its plus sign.
    if (!key.empty() && key.size() <= kLongestKeyName && plain) return {};
    return "should be a key's name (letters, digits and spaces, 1 to " + std::to_string(kLongestKeyName) +
           " of them: \"W\", \"Up\"), found \"" + key + "\"";
}

// A name that matches no field changes nothing and raises no error, so the names given here must
// equal those in describe().
void rule(ClassInfo& cls, std::string_view field, std::string (*check)(const void*)) {
    for (FieldInfo& f : cls.fields)
        if (f.name == field) f.rule = check;
}

}  // namespace

void PedalControl::describe(platform::ClassBuilder<PedalControl>& builder) {
    builder.field("player", &PedalControl::player_)
        .field("pedal", &PedalControl::pedal_)
        .field("key", &PedalControl::key_);
}

ClassInfo PedalControl::classInfo() {
    ClassInfo info = describeClass<PedalControl>("Pedal");
    rule(info, "player", playerRule);
    rule(info, "pedal", pedalRule);
    rule(info, "key", keyRule);
    return info;
}

}  // namespace engine
