#include "world/handle_table.h"

#include <algorithm>

namespace engine {

void HandleTable::addChunk() {
    // Left unset, not zeroed: only the first freeCount_ entries are ever read.
    std::unique_ptr<Slot*[]> grownFree(new Slot*[(chunks_.size() + 1) * kChunkSize]);
    std::copy_n(free_.get(), freeCount_, grownFree.get());
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    free_ = std::move(grownFree);
    usedInLastChunk_ = 0;
}

}  // namespace engine
