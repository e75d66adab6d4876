#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ref.h"

namespace engine {

// The slots behind every Ref. Slots live in fixed chunks and are never freed while
// the table lives, so a stale handle always reads a real slot; releasing one moves
// its generation on, which is what makes the stale handle read "missing".
class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // A slot holding `target` (a GameObject* or Component* as void*), reused first.
    platform::Slot& acquire(void* target);
    void release(platform::Slot& slot);

    // Slots ever made: it stays flat while destroyed handles are reused.
    std::size_t slotCount() const { return made_; }

private:
    static constexpr std::size_t kChunkSize = 256;

    std::vector<std::unique_ptr<platform::Slot[]>> chunks_;
    std::size_t usedInLastChunk_ = kChunkSize;
    std::vector<platform::Slot*> free_;
    std::size_t made_ = 0;
};

}  // namespace engine
