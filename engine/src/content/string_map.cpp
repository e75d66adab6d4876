#include "content/string_map.h"

#include <random>

namespace engine {

StringHashKey drawStringHashKey() {
    std::random_device device;
    const auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
    return {word(), word()};
}

}  // namespace engine
