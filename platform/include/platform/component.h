#pragma once

#include <memory>
#include <type_traits>

#include "platform/ref.h"

namespace engine {
struct ComponentAccess;
}

namespace platform {

class GameObject;
class Routine;
class Services;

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
    // Reads missing once the component's scene has ended.
    RefBase handle() const { return self_; }

    // This component as a handle of its own class, for a listener that may outlive
    // it: `Self` is the class of this component or one of its bases.
    template <class Self>
    Ref<Self> self() const {
        static_assert(std::is_base_of_v<Component, Self>);
        if (dynamic_cast<const Self*>(this) == nullptr) return {};
        return Ref<Self>(self_);
    }
    // A sibling on the same object, found by type; missing when there is none.
    template <class T>
    Ref<T> getComponent() const;
    template <class T>
    Ref<T> addComponent() const;

    // Hands a routine to the engine's runner; it ends with this component.
    void startRoutine(std::unique_ptr<Routine> routine);

protected:
    Component() = default;

private:
    friend struct engine::ComponentAccess;
    friend class GameObject;

    // Creation hook: as the object is created, before any start hook of its scene.
    virtual void awake() {}
    // Once, just before the component's first frame.
    virtual void start() {}
    // Every frame while the object is live.
    virtual void update() {}

    Ref<GameObject> object_;
    Services* services_ = nullptr;
    RefBase self_;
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
