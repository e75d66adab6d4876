/*
 * Hands out equal-sized memory blocks carved from chunks, which the destructor frees. Free blocks
 * form a linked list whose links live inside the blocks themselves: allocate() pops the head,
 * calling grow() first when the list is empty, and deallocate() pushes a block back for the next
 * request.
 */
#include "engine/component_pool.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GARAGE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define GARAGE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define GARAGE_POISON(address, size) ((void)(address), (void)(size))
#define GARAGE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

// Blocks per chunk: the first chunk is small, later ones double up to this.
constexpr std::size_t kLargestChunk = 256;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

}  // namespace

ComponentPool::~ComponentPool() {
    for (unsigned char* chunk : chunks_) ::operator delete(chunk, std::align_val_t(kAlignment));
}

void* ComponentPool::allocate(std::size_t bytes) {
    // The first request sets the block size: large enough for the free-list link, rounded up to
    // the alignment. With an alignment of 16, 20 bytes become 32.
    if (blockSize_ == 0) blockSize_ = (std::max(bytes, sizeof(FreeBlock)) + kAlignment - 1) / kAlignment * kAlignment;
    // One class places one kind of block; anything else is a fault in the engine.
    if (bytes > blockSize_) throw std::logic_error("a component pool was asked for a block larger than its own");
    if (free_ == nullptr) grow();
    FreeBlock* block = free_;
    // A free block is poisoned, so it has to be opened before its link is read.
    GARAGE_UNPOISON(block, blockSize_);
    free_ = block->next;
    ++users_;
    return block;
}

void ComponentPool::deallocate(void* block) {
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_;
    free_ = freed;
    GARAGE_POISON(block, blockSize_);
    release();
}

void ComponentPool::grow() {
    // Successive chunks hold 8, 8, 16, 32 and so on up to 256 blocks.
    const std::size_t count = std::min(kLargestChunk, std::max<std::size_t>(8, made_));
    auto* chunk = static_cast<unsigned char*>(::operator new(count* blockSize_, std::align_val_t(kAlignment)));
    chunks_.push_back(chunk);
    // Linked from the last block back, so that the lowest address is handed out first.
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize_);
        block->next = free_;
        free_ = block;
        GARAGE_POISON(block, blockSize_);
    }
    made_ += count;
}

}  // namespace engine
