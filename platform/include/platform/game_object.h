#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

#include "platform/ref.h"

namespace platform {

class Component;

// A scene object. The engine derives its own node from this and owns it; the game
// reaches it only through Ref<GameObject>.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return *name_; }
    bool activeSelf() const { return (state_ & kActive) != 0; }
    // Live: this object and all its ancestors are active.
    bool activeInHierarchy() const { return live_; }

    // Setting the state the object already has changes nothing, so callers may
    // re-apply every frame; that case is one comparison, inline, because the garage
    // does it 80 times a frame. Only a change, or any setting while the engine
    // watches them all (the trace), goes on to the engine.
    void setActive(bool value) {
        if (state_ == static_cast<std::uint8_t>(value)) return;
        changeActive(value);
    }

    Ref<GameObject> ref() const { return Ref<GameObject>(self_); }

    template <class T>
    Ref<T> getComponent();
    template <class T>
    Ref<T> addComponent();

protected:
    // The name is kept by reference, not copied: its maker keeps the text alive for as
    // long as the object (the engine's scene definitions outlive every object made from them).
    GameObject(const std::string& name, bool active, bool watched)
        : name_(&name), state_(static_cast<std::uint8_t>((active ? kActive : 0) | (watched ? kWatched : 0))) {}
    ~GameObject() = default;

    // The engine's part of setActive: records the setting, and for a change stores
    // the flag and carries it down the hierarchy.
    virtual void changeActive(bool value) = 0;
    virtual Component* findComponentOfType(std::type_index type) = 0;
    // Adds a component of a class the engine knows by its type (an audio player, say).
    virtual Component* addComponentOfType(std::type_index type) = 0;

    void storeActive(bool value) { state_ = static_cast<std::uint8_t>((state_ & ~kActive) | (value ? kActive : 0)); }
    // While watched, every setting reaches changeActive, also one that changes nothing.
    void storeWatched(bool value) { state_ = static_cast<std::uint8_t>((state_ & ~kWatched) | (value ? kWatched : 0)); }
    void storeLive(bool value) { live_ = value; }
    void bindHandle(RefBase self) { self_ = self; }

private:
    static constexpr std::uint8_t kActive = 1;
    static constexpr std::uint8_t kWatched = 2;

    const std::string* name_;
    RefBase self_;
    std::uint8_t state_;  // kActive | kWatched: one byte to compare in setActive
    bool live_ = false;
};

}  // namespace platform

#include "platform/component.h"

namespace platform {

template <class T>
Ref<T> GameObject::getComponent() {
    Component* found = findComponentOfType(typeid(T));
    return found == nullptr ? Ref<T>() : Ref<T>(found->self_);
}

template <class T>
Ref<T> GameObject::addComponent() {
    Component* added = addComponentOfType(typeid(T));
    return added == nullptr ? Ref<T>() : Ref<T>(added->self_);
}

}  // namespace platform
