#include "engine/component_pool.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Blocks per chunk: the first chunk is small, later ones double up to this.
constexpr std::size_t kLargestChunk = 256;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
void ComponentPool::poison(void* block, std::size_t size) {
    ASAN_POISON_MEMORY_REGION(block, size);
}

void ComponentPool::unpoison(void* block, std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(block, size);
}
#endif

ComponentPool::~ComponentPool() {
    for (unsigned char* chunk : chunks_) ::operator delete(chunk, std::align_val_t(kAlignment));
}

void ComponentPool::sizeFor(std::size_t bytes) {
    if (blockSize_ == 0) {
        blockSize_ = (std::max(bytes, sizeof(FreeBlock)) + kAlignment - 1) / kAlignment * kAlignment;
        return;
    }
    // One class places one kind of block; anything else is a fault in the engine.
    if (bytes > blockSize_) throw std::logic_error("a component pool was asked for a block larger than its own");
}

void ComponentPool::grow() {
    const std::size_t count = std::min(kLargestChunk, std::max<std::size_t>(8, made_));
    auto* chunk = static_cast<unsigned char*>(::operator new(count* blockSize_, std::align_val_t(kAlignment)));
    chunks_.push_back(chunk);
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize_);
        block->next = free_;
        free_ = block;
        poison(block, blockSize_);
    }
    made_ += count;
}

}  // namespace engine
