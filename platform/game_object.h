#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

#include "platform/ref.h"

namespace platform {

class Component;
class GameObject;

// Implemented by the engine: what a scene object needs of the world it lives in.
class ObjectHost {
public:
    virtual void activeChanged(GameObject& object) = 0;
    virtual bool live(const GameObject& object) const = 0;
    virtual Component* findComponent(GameObject& object, std::type_index type) = 0;
    // Adds a component of a class the engine knows by its type (an audio player, say).
    virtual Component* addComponent(GameObject& object, std::type_index type) = 0;

protected:
    ~ObjectHost() = default;
};

// Sees every setting of an active flag, also one that changes nothing (the trace).
class ActiveObserver {
public:
    virtual void onSetActive(const GameObject& object, bool value) = 0;

protected:
    ~ActiveObserver() = default;
};

// Shared by every object of one engine; the observer is null unless something listens.
struct ObjectContext {
    ObjectHost* host = nullptr;
    ActiveObserver* observer = nullptr;
};

// A scene object. The engine derives its own node from this and owns it; the game
// reaches it only through Ref<GameObject>.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    bool activeSelf() const { return active_; }
    // Live: this object and all its ancestors are active.
    bool activeInHierarchy() const { return context_->host->live(*this); }

    // Setting the state the object already has changes nothing, so callers may
    // re-apply every frame; it is inline because the garage does it 80 times a frame.
    void setActive(bool value) {
        if (context_->observer != nullptr) context_->observer->onSetActive(*this, value);
        if (active_ == value) return;
        active_ = value;
        context_->host->activeChanged(*this);
    }

    Ref<GameObject> ref() { return {slot_, generation_}; }

    template <class T>
    Ref<T> getComponent();
    template <class T>
    Ref<T> addComponent();

protected:
    GameObject(ObjectContext& context, std::string name, bool active)
        : context_(&context), name_(std::move(name)), active_(active) {}
    ~GameObject() = default;

    void bindSlot(Slot* slot, std::uint32_t generation) {
        slot_ = slot;
        generation_ = generation;
    }

private:
    ObjectContext* context_;
    std::string name_;
    bool active_;
    Slot* slot_ = nullptr;
    std::uint32_t generation_ = 0;
};

}  // namespace platform

#include "platform/component.h"

namespace platform {

template <class T>
Ref<T> GameObject::getComponent() {
    Component* found = context_->host->findComponent(*this, typeid(T));
    if (found == nullptr) return {};
    RefBase handle = found->handle();
    return {handle.slot(), handle.generation()};
}

template <class T>
Ref<T> GameObject::addComponent() {
    Component* added = context_->host->addComponent(*this, typeid(T));
    if (added == nullptr) return {};
    RefBase handle = added->handle();
    return {handle.slot(), handle.generation()};
}

}  // namespace platform
