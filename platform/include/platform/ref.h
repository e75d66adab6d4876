#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace engine {
struct HandleAccess;
}

namespace platform {

class GameObject;
class Component;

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

// The untyped part of every Ref<T>: a slot of the engine's handle table, the
// generation the slot had when the handle was made, and the target. Only the engine
// makes one that is set; the game copies, compares, tests and resets them.
//
// Limits, kept by the engine:
// - slots: as many as memory holds, made in chunks and never freed while the engine
//   lives, so a stale handle always reads a real slot;
// - generations: destroying what a slot holds moves its 32-bit generation on, which
//   makes every older handle read missing; after 2^32 - 1 reuses a slot reaches its
//   last generation and is retired, never reused, so a stale handle can never come
//   alive again;
// - a handle that outlives the engine itself must not be used.
// In debug builds every dereference checks the slot's kind and the target's type.
// The engine relies on the layout checked below.
class RefBase {
public:
    RefBase() = default;

    // Missing: never set, or the object behind it was destroyed. A handle never set
    // reads a slot of its own whose generation no handle has, so that this is one
    // comparison.
    bool missing() const { return slot_->generation != generation_; }
    explicit operator bool() const { return !missing(); }
    void reset() { *this = RefBase(); }
    friend bool operator==(const RefBase&, const RefBase&) = default;

protected:
    enum class Kind : std::uint8_t { Object, Component };

    void* targetOrThrow() const {
        if (missing()) throw MissingReferenceError(this);
        return target_;
    }
    void* targetOrNull() const { return missing() ? nullptr : target_; }
#ifndef NDEBUG
    Kind kind() const {
        return slot_->kind;
    }
#endif

private:
    friend struct engine::HandleAccess;
    friend class GameObject;
    friend class Component;

    // One entry of the engine's handle table.
    struct Slot {
        void* target = nullptr;  // a GameObject* or a Component*, as `kind` says
        std::uint32_t generation = 0;
#ifndef NDEBUG
        Kind kind = Kind::Object;  // checked on every dereference in debug builds
#endif
    };

    RefBase(const Slot* slot, std::uint32_t generation, void* target)
        : slot_(slot), target_(target), generation_(generation) {}

    // The generation that no slot hands out: a slot reaching it is retired.
    static constexpr std::uint32_t kRetired = 0xFFFF'FFFF;
    static const Slot kNever;

    // The target is kept beside the slot, so that a use waits for the slot's
    // generation only to test it, not to find the target; it is read only while
    // the generations agree.
    const Slot* slot_ = &kNever;
    void* target_ = nullptr;
    std::uint32_t generation_ = 0;
};

inline const RefBase::Slot RefBase::kNever{nullptr, RefBase::kRetired};

// A non-owning handle to a scene object or a component. `->` and `*` on a missing
// one throw MissingReferenceError; test with `missing()` where a use is optional.
// The game gets them from the engine (scene fields, getComponent, addComponent,
// gameObject().ref()), never from a slot of its own.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // The target, or nullptr when missing.
    T* tryGet() const {
        void* target = targetOrNull();
        return target == nullptr ? nullptr : cast(target);
    }

private:
    friend struct engine::HandleAccess;
    friend class GameObject;
    friend class Component;

    explicit Ref(RefBase base) : RefBase(base) {}

    T* get() const { return cast(targetOrThrow()); }
    T* cast(void* target) const {
        static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                      "a Ref names a scene object or a component");
        using Base = std::conditional_t<std::is_base_of_v<GameObject, T>, GameObject, Component>;
        Base* base = static_cast<Base*>(target);
#ifndef NDEBUG
        // The engine binds each field to a target of its type; a debug build checks
        // that on every use, by the slot's kind and by the target's dynamic type.
        const Kind wanted = std::is_same_v<Base, GameObject> ? Kind::Object : Kind::Component;
        if (kind() != wanted || dynamic_cast<T*>(base) == nullptr)
            throw std::logic_error("a handle reads a target of another type");
#endif
        return static_cast<T*>(base);
    }
};

// The engine writes scene values into Ref fields through their RefBase, at offsets
// measured once per class: every Ref<T> must be a RefBase and nothing more.
static_assert(std::is_standard_layout_v<RefBase>);
static_assert(sizeof(RefBase) == 3 * sizeof(void*));
static_assert(std::is_trivially_copyable_v<RefBase>);

}  // namespace platform
