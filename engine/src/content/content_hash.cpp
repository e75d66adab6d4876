#include "content/content_hash.h"

#include <cstring>

namespace engine {

namespace {

// The two halves of a 64 × 64-bit product, folded together.
std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Product;  // GCC's and Clang's on 64-bit targets
    const Product product = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
    // 32-bit targets have no 128-bit integer: the same product from 32-bit halves.
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    const std::uint64_t low = (middle << 32) | (lowLow & 0xFFFFFFFFu);
    const std::uint64_t high = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
    return low ^ high;
#endif
}

std::uint64_t word(const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

std::uint64_t contentHash(std::string_view bytes, std::uint64_t seed) {
    // Six lanes of 16 bytes, each folded in through one 128-bit product: a product waits for
    // its lane's last, and six lanes keep the multiplier busy meanwhile. Fast enough to
    // hash every file of a scene on each start, and any changed byte changes it.
    constexpr std::uint64_t kKeys[] = {0xa0761d6478bd642fULL, 0xe7037ed1a0b428dbULL, 0x8ebc6af09c88c6e3ULL,
                                       0x589965cc75374cc3ULL, 0x1d8e4e27c47d124fULL, 0x9e3779b97f4a7c15ULL,
                                       0xd6e8feb86659fd93ULL};
    constexpr std::size_t kLanes = 6, kBlock = 16 * kLanes;
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t lanes[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i) lanes[i] = seed ^ kKeys[i];
    for (; left > kBlock; left -= kBlock, at += kBlock)
        for (std::size_t i = 0; i < kLanes; ++i)
            lanes[i] = fold(word(at + 16 * i) ^ kKeys[i + 1], word(at + 16 * i + 8) ^ lanes[i]);
    std::uint64_t h = 0;
    for (const std::uint64_t lane : lanes) h ^= lane;
    for (; left > 16; left -= 16, at += 16) h = fold(word(at) ^ kKeys[1], word(at + 8) ^ h);
    char tail[16] = {};
    if (left > 0) std::memcpy(tail, at, left);
    h = fold(word(tail) ^ kKeys[1], word(tail + 8) ^ h);
    return fold(h ^ kKeys[0], bytes.size() ^ kKeys[3]);
}

}  // namespace engine
