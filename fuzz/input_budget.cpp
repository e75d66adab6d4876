/*
 * Replaces the global operator new and delete to count the heap they hold, and checks each input
 * against its limits of heap and time. Allocations pass through counted, which raises held and,
 * when needed, peak; releases lower held only. An InputBudget restarts peak when it is made and
 * compares it when it is destroyed. Since peak is shared, only one budget can be open at a time.
 */
#include "input_budget.h"

#include <cstdlib>
#include <new>
#include <string>

#include <malloc.h>

#include "fuzz_support.h"

namespace {

// One thread runs the harnesses, so plain counters do: what every operator new holds
// now, and the most it held since the current input began.
std::size_t held = 0;
std::size_t peak = 0;

// Counts the size the allocator really gave, which can exceed the request; release can read the
// same figure back from the block, so no size needs storing.
void* counted(void* block) {
    if (block == nullptr) return nullptr;
    held += malloc_usable_size(block);
    if (held > peak) peak = held;
    return block;
}

void* allocate(std::size_t size) {
    // Asks for at least one byte, because malloc may answer a request for zero with null, which
    // would look like a failure here.
    void* block = counted(std::malloc(size == 0 ? 1 : size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    void* block = nullptr;
    if (::posix_memalign(&block, static_cast<std::size_t>(alignment), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return counted(block);
}

void release(void* block) {
    if (block == nullptr) return;
    // The size must be read before the block is freed.
    held -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Returns null on failure instead of throwing, so it bypasses allocate.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete[](void* block) noexcept {
    release(block);
}
// The size passed in is ignored: subtracting it instead of the usable size would let held drift
// upwards.
void operator delete(void* block, std::size_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}

namespace fuzz {

InputBudget::InputBudget() : heldBefore_(held), start_(std::chrono::steady_clock::now()) {
    // Starting from the present level keeps peak from falling below heldBefore_, so the
    // subtraction in the destructor cannot wrap. With 30 MB held before and a peak of 90 MB, the
    // input is charged 60 MB.
    peak = held;
}

InputBudget::~InputBudget() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    require(peak - heldBefore_ <= kInputHeapBytes, "an input holds at most " + std::to_string(kInputHeapBytes) +
                                                       " bytes of heap, but this one held " +
                                                       std::to_string(peak - heldBefore_));
    require(seconds <= kInputSeconds, "an input takes at most " + std::to_string(kInputSeconds) +
                                          " s, but this one took " + std::to_string(seconds) + " s");
}

}  // namespace fuzz
