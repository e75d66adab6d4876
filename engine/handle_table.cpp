/*
 * Acquire pops the most recently released slot, or else carves the next one from the last chunk;
 * release feeds that list.
 */
#include "engine/handle_table.h"

#include <cassert>

namespace engine {

platform::Slot& HandleTable::acquire(void* target) {
    platform::Slot* slot = nullptr;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // The count starts at kChunkSize, so the very first call also makes a chunk before
        // chunks_.back() is read; slot 257 opens the second.
        if (usedInLastChunk_ == kChunkSize) {
            chunks_.push_back(std::make_unique<platform::Slot[]>(kChunkSize));
            usedInLastChunk_ = 0;
        }
        slot = &chunks_.back()[usedInLastChunk_++];
        ++made_;
    }
    slot->target = target;
    return *slot;
}

void HandleTable::release(platform::Slot& slot) {
    assert(slot.target != nullptr && "slot released twice: was an object destroyed twice?");
    slot.target = nullptr;
    ++slot.generation;
    free_.push_back(&slot);
}

}  // namespace engine
