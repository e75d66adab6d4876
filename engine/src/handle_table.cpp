/*
 * Carves new slots from fixed-size chunks, so growing the table never moves an existing slot.
 */
#include "engine/src/handle_table.h"

namespace engine {

HandleTable::Slot& HandleTable::fresh() {
    // Starts out full, so the first call makes the first chunk.
    if (usedInLastChunk_ == kChunkSize) {
        chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
        usedInLastChunk_ = 0;
    }
    ++made_;
    return chunks_.back()[usedInLastChunk_++];
}

}  // namespace engine
