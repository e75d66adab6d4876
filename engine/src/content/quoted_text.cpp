#include "content/quoted_text.h"

namespace engine {

std::string inQuotes(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string quoted(1, '"');
    for (const char c : text) {
        // Unsigned, as a negative char would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) {
            quoted += c;
        } else {
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xF];
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace engine
