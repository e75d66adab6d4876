#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/src/handle_access.h"
#include "platform/ref.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace engine {

// The slots behind every Ref. Slots live in fixed chunks and are never freed while
// the table lives, so a stale handle always reads a real slot; releasing one moves
// its generation on, which is what makes the stale handle read "missing". A slot
// whose generation would wrap is retired, never handed out again.
class HandleTable {
public:
    using Slot = HandleAccess::Slot;

    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // A handle to `target`, in a slot reused first.
    platform::RefBase acquire(platform::GameObject& target);
    platform::RefBase acquire(platform::Component& target);
    // Every handle to what `handle` names reads missing from now on.
    void release(const platform::RefBase& handle);

    // Slots ever made: it stays flat while destroyed handles are reused.
    std::size_t slotCount() const { return made_; }

private:
    static constexpr std::size_t kChunkSize = 256;

    Slot& take(void* target, HandleAccess::Kind kind);

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t usedInLastChunk_ = kChunkSize;
    std::vector<Slot*> free_;
    std::size_t made_ = 0;
};

}  // namespace engine
