#pragma once

#include <cstdint>
#include <memory>

#include "platform/ref.h"

namespace platform {

class GameObject;
class Routine;
class Services;
struct ComponentAccess;

// Base of every component. The engine creates it, binds it to its object, applies
// the scene's values and then calls the hooks. Components are held by shared_ptr so
// that a service which must answer a component later (the ad network) can keep it.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object that carries this component; throws MissingReferenceError once
    // the object is destroyed (a component kept alive for a late answer).
    GameObject& gameObject() const { return *object_; }
    Services& services() const { return *services_; }
    RefBase handle() const { return {slot_, generation_}; }

    template <class T>
    Ref<T> getComponent() const;
    template <class T>
    Ref<T> addComponent() const;

    // Hands a routine to the engine's runner; it ends with this component.
    void startRoutine(std::unique_ptr<Routine> routine);

protected:
    Component() = default;

private:
    friend struct ComponentAccess;

    // Creation hook: as the object is created, before any start hook of its scene.
    virtual void awake() {}
    // Once, just before the component's first frame.
    virtual void start() {}
    // Every frame while the object is live.
    virtual void update() {}

    Ref<GameObject> object_;
    Services* services_ = nullptr;
    Slot* slot_ = nullptr;
    std::uint32_t generation_ = 0;
};

}  // namespace platform

#include "platform/game_object.h"

namespace platform {

template <class T>
Ref<T> Component::getComponent() const {
    return gameObject().getComponent<T>();
}

template <class T>
Ref<T> Component::addComponent() const {
    return gameObject().addComponent<T>();
}

}  // namespace platform
