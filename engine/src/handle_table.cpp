#include "engine/src/handle_table.h"

#include <cassert>

#include "platform/component.h"
#include "platform/game_object.h"

namespace engine {

platform::RefBase HandleTable::acquire(platform::GameObject& target) {
    return HandleAccess::handleTo(take(&target, HandleAccess::Kind::Object));
}

platform::RefBase HandleTable::acquire(platform::Component& target) {
    return HandleAccess::handleTo(take(&target, HandleAccess::Kind::Component));
}

HandleTable::Slot& HandleTable::take(void* target, HandleAccess::Kind kind) {
    Slot* slot = nullptr;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (usedInLastChunk_ == kChunkSize) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
            usedInLastChunk_ = 0;
        }
        slot = &chunks_.back()[usedInLastChunk_++];
        ++made_;
    }
    slot->target = target;
    HandleAccess::setKind(*slot, kind);
    return *slot;
}

void HandleTable::release(const platform::RefBase& handle) {
    Slot* slot = HandleAccess::slotOf(handle);
    assert(slot != nullptr && slot->target != nullptr && "slot released twice: was an object destroyed twice?");
    slot->target = nullptr;
    ++slot->generation;
    // The last generation is never handed out: reusing the slot past it would wrap
    // round to the generations of its oldest handles and make them read live again.
    if (slot->generation == HandleAccess::kRetired) return;
    // A scene's end frees all its slots at once: room for every slot made, not growth by steps.
    if (free_.size() == free_.capacity()) free_.reserve(made_);
    free_.push_back(slot);
}

}  // namespace engine
