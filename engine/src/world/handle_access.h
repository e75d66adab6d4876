#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace engine {

// The engine's side of the handles: the slots behind them and the only way to make
// a handle that is set.
struct HandleAccess {
    using Slot = platform::RefBase::Slot;
    using Kind = platform::RefBase::Kind;

    static constexpr std::uint32_t kRetired = platform::RefBase::kRetired;

    static platform::RefBase handleTo(const Slot& slot) { return {&slot, slot.generation, slot.target}; }
    // The slot of a handle that was set; nullptr for one never set.
    static Slot* slotOf(const platform::RefBase& handle) {
        return handle.slot_ == &platform::RefBase::kNever ? nullptr : const_cast<Slot*>(handle.slot_);
    }
    template <class T>
    static platform::Ref<T> typed(platform::RefBase handle) {
        return platform::Ref<T>(handle);
    }
    static void setKind([[maybe_unused]] Slot& slot, [[maybe_unused]] Kind kind) {
#ifndef NDEBUG
        slot.kind = kind;
#endif
    }
};

}  // namespace engine
