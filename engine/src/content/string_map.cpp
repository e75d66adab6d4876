#include "content/string_map.h"

#include <cstddef>
#include <random>

#include <sys/random.h>

namespace engine {

StringHashKey drawStringHashKey() {
    // One system call: std::random_device first asks the processor what it offers,
    // which costs some 20 µs of every start where that question traps into a
    // virtual machine's host.
    std::uint64_t words[2] = {};
    if (::getentropy(words, sizeof words) == 0) return {words[0], words[1]};
    std::random_device device;
    const auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
    return {word(), word()};
}

}  // namespace engine
