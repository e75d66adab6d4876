/*
 * Draws a 128-bit key from std::random_device, two draws to a word.
 */
#include "content/text_map.h"

#include <random>

namespace engine {

TextHashKey drawTextHashKey() {
    std::random_device device;
    const auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
    return {word(), word()};
}

}  // namespace engine
