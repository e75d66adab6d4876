#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` in double quotes, control characters (a NUL among them) escaped as in JSON,
// so that a message shows exactly what the file holds.
std::string inQuotes(std::string_view text);

}  // namespace engine
