#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// 64 bits of the bytes, to tell a changed file from the one checked (not a defence
// against someone who can write the user's cache folder: they could change anything).
std::uint64_t contentHash(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace engine
