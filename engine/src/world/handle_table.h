#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ref.h"
#include "world/handle_access.h"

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

    // A handle to `target`, in a slot reused first. In line, as is release(): a scene
    // made again takes and gives back a handle for each of its objects and components.
    platform::RefBase acquire(platform::GameObject& target) {
        return HandleAccess::handleTo(take(&target, HandleAccess::Kind::Object));
    }
    platform::RefBase acquire(platform::Component& target) {
        return HandleAccess::handleTo(take(&target, HandleAccess::Kind::Component));
    }
    // Every handle to what `handle` names reads missing from now on.
    void release(const platform::RefBase& handle) {
        Slot* slot = HandleAccess::slotOf(handle);
        assert(slot != nullptr && slot->target != nullptr && "slot released twice: was an object destroyed twice?");
        slot->target = nullptr;
        ++slot->generation;
        // The last generation is never handed out: reusing the slot past it would wrap
        // round to the generations of its oldest handles and make them read live again.
        if (slot->generation == HandleAccess::kRetired) return;
        free_[freeCount_++] = slot;
    }

    // Slots ever made: it stays flat while destroyed handles are reused.
    std::size_t slotCount() const { return made_; }

private:
    static constexpr std::size_t kChunkSize = 256;

    Slot& take(void* target, HandleAccess::Kind kind) {
        Slot* slot = nullptr;
        if (freeCount_ > 0) {
            slot = free_[--freeCount_];
        } else {
            if (usedInLastChunk_ == kChunkSize) addChunk();
            slot = &chunks_.back()[usedInLastChunk_++];
            ++made_;
        }
        slot->target = target;
        HandleAccess::setKind(*slot, kind);
        return *slot;
    }
    // Room for slots never handed out before, and in the free list for them.
    void addChunk();

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::size_t usedInLastChunk_ = kChunkSize;
    // Released slots, reused last first. It has room for every slot of every chunk, and a
    // slot is in it at most once, so that releasing never checks for room.
    std::unique_ptr<Slot*[]> free_;
    std::size_t freeCount_ = 0;
    std::size_t made_ = 0;
};

}  // namespace engine
