#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace platform {

class Services;

// The engine's way into a component: binding it to its object, services and slot,
// and calling its private hooks.
struct ComponentAccess {
    static void bind(Component& component, Ref<GameObject> object, Services& services, Slot& slot) {
        component.object_ = object;
        component.services_ = &services;
        component.slot_ = &slot;
        component.generation_ = slot.generation;
    }
    static void awake(Component& component) { component.awake(); }
    static void start(Component& component) { component.start(); }
    static void update(Component& component) { component.update(); }
};

}  // namespace platform
