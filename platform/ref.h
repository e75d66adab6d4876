#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

class GameObject;
class Component;

// One entry of the engine's handle table. The engine never frees a slot while it
// runs: destroying what a slot holds moves its generation on, so an old handle
// reads "missing" instead of touching freed memory.
struct Slot {
    void* target = nullptr;  // a GameObject* or a Component*, as the slot's owner stored it
    std::uint32_t generation = 0;
};

// Raised by using a missing reference. The engine catches it at the boundary of the
// hook or handler, finds which field `where` is, and reports class, field, object
// and scene; the steps the hook already took stay done.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const void* where) : std::runtime_error("missing reference"), where_(where) {}
    const void* where() const { return where_; }

private:
    const void* where_;
};

// Untyped part of every Ref<T>: the engine binds scene values through it.
class RefBase {
public:
    RefBase() = default;
    RefBase(Slot* slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    // Missing: never set, or the object behind it was destroyed. It cannot tell a
    // handle that outlived the whole engine; nothing of the game keeps one that long.
    bool missing() const { return slot_ == nullptr || slot_->generation != generation_; }
    explicit operator bool() const { return !missing(); }

    Slot* slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    void reset() { *this = RefBase(); }

protected:
    void* targetOrThrow() const {
        if (missing()) throw MissingReferenceError(this);
        return slot_->target;
    }

private:
    Slot* slot_ = nullptr;
    std::uint32_t generation_ = 0;
};

// A non-owning handle to a scene object or a component. `->` and `*` on a missing
// one throw MissingReferenceError; test with `missing()` where a use is optional.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(Slot* slot, std::uint32_t generation) : RefBase(slot, generation) {}

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The target, or nullptr when missing.
    T* tryGet() const { return missing() ? nullptr : cast(slot()->target); }

private:
    T* get() const { return cast(targetOrThrow()); }
    static T* cast(void* target) {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return static_cast<T*>(static_cast<GameObject*>(target));
        else
            return static_cast<T*>(static_cast<Component*>(target));
    }
};

}  // namespace platform
